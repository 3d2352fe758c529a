// Liquidations and liquidation reversals of the bimester, of the year's commitments and of RAP
// (restos a pagar), and the fiscal documents that support each of them.
#include "layouts/budget/commitments.h"

#include "data/routines.h"
#include "data/win1252.h"
#include "generator/row_groups.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korval::layouts {
namespace {

// A column that must not be empty: the message logged, and the column whose commitment number goes
// into the hint (none: the hint about the chronological sequences).
struct Required {
    std::string_view column;
    std::string_view descricao;
    std::string_view nempg_column;
};

constexpr std::string_view kSemSequencial = "SEQUENCIAL DO ESTORNO NÃO PODE SER VAZIO!!!";
constexpr std::string_view kHintSequencias =
    "ENTRE NO MENU \"CONFIGURAÇÕES > ATU.SEQUENCIAS\" E EFETUE O LANÇAMENTO "
    "PARA O BIMESTRE DE REFERÊNCIA";
constexpr std::string_view kDataLiquidacaoVazia = "CAMPO DATA DE LIQUIDAÇÃO NÃO PODE SER VAZIO";

// Logs a row whose required column is empty.
std::function<void(const db::Row&)> required_check(gen::FileWriter& w, const Required& required) {
    return [&w, required](const db::Row& row) {
        std::string value = row.text(required.column);
        if (value.find_first_not_of(" \t") == std::string::npos)
            w.log(required.descricao, required.nempg_column.empty()
                                          ? std::string(kHintSequencias)
                                          : hint_liquidacao(row.text(required.nempg_column)));
    };
}

// Starts the file, writes one record per row with the columns given (an empty column name is
// IdPessoa), logging the rows whose required column is empty, and closes it.
void checked_writer(gen::FileWriter& w, std::string_view sql, const db::Params& params,
                    std::initializer_list<gen::Col> record, const Required& required) {
    gen::simple_writer(w, sql, record, params, required_check(w, required));
}

// The court document type of a liquidation sent as its own document (when it has no invoice and no
// other document): "16" for a commitment of type "AD", "23" for element "14", "09" for an expense code
// "3.1..."; then the first of these words found in the upper-cased description d.DOC; else "25".
constexpr std::pair<std::string_view, std::string_view> kOwnDocumentWords[] = {
    {"RECIBO", "25"}, {"DIÁRIA", "23"}, {"CONTRATO", "14"}, {"FOLHA DE PAGAM", "9"}, {"BILHETE PASS", "8"},
};

// The same type in SQL, over the commitment b and the liquidation d (the files of RAP and of reversals).
std::string own_document_type_sql() {
    std::string sql = "CAST(TRIM(CASE WHEN b.TPEM = 'AD' THEN '16' WHEN b.ELEMENTO = '14' THEN '23'"
                      " WHEN b.CATEC LIKE '3.1%' THEN '09'";
    for (const auto& [word, type] : kOwnDocumentWords)
        sql += " WHEN UPPER(d.DOC) LIKE '%" + std::string(word) + "%' THEN '" + std::string(type) + "'";
    return sql + " ELSE '25' END) AS VARCHAR(2))";
}

// The type of the run's liquidations, worked out here from their columns TPEM, ELEMENTO and CATEC (the
// commitment's) and DOC: the database would upper-case every description up to five times, and its
// UPPER refuses some characters (ƒ) and ends the query. The description is upper-cased as the
// database does (upper_win1252); texts compare without trailing blanks, NULL matches nothing.
class OwnDocumentType {
  public:
    explicit OwnDocumentType(const db::ResultSet& liq)
        : liq_(liq), tpem_(liq.index_of("TPEM")), elemento_(liq.index_of("ELEMENTO")),
          catec_(liq.index_of("CATEC")), doc_(liq.index_of("DOC")) {}

