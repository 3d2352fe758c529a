// Liquidations and liquidation reversals of the bimester, of the year's commitments and of RAP
// (restos a pagar), and the fiscal documents that support each of them.
#include "layouts/budget/commitments.h"

#include <string>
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

// Starts the file, writes one record per row with the columns given (an empty column name is
// IdPessoa), logging the rows whose required column is empty, and closes it.
void checked_writer(gen::FileWriter& w, std::string_view sql, const db::Params& params,
                    std::initializer_list<gen::Col> record, const Required& required) {
    gen::simple_writer(w, sql, record, params, [&](const db::Row& row) {
        std::string value = row.text(required.column);
        if (value.find_first_not_of(" \t") == std::string::npos)
            w.log(required.descricao, required.nempg_column.empty()
                                          ? std::string(kHintSequencias)
                                          : hint_liquidacao(row.text(required.nempg_column)));
    });
}

// NEMPG of the reversals and of RAP is the number the court knows: NEMPG_XML when set, else NEMPG.
// The liquidations of the bimester find their entity's budget lines (or RAP lines) by a hash join
// ("+ 0" on both sides): one pass over the lines instead of two look-ups for every liquidation.
constexpr std::string_view kLiquidacaoSql = R"(
SELECT EXTRACT(YEAR FROM A.DATAE) AS ANO, A.LIQSEQ_ORDCRONOL AS SEQ, B.NEMPG, A.DATAE, A.VADEM AS VALIQ
FROM VIEWLIQ A
JOIN DESPES B ON B.PKEMP = A.PKEMP
JOIN (SELECT C.FICHA, D.CODAUDESP FROM DESDIS C JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA
      WHERE C.EXTRA = 'N') C
  ON C.FICHA + 0 = B.FICHA + 0
WHERE C.CODAUDESP = ? AND A.DATAE BETWEEN ? AND ? AND A.VADEM > 0
ORDER BY A.LIQSEQ_ORDCRONOL, A.PKEMP, A.NUMSUB
)";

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
    const std::string negate = estorno ? " * -1" : "";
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
    // An invoice (NOTA) and another document (VIEWLIQ_DOCFISCAL) in the columns of the file.
    const std::string invoice =
        "CAST('01' AS VARCHAR(2)) AS TIPODOCUMENTO, CAST(n.NOTA AS VARCHAR(20)) AS NUMDOC, "
        "CAST(CAST(n.VALOR AS NUMERIC(13,2))" +
        negate +
        " AS NUMERIC(15,2)) AS VALORNOTA, "
        "CAST(SUBSTRING(CASE WHEN n.SERIE IS NULL OR TRIM(n.SERIE) = '' THEN 'NINF' ELSE n.SERIE END "
        "FROM 1 FOR 5) AS VARCHAR(5)) AS SERIE, CAST(n.DTLAN AS DATE) AS DATADOC";
    const std::string document = "CAST(x.TIPODOC AS VARCHAR(2)) AS TIPODOCUMENTO, "
                                 "CAST(SUBSTRING(x.NUMDOC FROM 1 FOR 15) AS VARCHAR(20)) AS NUMDOC, "
                                 "CAST(x.VALORDOC" +
                                 negate +
                                 " AS NUMERIC(15,2)) AS VALORNOTA, CAST(NULL AS VARCHAR(5)) AS SERIE, "
                                 "x.DATADOC AS DATADOC";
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
    const std::string own_document =
        "CAST(TRIM(CASE WHEN b.TPEM = 'AD' THEN '16' WHEN b.ELEMENTO = '14' THEN '23'"
        " WHEN b.CATEC LIKE '3.1%' THEN '09' WHEN UPPER(d.DOC) LIKE '%RECIBO%' THEN '25'"
        " WHEN UPPER(d.DOC) LIKE '%DIÁRIA%' THEN '23' WHEN UPPER(d.DOC) LIKE '%CONTRATO%' THEN '14'"
        " WHEN UPPER(d.DOC) LIKE '%FOLHA DE PAGAM%' THEN '9'"
        " WHEN UPPER(d.DOC) LIKE '%BILHETE PASS%' THEN '8' ELSE '25' END) AS VARCHAR(2)) AS F_TIPODOCUMENTO, "
        "CAST(d.VADEM AS NUMERIC(15,2)) AS F_VALORNOTA, d.DATAE AS F_DATADOC, ";
    const std::string kind = ", CASE WHEN X.K IS NULL THEN CASE WHEN d.VADEM > 0 THEN 3 END"
                             " WHEN X.K = 1 THEN CASE WHEN X.V > 0 THEN 1 END"
                             " WHEN X.T <> 1 THEN CASE WHEN X.V > 0 THEN 2 END"
                             " WHEN d.VADEM > 0 AND NOT EXISTS (SELECT 1 FROM NOTA n WHERE n.PKEMP = d.PKEMP "
                             "AND n.NUMSUB = d.NUMSUB)"
                             " AND NOT EXISTS (SELECT 1 FROM VIEWLIQ_DOCFISCAL x WHERE x.PKEMP = d.PKEMP"
                             " AND x.NUMSUB = d.NUMSUB AND x.TIPODOC <> 1) THEN 3 END AS KIND";
    const std::string sources = " LEFT JOIN (SELECT n.PKEMP, n.NUMSUB, 1 AS K, " + invoice +
                                ", n.VALOR AS V, 0 AS T FROM NOTA n UNION ALL SELECT x.PKEMP, x.NUMSUB, 2, " +
                                document +
                                ", x.VALORDOC, x.TIPODOC FROM VIEWLIQ_DOCFISCAL x) X"
                                " ON X.PKEMP = d.PKEMP AND X.NUMSUB = d.NUMSUB";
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

// Liquidations of the year's commitments (ammLiquidacao.TXT).
void AMMLIQUIDACAO(gen::FileWriter& w) {
    checked_writer(w, kLiquidacaoSql, bimester_params(w.run()),
                   {{"ANO", "N", 4},
                    {"SEQ", "N", 15},
                    gen::kIdPessoa,
                    {"NEMPG", "N", 15},
                    {"DATAE", "DTRACO", 10},
                    {"VALIQ", "V", 16}},
                   {"DATAE", kDataLiquidacaoVazia, "NEMPG"});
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

// Fiscal documents of the year's liquidations (ammLiquidacaoXDocumentoFiscal.TXT).
void AMMLIQUIDACAOXDOCUMENTOFISCAL(gen::FileWriter& w) {
    checked_writer(w, documents_sql(false, false), documents_params(w.run(), false),
                   {gen::kIdPessoa,
                    {"SEQ", "N", 15},
                    {"TIPODOCUMENTO", "N", 2},
                    {"NUMDOC", "N", 15},
                    {"VALORNOTA", "V", 16},
                    {"SERIE", "S", 5},
                    {"DATADOC", "DTRACO", 10}},
                   {"DATADOC", "CAMPO DATA DA NOTA NÃO PODE SER VAZIO", "NEMPG"});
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
