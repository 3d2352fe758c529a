// Payments of the year's commitments and their reversals, write-offs of RAP (restos a pagar: paid or
// cancelled) and their reversals, the payment-order file (always empty) and the cancellations of
// floating debt found in the accounting journal.
#include "layouts/budget/commitments.h"

#include "data/routines.h"
#include "generator/row_groups.h"
#include "layouts/writers.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace korval::layouts {
namespace {

bool blank(std::string_view s) {
    return trimmed(s).empty();
}

// One rule of a court document type: the upper-cased description of the financial document type
// matched with LIKE, and the type it gives.
struct DocRule {
    std::string_view pattern;
    std::string_view code;
};

// The court document type of a payment, first match wins: a cash account ("3111...") is "12"; then
// the description rules of the file; anything else "10". The two files' tables differ on purpose.
constexpr DocRule kTipoDocPagamento[] = {
    {"%CHEQUE%", "01"},
    {"AVISO DE %", "02"},
    {"BORDER%", "03"},
    {"FOLHA%", "04"},
    {"ENCONTRO DE CONTA", "05"},
    {"DOC%", "06"},
    {"TED%", "07"},
    {"%ORDEM DE PAGAMENTO%", "10"},
    {"%ORDEM BANC%", "10"},
    {"%DEPÓSITO%", "09"},
    {"%DEPOSITO%", "09"},
    {"%DÉBITO__ BANCÁRIO%", "10"},
    {"PAGAMENTO__ PELO BRDE%", "11"},
};
constexpr DocRule kTipoDocBaixaRap[] = {
    {"CHEQUE%", "01"},
    {"AVISO DE %", "02"},
    {"BORDER%", "03"},
    {"FOLHA%", "04"},
    {"ENCONTRO DE CONTA", "05"},
    {"DOC%", "06"},
    {"TED%", "07"},
    {"%ORDEM DE PAGAMENTO%", "10"},
    {"%ORDEM BANC%", "10"},
    {"DEPÓSITO__ BANCÁRIO%", "09"},
    {"%DEPÓSITO%", "09"},
    {"%DÉBITO__ BANCÁRIO%", "10"},
    {"PAGAMENTO__ PELO BRDE%", "11"},
};

// The WHEN branches of the description rules over the document type G.
template <std::size_t N> std::string doc_rule_whens(const DocRule (&rules)[N]) {
    std::string sql;
    for (const DocRule& r : rules)
        sql +=
            " WHEN UPPER(G.DESCR) LIKE '" + std::string(r.pattern) + "' THEN '" + std::string(r.code) + "'";
    return sql;
}

// The CASE expression of the document type over the paying account C and the document type G.
template <std::size_t N> std::string tipo_doc_sql(const DocRule (&rules)[N]) {
    return "CASE WHEN C.BALCO LIKE '3111%' THEN '12'" + doc_rule_whens(rules) + " ELSE '10' END";
}

// The paying account's bank: the bank, the first four characters of the agency without "-", the
// account number.
constexpr std::string_view kPayingBank =
    "C.BANCO, REPLACE(SUBSTRING(C.AGENCIA FROM 1 FOR 4), '-', '') AS AGENCIA, C.CONTAC";

// The joins of a payment A of a RAP line: the entity's RAP lines E (with their entity's code), their
// commitments D, the commitments' payments A, paying account C, document type G, payment order B, the
// sub-item I and the liquidation J it pays. The few RAP lines lead ("+ 0" keeps each step from being
// walked the other way, and the payments from being read by date): the payments of RAP commitments
// are a small part of the bimester's, and the bimester's grow through the year. C is matched by a hash
// join ("+ 0" on both sides).
constexpr std::string_view kRapPaymentJoins = R"(
FROM (SELECT E.FICHA, F.CODAUDESP FROM DESDIS E JOIN TABEMPRESA F ON F.EMPRESA = E.EMPRESA
      WHERE E.BALCO LIKE '3211%') E
JOIN DESPES D ON D.FICHA = E.FICHA + 0
JOIN RATEIO_PAGAMENTO A ON A.PKEMP = D.PKEMP + 0
JOIN DESCON C ON C.CONTA + 0 = A.CONTA + 0
LEFT JOIN TIPO_DOC_FINANCEIRO G ON G.CODIGO = A.TIPODOCFINAN
LEFT JOIN ORDPAG B ON B.ORDPG = A.ORDPG
LEFT JOIN DESSUB I ON I.PKEMP = A.PKEMP AND I.NUMSUB = A.NUMSUB
LEFT JOIN VIEWLIQ J ON J.PKEMP = I.PKEMP AND J.NUMSUB = I.NUMLIQ
)";