    std::string_view operator()(std::size_t l) const {
        // A NULL cell reads as an empty text, which matches none of these.
        if (without_trailing_blanks(liq_.text_view(l, tpem_)) == "AD") return "16";
        if (without_trailing_blanks(liq_.text_view(l, elemento_)) == "14") return "23";
        if (liq_.text_view(l, catec_).starts_with("3.1")) return "09";
        if (liq_.is_null(l, doc_)) return "25";
        const std::string doc = upper_win1252(liq_.text_view(l, doc_));
        for (const auto& [word, type] : kOwnDocumentWords)
            if (doc.find(word) != std::string::npos) return type;
        return "25";
    }

  private:
    const db::ResultSet& liq_;
    int tpem_, elemento_, catec_, doc_;
};

// An invoice n (NOTA) and another document x (VIEWLIQ_DOCFISCAL) in the columns of the file; the value
// with its sign turned for reversals.
std::string invoice_columns(bool estorno) {
    return "CAST('01' AS VARCHAR(2)) AS TIPODOCUMENTO, CAST(n.NOTA AS VARCHAR(20)) AS NUMDOC, "
           "CAST(CAST(n.VALOR AS NUMERIC(13,2))" +
           std::string(estorno ? " * -1" : "") +
           " AS NUMERIC(15,2)) AS VALORNOTA, "
           "CAST(SUBSTRING(CASE WHEN n.SERIE IS NULL OR TRIM(n.SERIE) = '' THEN 'NINF' ELSE n.SERIE END "
           "FROM 1 FOR 5) AS VARCHAR(5)) AS SERIE, CAST(n.DTLAN AS DATE) AS DATADOC";
}
std::string document_columns(bool estorno) {
    return "CAST(x.TIPODOC AS VARCHAR(2)) AS TIPODOCUMENTO, "
           "CAST(SUBSTRING(x.NUMDOC FROM 1 FOR 15) AS VARCHAR(20)) AS NUMDOC, "
           "CAST(x.VALORDOC" +
           std::string(estorno ? " * -1" : "") +
           " AS NUMERIC(15,2)) AS VALORNOTA, CAST(NULL AS VARCHAR(5)) AS SERIE, "
           "x.DATADOC AS DATADOC";
}
// Every invoice (K 1) and other document (K 2) of a liquidation, with the raw value V and the
// document's type T (0 for invoices), as one source X joined to the liquidation d by its key.
std::string documents_source() {
    return "(SELECT n.PKEMP, n.NUMSUB, 1 AS K, " + invoice_columns(false) +
           ", n.VALOR AS V, 0 AS T FROM NOTA n UNION ALL SELECT x.PKEMP, x.NUMSUB, 2, " +
           document_columns(false) +
           ", x.VALORDOC, x.TIPODOC FROM VIEWLIQ_DOCFISCAL x) X ON X.PKEMP = d.PKEMP AND X.NUMSUB = d.NUMSUB";
}

// NEMPG of the reversals and of RAP is the number the court knows: NEMPG_XML when set, else NEMPG.
// The bimester's liquidations of the entity's budget lines, of any value, read once for the run: the
// liquidations file writes those with value, the fiscal-documents file needs them all (a liquidation
// without value still has its invoices), with the columns of its own document type (OwnDocumentType).
// The lines (with EXTRA inside) are matched by a hash join ("+ 0" on both sides): one pass over them
// instead of two look-ups for every liquidation.
std::string liquidacoes_sql() {
    return R"(
SELECT d.LIQSEQ_ORDCRONOL AS SEQ, d.PKEMP, d.NUMSUB, EXTRACT(YEAR FROM d.DATAE) AS ANO, d.DATAE,
       d.VADEM AS VALIQ, b.NEMPG, CAST(b.NEMPG AS VARCHAR(15)) AS NEMPG_TEXTO,
       EXTRACT(YEAR FROM b.DATAE) AS ANOEMPENHO, b.TPEM, b.ELEMENTO, b.CATEC, d.DOC,
       CAST(d.VADEM AS NUMERIC(15,2)) AS F_VALORNOTA, CAST(d.DATAE AS DATE) AS F_DATADOC
FROM VIEWLIQ d
JOIN DESPES b ON b.PKEMP = d.PKEMP
JOIN (SELECT c.FICHA, e.CODAUDESP FROM DESDIS c JOIN TABEMPRESA e ON e.EMPRESA = c.EMPRESA
      WHERE c.EXTRA = 'N') c
  ON c.FICHA + 0 = b.FICHA + 0
WHERE c.CODAUDESP = ? AND d.DATAE BETWEEN ? AND ?
)";
}

