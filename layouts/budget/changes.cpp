// The budget change files of the group "Orçamento Financeiro": the decrees that open additional
// credits with the resources that cover them, the change of each budget line, the laws other than
// the budget law that authorise changes, the decree that updates the budget, and the register of
// exceptions to the limit of additional credits.
#include "data/win1252.h"
#include "generator/row_groups.h"
#include "layouts/budget/budget_common.h"
#include "layouts/writers.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace korval::layouts {
namespace {

using gen::FileWriter;
using gen::Record;

// Kinds of credit of a budget line (DESDIS D) and kinds of fund source (VINCODIGO V).
constexpr std::string_view kSuplementar = "D.EXTRA = 'N' AND (D.DOTAC <> 0 OR D.CREDITO = 'OR')";
constexpr std::string_view kEspecial =
    "D.EXTRA = 'N' AND D.DOTAC = 0 AND (D.CREDITO = 'ES' OR D.CREDITO IS NULL)";
constexpr std::string_view kExtraordinario = "D.EXTRA = 'N' AND D.DOTAC = 0 AND D.CREDITO = 'EX'";
constexpr std::string_view kLivre = "(V.VINCULADO = 'N' OR V.VINCULADO IS NULL)";
constexpr std::string_view kVinculada = "V.VINCULADO = 'S'";

// The entity's changes (DESALD A) with their decree (K), budget line (D) and fund source (V). The
// first parameter is IdPessoa.
constexpr std::string_view kChanges =
    " FROM DESALD A"
    " JOIN CADDECRETO K ON K.DECRETO = A.DECRETO"
    " JOIN DESDIS D ON D.FICHA = A.FICHA"
    " JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA AND E.CODAUDESP = ?"
    " LEFT JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO";

// The same changes read from their decrees, for a query that picks the decrees by their own columns
// (their date): "+ 0" keeps the optimizer from reading every change of the year and looking its decree
// up.
constexpr std::string_view kChangesByDecree =
    " FROM CADDECRETO K"
    " JOIN DESALD A ON A.DECRETO = K.DECRETO + 0"
    " JOIN DESDIS D ON D.FICHA = A.FICHA"
    " JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA AND E.CODAUDESP = ?"
    " LEFT JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO";

// The budget law of the parameters, as a one-row table P (empty text when there is none).
constexpr std::string_view kBudgetLaw = "(SELECT COALESCE(MAX(LEI), '') AS LEI FROM PARAMORC)";

// The decree (C) has changes of the entity dated in the bimester, of any year. Parameters: IdPessoa,
// MES1, MES2.
constexpr std::string_view kHasChangesInBimester =
    "EXISTS (SELECT 1 FROM DESALD A JOIN DESDIS D ON D.FICHA = A.FICHA"
    " JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA AND E.CODAUDESP = ?"
    " WHERE A.DECRETO = C.DECRETO AND EXTRACT(MONTH FROM A.DTLAN) IN (?, ?))";

// The publication date of a decree: `fallback` when it is missing or earlier than the law date.
std::string publication(std::string_view fallback) {
    return "CASE WHEN C.DATAPUB IS NULL OR C.DATAPUB < C.DTLEI THEN C." + std::string(fallback) +
           " ELSE C.DATAPUB END AS DATAPUB";
}

// One sum of DESALD.VALOR over the changes that meet a condition.
struct Sum {
    std::string_view column;
    std::string condition;
};
using Sums = std::vector<Sum>;

// ", SUM(...) AS X, ..." for a derived table of sums, and ", COALESCE(S.X, 0) AS X, ..." for the query
// that reads it (a sum with nothing to add is 0).
std::string sums_inner(const Sums& sums) {
    std::string s;
    for (const Sum& x : sums)
        s += ", CAST(SUM(CASE WHEN " + x.condition + " THEN A.VALOR END) AS NUMERIC(18,2)) AS " +
             std::string(x.column);
    return s;
}
std::string sums_outer(std::string_view alias, const Sums& sums) {
    std::string s;
    for (const Sum& x : sums)
        s += ", COALESCE(" + std::string(alias) + "." + std::string(x.column) + ", 0) AS " +
             std::string(x.column);
    return s;
}

std::string both(std::string_view a, std::string_view b) {
    return "(" + std::string(a) + ") AND (" + std::string(b) + ")";
}
std::string ie_is(std::string_view ie) {
    return "A.IE = '" + std::string(ie) + "'";
}

db::Param month(std::string_view m) {
    return static_cast<std::int64_t>(std::stoi(std::string(m)));
}
db::Param year(const gen::RunValues& v) {
    return static_cast<std::int64_t>(std::stoi(v.ano_exercicio));
}

void date_field(Record& r, const db::Row& row, std::string_view column) {
    r.field(row, column, "DTRACO", 10);
}

// A whole number written in field `field` of the record: the text, trimmed, read as an integer. A text
// that is not one ends the run, naming the field.
long whole_number(int field, std::string_view name, const std::string& text) {
    std::size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
    std::string_view t =
        b == std::string::npos ? std::string_view() : std::string_view(text).substr(b, e - b + 1);
    long value = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size())
        throw gen::FieldError(field, std::string(name), "'" + text + "' não é um valor inteiro válido");
    return value;
}