// The joins of the bimester's payments: the paying account C (a small table) and the year's lines of
// the entity (E with its entity's code) matched by hash joins ("+ 0" on both sides), one pass over
// each instead of look-ups for every payment; the document type is not joined (see doc_types).
constexpr std::string_view kPaymentJoinsHashed = R"(
FROM RATEIO_PAGAMENTO A
JOIN DESCON C ON C.CONTA + 0 = A.CONTA + 0
JOIN DESPES D ON D.PKEMP = A.PKEMP
JOIN (SELECT E.FICHA, E.EXTRA, F.CODAUDESP FROM DESDIS E JOIN TABEMPRESA F ON F.EMPRESA = E.EMPRESA) E
  ON E.FICHA + 0 = D.FICHA + 0
LEFT JOIN ORDPAG B ON B.ORDPG = A.ORDPG
LEFT JOIN DESSUB I ON I.PKEMP = A.PKEMP AND I.NUMSUB = A.NUMSUB
LEFT JOIN VIEWLIQ J ON J.PKEMP = I.PKEMP AND J.NUMSUB = I.NUMLIQ
)";

// The court document type of each financial document type by the description rules of a file (no
// match: "10"), worked out by the database over the few document types, so the upper-casing and the
// LIKE are its own, instead of for every payment.
template <std::size_t N>
std::unordered_map<std::int64_t, std::string> doc_types(const gen::FileWriter& w, const DocRule (&rules)[N]) {
    const std::string sql =
        "SELECT G.CODIGO, CASE" + doc_rule_whens(rules) + " ELSE '10' END FROM TIPO_DOC_FINANCEIRO G";
    std::unordered_map<std::int64_t, std::string> types;
    auto rs = w.query(sql);
    for (std::size_t r = 0; r < rs.size(); ++r)
        types.try_emplace(*rs.integer(r, 0), rs.text(r, 1));
    return types;
}

// A creditor's default bank account (the first of its DESFOR_BANCO rows marked PADRAO "S").
struct CreditorBank {
    std::string banco, agencia, conta;
};
using CreditorBanks = std::unordered_map<std::string, CreditorBank>;

// The default accounts are read once a run: the payments and the RAP write-offs both need them.
CreditorBanks creditor_banks(const gen::FileWriter& w) {
    CreditorBanks banks;
    auto rs = w.shared_query("SELECT CODIF, BANCO, AGENCIA, CONTA FROM DESFOR_BANCO WHERE PADRAO = 'S'", {});
    for (auto row : *rs)
        banks.try_emplace(row.text(0), CreditorBank{row.text(1), row.text(2), row.text(3)});
    return banks;
}

const CreditorBank& bank_of(const CreditorBanks& banks, const std::string& codif) {
    static const CreditorBank kNone;
    auto it = banks.find(codif);
    return it == banks.end() ? kNone : it->second;
}