std::shared_ptr<const db::ResultSet> liquidations(const gen::FileWriter& w) {
    return w.shared_query(liquidacoes_sql(), bimester_params(w.run()));
}

bool positive(const std::optional<Decimal>& v) {
    return v && *v > Decimal();
}

constexpr std::string_view kEstornoLiquidacaoSql = R"(
SELECT EXTRACT(YEAR FROM E.DATAE) AS ANO, E.LIQSEQ_ORDCRONOL AS SEQ, A.LIQSEQ_ORDCRONOL AS ESTSEQ,
       A.DATAE, -A.VADEM AS VALIQ, COALESCE(NULLIF(TRIM(B.NEMPG_XML), ''), CAST(B.NEMPG AS VARCHAR(15))) AS NEMPG
FROM VIEWLIQ A
JOIN VIEWLIQ E ON E.PKEMP = A.PKEMP AND E.NUMSUB = A.NUMSUBA
JOIN DESPES B ON B.PKEMP = A.PKEMP
JOIN DESDIS C ON C.FICHA = B.FICHA
JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA
WHERE D.CODAUDESP = ? AND A.DATAE BETWEEN ? AND ? AND C.EXTRA = 'N' AND A.VADEM < 0
ORDER BY A.LIQSEQ_ORDCRONOL, A.PKEMP, A.NUMSUB
)";

constexpr std::string_view kLiquidacaoRapSql = R"(
SELECT EXTRACT(YEAR FROM A.DATAE) AS ANO, A.LIQSEQ_ORDCRONOL AS SEQ, B.ANO_RESTO,
       COALESCE(NULLIF(TRIM(B.NEMPG_XML), ''), CAST(B.NEMPG AS VARCHAR(15))) AS NEMPG, A.DATAE, A.VADEM AS VALIQ
FROM VIEWLIQ A
JOIN DESPES B ON B.PKEMP = A.PKEMP
JOIN (SELECT C.FICHA, D.CODAUDESP FROM DESDIS C JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA
      WHERE C.EXTRA = 'S' AND C.BALCO LIKE '3211%') C
  ON C.FICHA + 0 = B.FICHA + 0
WHERE C.CODAUDESP = ? AND A.DATAE BETWEEN ? AND ? AND A.VADEM > 0
ORDER BY A.LIQSEQ_ORDCRONOL, A.PKEMP, A.NUMSUB
)";

constexpr std::string_view kEstornoLiquidacaoRapSql = R"(
SELECT D.CODAUDESP, EXTRACT(YEAR FROM E.DATAE) AS ANO, E.LIQSEQ_ORDCRONOL AS SEQ,
       A.LIQSEQ_ORDCRONOL AS ESTSEQ, A.DATAE, -A.VADEM AS VALIQ, B.ANO_RESTO,
       COALESCE(NULLIF(TRIM(B.NEMPG_XML), ''), CAST(B.NEMPG AS VARCHAR(15))) AS NEMPG
FROM VIEWLIQ A
JOIN VIEWLIQ E ON E.PKEMP = A.PKEMP AND E.NUMSUB = A.NUMSUBA
JOIN DESPES B ON B.PKEMP = A.PKEMP
JOIN DESDIS C ON C.FICHA = B.FICHA
JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA
WHERE D.CODAUDESP = ? AND A.DATAE BETWEEN ? AND ? AND C.EXTRA = 'S' AND C.BALCO LIKE '3211%'
  AND A.VADEM < 0
