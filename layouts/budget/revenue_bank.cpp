// Revenue collected per court revenue code and fund source, the entity's bank accounts and their
// accounting accounts, monthly account movements, bank balances, transfers between entities and
// deposit balances; and the registration of the family (the journals and the bank reconciliation
// are in journals.cpp and reconciliation.cpp).
#include "layouts/budget/revenue_bank.h"

#include "data/routines.h"
#include "layouts/budget/commitments.h"
#include "layouts/writers.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace korval::layouts {

namespace {

// Text made only of what trimmed removes counts as empty, so a code or city of spaces still logs
// the empty-field message.
bool blank(std::string_view s) {
    return trimmed(s).empty();
}

// substr stops at the text's end, so a text shorter than the prefix never matches, and an empty
// prefix would match any text.
bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// ------------------------------------------------------------------------------------------------
// VALIDA_FONTE_RECEITA

enum Fits : unsigned { A = 1, B = 2, C = 4, Only107 = 8, Any = 16 };

// One row of the prefix table: a revenue-code prefix and the Fits bits naming the source ranges
// that codes starting with it accept.
struct PrefixRule {
    std::string_view prefix;
    unsigned fits;
};

// Table order does not matter, because valida_fonte_receita keeps the longest matching prefix. For
// example, code 424740100000 matches both 42474 (A|B|C) and 4247401 (C), so only C counts and
// source 150 fails.
constexpr PrefixRule kPrefixRules[] = {
    {"41721099902", A},
    {"4176102", A},
    {"417620210", A},
    {"417620211", A},
    {"417620212", A},
    {"417620299", A},
    {"4176302", A},
    {"4242102", A},
    {"4242202", A},
    {"4242302", A},
    {"4247102", A},
    {"4247202", A},
    {"4247302", A},
    {"424729905", A},

    {"4172135", A | Only107},

    {"4160005", B},
    {"41721099901", B},
    {"4172133", B},
    {"4172233", B},
    {"4172301", B},
    {"4176101", B},
    {"4176201", B},
    {"4176301", B},
    {"4242101", B},
    {"4242201", B},
    {"4242301", B},
    {"4247101", B},
    {"4247201", B},
    {"4247301", B},

    {"41721099903", C},
    {"4172134", C},
    {"417219999", C},
    {"417220199", C},
    {"4172299", C},
    {"4172399", C},
    {"4172499", C},
    {"417300099", C},
    {"417400099", C},
    {"417500099", C},
    {"4176103", C},
    {"4176104", C},
    {"4176105", C},
    {"4176199", C},
    {"4176399", C},
    {"41764", C},
    {"4242199", C},
    {"4242299", C},
    {"4242399", C},
    {"42430", C},
    {"42440", C},
    {"42450", C},
    {"4247103", C},
    {"4247104", C},
    {"4247105", C},
    {"4247199", C},
    {"4247203", C},
    {"4247204", C},
    {"4247205", C},
    {"4247299", C},
    {"4247399", C},
    {"4247401", C},

    {"4176299", B | C},

    {"41740", A | B | C},
    {"41765", A | B | C},
    {"42474", A | B | C},

    {"41325", Any},
};

// Bounds are inclusive. Sources below 110, from 300 to 309 and from 501 to 699 fall in none of the
// three ranges.
bool in_a(long f) {
    return f >= 110 && f <= 299;
}
bool in_b(long f) {
    return f >= 310 && f <= 500;
}
// No upper bound: every source of 700 or more is in C.
bool in_c(long f) {
    return f >= 700;
}

} // namespace

bool valida_fonte_receita(std::string_view receita, long fonte) {
    // An empty code becomes "40", which matches no listed prefix. A code not starting with 4 is
    // compared with a 4 in front, so "17610201" is looked up as "417610201".
    std::string code = receita.empty() ? "0" : std::string(receita);
    if (code[0] != '4') code = "4" + code;
    const PrefixRule* rule = nullptr;
    for (const auto& r : kPrefixRules)
        if (starts_with(code, r.prefix) && (!rule || r.prefix.size() > rule->prefix.size())) rule = &r;
    // A code matching no prefix rejects the three ranges. Sources 100 and 600 pass, while 150, 350
    // and 800 fail. Source 0, which source_number gives for an unreadable source, passes.
    if (!rule) return !in_a(fonte) && !in_b(fonte) && !in_c(fonte);
    // Any overrides the ranges: codes under 41325 accept every source, 0 included.
    if (rule->fits & Any) return true;
    // Only107 adds the single source 107, just below range A. For a code under 4172135, sources
    // 150 and 107 pass and 105 fails.
    return ((rule->fits & A) && in_a(fonte)) || ((rule->fits & B) && in_b(fonte)) ||
           ((rule->fits & C) && in_c(fonte)) || ((rule->fits & Only107) && fonte == 107);
}