// The paying accounts (DESCON, a small table) with the bank, agency and account number the files
// write and whether each is a cash account ("3111..."), worked out by the database once per account
// instead of for every payment.
class PayingAccounts {
  public:
    explicit PayingAccounts(const gen::FileWriter& w)
        : rs_(w.query("SELECT CONTA, " + std::string(kPayingBank) +
                      ", CASE WHEN C.BALCO LIKE '3111%' THEN 1 END AS CAIXA FROM DESCON C")) {
        const int banco = rs_.index_of("BANCO"), agencia = rs_.index_of("AGENCIA"),
                  contac = rs_.index_of("CONTAC");
        // Accounts whose bank, agency and number are the same (as the database compares texts:
        // NULL apart, trailing blanks ignored) share one number, so their payments group together.
        std::unordered_map<std::string, std::size_t> numbers;
        std::string key;
        for (std::size_t r = 0; r < rs_.size(); ++r) {
            row_of_.try_emplace(*rs_.integer(r, 0), r);
            key.clear();
            for (int c : {banco, agencia, contac}) {
                if (rs_.is_null(r, c)) {
                    key += '\1';
                } else {
                    key += '\2';
                    key += without_trailing_blanks(rs_.text_view(r, c));
                }
                key += '\0';
            }
            same_.push_back(numbers.try_emplace(key, numbers.size()).first->second);
        }
        columns_ = {banco, agencia, contac};
        caixa_ = rs_.index_of("CAIXA");
    }
    // The account of a payment row (the query joins only accounts that exist).
    std::size_t of(std::int64_t conta) const {
        auto it = row_of_.find(conta);
        // Only when the account was removed between the two queries.
        if (it == row_of_.end()) throw db::Error("Conta " + std::to_string(conta) + " não encontrada");
        return it->second;
    }
    bool caixa(std::size_t a) const { return !rs_.is_null(a, caixa_); }
    db::Row row(std::size_t a) const { return rs_.row(a); }
    // The number shared by the accounts with the same bank, agency and number.
    std::size_t same(std::size_t a) const { return same_[a]; }
    // -1, 0 or 1 as the database orders the bank, agency and number of two accounts.
    int compare(std::size_t a, std::size_t b) const {
        for (int c : columns_)
            if (int d = gen::compare_cells(rs_, c, a, b)) return d;
        return 0;
    }

  private:
    db::ResultSet rs_;
    std::unordered_map<std::int64_t, std::size_t> row_of_;
    std::vector<std::size_t> same_;
    std::array<int, 3> columns_{};
    int caixa_ = 0;
};

// A date field: DTRACO when present; ten blanks (after the row's message) when empty.
void date_field(gen::Record& r, const db::Row& row, std::string_view column) {
    if (blank(row.text(column)))
        r.named(column).field("S", "", 10);
    else
        r.field(row, column, "DTRACO", 10);
}

std::string hint_ordem_pagamento(std::string_view nempg, std::string_view numero_label,
                                 std::string_view numero) {
    return "MÓDULO CONTAS - ORDEM DE PAGAMENTO \r (EMPENHO Nº " + std::string(nempg) + ", " +
           std::string(numero_label) + " Nº " + std::string(numero) + ")";
}

constexpr std::string_view kDataPagamentoVazia = "CAMPO DATA DE PAGAMENTO NÃO PODE SER VAZIO";
constexpr std::string_view kDataEmissaoVazia = "CAMPO DATA DE EMISSÃO DO PAGAMENTO NÃO PODE SER VAZIO";

// Payments of the year's commitments of the bimester, summed per payment, liquidation, document,
// paying account's bank, agency and number, order date, creditor and document type: the rows are
// grouped in memory (RowGroups) on every column but VALOR and DESCO, the account (CONTA) by its
// bank, agency and number (PayingAccounts). The document type is "12" for a cash account, else the
// type of the financial document (doc_types), else "10"; it is grouped in place of TIPODOCFINAN.
std::string pagamento_sql() {
    return R"(
SELECT D.NEMPG, A.PAGSEQ_ORDCRONOL AS ORDPG, J.LIQSEQ_ORDCRONOL AS NUMSUB, A.DTLAN, A.CHEQN, C.CONTA,
       B.DATAE AS DATAEMISSAO, D.CODIF, A.TIPODOCFINAN, EXTRACT(YEAR FROM A.DTLAN) AS ANO, A.VALOR, A.DESCO)" +
           std::string(kPaymentJoinsHashed) + R"(
WHERE A.VALOR > 0 AND E.CODAUDESP = ? AND A.DTLAN BETWEEN ? AND ? AND E.EXTRA = 'N'
)";
}