ORDER BY A.LIQSEQ_ORDCRONOL, A.PKEMP, A.NUMSUB
)";

// The fiscal documents of the bimester's liquidations (or, for `estorno`, of the reversals, with the
// liquidation reversed as f) of budget lines (or of RAP lines): the invoices, the other documents, and
// for liquidations the liquidation itself when it has neither.
std::string documents_sql(bool rap, bool estorno) {
    const std::string lines = rap ? "c.BALCO LIKE '3211%'" : "c.EXTRA = 'N'";
    const std::string nempg = rap ? "COALESCE(NULLIF(TRIM(b.NEMPG_XML), ''), CAST(b.NEMPG AS VARCHAR(15)))"
                                  : "CAST(b.NEMPG AS VARCHAR(15))";
    const std::string sign = estorno ? " < 0" : " > 0";
    // The liquidation's numbers, first, and the commitment's, last, in every source.
    const std::string head = estorno ? "SELECT f.LIQSEQ_ORDCRONOL AS SEQ, d.LIQSEQ_ORDCRONOL AS ESTORNO, "
                                       "EXTRACT(YEAR FROM f.DATAE) AS ANOLIQUIDACAO, "
                                     : "SELECT d.LIQSEQ_ORDCRONOL AS SEQ, CAST(NULL AS INTEGER) AS ESTORNO, "
                                       "EXTRACT(YEAR FROM d.DATAE) AS ANOLIQUIDACAO, ";
    const std::string tail = ", EXTRACT(YEAR FROM b.DATAE) AS ANOEMPENHO, " + nempg + " AS NEMPG ";
    // The join order is fixed: the bimester's liquidations of the year's lines are found by their date
    // (d leads, and each of its invoices, documents, commitment and line is read by key); those of RAP
    // lines through the few RAP lines (c leads, then the lines' commitments b and their liquidations
    // d). Each "+ 0" keeps the optimizer from walking a join the other way round, from the whole of a
    // large table back to the rows of the bimester.
    // `join`: the documents' source joined to the liquidation d.
    auto from = [&](const std::string& join) {
        // The year's lines of the entity (c with its entity's code) are matched by a hash join ("+ 0"
        // on both sides): one pass over them instead of two look-ups for every liquidation.
        std::string s =
            rap ? " FROM DESDIS c JOIN DESPES b ON b.FICHA = c.FICHA + 0"
                  " JOIN VIEWLIQ d ON d.PKEMP = b.PKEMP + 0 JOIN TABEMPRESA e ON e.EMPRESA = c.EMPRESA"
                : " FROM VIEWLIQ d JOIN DESPES b ON b.PKEMP = d.PKEMP + 0"
                  " JOIN (SELECT c.FICHA, c.EXTRA, e.CODAUDESP FROM DESDIS c"
                  " JOIN TABEMPRESA e ON e.EMPRESA = c.EMPRESA) c ON c.FICHA + 0 = b.FICHA + 0";
        s += join;
        if (estorno) s += " JOIN VIEWLIQ f ON f.PKEMP = d.PKEMP + 0 AND f.NUMSUB = d.NUMSUBA + 0";
        // The date index of d, ANDed with its key for each RAP commitment, would read the bimester's
        // liquidations once per commitment.
        s += std::string(rap ? " WHERE e.CODAUDESP = ? AND " : " WHERE c.CODAUDESP = ? AND ") +
             std::string(rap ? "d.DATAE + 0" : "d.DATAE") + " BETWEEN ? AND ? AND " + lines;
        // A reversal names the liquidation it reverses: the other liquidations are left out as soon as
        // they are read, before their commitment and line are looked up.
        return estorno ? s + " AND d.NUMSUBA IS NOT NULL" : s;
    };
    auto joined = [](const std::string& source, const std::string& alias) {
        return " JOIN " + source + " ON " + alias + ".PKEMP = d.PKEMP + 0 AND " + alias +
               ".NUMSUB = d.NUMSUB + 0";
    };
    const std::string invoice = invoice_columns(estorno), document = document_columns(estorno);
    if (estorno)
        return "SELECT * FROM (" + head + invoice + tail + from(joined("NOTA n", "n")) + " AND n.VALOR" +
               sign + " UNION ALL " + head + document + tail + from(joined("VIEWLIQ_DOCFISCAL x", "x")) +
               " AND x.VALORDOC" + sign + " AND x.TIPODOC <> 1" +
               ") ORDER BY SEQ, ESTORNO, TIPODOCUMENTO, NUMDOC, DATADOC";

    // Liquidations: each liquidation of the bimester is read once with all its invoices and documents
    // (a left join on both sources, each read by its liquidation key) and every row is sorted out by
    // KIND: 1 an invoice with value, 2 another document with value, 3 the liquidation itself when it
    // has no invoice and no document other than type 1. A liquidation without any is kind 3 at once;
    // the two look-ups are only needed when all it has are documents of type 1 or without value.
    // DISTINCT folds repeated rows as a union of the three sources would.
    const std::string own_document = own_document_type_sql() +
                                     " AS F_TIPODOCUMENTO, "
                                     "CAST(d.VADEM AS NUMERIC(15,2)) AS F_VALORNOTA, d.DATAE AS F_DATADOC, ";
    const std::string kind = ", CASE WHEN X.K IS NULL THEN CASE WHEN d.VADEM > 0 THEN 3 END"
                             " WHEN X.K = 1 THEN CASE WHEN X.V > 0 THEN 1 END"
                             " WHEN X.T <> 1 THEN CASE WHEN X.V > 0 THEN 2 END"
                             " WHEN d.VADEM > 0 AND NOT EXISTS (SELECT 1 FROM NOTA n WHERE n.PKEMP = d.PKEMP "
                             "AND n.NUMSUB = d.NUMSUB)"
                             " AND NOT EXISTS (SELECT 1 FROM VIEWLIQ_DOCFISCAL x WHERE x.PKEMP = d.PKEMP"
                             " AND x.NUMSUB = d.NUMSUB AND x.TIPODOC <> 1) THEN 3 END AS KIND";
    const std::string sources = " LEFT JOIN " + documents_source();
    return "SELECT DISTINCT SEQ, ESTORNO, ANOLIQUIDACAO,"
           " CASE WHEN KIND = 3 THEN F_TIPODOCUMENTO ELSE TIPODOCUMENTO END AS TIPODOCUMENTO,"
           " CASE WHEN KIND = 3 THEN NEMPG ELSE NUMDOC END AS NUMDOC,"
           " CASE WHEN KIND = 3 THEN F_VALORNOTA ELSE VALORNOTA END AS VALORNOTA,"
           " CASE WHEN KIND = 3 THEN NULL ELSE SERIE END AS SERIE,"
           " CASE WHEN KIND = 3 THEN F_DATADOC ELSE DATADOC END AS DATADOC, ANOEMPENHO, NEMPG FROM (" +
           head + own_document + "X.TIPODOCUMENTO, X.NUMDOC, X.VALORNOTA, X.SERIE, X.DATADOC" + tail + kind +
           from(sources) + ") Y WHERE KIND IS NOT NULL ORDER BY SEQ, ESTORNO, TIPODOCUMENTO, NUMDOC, DATADOC";
}