// Shares come out in input order, one per percentage, so shares[k] belongs to percents[k]. The
// rest is the value minus the rounded shares, before the corrections below.
Split split_by_percent(const Decimal& value, const std::vector<Decimal>& percents) {
    Split s;
    // With no percentages the result has no shares and a zero rest, not the value itself.
    if (percents.empty()) return s;
    const Decimal hundred(100);
    Decimal total_percent, shared;
    for (const Decimal& p : percents) {
        total_percent += p;
        // value × p / 100, exact, then rounded to cents.
        Decimal share = (value * p * Decimal::scaled(1, 2)).round(2);
        s.shares.push_back(share);
        shared += share;
    }
    s.rest = value - shared;
    // The whole case: 10.00 split by 60 and 60 gives 6.00 and 6.00 with rest -2.00. The total is
    // 120, so the last share becomes 4.00 and the sum is 10.00 again. Likewise 0.10 split by
    // 33.33, 33.33 and 33.34 gives 0.03 each with rest 0.01, and the last share becomes 0.04.
    bool whole = total_percent >= hundred;
    // A zero rest with a negative value also counts as opposite, but the is_zero test below keeps
    // that case inert. For example, 0.05 split by 33, 33 and 33 gives 0.02 each (0.06) with rest
    // -0.01 against a positive value. The last share becomes 0.01 and the rest 0.
    bool opposite = (s.rest.negative() && !value.negative()) || (!s.rest.negative() && value.negative());
    if (whole || (opposite && !s.rest.is_zero())) {
        s.shares.back() += s.rest;
        s.rest = Decimal();
    }
    return s;
}

// This is for a query whose two UNION ALL halves take the same placeholders in the same order:
// {id, start, end} becomes {id, start, end, id, start, end}.
db::Params twice(const db::Params& params) {
    db::Params both = params;
    both.insert(both.end(), params.begin(), params.end());
    return both;
}

// std::stoi throws on a year text without leading digits. days_in_month supplies the last day, so
// month 2 of a leap year ends on the 29th.
Date month_end(const gen::RunValues& run, int month) {
    int year = std::stoi(run.ano_exercicio);
    return Date{year, month, Date::days_in_month(year, month)};
}

namespace {

// The first day of the fiscal year (CADCLI.MEXER, the run's AnoExercicio).
Date year_start(const gen::RunValues& run) {
    return Date{std::stoi(run.ano_exercicio), 1, 1};
}

// ------------------------------------------------------------------------------------------------
// ammRealizacaoReceita

// The entity's receipts of the bimester's months on its budgetary revenue lines, per month, court
// revenue code, court source and kind (deductions: COD_TCE beginning with "49"), with the count of
// receipts other than zero and the sums of the positive and of the negative ones (as positive values).
// Only the month of the receipt is tested.
constexpr std::string_view kRealizacaoSql = R"(
SELECT EXTRACT(MONTH FROM A.DTLAN) AS MES, SUBSTRING(D.COD_TCE FROM 2 FOR 12) AS RECEITA,
       SUBSTRING(C.VINCODIGO_TCE2 FROM 3 FOR 4) AS VINCODIGO,
       IIF(D.COD_TCE STARTING WITH '49', 1, 0) AS DEDUCAO,
       SUM(IIF(CAST(A.VAREC AS NUMERIC(14,2)) <> 0, 1, 0)) AS MOVIMENTOS,
       COALESCE(SUM(IIF(A.VAREC > 0, A.VAREC, 0)), 0) AS POSITIVO,
       COALESCE(SUM(IIF(A.VAREC < 0, -A.VAREC, 0)), 0) AS NEGATIVO
FROM RECEIT A
JOIN RECDIS B ON B.FICHA = A.FICHA
JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA
JOIN RECTAB D ON D.CODRE = B.CODRE
LEFT JOIN VINCODIGO C ON C.VINGRUPO = B.VINGRUPO AND C.VINCODIGO = B.VINCODIGO
WHERE E.CODAUDESP = ? AND B.EXTRA = 'N' AND D.COD_TCE IS NOT NULL AND EXTRACT(MONTH FROM A.DTLAN) IN (?, ?)
GROUP BY 1, 2, 3, 4
)";

// CdsPerce: the shares of the court revenue codes by court source, in the register's order.
constexpr std::string_view kPercentuaisSql = R"(
SELECT P.BALCO, SUBSTRING(V.VINCODIGO_TCE2 FROM 3 FOR 4) AS FONTE, P.PERCENTAL
FROM TCEPR_PERCENTUAL P
JOIN VINCODIGO V ON V.VINGRUPO = P.VINGRUPO AND V.VINCODIGO = P.VINCODIGO
ORDER BY P.BALCO, P.VINGRUPO, P.VINCODIGO
)";