// Payments of the bimester (ammPagamentoRealizado.TXT), in the order of the payment, commitment,
// liquidation, date and document; ties in the order of the bank, agency and number, the order date,
// the creditor and the year, then of the document type.
void AMMPAGAMENTOREALIZADO(gen::FileWriter& w) {
    w.start();
    auto rs = w.query(pagamento_sql(), bimester_params(w.run()));
    const auto types = doc_types(w, kTipoDocPagamento);
    const PayingAccounts accounts(w);
    const int conta_col = rs.index_of("CONTA"), tipo_col = rs.index_of("TIPODOCFINAN");
    std::vector<std::size_t> account_of(rs.size());
    for (std::size_t r = 0; r < rs.size(); ++r)
        account_of[r] = accounts.of(*rs.integer(r, conta_col));
    auto tipo_of = [&](std::size_t r) -> const std::string& {
        static const std::string kCaixa = "12", kOutro = "10";
        if (accounts.caixa(account_of[r])) return kCaixa;
        if (auto codigo = rs.integer(r, tipo_col)) {
            auto it = types.find(*codigo);
            if (it != types.end()) return it->second;
        }
        return kOutro;
    };
    const gen::RowGroups payments(rs, {"VALOR", "DESCO"}, {},
                                  {{"CONTA", "TIPODOCFINAN"}, [&](std::size_t r, std::string& key) {
                                       key += std::to_string(accounts.same(account_of[r]));
                                       key += '\0';
                                       key += tipo_of(r);
                                       key += '\0';
                                   }});
    std::vector<std::size_t> order(payments.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const int ordpg = rs.index_of("ORDPG"), nempg = rs.index_of("NEMPG"), numsub = rs.index_of("NUMSUB"),
              dtlan = rs.index_of("DTLAN"), cheqn = rs.index_of("CHEQN"),
              emissao = rs.index_of("DATAEMISSAO"), codif = rs.index_of("CODIF"), ano = rs.index_of("ANO");
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        for (int c : {ordpg, nempg, numsub, dtlan, cheqn})
            if (int d = payments.compare(a, b, c)) return d < 0;
        const std::size_t ra = payments.row(a).index(), rb = payments.row(b).index();
        if (int d = accounts.compare(account_of[ra], account_of[rb])) return d < 0;
        for (int c : {emissao, codif, ano})
            if (int d = payments.compare(a, b, c)) return d < 0;
        return tipo_of(ra) < tipo_of(rb);
    });
    const CreditorBanks banks = creditor_banks(w);
    const std::string& id = w.run().id_pessoa;
    if (!w.each_index(order.size(), [&](std::size_t n, gen::Record& r) {
            const std::size_t i = order[n];
            const db::Row row = payments.row(i);
            const db::Row account = accounts.row(account_of[row.index()]);
            const std::optional<Decimal> valor = payments.sum(i, 0), desconto = payments.sum(i, 1);
            const std::string nempg = row.text("NEMPG");
            const std::string hint = hint_ordem_pagamento(nempg, "OP", row.text("ORDPG"));
            if (blank(row.text("DTLAN"))) w.log(kDataPagamentoVazia, hint);
            if (blank(row.text("DATAEMISSAO"))) w.log(kDataEmissaoVazia, hint);

            const std::string& tipo = tipo_of(row.index());
            const CreditorBank& favor = bank_of(banks, row.text("CODIF"));
            // Types that need the creditor's account are sent as "10" when it has none.
            const bool needs_account =
                tipo == "02" || tipo == "03" || tipo == "06" || tipo == "07" || tipo == "08" || tipo == "09";
            const std::string tipo_escrito = needs_account && blank(favor.conta) ? "10" : tipo;
            std::string documento = so_numeros(row.text("CHEQN"));
            if (documento.empty()) documento = nempg;
            const bool caixa = tipo == "12";

            r.field(row, "ANO", "N", 4)
                .field(row, "ORDPG", "N", 15)
                .named("IdPessoa")
                .field("N", id, 7)
                .field(row, "NUMSUB", "N", 15);
            date_field(r, row, "DTLAN");
            r.named("VALOR")
                .field("V", valor ? valor->text(',') : std::string(), 16)
                .named("DESCO")
                .field("V", desconto ? desconto->text(',') : std::string(), 16)
                .named("TIPODOC")
                .field("S", tipo_escrito, 2)
                .named("CHEQN")
                .field("N", documento, 20)
                .named("BANCO_FAVOR")
                .field("S", favor.banco, 3)
                .named("AGENCIA_FAVOR")
                .field("S", favor.agencia, 7)
                .named("CONTA_FAVOR")
                .field("S", favor.conta, 14);
            date_field(r, row, "DATAEMISSAO");
            r.named("BANCO").field("S", caixa ? "" : account.text("BANCO"), 3);
            r.named("AGENCIA").field("S", caixa ? "" : account.text("AGENCIA"), 7);
            r.named("CONTAC").field("S", caixa ? "" : account.text("CONTAC"), 14);
        }))
        return;
    w.finish();
}