// The bimester's parameters once per reading of the liquidations (twice for reversals: invoices, documents).
db::Params documents_params(const gen::RunValues& v, bool estorno) {
    db::Params one = bimester_params(v), all;
    for (int i = 0; i < (estorno ? 2 : 1); ++i)
        all.insert(all.end(), one.begin(), one.end());
    return all;
}

} // namespace

// Liquidations of the year's commitments (ammLiquidacao.TXT): those with value, ordered by sequence
// (none first), commitment and liquidation number, the liquidation's key.
void AMMLIQUIDACAO(gen::FileWriter& w) {
    w.start();
    const auto read = liquidations(w);
    const db::ResultSet& rs = *read;
    const int valiq = rs.index_of("VALIQ"), seq = rs.index_of("SEQ"), pkemp = rs.index_of("PKEMP"),
              numsub = rs.index_of("NUMSUB");
    // The sort keys, read once: (sequence, none first; commitment; liquidation; row).
    std::vector<std::tuple<std::optional<std::int64_t>, std::int64_t, std::int64_t, std::size_t>> keys;
    for (std::size_t r = 0; r < rs.size(); ++r)
        if (positive(rs.decimal(r, valiq)))
            keys.emplace_back(rs.integer(r, seq), *rs.integer(r, pkemp), *rs.integer(r, numsub), r);
    std::sort(keys.begin(), keys.end());
    std::vector<std::size_t> rows;
    rows.reserve(keys.size());
    for (const auto& k : keys)
        rows.push_back(std::get<3>(k));
    gen::write_records(w, rs, rows,
                       {{"ANO", "N", 4},
                        {"SEQ", "N", 15},
                        gen::kIdPessoa,
                        {"NEMPG", "N", 15},
                        {"DATAE", "DTRACO", 10},
                        {"VALIQ", "V", 16}},
                       required_check(w, {"DATAE", kDataLiquidacaoVazia, "NEMPG"}));
}