// A row of the revenue collected: a month, court revenue code and court source (null: none).
struct Revenue {
    int mes = 0;
    std::string receita;
    std::optional<std::string> vincodigo;
    Decimal realizado, estorno;
    // The key covers every field, so std::unique below drops only rows equal in month, code,
    // source and both sums. An absent source sorts before any present one.
    auto key() const { return std::tie(mes, receita, vincodigo, realizado, estorno); }
    bool operator<(const Revenue& o) const { return key() < o.key(); }
    bool operator==(const Revenue& o) const { return key() == o.key(); }
};

// The rows of the file: for each month, revenue code and source with a receipt other than zero, of
// each kind, the sums of all receipts of the month with the same codes (collections and reversals,
// the other way round for deductions); a line without court source matches no receipt, so its sums
// are 0. Equal rows once, ordered by month, code and source.
std::vector<Revenue> revenue_rows(const db::ResultSet& rs) {
    // Totals per month, code and source, gathered across the rows of both kinds (DEDUCAO 0 and 1)
    // that share those three values.
    struct Sums {
        Decimal positivo, negativo;
    };
    // Rows without a source never enter this map, which is why their records keep zero values.
    std::map<std::tuple<int, std::string, std::string>, Sums> sums;
    for (auto row : rs)
        if (!row.is_null("VINCODIGO")) {
            Sums& s =
                sums[{static_cast<int>(*row.integer("MES")), row.text("RECEITA"), row.text("VINCODIGO")}];
            s.positivo += row.decimal("POSITIVO").value_or(Decimal());
            s.negativo += row.decimal("NEGATIVO").value_or(Decimal());
        }
    std::vector<Revenue> rows;
    for (auto row : rs) {
        // In the second pass, a row without any receipt other than zero at two decimals yields no
        // Revenue, although its amounts already went into the sums of the first pass.
        if (row.integer("MOVIMENTOS").value_or(0) == 0) continue;
        Revenue r{static_cast<int>(*row.integer("MES")), row.text("RECEITA"), std::nullopt, {}, {}};
        if (!row.is_null("VINCODIGO")) {
            r.vincodigo = row.text("VINCODIGO");
            // at cannot miss here, because the first pass created this key from the same result
            // set.
            const Sums& s = sums.at({r.mes, r.receita, *r.vincodigo});
            const bool deducao = row.integer("DEDUCAO").value_or(0) == 1;
            // Deductions swap the columns: their negative receipts are reported as collected and
            // their positive ones as reversals.
            r.realizado = deducao ? s.negativo : s.positivo;
            r.estorno = deducao ? s.positivo : s.negativo;
        }
        rows.push_back(std::move(r));
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// One line of TCEPR_PERCENTUAL for a revenue code: the court source that receives the share and
// its percentage, as read.
struct Share {
    std::string fonte;
    Decimal percent;
};

// A record of the file: one per row without shares, one per share (and the rest) otherwise.
struct RevenueRecord {
    // Index into the sorted rows. It gives the 1-based line number of the log messages and reaches
    // the month and the code.
    std::size_t row;
    // The source written to the file: the share's source, or the row's own source for unsplit rows
    // and for the rest.
    std::string fonte;
    Decimal realizado, estorno;
};

long source_number(std::string_view text) {
    auto t = trimmed(text);
    // Only 1 to 9 digits after trimming are accepted, and these always fit std::stol. Empty text,
    // signs, letters or longer digit runs yield 0.
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stol(t);
}

void AMMREALIZACAORECEITA(gen::FileWriter& w) {
    w.start();
    const auto& run = w.run();
    // Parameters go in placeholder order: the entity, then the bimester's two months as integers.
    // std::stoi throws if mes1 or mes2 is not numeric.
    const std::vector<Revenue> rows =
        revenue_rows(w.query(kRealizacaoSql, {run.id_pessoa, std::int64_t{std::stoi(run.mes1)},
                                              std::int64_t{std::stoi(run.mes2)}}));
    // Percentages are grouped by the BALCO they split, in the query's order, so the k-th Share
    // lines up with the k-th percentage given to split_by_percent. Every entry created here holds
    // at least one share.
    std::map<std::string, std::vector<Share>> shares;
    for (auto row : w.query(kPercentuaisSql))
        shares[row.text("BALCO")].push_back(
            {row.text("FONTE"), row.decimal("PERCENTAL").value_or(Decimal())});

    // The records of each row, in order: the shares of its code add up to its values.
    std::vector<RevenueRecord> records;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Revenue& row = rows[i];
        const std::string own = row.vincodigo.value_or("");
        auto found = shares.find(row.receita);
        // A code without percentages goes out as one record with the row's own source and values.
        if (found == shares.end()) {
            records.push_back({i, own, row.realizado, row.estorno});
            continue;
        }
        std::vector<Decimal> percents;
        for (const auto& s : found->second)
            percents.push_back(s.percent);
        // Both columns are split by the same percentages, so r.shares and e.shares each hold one
        // element per Share and are indexed together below.
        Split r = split_by_percent(row.realizado, percents);
        Split e = split_by_percent(row.estorno, percents);
        for (std::size_t k = 0; k < found->second.size(); ++k)
            records.push_back({i, found->second[k].fonte, r.shares[k], e.shares[k]});
        // The rest record carries the row's own source (empty when the row has none). It is added
        // only when something remains in either column.
        if (!r.rest.is_zero() || !e.rest.is_zero()) records.push_back({i, own, r.rest, e.rest});
    }

    const std::string& id = run.id_pessoa;
    // rows.size() is never a valid row index, so the first record always runs the checks. After
    // that they run once per row, not once per record, because a row's records are contiguous.
    std::size_t last_checked = rows.size();
    if (!w.each_index(records.size(), [&](std::size_t i, gen::Record& rec) {
            const RevenueRecord& out = records[i];
            const Revenue& row = rows[out.row];
            // The row's 1-based position in the sorted list, shared by every record of that row.
            const long linha = static_cast<long>(out.row) + 1;
            const std::string& receita = row.receita;
            const std::string vincodigo = row.vincodigo.value_or("");
            if (last_checked != out.row) {
                last_checked = out.row;
                if (blank(receita))
                    w.log("CAMPO CÓDIGO DA RECEITA NÃO PODE SER VAZIO",
                          "MÓDULO TCE PR - RELACIONAMENTO DE FICHAS DE RECEITA.", linha);
                if (blank(vincodigo))
                    w.log("CAMPO VINCODIGO (FONTE DE RECURSO) NÃO PODE SER VAZIO",
                          "MÓDULO CONTAS - CADASTRO DE FICHAS DE RECEITA \r (RECEITA Nº " + receita + ")",
                          linha);
                // An empty source reads as 0. It was logged as empty above, and this check logs it
                // as well unless the code is unlisted or under 41325.
                if (!valida_fonte_receita(receita, source_number(vincodigo)))
                    w.log("NÃO HÁ CONVÊNIOS VINCULADOS NA FONTE DO TCE " + vincodigo +
                              " QUANDO À RECEBIMENTO NA RECEITA " + receita + "!!!",
                          "", linha);
            }
            // The file takes the record's source. For shares this differs from the row's source
            // that was checked above.
            rec.named("MES")
                .field("N", std::to_string(row.mes), 2)
                .named("IdPessoa")
                .field("N", id, 7)
                .named("RECEITA")
                .field("NDIR", receita, 12)
                .named("VINCODIGO")
                .field("N", out.fonte, 3)
                .named("VALOR_REALIZADO")
                .field("V", out.realizado.text(','), 16)
                .named("VALOR_ESTORNO")
                .field("V", out.estorno.text(','), 16);
        }))
        return;
    w.finish();
}

// ------------------------------------------------------------------------------------------------
// Bank accounts

// The entity's bank and investment accounts (not cash) open in the fiscal year. The branch's city
// and state, else the municipality's.
constexpr std::string_view kContaBancariaSql = R"(
SELECT A.BANCO, REPLACE(SUBSTRING(A.AGENCIA FROM 1 FOR 4), '-', '') AS AGENCIA, A.CONTAC AS CONTA,
       COALESCE(G.CIDADE, K.CID) AS CIDADE, COALESCE(G.UF, K.EST) AS UF,
       SUBSTRING(A.NOME_COMPLETO FROM 1 FOR 80) AS NOME,
       IIF(V.VINCULADO = 'S', 'S', 'N') AS FLAG
FROM DESCON A
LEFT JOIN TABEMPRESA E ON E.EMPRESA = A.EMPRESA
LEFT JOIN AGENCIA G ON G.AGENCIA = A.AGENCIA
LEFT JOIN VINCODIGO V ON V.VINGRUPO = A.VINGRUPO AND V.VINCODIGO = A.VINCODIGO
CROSS JOIN CADCLI K
WHERE E.CODAUDESP = ? AND A.BALCO NOT LIKE '3111%' AND (A.DATA_ENCERRA IS NULL OR A.DATA_ENCERRA >= ?)
ORDER BY A.CONTA
)";