// Reversals of payments of the bimester: for a commitment other than "DA" the payment reversed is
// the one its sub-item names; for a "DA" commitment, the first positive payment of the commitment it
// refers to (PAGO "N" when there is none). Repeated rows are folded.
constexpr std::string_view kEstornoPagamentoSql = R"(
SELECT NEMPG, ANO, PAGAMENTO, ESTORNO, DATA_ESTORNO, VALOR, DESCONTO, PAGO
FROM (
  SELECT B.NEMPG, EXTRACT(YEAR FROM E.DTLAN) AS ANO, E.PAGSEQ_ORDCRONOL AS PAGAMENTO,
         A.PAGSEQ_ORDCRONOL AS ESTORNO, A.DTLAN AS DATA_ESTORNO, A.VALOR * -1 AS VALOR,
         A.DESCO * -1 AS DESCONTO, CAST('S' AS CHAR(1)) AS PAGO
  FROM RATEIO_PAGAMENTO A
  JOIN DESPES B ON B.PKEMP = A.PKEMP
  JOIN DESDIS H ON H.FICHA = B.FICHA
  JOIN TABEMPRESA F ON F.EMPRESA = A.EMPRESA
  JOIN DESSUB S ON S.PKEMP = A.PKEMP AND S.NUMSUB = A.NUMSUB
  JOIN RATEIO_PAGAMENTO E ON E.PKEMP = A.PKEMP AND E.NUMSUB = S.NUMSUBA
  WHERE A.VALOR < 0 AND F.CODAUDESP = ? AND A.DTLAN BETWEEN ? AND ? AND H.EXTRA = 'N'
    AND B.TPEM IS DISTINCT FROM 'DA'
  UNION
  SELECT C.NEMPG, EXTRACT(YEAR FROM E.DTLAN), E.PAGSEQ_ORDCRONOL, A.PAGSEQ_ORDCRONOL, A.DTLAN,
         A.VALOR * -1, A.DESCO * -1, CASE WHEN E.ID IS NULL THEN 'N' ELSE 'S' END
  FROM RATEIO_PAGAMENTO A
  JOIN DESPES B ON B.PKEMP = A.PKEMP
  JOIN DESDIS H ON H.FICHA = B.FICHA
  JOIN TABEMPRESA F ON F.EMPRESA = A.EMPRESA
  JOIN DESPES C ON C.PKEMP = B.PKEMPA
  LEFT JOIN RATEIO_PAGAMENTO E ON E.ID = (SELECT FIRST 1 P.ID FROM RATEIO_PAGAMENTO P
                                          WHERE P.PKEMP = C.PKEMP AND P.VALOR > 0 ORDER BY P.NUMSUB, P.ID)
  WHERE A.VALOR < 0 AND F.CODAUDESP = ? AND A.DTLAN BETWEEN ? AND ? AND H.EXTRA = 'N' AND B.TPEM = 'DA'
) X
ORDER BY 1, 2, 3, 4, 5, 6, 7, 8
)";

// Payment reversals of the bimester (ammEstornoPagamento.TXT).
void AMMESTORNOPAGAMENTO(gen::FileWriter& w) {
    w.start();
    db::Params params = bimester_params(w.run()), twice = params;
    twice.insert(twice.end(), params.begin(), params.end());
    auto rs = w.query(kEstornoPagamentoSql, twice);
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const std::string nempg = row.text("NEMPG");
            if (blank(row.text("DATA_ESTORNO")))
                w.log(kDataPagamentoVazia, hint_ordem_pagamento(nempg, "OP", row.text("PAGAMENTO")));
            // A reversal whose commitment has no payment to reverse is not sent with an empty
            // payment: it is reported to be fixed.
            if (row.text("PAGO") != "S") {
                w.log("ESTORNO DE PAGAMENTO SEM PAGAMENTO CORRESPONDENTE NO EMPENHO",
                      hint_ordem_pagamento(nempg, "ESTORNO", row.text("ESTORNO")));
                r.skip();
                return;
            }
            r.field(row, "ANO", "N", 4)
                .field(row, "PAGAMENTO", "N", 15)
                .field(row, "ESTORNO", "N", 15)
                .named("IdPessoa")
                .field("N", id, 7);
            date_field(r, row, "DATA_ESTORNO");
            r.field(row, "VALOR", "V", 16).field(row, "DESCONTO", "V", 16);
        }))
        return;
    w.finish();
}