// Liquidation reversals of the year's commitments (ammEstornoLiquidacao.TXT).
void AMMESTORNOLIQUIDACAO(gen::FileWriter& w) {
    checked_writer(w, kEstornoLiquidacaoSql, bimester_params(w.run()),
                   {{"ANO", "N", 4},
                    {"SEQ", "N", 15},
                    {"ESTSEQ", "N", 15},
                    gen::kIdPessoa,
                    {"DATAE", "DTRACO", 10},
                    {"VALIQ", "V", 16}},
                   {"DATAE", kDataLiquidacaoVazia, "NEMPG"});
}

// Liquidations of RAP commitments (ammLiquidacaoDeRAP.TXT).
void AMMLIQUIDACAODERAP(gen::FileWriter& w) {
    checked_writer(w, kLiquidacaoRapSql, bimester_params(w.run()),
                   {gen::kIdPessoa,
                    {"ANO", "N", 4},
                    {"SEQ", "N", 15},
                    {"ANO_RESTO", "N", 4},
                    {"NEMPG", "S", 15},
                    {"DATAE", "DTRACO", 10},
                    {"VALIQ", "V", 16}},
                   {"DATAE", kDataLiquidacaoVazia, "NEMPG"});
}

// Liquidation reversals of RAP commitments (ammEstornoLiquidacaoDeRAP.TXT); the first field is the
// court code of the line's entity as the database has it.
void AMMESTORNOLIQUIDACAODERAP(gen::FileWriter& w) {
    checked_writer(w, kEstornoLiquidacaoRapSql, bimester_params(w.run()),
                   {{"CODAUDESP", "N", 7},
                    {"ANO", "N", 4},
                    {"SEQ", "N", 15},
                    {"ESTSEQ", "N", 15},
                    {"DATAE", "DTRACO", 10},
                    {"VALIQ", "V", 16},
                    {"ANO_RESTO", "N", 4}},
                   {"DATAE", kDataLiquidacaoVazia, "NEMPG"});
}