void AMMCONTABANCARIA(gen::FileWriter& w) {
    constexpr std::string_view kHintAgencia =
        "MÓDULO CONTAS - CADASTRO DE CONTA CORRENTE/PESQUISA DE AGÊNCIA \r";
    // Parameters go in placeholder order: the entity, then the fiscal year's first day. The >= in
    // the query keeps an account closed on that very day in the file.
    gen::simple_writer(w, kContaBancariaSql,
                       {gen::kIdPessoa,
                        {"BANCO", "N", 3},
                        {"AGENCIA", "S", 7},
                        {"CONTA", "S", 14},
                        {"CIDADE", "S", 40},
                        {"UF", "S", 2},
                        {"NOME", "S", 80},
                        {"FLAG", "S", 1}},
                       {w.run().id_pessoa, year_start(w.run())}, [&](const db::Row& row) {
                           // AGENCIA arrives as its first four characters with any '-' removed,
                           // and that value is what the hints quote.
                           const std::string agencia = row.text("AGENCIA");
                           const std::string hint =
                               std::string(kHintAgencia) + " (AGÊNCIA Nº " + agencia + ")";
                           if (blank(row.text("CIDADE")))
                               w.log("CAMPO CIDADE DA AGÊNCIA NÃO PODE SER VAZIO", hint);
                           if (blank(row.text("UF"))) w.log("CAMPO UF DA AGÊNCIA NÃO PODE SER VAZIO", hint);
                           // With the branch blank there is no branch number to quote, so this
                           // hint names the account and bank instead.
                           if (blank(agencia))
                               w.log("CAMPO AGÊNCIA NÃO PODE SER VAZIO NO CADASTRO DA CONTA BANCÁRIA",
                                     std::string(kHintAgencia) + " (CONTA Nº " + row.text("CONTA") +
                                         ", BANCO Nº " + row.text("BANCO") + ")");
                       });
}