// At least three digits, zeros in front ("-005" for -5).
std::string three_digits(long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

constexpr std::string_view kSuplementacao = "MÓDULO CONTAS - SUPLEMENTAÇÃO ";

// ammAtoAlteracaoOrcam: the decrees with changes in the bimester and what they opened and used.
void ammAtoAlteracaoOrcam(FileWriter& w) {
    w.start();
    const auto& v = w.run();
    const Sums sums = {{"CREDITOSUPLEMENTAR", both(kSuplementar, "A.VALOR > 0")},
                       {"CREDITOESPECIAL", both(kEspecial, "A.VALOR > 0")},
                       {"CREDITOEXTRA", both(kExtraordinario, "A.VALOR > 0")},
                       {"ANULACAO", both(ie_is("1"), "A.VALOR >= 0")},
                       {"EXCESSO_ARREC", both(ie_is("2"), kLivre)},
                       {"EXCESSO_ARREC_VINC", both(ie_is("2"), kVinculada)},
                       {"SUPERAVIT_FINANCEIRO", both(ie_is("3"), kLivre)},
                       {"SUPERAVIT_FINANCEIRO_VINC", both(ie_is("3"), kVinculada)},
                       {"OPERACAO_CREDITO", ie_is("4")}};
    const std::string sql =
        "SELECT EXTRACT(YEAR FROM C.DTLAN) AS ANOATO, C.DECRETO, C.DTLAN, " + publication("DTLAN") +
        ", C.LEI, EXTRACT(YEAR FROM C.DTLEI) AS ANOLEI" + sums_outer("S", sums) +
        " FROM CADDECRETO C LEFT JOIN (SELECT A.DECRETO" + sums_inner(sums) + std::string(kChanges) +
        " WHERE EXTRACT(MONTH FROM K.DTLAN) IN (?, ?)"
        " AND EXTRACT(YEAR FROM K.DTLAN) = (SELECT MAX(CAST(MEXER AS INTEGER)) FROM CADCLI)"
        " GROUP BY A.DECRETO) S ON S.DECRETO = C.DECRETO"
        " WHERE " +
        std::string(kHasChangesInBimester) + " ORDER BY C.DECRETO";
    auto rs =
        w.query(sql, {v.id_pessoa, month(v.mes1), month(v.mes2), v.id_pessoa, month(v.mes1), month(v.mes2)});
    if (!w.each(rs, [&](const db::Row& row, Record& r) {
            const std::string hint =
                std::string(kSuplementacao) + "\r (Decreto Nº " + row.text("DECRETO") + ")";
            auto dtlan = row.date("DTLAN");
            auto datapub = row.date("DATAPUB");
            if (!dtlan) w.log("CAMPO DATA DO DECRETO NÃO PODE SER VAZIO", hint);
            if (!datapub) w.log("CAMPO DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO", hint);
            if (dtlan && datapub && *dtlan > *datapub)
                w.log("CAMPO DATA NÃO PODE SER POSTERIOR A DATA DE PUBLICAÇÃO", hint);
            r.field("N", v.id_pessoa, 7).text("D");
            r.field(row, "DECRETO", "N", 7).field(row, "ANOATO", "N", 4);
            date_field(r, row, "DTLAN");
            date_field(r, row, "DATAPUB");
            r.field(row, "LEI", "N", 7).field(row, "ANOLEI", "N", 4);
            for (std::string_view c : {"CREDITOSUPLEMENTAR", "CREDITOESPECIAL", "CREDITOEXTRA",
                                       "SUPERAVIT_FINANCEIRO", "SUPERAVIT_FINANCEIRO_VINC", "EXCESSO_ARREC",
                                       "EXCESSO_ARREC_VINC", "ANULACAO", "OPERACAO_CREDITO"})
                r.field(row, c, "V", 16);
        }))
        return;
    w.finish();
}

// Characters `from` (1-based) to `from + count - 1` of a UTF-8 text, as SUBSTRING gives them.
std::string_view substring(std::string_view s, std::size_t from, std::size_t count) {
    const std::size_t skip = utf8_prefix_bytes(s, from - 1);
    s.remove_prefix(skip);
    return s.substr(0, utf8_prefix_bytes(s, count));
}

// ammAlteracaoOrcamentaria: the change of each budget line under each decree of the bimester.
void ammAlteracaoOrcamentaria(FileWriter& w) {
    w.start();
    const auto& v = w.run();
    // The bimester's decrees (K, picked by their date) lead: "+ 0" keeps the optimizer from reading
    // every change of the year and looking its decree up. The changes are summed per line, decree
    // and kind here (RowGroups, on every column but VALOR): a GROUP BY made the database sort every
    // change on sixteen columns, the expense code among them as the long text REPLACE gives.
    const std::string sql =
        "SELECT D.ORGAO, D.UNIDADE, A.DECRETO, EXTRACT(YEAR FROM K.DTLAN) AS ANOATO,"
        " SUBSTRING(REPLACE(D.CATEC, '.', '') FROM 1 FOR 6) || '0000' AS CATEC,"
        " D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.CREDITO, K.LEI, V.VINCODIGO_TCE2 AS FONTE,"
        " CASE WHEN D.DOTAC = 0 AND (D.CREDITO = 'ES' OR D.CREDITO IS NULL) THEN 'S'"
        " WHEN D.DOTAC = 0 AND D.CREDITO = 'EX' THEN 'X' ELSE 'R' END AS TIPO_DECRETO,"
        " CASE A.IE WHEN '1' THEN 'A'"
        " WHEN '2' THEN CASE WHEN V.VINCULADO = 'S' THEN 'E' ELSE 'X' END"
        " WHEN '3' THEN CASE WHEN V.VINCULADO = 'S' THEN 'S' ELSE 'U' END"
        " WHEN '4' THEN 'P' END AS TIPORECURSO,"
        " A.EXCECAO_JUST, CASE WHEN K.LEI = P.LEI THEN COALESCE(A.EXCECAO_JUST, 'NC') END AS EXCECAO,"
        " A.VALOR"
        " FROM DESALD A"
        " JOIN DESDIS D ON D.FICHA = A.FICHA"
        " JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA AND E.CODAUDESP = ?"
        " JOIN CADDECRETO K ON A.DECRETO = K.DECRETO + 0"
        " JOIN TABPROJATIV T ON T.PROJATIV = D.PROJATIV"
        " JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO"
        " CROSS JOIN " +
        std::string(kBudgetLaw) +
        " P"
        " WHERE EXTRACT(MONTH FROM K.DTLAN) IN (?, ?) AND EXTRACT(YEAR FROM K.DTLAN) = ?";
    auto rs = w.query(sql, {v.id_pessoa, month(v.mes1), month(v.mes2), year(v)});
    const gen::RowGroups changes(rs, {"VALOR"},
                                 {"DECRETO", "ORGAO", "UNIDADE", "FUNCAO", "SUBFUNCAO", "PROGRAMA",
                                  "PROJATIV", "CATEC", "FONTE", "CREDITO", "TIPO_DECRETO", "TIPORECURSO",
                                  "EXCECAO_JUST"});
    if (!w.each_index(changes.size(), [&](std::size_t i, Record& r) {
            const db::Row row = changes.row(i);
            const std::optional<Decimal> soma = changes.sum(i, 0);
            const std::string fonte = row.text("FONTE");
            r.field("N", v.id_pessoa, 7).field("S", "D", 1);
            r.field(row, "DECRETO", "N", 7).field(row, "ANOATO", "N", 4);
            r.named("TIPOALT").field("S", soma && soma->negative() ? "N" : "C", 1);
            r.text(budget::funcional(row));
            r.field(row, "CATEC", "S", 10)
                .field(row, "TIPO_DECRETO", "S", 1)
                .field(row, "TIPORECURSO", "S", 1);
            r.field("S", "", 7).named("VALOR").field("V", soma ? soma->abs().text(',') : std::string(), 16);
            r.named("FONINDUSO").field("N", substring(fonte, 1, 1), 1);
            r.named("VINGRUPO").field("N", substring(fonte, 2, 1), 1);
            r.named("VINCODIGO").field("N", substring(fonte, 3, 4), 3);
            const std::string excecao = row.text("EXCECAO");
            if (excecao == "NC") {
                w.log("CAMPO CONTROLE DE LIMITE DE CREDITO ADICIONAL NÃO PODE SER VAZIO",
                      std::string(kSuplementacao) + "\r (DECRETO Nº " + row.text("DECRETO") + ")");
                r.text("000");
            } else if (!excecao.empty()) {
                r.text(three_digits(whole_number(15, "EXCECAO", excecao)));
            } else {
                r.text("");
            }
        }))
        return;
    w.finish();
}

// ammLeiAlteracaoOrcamentaria: the laws other than the budget law under which decrees of the
// bimester changed the budget, one row per decree, with what all decrees of the law did.
//
// The sums are window sums over one stream that holds both the decrees of the file (MARCA 1) and the
// changes of the bimester (MARCA 0), partitioned by law (and law year): the changes are read once,
// whatever the number of decrees of a law, so the cost grows with the data and not with its square.
void ammLeiAlteracaoOrcamentaria(FileWriter& w) {
    w.start();
    const auto& v = w.run();
    // Supplementary credits of all the law's decrees, whatever the year of each decree's law; the other
    // sums only of decrees whose law has this row's law year.
    const Sums supplementary = {{"CREDITOSUPLEMENTAR", both(kSuplementar, "A.VALOR >= 0")}};
    const Sums same_year = {{"CREDITOESPECIAL", both(kEspecial, "A.VALOR >= 0")},
                            {"CREDITOEXTRA", both(kExtraordinario, "A.VALOR >= 0")},
                            {"EXCESSO", both(ie_is("2"), kLivre)},
                            {"EXCESSORECURSOVINC", both(ie_is("2"), kVinculada)},
                            {"ANULACAO", both(ie_is("1"), "A.VALOR >= 0")},
                            {"OPERACAOCREDITO", ie_is("4")},
                            {"SUPERAVITFINANCEIRO", both(ie_is("3"), kLivre)},
                            {"SUPERAVITFINANCEIRORECURSOVINC", both(ie_is("3"), kVinculada)}};
    std::string decree_values, change_values, windows, results;
    int values = 0;
    auto add = [&](const Sum& x, std::string_view partition, bool needs_law_year) {
        // The stream's value columns are V1, V2, ...: the names of the sums are too long to prefix.
        const std::string c(x.column), value = "V" + std::to_string(++values);
        decree_values += ", CAST(NULL AS NUMERIC(15,2)) AS " + value;
        change_values += ", CASE WHEN " + x.condition + " THEN A.VALOR END";
        windows += ", CAST(SUM(S." + value + ") OVER (PARTITION BY " + std::string(partition) +
                   ") AS NUMERIC(18,2)) AS " + c;
        // A decree without a law date matches no law year: its sum is 0.
        results += needs_law_year
                       ? ", CASE WHEN W.ANOLEI IS NULL THEN 0 ELSE COALESCE(W." + c + ", 0) END AS " + c
                       : ", COALESCE(W." + c + ", 0) AS " + c;
    };
    for (const Sum& x : supplementary)
        add(x, "S.LEI", false);
    for (const Sum& x : same_year)
        add(x, "S.LEI, S.ANOLEI", true);
    // The decrees of the file: of a law other than the budget law, with changes of the entity dated in
    // the bimester. Parameters: IdPessoa, MES1, MES2.
    const std::string decrees =
        "SELECT 1 AS MARCA, C.DECRETO, C.LEI, C.DTLEI, EXTRACT(YEAR FROM C.DTLEI) AS ANOLEI, " +
        publication("DTLEI") + decree_values + " FROM CADDECRETO C CROSS JOIN " + std::string(kBudgetLaw) +
        " P WHERE C.LEI <> P.LEI AND " + std::string(kHasChangesInBimester);
    // The entity's changes of the bimester's decrees of the fiscal year (those of the budget law never
    // share a partition with a decree of the file). Parameters: IdPessoa, MES1, MES2, AnoExercicio.
    const std::string changes =
        "SELECT 0, CAST(NULL AS INTEGER), K.LEI, CAST(NULL AS DATE), EXTRACT(YEAR FROM K.DTLEI),"
        " CAST(NULL AS DATE)" +
        change_values + std::string(kChangesByDecree) + " CROSS JOIN " + std::string(kBudgetLaw) +
        " P WHERE D.EXTRA = 'N' AND EXTRACT(MONTH FROM K.DTLAN) IN (?, ?) AND EXTRACT(YEAR FROM K.DTLAN) = ?"
        " AND K.LEI <> P.LEI";
    const std::string sql = "SELECT W.DECRETO, W.LEI, W.DTLEI, W.ANOLEI, W.DATAPUB" + results +
                            " FROM (SELECT S.MARCA, S.DECRETO, S.LEI, S.DTLEI, S.ANOLEI, S.DATAPUB" +
                            windows + " FROM (" + decrees + " UNION ALL " + changes +
                            ") S) W WHERE W.MARCA = 1 ORDER BY W.LEI, W.DECRETO";
    const db::Param m1 = month(v.mes1), m2 = month(v.mes2);
    auto rs = w.query(sql, {v.id_pessoa, m1, m2, v.id_pessoa, m1, m2, year(v)});
    if (!w.each(rs, [&](const db::Row& row, Record& r) {
            const std::string lei = row.text("LEI");
            const std::string dtlei = row.text("DTLEI");
            const std::string datapub = row.text("DATAPUB");
            const bool blank = lei.find_first_not_of(' ') == std::string::npos;
            if (blank || whole_number(2, "LEI", lei) == 0)
                w.log("CAMPO NÚMERO DA LEI NÃO PODE SER VAZIO OU IGUAL A ZERO",
                      "MÓDULO CONTAS - SUPLEMENTAÇÃO.");
            const std::string cadastro = "MÓDULO CONTAS - CADASTRO DE SUPLEMENTAÇÃO \r (LEI Nº " + lei + "\r";
            if (datapub.empty())
                w.log("CAMPO DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO", cadastro + " DATA LEI: " + dtlei + ")");
            if (dtlei.empty())
                w.log("CAMPO DATA DA LEI NÃO PODE SER VAZIO",
                      cadastro + " DATA PUBLICAÇÃO: " + datapub + ")");
            r.field("N", v.id_pessoa, 7).field(row, "LEI", "N", 5).field(row, "ANOLEI", "N", 4);
            date_field(r, row, "DTLEI");
            date_field(r, row, "DATAPUB");
            for (std::string_view c : {"CREDITOSUPLEMENTAR", "CREDITOESPECIAL", "CREDITOEXTRA",
                                       "SUPERAVITFINANCEIRO", "SUPERAVITFINANCEIRORECURSOVINC", "EXCESSO",
                                       "EXCESSORECURSOVINC", "ANULACAO", "OPERACAOCREDITO"})
                r.field(row, c, "V", 16);
        }))
        return;
    w.finish();
}

// ammDecretoAtualizaOrcamento: the decree that updates the budget, with the updated revenue and
// expense. Only parameters without an opening decree number (-1) give a record.
void ammDecretoAtualizaOrcamento(FileWriter& w) {
    w.start();
    const auto& v = w.run();
    // Each part of a total counts as 0 when it has nothing to sum, so a budget without revenue changes
    // still reports its forecast.
    // The forecast changes are read through the entity's revenue lines ("+ 0" keeps the optimizer from
    // reading every change of every entity and looking its line up).
    const std::string sql =
        "SELECT P.DECABERTURA AS DECRETO, P.DATAABERTURA AS DATADECRETO,"
        " EXTRACT(YEAR FROM P.DATAABERTURA) AS ANODECRETO, COALESCE(P.PERCE, 0) AS PERCE,"
        " COALESCE((SELECT SUM(R.TOTOR) FROM RECDIS R"
        "   JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA AND E.CODAUDESP = ? WHERE R.EXTRA = 'N'), 0)"
        " + COALESCE((SELECT SUM(L.VALOR) FROM RECALP L JOIN RECDIS R ON R.FICHA + 0 = L.FICHA"
        "   JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA AND E.CODAUDESP = ? WHERE R.EXTRA = 'N'), 0)"
        " AS RECEITA,"
        " COALESCE((SELECT SUM(D.DOTAC) FROM DESDIS D"
        "   JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA AND E.CODAUDESP = ? WHERE D.EXTRA = 'N')"
        " + COALESCE((SELECT SUM(A.VALOR) FROM DESALD A JOIN CADDECRETO K ON K.DECRETO = A.DECRETO"
        "   JOIN DESDIS D ON D.FICHA = A.FICHA JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA AND E.CODAUDESP = ?"
        "   WHERE K.LEI = CAST(P.DECABERTURA AS VARCHAR(20))), 0), 0) AS DESPESA"
        " FROM PARAMORC P WHERE P.DECABERTURA = -1";
    auto rs = w.query(sql, {v.id_pessoa, v.id_pessoa, v.id_pessoa, v.id_pessoa});
    if (!w.each(rs, [&](const db::Row& row, Record& r) {
            const std::string_view hint = "MÓDULO CONTAS - PARÂMETRO ORÇAMENTÁRIO ";
            const std::string decreto = row.text("DECRETO");
            if (decreto.find_first_not_of(' ') == std::string::npos)
                w.log("CAMPO DECRETO DA LEI ORÇAMENTÁRIA NÃO PODE SER VAZIO", hint);
            auto data = row.date("DATADECRETO");
            if (!data) w.log("CAMPO DATA DE DECRETO DA LEI ORÇAMENTÁRIA NÃO PODE SER VAZIO", hint);
            if (data && data->year < 2011)
                w.log("DATA DO DECRETO DA LEI ORÇAMENTÁRIA DEVE SER DO MESMO ANO DO EXERCÍCIO", hint);
            if (!(row.decimal("PERCE").value_or(Decimal()) > Decimal()))
                w.log("PERCENTUAL DA LEI ORÇAMENTÁRIA DEVE SER MAIOR QUE ZERO", hint);
            r.field("N", v.id_pessoa, 7).field("S", decreto, 7).field(row, "ANODECRETO", "N", 4);
            date_field(r, row, "DATADECRETO");
            date_field(r, row, "DATADECRETO");
            r.field(row, "PERCE", "V", 4).field(row, "RECEITA", "V", 16).field(row, "DESPESA", "V", 16);
        }))
        return;
    w.finish();
}

// ammArtigoExclusaoCreditoAdicional: the articles that exclude credits from the limit. The
// justification is written whole, its own length being the width.
void ammArtigoExclusaoCreditoAdicional(FileWriter& w) {
    w.start();
    const auto& v = w.run();
    auto rs = w.query(
        "SELECT DISTINCT A.TIPOLEI AS LEI, A.ARTIGO, A.JUSTIFICATIVA AS DESCR, A.AUTPERC AS AUTORIZADO"
        " FROM DESALD_EXCECAO_JUST A WHERE A.EXCLULIM = 'S' ORDER BY 1, 2, 3, 4");
    if (!w.each(rs, [&](const db::Row& row, Record& r) {
            const std::string descr = row.text("DESCR");
            r.field("N", v.id_pessoa, 7).field(row, "LEI", "S", 3).field(row, "ARTIGO", "S", 20);
            r.named("DESCR").field("S", descr, static_cast<int>(utf8_length(descr)));
            r.field(row, "AUTORIZADO", "V", 2);
        }))
        return;
    w.finish();
}

// ammControleLimiteCreditoAdicional: every exception code with its kind and, when it excludes the
// credit from the limit, the law type and article.
void ammControleLimiteCreditoAdicional(FileWriter& w) {
    w.start();
    const auto& v = w.run();
    auto rs = w.query("SELECT A.CODJUST AS CODCONTROLE, COALESCE(A.TIPOEXCLU, 0) AS TIPOEXCLUSAO,"
                      " COALESCE(A.EXCLULIM, 'N') AS EXCLUI_LIMITE,"
                      " CASE WHEN A.EXCLULIM = 'S' THEN A.TIPOLEI END AS LEI,"
                      " CASE WHEN A.EXCLULIM = 'S' THEN A.ARTIGO END AS ARTIGO"
                      " FROM DESALD_EXCECAO_JUST A ORDER BY A.CODJUST");
    if (!w.each(rs, [&](const db::Row& row, Record& r) {
            r.field("N", v.id_pessoa, 7).field(row, "CODCONTROLE", "N", 3).field(row, "TIPOEXCLUSAO", "N", 2);
            r.field(row, "EXCLUI_LIMITE", "S", 1).field(row, "LEI", "S", 3).field(row, "ARTIGO", "S", 20);
        }))
        return;
    w.finish();
}

constexpr WriterBinding kWriters[] = {
    {"AMMATOALTERACAOORCAM", &ammAtoAlteracaoOrcam},
    {"ammAlteracaoOrcamentaria", &ammAlteracaoOrcamentaria},
    {"ammLeiAlteracaoOrcamentaria", &ammLeiAlteracaoOrcamentaria},
    {"AMMDECRETOATUALIZAORCAMENTO", &ammDecretoAtualizaOrcamento},
    {"AMMARTIGOEXCLUSAOCREDITOADICIONAL", &ammArtigoExclusaoCreditoAdicional},
    {"AMMCONTROLELIMITECREDITOADICIONAL", &ammControleLimiteCreditoAdicional},
};

} // namespace

std::span<const WriterBinding> budget_change_writers() {
    return kWriters;
}

} // namespace korval::layouts