// Fiscal documents of the year's liquidations (ammLiquidacaoXDocumentoFiscal.TXT). For each liquidation
// of the bimester: its invoices with value (type "01"), its other documents with value and of a type
// other than 1, and the liquidation itself as its own document (OwnDocumentType, the commitment's
// number, the liquidation's value and date) when it has value and neither an invoice nor a document
// other than type 1. Repeated rows are folded and the rows ordered by sequence, type, number and
// date, as a DISTINCT with that ORDER BY gives them. The liquidations are the run's (read once with
// ammLiquidacao); their invoices and documents are read here by the liquidations' key.
void AMMLIQUIDACAOXDOCUMENTOFISCAL(gen::FileWriter& w) {
    w.start();
    const auto read = liquidations(w);
    const db::ResultSet& liq = *read;
    const db::Params bimester = bimester_params(w.run());
    // A left join keeps the liquidations leading (each one's documents read by its key); the inner
    // join would be matched the other way round, reading every invoice and document.
    const db::ResultSet docs = w.query("SELECT X.* FROM VIEWLIQ d LEFT JOIN " + documents_source() +
                                           " WHERE d.DATAE BETWEEN ? AND ?",
                                       {bimester[1], bimester[2]});

    // The documents of each liquidation of the entity.
    const int l_pkemp = liq.index_of("PKEMP"), l_numsub = liq.index_of("NUMSUB");
    std::unordered_map<std::uint64_t, std::size_t> by_key;
    auto key = [](std::int64_t pkemp, std::int64_t numsub) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pkemp)) << 32) |
               static_cast<std::uint32_t>(numsub);
    };
    by_key.reserve(liq.size());
    for (std::size_t r = 0; r < liq.size(); ++r)
        by_key.emplace(key(*liq.integer(r, l_pkemp), *liq.integer(r, l_numsub)), r);
    std::vector<std::vector<std::size_t>> docs_of(liq.size());
    const int d_pkemp = docs.index_of("PKEMP"), d_numsub = docs.index_of("NUMSUB"), d_k = docs.index_of("K"),
              d_v = docs.index_of("V"), d_t = docs.index_of("T");
    for (std::size_t r = 0; r < docs.size(); ++r) {
        if (docs.is_null(r, d_k)) continue; // a liquidation without any
        auto it = by_key.find(key(*docs.integer(r, d_pkemp), *docs.integer(r, d_numsub)));
        if (it != by_key.end()) docs_of[it->second].push_back(r);
    }

    // The rows of the file, in the columns a single query gave them.
    const char* from_docs[] = {"TIPODOCUMENTO", "NUMDOC", "VALORNOTA", "SERIE", "DATADOC"};
    std::vector<db::ResultSet::Column> columns{liq.column_info(liq.index_of("SEQ")),
                                               {"ESTORNO", db::Kind::Integer, 0},
                                               liq.column_info(liq.index_of("ANO"))};
    for (const char* c : from_docs)
        columns.push_back(docs.column_info(docs.index_of(c)));
    columns.push_back(liq.column_info(liq.index_of("ANOEMPENHO")));
    columns.push_back(liq.column_info(liq.index_of("NEMPG_TEXTO")));
    columns[2].name = "ANOLIQUIDACAO";
    columns.back().name = "NEMPG";
    db::ResultBuilder out(std::move(columns));
    const int l_seq = liq.index_of("SEQ"), l_ano = liq.index_of("ANO"), l_anoemp = liq.index_of("ANOEMPENHO"),
              l_nempg = liq.index_of("NEMPG_TEXTO"), l_valiq = liq.index_of("VALIQ");
    // The liquidation as its own document: the type worked out here, then number, value, no series
    // and date.
    const int own[] = {-1, l_nempg, liq.index_of("F_VALORNOTA"), -1, liq.index_of("F_DATADOC")};
    const OwnDocumentType own_type(liq);
    auto add = [&](std::size_t l, const db::ResultSet& from, std::size_t row, const int* cols) {
        out.add_row();
        out.copy(0, liq, l, l_seq);
        out.copy(2, liq, l, l_ano);
        for (int c = 0; c < 5; ++c)
            if (cols[c] >= 0) out.copy(3 + c, from, row, cols[c]);
        out.copy(8, liq, l, l_anoemp);
        out.copy(9, liq, l, l_nempg);
    };
    int doc_cols[5];
    for (int c = 0; c < 5; ++c)
        doc_cols[c] = docs.index_of(from_docs[c]);
    for (std::size_t l = 0; l < liq.size(); ++l) {
        bool invoice_or_other = false;
        for (std::size_t r : docs_of[l]) {
            const bool invoice = docs.integer(r, d_k) == 1;
            const std::optional<std::int64_t> type = docs.integer(r, d_t);
            const bool other = !invoice && type && *type != 1;
            invoice_or_other = invoice_or_other || invoice || other;
            if ((invoice || other) && positive(docs.decimal(r, d_v))) add(l, docs, r, doc_cols);
        }
        if (!invoice_or_other && positive(liq.decimal(l, l_valiq))) {
            add(l, liq, l, own);
            out.set_text(3, own_type(l)); // TIPODOCUMENTO
        }
    }
    const db::ResultSet rs = out.take();
    const gen::RowGroups groups(rs, {}, {"SEQ", "ESTORNO", "TIPODOCUMENTO", "NUMDOC", "DATADOC"});
    std::vector<std::size_t> rows(groups.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = groups.row(i).index();
    gen::write_records(w, rs, rows,
                       {gen::kIdPessoa,
                        {"SEQ", "N", 15},
                        {"TIPODOCUMENTO", "N", 2},
                        {"NUMDOC", "N", 15},
                        {"VALORNOTA", "V", 16},
                        {"SERIE", "S", 5},
                        {"DATADOC", "DTRACO", 10}},
                       required_check(w, {"DATADOC", "CAMPO DATA DA NOTA NÃO PODE SER VAZIO", "NEMPG"}));
}