// The court's type of a bank account by its accounting account: the first prefix that the account
// begins with; "1" for the ones not listed.
std::string_view account_type(std::string_view mascara) {
    // Prefixes are tried in table order and the first match wins, not the longest. For example,
    // 30103... gives type 2 and 39111140201... gives 23.
    static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
        {"30102", "1"},        {"30104", "1"},        {"30105", "1"},        {"3911112", "1"},
        {"30103", "2"},        {"30204", "3"},        {"391151501", "4"},    {"391151502", "5"},
        {"391151503", "6"},    {"391151504", "7"},    {"391151505", "8"},    {"39115160000", "9"},
        {"39111140103", "9"},  {"39115190000", "10"}, {"39115220000", "11"}, {"39111140202", "11"},
        {"39115230000", "12"}, {"39115290000", "13"}, {"39115510000", "14"}, {"39111140601", "14"},
        {"39111140101", "15"}, {"39111140102", "16"}, {"39111140104", "17"}, {"39111140105", "18"},
        {"39111140106", "19"}, {"39111140107", "20"}, {"39111140108", "21"}, {"39111140109", "22"},
        {"39111140201", "23"}, {"39111140203", "24"}, {"39111140204", "25"}, {"39115320000", "26"},
        {"39111140205", "26"}, {"39111140301", "27"}, {"39111140401", "28"}, {"39111140501", "29"},
    };
    for (auto [prefix, type] : kTypes)
        if (starts_with(mascara, prefix)) return type;
    // Also reached for a blank account, which the caller logs and still writes with type 1.
    return "1";
}

// The entity's bank and investment accounts with a branch and a fund source, open after the first
// day of the fiscal year.
constexpr std::string_view kContaContabilSql = R"(
SELECT DISTINCT A.BANCO, A.AGENCIA, A.CONTA, A.MASCARA,
       SUBSTRING(V.VINCODIGO_TCE2 FROM 3 FOR 4) AS VINCODIGO
FROM DESCON A
JOIN TABEMPRESA E ON E.EMPRESA = A.EMPRESA
JOIN AGENCIA G ON G.AGENCIA = A.AGENCIA
JOIN VINCODIGO V ON V.VINGRUPO = A.VINGRUPO AND V.VINCODIGO = A.VINCODIGO
WHERE E.CODAUDESP = ? AND A.BALCO NOT LIKE '3111%' AND (A.DATA_ENCERRA IS NULL OR A.DATA_ENCERRA > ?)
ORDER BY 1, 2, 3, 4, 5
)";