// Write-offs of RAP of the bimester: payments ("P") of RAP lines and cancellations ("C") of RAP
// commitments, in the order of the write-off number.
std::string baixa_rap_sql() {
    return R"(
SELECT TIPOBAIXA, NUMBAIXA, NUMSUB, ANOLIQ, FRG, VALOR, DATABAIXA, TIPODOC, NUMDOC, DESCONTO, ANOEMPENHO,
       NUMEMPENHO, CODIF, DATAEMISSAO, BANCO, AGENCIA, CONTAC
FROM (
  SELECT CAST('P' AS CHAR(1)) AS TIPOBAIXA, NUMBAIXA, NUMSUB, ANOLIQ, FRG,
         CAST(SUM(VALOR) AS NUMERIC(13,2)) AS VALOR, DATABAIXA, TIPODOC, NUMDOC,
         CAST(SUM(DESCO) AS NUMERIC(13,2)) AS DESCONTO, ANOEMPENHO, NUMEMPENHO, CODIF, DATAEMISSAO, BANCO,
         AGENCIA, CONTAC
  FROM (
    SELECT A.PAGSEQ_ORDCRONOL AS NUMBAIXA, J.LIQSEQ_ORDCRONOL AS NUMSUB,
           EXTRACT(YEAR FROM J.DATAE) AS ANOLIQ, SUBSTRING(K.VINCODIGO_TCE2 FROM 3 FOR 3) AS FRG, A.VALOR,
           A.DESCO, A.DTLAN AS DATABAIXA, )" +
           tipo_doc_sql(kTipoDocBaixaRap) + R"( AS TIPODOC, A.CHEQN AS NUMDOC,
           D.ANO_RESTO AS ANOEMPENHO,
           COALESCE(NULLIF(TRIM(D.NEMPG_XML), ''), CAST(D.NEMPG AS VARCHAR(15))) AS NUMEMPENHO, D.CODIF,
           A.DTLAN AS DATAEMISSAO, )" +
           std::string(kPayingBank) + std::string(kRapPaymentJoins) + R"(
    LEFT JOIN VINCODIGO K ON K.VINGRUPO = D.VINGRUPO AND K.VINCODIGO = D.VINCODIGO
    WHERE A.VALOR > 0 AND E.CODAUDESP = ? AND A.DTLAN + 0 BETWEEN ? AND ?
  ) P
  GROUP BY NUMBAIXA, NUMSUB, ANOLIQ, FRG, DATABAIXA, TIPODOC, NUMDOC, ANOEMPENHO, NUMEMPENHO, CODIF,
           DATAEMISSAO, BANCO, AGENCIA, CONTAC
  UNION ALL
  SELECT CAST('C' AS CHAR(1)), A.ESTORNOSEQ_ORDCRONOL, CAST(NULL AS INTEGER), CAST(NULL AS SMALLINT),
         CAST('888' AS VARCHAR(3)), SUM(A.VADEM) * -1, A.DATAE, CAST(NULL AS VARCHAR(2)),
         CAST(NULL AS VARCHAR(20)), SUM(A.DESCO) * -1,
         COALESCE(E.ANO_RESTO, A.ANO_RESTO, CAST(EXTRACT(YEAR FROM E.DATAE) AS VARCHAR(4))),
         COALESCE(NULLIF(TRIM(E.NEMPG_XML), ''), CAST(E.NEMPG AS VARCHAR(15))), CAST(NULL AS INTEGER),
         CAST(NULL AS DATE), CAST(NULL AS VARCHAR(3)), CAST(NULL AS VARCHAR(10)), CAST(NULL AS VARCHAR(20))
  FROM DESPES A
  JOIN (SELECT L.FICHA, F.CODAUDESP FROM DESDIS L JOIN TABEMPRESA F ON F.EMPRESA = L.EMPRESA
        WHERE L.BALCO LIKE '3211%') L
    ON L.FICHA + 0 = A.FICHA + 0
  JOIN DESPES E ON E.PKEMP = A.PKEMPA
  WHERE L.CODAUDESP = ? AND A.DATAE BETWEEN ? AND ?
  GROUP BY A.ESTORNOSEQ_ORDCRONOL, A.VINCODIGO, A.DATAE,
           COALESCE(E.ANO_RESTO, A.ANO_RESTO, CAST(EXTRACT(YEAR FROM E.DATAE) AS VARCHAR(4))),
           COALESCE(NULLIF(TRIM(E.NEMPG_XML), ''), CAST(E.NEMPG AS VARCHAR(15)))
  HAVING SUM(A.VADEM) < 0
) X
ORDER BY NUMBAIXA, TIPOBAIXA, NUMEMPENHO, DATABAIXA
)";
}