// Fiscal documents of the year's liquidation reversals (ammEstornoLiquidacaoXDocumentoFiscal.TXT).
void AMMESTORNOLIQUIDACAOXDOCUMENTOFISCAL(gen::FileWriter& w) {
    checked_writer(w, documents_sql(false, true), documents_params(w.run(), true),
                   {gen::kIdPessoa,
                    {"SEQ", "N", 15},
                    {"ESTORNO", "N", 15},
                    {"TIPODOCUMENTO", "N", 2},
                    {"NUMDOC", "N", 15},
                    {"VALORNOTA", "V", 16},
                    {"SERIE", "S", 5}},
                   {"ESTORNO", kSemSequencial, ""});
}

// Fiscal documents of RAP liquidations (ammLiquidacaoDeRAPXDocumentoFiscal.TXT).
void AMMLIQUIDACAODERAPXDOCUMENTOFISCAL(gen::FileWriter& w) {
    checked_writer(w, documents_sql(true, false), documents_params(w.run(), false),
                   {gen::kIdPessoa,
                    {"ANOLIQUIDACAO", "S", 4},
                    {"SEQ", "S", 15},
                    {"TIPODOCUMENTO", "S", 2},
                    {"NUMDOC", "S", 15},
                    {"VALORNOTA", "V", 16},
                    {"SERIE", "S", 5},
                    {"ANOEMPENHO", "N", 4},
                    {"DATADOC", "DTRACO", 10}},
                   {"DATADOC", kDataLiquidacaoVazia, "NEMPG"});
}

// Fiscal documents of RAP liquidation reversals (ammEstornoLiquidacaoDeRAPXDocumentoFiscal.TXT).
void AMMESTORNOLIQUIDACAODERAPXDOCUMENTOFISCAL(gen::FileWriter& w) {
    checked_writer(w, documents_sql(true, true), documents_params(w.run(), true),
                   {gen::kIdPessoa,
                    {"ANOLIQUIDACAO", "N", 4},
                    {"SEQ", "N", 15},
                    {"ESTORNO", "N", 15},
                    {"TIPODOCUMENTO", "N", 2},
                    {"NUMDOC", "N", 10},
                    {"VALORNOTA", "V", 16},
                    {"SERIE", "S", 5},
                    {"ANOEMPENHO", "N", 4}},
                   {"ESTORNO", kSemSequencial, ""});
}

} // namespace korval::layouts