void ammContaBancariaXContaContabil2006(gen::FileWriter& w) {
    w.start();
    // Parameters in placeholder order: the entity, then the fiscal year's first day.
    auto rs = w.query(kContaContabilSql, {w.run().id_pessoa, year_start(w.run())});
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const std::string mascara = row.text("MASCARA");
            if (blank(mascara))
                w.log("CAMPO CONTA CONTÁBIL DA CONTA BANCÁRIA NÃO PODE SER VAZIO",
                      "MÓDULO CONTAS - CADASTRO DE CONTA CORRENTE \r (CONTA Nº " + row.text("CONTA") +
                          " AGÊNCIA Nº " + row.text("AGENCIA") + ")");
            // IDTIPO derives from MASCARA as read. For example, an account beginning 391151502
            // writes 5 into the 2-wide field.
            r.named("IdPessoa")
                .field("N", id, 7)
                .named("IDTIPO")
                .field("S", account_type(mascara), 2)
                .field(row, "BANCO", "S", 3)
                .field(row, "AGENCIA", "S", 7)
                .field(row, "CONTA", "S", 14)
                .field(row, "MASCARA", "N", 13)
                .field(row, "VINCODIGO", "N", 3);
        }))
        return;
    w.finish();
}

// ------------------------------------------------------------------------------------------------
// Balances and transfers

// Movement of the bimester per court account and month.
constexpr std::string_view kSldContaContabilSql = R"(
SELECT EXTRACT(MONTH FROM A.DATAE) AS MES, A.MASCARA, SUM(A.CREDI) AS CREDI, SUM(A.DEBIT) AS DEBIT
FROM CONDIA_TCE A
JOIN TABEMPRESA E ON E.EMPRESA = A.UG
WHERE E.CODAUDESP = ? AND A.DATAE BETWEEN ? AND ? AND A.MASCARA IS NOT NULL AND A.IE NOT IN (0, 1)
GROUP BY 1, 2
ORDER BY 1, 2
)";

void AMMSLDMENSALCONTACONTABIL(gen::FileWriter& w) {
    // The query's three placeholders are the entity and the two bounds of DATAE BETWEEN, in that
    // order. Entries with IE 0 or 1 are left out.
    gen::simple_writer(
        w, kSldContaContabilSql,
        {{"MES", "N", 2}, gen::kIdPessoa, {"MASCARA", "N", 13}, {"CREDI", "V", 16}, {"DEBIT", "V", 16}},
        bimester_params(w.run()));
}

// Statement balances of the entity's bank accounts (not cash) open in the fiscal year at the end of
// each month of the bimester, per month, bank, branch and account number: investment accounts
// ("3114") as SALDO_APLICADO, the others as SALDO, each kind in rows of its own (equal rows once).
// CONCILIA is read once for each month.
constexpr std::string_view kDisponibBancoMonth = R"(
  SELECT CAST(? AS SMALLINT) AS MES, D.BANCO, REPLACE(SUBSTRING(D.AGENCIA FROM 1 FOR 4), '-', '') AS AGENCIA,
         D.CONTAC AS CONTA, IIF(D.BALCO LIKE '3114%', 1, 0) AS APLICADA,
         SUM(IIF(D.BALCO LIKE '3114%', 0, C.SALDOBANCO)) AS SALDO,
         SUM(IIF(D.BALCO LIKE '3114%', C.SALDOBANCO, 0)) AS SALDO_APLICADO
  FROM CONCILIA(?) C
  JOIN DESCON D ON D.CONTA = C.CONTA
  JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA
  WHERE C.GRUPO = 0 AND E.CODAUDESP = ? AND D.BALCO NOT LIKE '3111%'
    AND (D.DATA_ENCERRA IS NULL OR D.DATA_ENCERRA >= ?)
  GROUP BY 1, 2, 3, 4, 5
)";

std::string disponib_banco_sql() {
    // The one-month query appears twice, joined by UNION ALL, for eight placeholders in all. The
    // outer DISTINCT drops the APLICADA column and then merges identical rows, and the ORDER BY
    // covers all six output columns.
    return "SELECT DISTINCT MES, BANCO, AGENCIA, CONTA, SALDO, SALDO_APLICADO FROM (" +
           std::string(kDisponibBancoMonth) + "  UNION ALL" + std::string(kDisponibBancoMonth) +
           ") X\nORDER BY 1, 2, 3, 4, 5, 6\n";
}

void AMMDISPONIBBANCO(gen::FileWriter& w) {
    const auto& run = w.run();
    db::Params params;
    // Four parameters per month, in the month query's placeholder order: the month written as MES,
    // its last day passed to CONCILIA, the entity, and the fiscal year's first day. The four for
    // mes1 come first because its half of the union comes first.
    for (const std::string& mes : {run.mes1, run.mes2}) {
        int month = std::stoi(mes);
        params.insert(params.end(),
                      {std::int64_t{month}, month_end(run, month), run.id_pessoa, year_start(run)});
    }
    gen::simple_writer(w, disponib_banco_sql(),
                       {{"MES", "N", 2},
                        gen::kIdPessoa,
                        {"BANCO", "N", 3},
                        {"AGENCIA", "S", 7},
                        {"CONTA", "S", 14},
                        {"SALDO", "V", 16},
                        {"SALDO_APLICADO", "V", 16}},
                       params);
}