// The commitment number of a RAP payment as a whole number ("0042" is 42); a number that is not
// all digits (as "2010/980") is kept as it is, since it cannot be read as one.
std::string as_integer(const std::string& number) {
    std::string t = trimmed(number);
    if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos) return number;
    return std::to_string(std::stoll(t));
}

// RAP write-offs of the bimester (ammBaixaDeRAP.TXT).
void AMMBAIXADERAP(gen::FileWriter& w) {
    w.start();
    db::Params params = bimester_params(w.run()), twice = params;
    twice.insert(twice.end(), params.begin(), params.end());
    auto rs = w.query(baixa_rap_sql(), twice);
    const CreditorBanks banks = creditor_banks(w);
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const bool pagamento = row.text("TIPOBAIXA") == "P";
            const std::string numempenho =
                pagamento ? as_integer(row.text("NUMEMPENHO")) : row.text("NUMEMPENHO");
            const std::string hint = hint_ordem_pagamento(numempenho, "BAIXA", row.text("NUMBAIXA"));
            // 1-2. Dates.
            if (blank(row.text("DATABAIXA"))) w.log(kDataPagamentoVazia, hint);
            if (pagamento && blank(row.text("DATAEMISSAO"))) w.log(kDataEmissaoVazia, hint);
            // 3. Fund source.
            if (blank(row.text("FRG"))) {
                const std::string fonte = "MÓDULO CONTAS - EMPENHOS (EMPENHO Nº " + numempenho + ")";
                w.log("CAMPO F.R.G (FONTE DE RECURSO) NÃO PODE SER VAZIO", fonte);
                w.log("CAMPO F.R.C (FONTE DE RECURSO) NÃO PODE SER VAZIO", fonte);
            }
            // 4-5. Banks and document of a payment; a cancellation has none.
            const std::string tipo = row.text("TIPODOC");
            const bool com_banco = pagamento && tipo != "12";
            std::string documento;
            if (pagamento) {
                documento = so_numeros(row.text("NUMDOC"));
                if (documento.empty()) documento = numempenho;
            }
            static const CreditorBank kNone;
            const CreditorBank& favor = pagamento ? bank_of(banks, row.text("CODIF")) : kNone;

            r.named("IdPessoa")
                .field("N", id, 7)
                .field(row, "NUMBAIXA", "N", 15)
                .field(row, "NUMSUB", "S", 15)
                .field(row, "ANOLIQ", "S", 4)
                .field(row, "FRG", "N", 3)
                .field(row, "TIPOBAIXA", "S", 1)
                .field(row, "VALOR", "V", 16);
            date_field(r, row, "DATABAIXA");
            r.field("S", tipo, 2)
                .named("NUMDOC")
                .field("S", documento, 20)
                .field(row, "DESCONTO", "V", 16)
                .field(row, "ANOEMPENHO", "N", 4)
                .named("NUMEMPENHO")
                .field("S", numempenho, 15)
                .named("BANCO_FAVOR")
                .field("S", favor.banco, 3)
                .named("AGENCIA_FAVOR")
                .field("S", favor.agencia, 7)
                .named("CONTA_FAVOR")
                .field("S", favor.conta, 14);
            if (pagamento)
                date_field(r, row, "DATAEMISSAO");
            else
                r.field("S", "", 10);
            r.named("BANCO").field("S", com_banco ? row.text("BANCO") : "", 3);
            r.named("AGENCIA").field("S", com_banco ? row.text("AGENCIA") : "", 7);
            r.named("CONTAC").field("S", com_banco ? row.text("CONTAC") : "", 14);
        }))
        return;
    w.finish();
}