// Transfers of the bimester from the entity's accounts (or, for a Câmara, to the entity), summed per
// month, source and the entity on the other side: positive values as transfers, negative ones as
// reversals.
constexpr std::string_view kInterferenciaSql = R"(
SELECT MES, EMPRESA_DESTINO, TIPO, VINCODIGO, INTERF, ESTORNO FROM (
  SELECT 1 AS K, EXTRACT(MONTH FROM T.DTLAN) AS MES, OE.CODAUDESP AS EMPRESA_DESTINO, 'E' AS TIPO,
         SUBSTRING(V.VINCODIGO_TCE2 FROM 3 FOR 4) AS VINCODIGO, SUM(T.VALOR) AS INTERF,
         CAST(0 AS NUMERIC(18,2)) AS ESTORNO
  FROM TRANSFENTIDADE T
  JOIN DESCON O ON O.CONTA = T.CONTAORIGEM
  JOIN TABEMPRESA E ON E.EMPRESA = O.EMPRESA
  LEFT JOIN DESCON D ON D.CONTA = T.CONTADESTINO
  LEFT JOIN TABEMPRESA OE ON OE.EMPRESA = D.EMPRESA
  LEFT JOIN VINCODIGO V ON V.VINGRUPO = O.VINGRUPO AND V.VINCODIGO = O.VINCODIGO
  WHERE E.CODAUDESP = ? AND T.DTLAN BETWEEN ? AND ? AND T.VALOR > 0
  GROUP BY 2, 3, 4, 5
  UNION ALL
  SELECT 2, EXTRACT(MONTH FROM T.DTLAN), OE.CODAUDESP, 'I', SUBSTRING(V.VINCODIGO_TCE2 FROM 3 FOR 4),
         CAST(0 AS NUMERIC(18,2)), SUM(T.VALOR) * -1
  FROM TRANSFENTIDADE T
  JOIN DESCON O ON O.CONTA = T.CONTAORIGEM
  JOIN TABEMPRESA E ON E.EMPRESA = O.EMPRESA
  LEFT JOIN DESCON D ON D.CONTA = T.CONTADESTINO
  LEFT JOIN TABEMPRESA OE ON OE.EMPRESA = D.EMPRESA
  LEFT JOIN VINCODIGO V ON V.VINGRUPO = O.VINGRUPO AND V.VINCODIGO = O.VINCODIGO
  WHERE E.CODAUDESP = ? AND T.DTLAN BETWEEN ? AND ? AND T.VALOR < 0
  GROUP BY 2, 3, 4, 5
) X
ORDER BY K, MES, VINCODIGO, EMPRESA_DESTINO
)";

// The Câmara's view: transfers received, the origin entity on the other side and the source of the
// receiving account.
constexpr std::string_view kInterferenciaCamaraSql = R"(
SELECT MES, EMPRESA_DESTINO, TIPO, VINCODIGO, INTERF, ESTORNO FROM (
  SELECT 1 AS K, EXTRACT(MONTH FROM T.DTLAN) AS MES, OE.CODAUDESP AS EMPRESA_DESTINO, 'I' AS TIPO,
         SUBSTRING(V.VINCODIGO_TCE2 FROM 3 FOR 4) AS VINCODIGO, SUM(T.VALOR) AS INTERF,
         CAST(0 AS NUMERIC(18,2)) AS ESTORNO
  FROM TRANSFENTIDADE T
  JOIN TABEMPRESA E ON E.EMPRESA = T.ENTIDADEDESTINO
  LEFT JOIN TABEMPRESA OE ON OE.EMPRESA = T.ENTIDADEORIGEM
  LEFT JOIN DESCON D ON D.CONTA = T.CONTADESTINO
  LEFT JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO
  WHERE E.CODAUDESP = ? AND T.DTLAN BETWEEN ? AND ? AND T.VALOR > 0
  GROUP BY 2, 3, 4, 5
  UNION ALL
  SELECT 2, EXTRACT(MONTH FROM T.DTLAN), OE.CODAUDESP, 'E', SUBSTRING(V.VINCODIGO_TCE2 FROM 3 FOR 4),
         CAST(0 AS NUMERIC(18,2)), SUM(T.VALOR) * -1
  FROM TRANSFENTIDADE T
  JOIN TABEMPRESA E ON E.EMPRESA = T.ENTIDADEDESTINO
  LEFT JOIN TABEMPRESA OE ON OE.EMPRESA = T.ENTIDADEORIGEM
  LEFT JOIN DESCON D ON D.CONTA = T.CONTADESTINO
  LEFT JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO
  WHERE E.CODAUDESP = ? AND T.DTLAN BETWEEN ? AND ? AND T.VALOR < 0
  GROUP BY 2, 3, 4, 5
) X
ORDER BY K, MES, VINCODIGO, EMPRESA_DESTINO
)";

void AMMINTERFERENCIAFINANCEIRA(gen::FileWriter& w) {
    w.start();
    // Each query has two halves taking (entity, start, end), hence twice. Entity type 2 reads the
    // transfers it received, with the origin entity on the other side. Other entities read the
    // transfers sent from their own accounts. In both, positive sums fill INTERF and negative
    // ones, sign turned, fill ESTORNO.
    auto rs = w.query(w.run().tipo_entidade == "2" ? kInterferenciaCamaraSql : kInterferenciaSql,
                      twice(bimester_params(w.run())));
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            r.field(row, "MES", "N", 2)
                .named("IdPessoa")
                .field("N", id, 7)
                .field(row, "EMPRESA_DESTINO", "N", 7)
                .field(row, "TIPO", "N", 1)
                .named("VINCODIGO")
                .field("N", trimmed(row.text("VINCODIGO")), 3)
                .field(row, "INTERF", "V", 16)
                .field(row, "ESTORNO", "V", 16);
        }))
        return;
    w.finish();
}

// Deposits and guarantees received ("404") and paid ("302") of the bimester's months, per account,
// sequence and date.
constexpr std::string_view kSldContaDepositoSql = R"(
SELECT A.MASCARA, A.SEQUENCIA, A.DATAE, SUM(A.CREDI) AS CREDI, SUM(A.DEBIT) AS DEBIT
FROM CONDIA_TCE A
JOIN TABEMPRESA E ON E.EMPRESA = A.UG
WHERE E.CODAUDESP = ? AND EXTRACT(MONTH FROM A.DATAE) IN (?, ?) AND A.MASCARA IS NOT NULL
  AND (A.MASCARA STARTING WITH '404' OR A.MASCARA STARTING WITH '302') AND A.IE NOT IN (0, 1)
GROUP BY A.MASCARA, A.SEQUENCIA, A.DATAE
ORDER BY A.SEQUENCIA, A.MASCARA, A.DATAE
)";

void AMMSLDMENSALCONTADEPOSITO(gen::FileWriter& w) {
    w.start();
    const auto& run = w.run();
    // The entity, then the two months as integers for EXTRACT(MONTH) IN (?, ?). std::stoi throws
    // on a month that is not numeric.
    auto rs = w.query(kSldContaDepositoSql,
                      {run.id_pessoa, std::int64_t{std::stoi(run.mes1)}, std::int64_t{std::stoi(run.mes2)}});
    const std::string& id = run.id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const std::string mascara = row.text("MASCARA");
            r.named("IdPessoa")
                .field("N", id, 7)
                .named("TIPO")
                .field("N", starts_with(mascara, "302") ? "000" : "094", 3)
                .field(row, "MASCARA", "N", 13)
                .field(row, "SEQUENCIA", "N", 10)
                .field(row, "DATAE", "DTRACO", 10)
                .field(row, "CREDI", "V", 16)
                .field(row, "DEBIT", "V", 16);
        }))
        return;
    w.finish();
}

// Name-to-writer bindings for the whole family, including the journal and reconciliation writers
// declared in the header. The returned list keeps this order.
constexpr WriterBinding kWriters[] = {
    {"AMMCONTABANCARIA", &AMMCONTABANCARIA},
    {"ammContaBancariaXContaContabil2006", &ammContaBancariaXContaContabil2006},
    {"AMMREALIZACAORECEITA", &AMMREALIZACAORECEITA},
    {"AMMSLDMENSALCONTACONTABIL", &AMMSLDMENSALCONTACONTABIL},
    {"AMMDISPONIBBANCO", &AMMDISPONIBBANCO},
    {"AMMINTERFERENCIAFINANCEIRA", &AMMINTERFERENCIAFINANCEIRA},
    {"AMMDIARIOCONTABILIDADE", &AMMDIARIOCONTABILIDADE},
    {"AMMDIARIOTESOURARIA", &AMMDIARIOTESOURARIA},
    {"ammDiarioArrecadaco", &ammDiarioArrecadaco},
    {"AMMSLDMENSALCONTADEPOSITO", &AMMSLDMENSALCONTADEPOSITO},
    {"AMMCONCILIACAOBANCARIA", &AMMCONCILIACAOBANCARIA},
};

} // namespace

// The span views a namespace-scope array with static storage, so it stays valid for the whole run
// of the program.
std::span<const WriterBinding> revenue_bank_writers() {
    return kWriters;
}

} // namespace korval::layouts