// Reversals of RAP payments whose month is one of the bimester's, summed per payment reversed,
// reversal and date.
constexpr std::string_view kEstornoBaixaRapSql = R"(
SELECT G.PAGSEQ_ORDCRONOL AS NUMBAIXA, A.PAGSEQ_ORDCRONOL AS NUMESTORNO, A.DTLAN AS DATAESTORNO,
       SUM(A.VALOR) * -1 AS VALOR, SUM(A.DESCO) * -1 AS DESCO
FROM RATEIO_PAGAMENTO A
JOIN DESSUB B ON B.PKEMP = A.PKEMP AND B.NUMSUB = A.NUMSUB
JOIN DESPES D ON D.PKEMP = A.PKEMP
JOIN DESDIS E ON E.FICHA = D.FICHA
JOIN TABEMPRESA F ON F.EMPRESA = E.EMPRESA
LEFT JOIN RATEIO_PAGAMENTO G ON G.PKEMP = A.PKEMP AND G.NUMSUB = B.NUMSUBA
WHERE A.VALOR < 0 AND E.EXTRA = 'S' AND SUBSTRING(E.BALCO FROM 1 FOR 4) = '3211' AND F.CODAUDESP = ?
  AND EXTRACT(MONTH FROM A.DTLAN) IN (?, ?)
GROUP BY G.PAGSEQ_ORDCRONOL, A.PAGSEQ_ORDCRONOL, A.DTLAN
ORDER BY 1, 2, 3
)";

// Reversals of RAP payments (ammEstornoBaixaDeRAP.TXT).
void AMMESTORNOBAIXADERAP(gen::FileWriter& w) {
    const auto& v = w.run();
    gen::simple_writer(w, kEstornoBaixaRapSql,
                       {gen::kIdPessoa,
                        {"NUMBAIXA", "N", 15},
                        {"NUMESTORNO", "N", 15},
                        {"DATAESTORNO", "DTRACO", 10},
                        {"VALOR", "V", 16},
                        {"DESCO", "V", 16}},
                       {v.id_pessoa, std::int64_t{std::stoi(v.mes1)}, std::int64_t{std::stoi(v.mes2)}});
}

// Payment orders: the file is sent empty (ammOrdemPagamento.TXT).
void AMMORDEMPAGAMENTO(gen::FileWriter& w) {
    w.start();
    w.empty();
}

// Journal entries of the bimester that cancel floating debt, summed per description.
constexpr std::string_view kCancelamentoSql = R"(
SELECT A.DISCRI, CAST(SUM(A.DEBIT) AS NUMERIC(15,2)) AS VALOR
FROM CONDIA A
JOIN TABEMPRESA F ON F.EMPRESA = A.EMPRESA
WHERE A.DEBIT > 0 AND UPPER(A.DISCRI) LIKE '%CANCELAMENTO%' AND F.CODAUDESP = ? AND A.DATAE BETWEEN ? AND ?
GROUP BY A.DISCRI
ORDER BY A.DISCRI
)";

// Floating debt cancellations (ammCancelamentoDividaFlutuante.TXT).
void AMMCANCELAMENTODIVIDAFLUTUANTE(gen::FileWriter& w) {
    w.start();
    auto rs = w.query(kCancelamentoSql, bimester_params(w.run()));
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            r.named("IdPessoa")
                .field("N", id, 7)
                .field("S", "", 3)
                .text("001")
                .field(row, "DISCRI", "S", 250)
                .field(row, "VALOR", "V", 16);
        }))
        return;
    w.finish();
}

constexpr WriterBinding kWriters[] = {
    {"AMMPAGAMENTOREALIZADO", &AMMPAGAMENTOREALIZADO},
    {"AMMESTORNOPAGAMENTO", &AMMESTORNOPAGAMENTO},
    {"AMMBAIXADERAP", &AMMBAIXADERAP},
    {"AMMESTORNOBAIXADERAP", &AMMESTORNOBAIXADERAP},
    {"AMMORDEMPAGAMENTO", &AMMORDEMPAGAMENTO},
    {"AMMCANCELAMENTODIVIDAFLUTUANTE", &AMMCANCELAMENTODIVIDAFLUTUANTE},
};

} // namespace

std::span<const WriterBinding> payment_writers() {
    return kWriters;
}

} // namespace korval::layouts
