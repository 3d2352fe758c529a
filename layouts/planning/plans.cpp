// The programmes, indicators, actions, yearly action targets, revenue projections and correlations of
// the four plans (PPA, LDO, health plan PMS, child and adolescent plan ECA), and the registration of
// the planning family. Each record shape is written once, for whichever plans use it.
#include "layouts/planning/laws.h"
#include "layouts/planning/planning_common.h"
#include "layouts/writers.h"

#include <string>
#include <vector>

namespace korval::layouts {
namespace {

using planning::column;
using planning::Field;
using planning::id_pessoa;
using planning::scope;
using planning::text;

// A plan: its module in the law registers and its scope code in the court files. The programmes of
// the health and child plans are those whose CODLEI_SUBTIPO names a law of that module.
struct Plan {
    // The module name is compared with "PPA" to choose the law join. For the PMS and ECA plans it
    // is also bound as the `?` of the CAD_LEISDIVERSAS.MODULO condition.
    std::string_view modulo;
    std::string_view scope;
    // True only for PMS and ECA. Those plans find their programmes through CODLEI_SUBTIPO and
    // CAD_LEISDIVERSAS, and bind the module as one more query parameter. The other plans use the
    // PPA or LDO flag of the programme.
    bool subtype() const { return modulo == "PMS" || modulo == "ECA"; }
};
// These are constexpr objects with static storage because the writer templates below take them as
// `const Plan&` template arguments. The scope string is what `scope()` fields write in each
// record.
constexpr Plan kPPA{"PPA", "1"};
constexpr Plan kLDO{"LDO", "2"};
constexpr Plan kPMS{"PMS", "4"};
constexpr Plan kECA{"ECA", "5"};

// Files of the plans' actions are written only in the bimester that starts in January.
bool january_only(gen::FileWriter& w) {
    // `w.empty()` closes the started file without records, so every caller must call `w.start()`
    // first and return at once when this gives false.
    if (planning::january(w.run())) return true;
    w.empty();
    return false;
}

// --- Programmes -------------------------------------------------------------------------------

constexpr Field kProgramShape[] = {
    id_pessoa(),
    scope(),
    column("ANOINI", "N", 4),
    column("PROGRAMA", "N", 4),
    column("NOMEPROGRAMA", "S", 250),
    column("FINALISTICO", "S", 1),
    column("OBJETIVO", "S", 250),
    text("", "S", 10),
    text("", "S", 250),
};

// The PPA's programmes hang on the PPA law, the others on the LDO law.
void program_file(gen::FileWriter& w, const Plan& p) {
    // Unlike the other plan files, programmes are written in every bimester, with no January
    // check.
    w.start();
    std::string sql = R"(
SELECT B.ANOINI, CASE WHEN C.CLASSIF = 1 THEN 'S' WHEN C.CLASSIF = 2 THEN 'N' END AS FINALISTICO,
       A.CODPROG, A.PROGRAMA, C.NOME AS NOMEPROGRAMA,
       CAST(SUBSTRING(C.OBJETIVO FROM 1 FOR 255) AS VARCHAR(255)) AS OBJETIVO
FROM PPA_PROGRAMA A
JOIN PPA_CADASTRO B ON B.CODLEI = )";
    // For the LDO, PMS and ECA plans, ANOINI comes from the law in CODLEI_LDO, not from the PPA
    // law.
    sql += p.modulo == "PPA" ? "A.CODLEI" : "A.CODLEI_LDO";
    sql += "\nJOIN TABPROGRAMA C ON C.PROGRAMA = A.PROGRAMA\n";
    db::Params params;
    // The `?` appended here is the only placeholder in this query, so `params` holds just the
    // module.
    if (p.subtype()) {
        sql += "JOIN CAD_LEISDIVERSAS D ON D.CODLEI = A.CODLEI_SUBTIPO\nWHERE D.MODULO = ?\n";
        params.push_back(std::string(p.modulo));
    } else {
        sql += p.modulo == "PPA" ? "WHERE A.PPA = 'S'\n" : "WHERE A.LDO = 'S'\n";
    }
    sql += "ORDER BY A.PROGRAMA, A.CODPROG";
    // `write_rows` writes one record per row and closes the file, so nothing may follow it.
    planning::write_rows(w, w.query(sql, params), kProgramShape, p.scope);
}

// --- Indicators -------------------------------------------------------------------------------

constexpr Field kIndicatorShape[] = {
    id_pessoa(),
    scope(),
    column("ANOINI", "N", 4),
    column("PROGRAMA", "N", 4),
    column("INDICADOR", "N", 4),
    text("", "S", 3),
    column("DESCRICAO", "S", 250),
    column("DESCRICAO", "S", 250),
    column("DTENVIO", "DTRACO", 10),
    column("DESCRICAO", "S", 250),
    column("PUBLICO", "S", 100),
};

// For any plan other than PMS and ECA, the rows are the goals of laws whose module is PPA.
void indicator_file(gen::FileWriter& w, const Plan& p) {
    w.start();
    if (!january_only(w)) return;
    std::string sql = R"(
SELECT A.CODMETA AS INDICADOR, A.DESCRICAO, B.ANOINI, D.PUBLICO, B.DTENVIO, C.PROGRAMA
FROM PPA_METAS A
JOIN PPA_CADASTRO B ON B.CODLEI = A.CODLEI
JOIN PPA_PROGRAMA C ON C.CODPROG = A.CODPROG
JOIN TABPROGRAMA D ON D.PROGRAMA = C.PROGRAMA
)";
    db::Params params;
    // Adds the subtype-law join and binds the module. The base query has no other placeholder.
    if (p.subtype()) {
        sql += "JOIN CAD_LEISDIVERSAS E ON E.CODLEI = C.CODLEI_SUBTIPO\nWHERE E.MODULO = ?\n";
        params.push_back(std::string(p.modulo));
    } else {
        sql += "WHERE B.MODULO = 'PPA'\n";
    }
    sql += "ORDER BY C.PROGRAMA, A.CODMETA";
    planning::write_rows(w, w.query(sql, params), kIndicatorShape, p.scope);
}

// --- Actions ----------------------------------------------------------------------------------

// The joins of the action files and the entity condition; `member` says which programmes belong.
std::string action_from(const Plan& p, std::string_view member) {
    // The text ends with a newline so the caller can append an ORDER BY or a closing parenthesis.
    // Its placeholders come in this order: CODAUDESP first, then G.MODULO when `member_of` put one
    // in.
    std::string sql = R"(
FROM PPA_ACOES A
JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG
JOIN TABEMPRESA C ON C.EMPRESA = A.EMPRESA
JOIN PPA_CADASTRO D ON D.CODLEI = B.CODLEI
JOIN TABPROGRAMA E ON E.PROGRAMA = B.PROGRAMA
JOIN TABPROJATIV F ON F.PROJATIV = A.PROJATIV
)";
    // The alias G exists only for PMS and ECA. `member_of` and the correlation condition refer to
    // G only in that case, so these must change together.
    if (p.subtype()) sql += "JOIN CAD_LEISDIVERSAS G ON G.CODLEI = B.CODLEI_SUBTIPO\n";
    sql += "WHERE C.CODAUDESP = ? AND ";
    sql += member;
    sql += "\n";
    return sql;
}

// The programmes of the plan itself.
std::string_view member_of(const Plan& p) {
    // The `?` returned here is filled by the module that `action_params` appends for subtype
    // plans.
    if (p.subtype()) return "G.MODULO = ?";
    return p.modulo == "PPA" ? "B.PPA = 'S'" : "B.LDO = 'S'";
}

// Appends to whatever is passed in, so the placeholders in the SELECT list come first, then the
// entity, then the module. For example, the PMS action-year file binds {year, year, id_pessoa,
// "PMS"}.
db::Params action_params(const gen::FileWriter& w, const Plan& p, db::Params params = {}) {
    params.push_back(w.run().id_pessoa);
    if (p.subtype()) params.push_back(std::string(p.modulo));
    return params;
}

// INICIO and FIM have no type code, so they are written as the query builds them. For example,
// ANOINI 2022 and ANOFIM 2025 give "2022-01-01" and "2025-12-31".
constexpr Field kActionShape[] = {
    id_pessoa(),
    scope(),
    column("ANOINI", "N", 4),
    column("PROGRAMA", "N", 4),
    column("CODACAO", "N", 4),
    column("IDPESSOA", "N", 7),
    column("FUNCAO", "N", 2),
    column("SUBFUNCAO", "N", 3),
    column("TIPO", "N", 2),
    text("N"),
    column("DESCR_ACAO", "S", 250),
    column("DESCR_PRODUTO", "S", 250),
    column("UNIDADEMEDIDA", "S", 100),
    column("INICIO"),
    column("FIM"),
    text("", "S", 10),
    text("", "S", 250),
};

void action_file(gen::FileWriter& w, const Plan& p) {
    w.start();
    if (!january_only(w)) return;
    std::string sql = R"(
SELECT D.ANOINI, B.PROGRAMA, A.CODACAO, C.CODAUDESP AS IDPESSOA, A.FUNCAO, A.SUBFUNCAO, F.TIPO,
       CAST(SUBSTRING(B.JUSTIF FROM 1 FOR 255) AS VARCHAR(255)) AS DESCR_ACAO, E.NOME AS DESCR_PRODUTO,
       F.UNIDADE AS UNIDADEMEDIDA, D.ANOINI || '-01-01' AS INICIO, D.ANOFIM || '-12-31' AS FIM)";
    // The query text ends here without a WHERE of its own. `action_from` supplies the joins and
    // both conditions.
    sql += action_from(p, member_of(p));
    sql += "ORDER BY B.PROGRAMA, A.CODACAO";
    planning::write_rows(w, w.query(sql, action_params(w, p)), kActionShape, p.scope);
}

// --- Action per year --------------------------------------------------------------------------

constexpr Field kActionYearShape[] = {
    id_pessoa(),
    scope(),
    column("ANOINI", "N", 4),
    column("PROGRAMA", "N", 4),
    column("CODACAO", "N", 4),
    column("IDPESSOA", "N", 7),
    column("FUNCAO", "N", 2),
    column("SUBFUNCAO", "N", 3),
    column("MEXER", "N", 4),
    column("VINCODIGO", "N", 3),
    column("TOTALMETA", "V", 16),
    column("TOTALRECURSOS", "V", 16),
    column("TOTALRECURSOS", "V", 16),
};

// Names the plan's four years. A first year of 2022 gives "2022 A 2025", and no first year gives
// "SEM ANO INICIAL".
std::string outside_plan(std::string_view year, const std::optional<std::int64_t>& first_year) {
    std::string years = first_year ? std::to_string(*first_year) + " A " + std::to_string(*first_year + 3)
                                   : std::string("SEM ANO INICIAL");
    return "ANO DO EXERCÍCIO " + std::string(year) + " FORA DOS QUATRO ANOS DO PLANO (" + years +
           "): VALORES GRAVADOS COMO ZERO";
}

// The plan year k = fiscal year - first year of the law picks ANOk+1 and METAk+1; a fiscal year
// outside the plan's four years is logged and its amounts are written as zero.
void action_year_file(gen::FileWriter& w, const Plan& p) {
    w.start();
    if (!january_only(w)) return;
    // K is computed in SQL from the two bound years. For example, fiscal year 2024 with ANOINI
    // 2022 gives K = 2, so META3 and ANO3 are used. A NULL or out-of-range K yields 0 for both
    // amounts.
    std::string sql = R"(
SELECT ANOINI, PROGRAMA, CODACAO, IDPESSOA, FUNCAO, SUBFUNCAO, TIPO, MEXER, 0 AS VINGRUPO, 0 AS VINCODIGO, K,
       CASE WHEN K = 0 THEN META1 WHEN K = 1 THEN META2 WHEN K = 2 THEN META3 WHEN K = 3 THEN META4
            WHEN K IS NULL OR K < 0 OR K > 3 THEN 0 END AS TOTALMETA,
       CASE WHEN K = 0 THEN ANO1 WHEN K = 1 THEN ANO2 WHEN K = 2 THEN ANO3 WHEN K = 3 THEN ANO4
            WHEN K IS NULL OR K < 0 OR K > 3 THEN 0 END AS TOTALRECURSOS
FROM (
  SELECT D.ANOINI, B.PROGRAMA, A.CODACAO, C.CODAUDESP AS IDPESSOA, A.FUNCAO, A.SUBFUNCAO, F.TIPO,
         CAST(? AS INTEGER) AS MEXER, CAST(? AS INTEGER) - CAST(D.ANOINI AS INTEGER) AS K,
         A.ANO1, A.ANO2, A.ANO3, A.ANO4, A.META1, A.META2, A.META3, A.META4)";
    sql += action_from(p, member_of(p));
    // Closes the subquery opened in the FROM clause, so the ORDER BY uses the outer column names.
    sql += ") X\nORDER BY PROGRAMA, CODACAO";
    const std::string& year = w.run().ano_exercicio;
    // The year is bound twice, once for MEXER and once for K, ahead of the entity and module that
    // `action_params` appends.
    auto rs = w.query(sql, action_params(w, p, {year, year}));
    // The check only logs. It returns true for every row, so out-of-plan rows are still written,
    // with the zeros the query produced.
    planning::write_rows(w, rs, kActionYearShape, p.scope, [&](const db::Row& row) {
        // K is read again from the row, and the row's ANOINI gives the range named in the log
        // message.
        auto k = row.integer("K");
        if (!k || *k < 0 || *k > 3)
            w.log(outside_plan(year, row.integer("ANOINI")),
                  "MÓDULO PPA - CADASTRO DE AÇÕES \r (PROGRAMA: " + row.text("PROGRAMA") +
                      " AÇÃO: " + row.text("CODACAO") + ")");
        return true;
    });
}

// --- Revenue projection -----------------------------------------------------------------------

// The projected revenue of the fiscal year, from the first year of the plan's law (there must be one
// law of the module; two end the run with a message naming them).
void revenue_file(gen::FileWriter& w, const Plan& p) {
    // The revenue rows are the same for every plan. Only the first year, which comes from the
    // plan's own law, differs.
    w.start();
    if (!january_only(w)) return;
    auto rs = w.query(R"(
SELECT A.CODIGO AS REC, A.ANO1, A.ANO2, A.ANO3, A.ANO4
FROM PPA_RECEITA A
JOIN PPA_CADREC B ON B.CODIGO = A.CODIGO
ORDER BY A.CODIGO)");
    const std::string& year = w.run().ano_exercicio;
    std::optional<int> first;
    // The law lookup runs only when there are rows, so an empty file never stops the run over
    // duplicate laws.
    if (!rs.empty()) first = planning::plan_start_year(w, p.modulo);
    // For example, year "2024" with first year 2022 gives k = 2 and the amount column "ANO3". With
    // no law, k is -1 and every amount is written as "0".
    const int k = first ? std::stoi(year) - *first : -1;
    const bool inside = k >= 0 && k <= 3;
    const std::string inicio = first ? std::to_string(*first) : std::string();
    const std::string amount = inside ? "ANO" + std::to_string(k + 1) : std::string();
    // The shape is built at run time because its texts and column name depend on the run. Its
    // string_views refer to `inicio`, `amount` and `year`, which stay alive until `write_rows`
    // returns.
    const Field shape[] = {
        id_pessoa(),
        scope(""),
        text(inicio, "N", 4),
        text("", "N", 15),
        id_pessoa(),
        text(year, "N", 4),
        inside ? column(amount, "V", 16) : text("0", "V", 16),
    };
    // While the year is outside the plan, one log row is written for each revenue row.
    planning::write_rows(w, rs, shape, p.scope, [&](const db::Row& row) {
        if (!inside)
            w.log(outside_plan(year, first),
                  "MÓDULO PPA - PROJEÇÃO DA RECEITA \r (RECEITA: " + row.text("REC") + ")");
        return true;
    });
}

// --- Correlations -----------------------------------------------------------------------------

constexpr std::string_view kCorrelationSql = R"(
SELECT DISTINCT D.ANOINI, B.PROGRAMA, A.CODACAO, C.CODAUDESP AS IDPESSOA, A.FUNCAO, A.SUBFUNCAO, F.TIPO,
       CAST(? AS INTEGER) AS MEXER)";

// PPA x LDO x LOA: the action as a PPA action, then as an LDO action, then the empty LOA part.
constexpr Field kCorrelationLdoShape[] = {
    id_pessoa(),
    text("1", "N", 10),
    column("ANOINI", "N", 4),
    column("PROGRAMA", "N", 4),
    column("CODACAO", "N", 4),
    column("IDPESSOA", "N", 7),
    column("FUNCAO", "N", 2),
    column("SUBFUNCAO", "N", 3),
    column("MEXER", "N", 4),
    scope(),
    column("ANOINI", "N", 4),
    column("PROGRAMA", "N", 4),
    column("CODACAO", "N", 4),
    column("IDPESSOA", "N", 7),
    column("FUNCAO", "N", 2),
    column("SUBFUNCAO", "N", 3),
    column("MEXER", "N", 4),
    text("", "N", 2),
    text("", "N", 3),
    text("", "N", 2),
    text("", "N", 3),
    text("", "N", 4),
    text("", "N", 4),
    text("", "N", 4),
};
// PPA x PMS and PPA x ECA.
constexpr Field kCorrelationShape[] = {
    id_pessoa(),
    text("1", "N", 10),
    column("ANOINI", "N", 4),
    column("PROGRAMA", "N", 4),
    column("CODACAO", "N", 4),
    column("IDPESSOA", "N", 7),
    column("FUNCAO", "N", 2),
    column("SUBFUNCAO", "N", 3),
    column("MEXER", "N", 4),
    scope(),
    column("ANOINI", "N", 4),
    column("PROGRAMA", "N", 4),
    column("CODACAO", "N", 4),
    column("IDPESSOA", "N", 7),
    column("FUNCAO", "N", 2),
    column("SUBFUNCAO", "N", 3),
    column("MEXER", "N", 4),
};

// Actions of programmes that belong to the PPA and to the plan.
void correlation_file(gen::FileWriter& w, const Plan& p) {
    w.start();
    if (!january_only(w)) return;
    std::string sql(kCorrelationSql);
    // The PPA × LDO file takes actions of programmes flagged for both plans. The PMS and ECA files
    // take actions of PPA programmes whose subtype law has the plan's module.
    sql += action_from(p, p.subtype() ? "B.PPA = 'S' AND G.MODULO = ?" : "B.PPA = 'S' AND B.LDO = 'S'");
    // By position, the order is PROGRAMA, CODACAO, ANOINI, IDPESSOA, FUNCAO, SUBFUNCAO, TIPO.
    sql += "ORDER BY 2, 3, 1, 4, 5, 6, 7";
    // The fiscal year fills the MEXER placeholder of `kCorrelationSql`, which precedes the
    // placeholders of the FROM part.
    auto rs = w.query(sql, action_params(w, p, {w.run().ano_exercicio}));
    // Only the PPA × LDO × LOA layout carries the blank LOA fields.
    if (p.subtype())
        planning::write_rows(w, rs, kCorrelationShape, p.scope);
    else
        planning::write_rows(w, rs, kCorrelationLdoShape, p.scope);
}

// The evaluation files have no data in this system: created and closed without records.
void evaluation_file(gen::FileWriter& w) {
    w.start();
    w.empty();
}

// These wrappers turn each Plan into a plain `void(FileWriter&)` function, so it can be stored in
// the binding table below.
template <const Plan& P> void programs(gen::FileWriter& w) {
    program_file(w, P);
}
template <const Plan& P> void indicators(gen::FileWriter& w) {
    indicator_file(w, P);
}
template <const Plan& P> void actions(gen::FileWriter& w) {
    action_file(w, P);
}
template <const Plan& P> void action_years(gen::FileWriter& w) {
    action_year_file(w, P);
}
template <const Plan& P> void revenues(gen::FileWriter& w) {
    revenue_file(w, P);
}
template <const Plan& P> void correlations(gen::FileWriter& w) {
    correlation_file(w, P);
}

// This table maps each file name to its writer. The LDO has no indicator file,
// `correlations<kLDO>` writes the PPA × LDO × LOA file, and all three evaluation files share one
// writer.
constexpr WriterBinding kWriters[] = {
    {"AMMLEIATOPPA", &planning::lei_ato_ppa},
    {"AMMLEIATOLDO", &planning::lei_ato_ldo},
    {"AMMLEIATOPMS", &planning::lei_ato_pms},
    {"AMMLEIATOECA", &planning::lei_ato_eca},
    {"AMMLEIATO", &planning::lei_ato},
    {"AMMANEXOLEIATO", &planning::anexo_lei_ato},
    {"AMMAUDIENCIAPUBLICA", &planning::audiencia_publica},
    {"AMMPLANOPROGRAMAPPA", &programs<kPPA>},
    {"AMMPLANOINDICADORPPA", &indicators<kPPA>},
    {"AMMPLANOACAOPPA", &actions<kPPA>},
    {"AMMPLANOACAOANOPPA", &action_years<kPPA>},
    {"AMMPLANOPROJRECEITAPPA", &revenues<kPPA>},
    {"AMMPLANOPROGRAMALDO", &programs<kLDO>},
    {"AMMPLANOACAOLDO", &actions<kLDO>},
    {"AMMPLANOACAOANOLDO", &action_years<kLDO>},
    {"AMMPLANOPROJRECEITALDO", &revenues<kLDO>},
    {"AMMCORRELACAOPLANOPPAXLDOXLOA", &correlations<kLDO>},
    {"AMMAVALIACAOPLANOPPA", &evaluation_file},
    {"AMMPLANOPROGRAMAPMS", &programs<kPMS>},
    {"AMMPLANOINDICADORPMS", &indicators<kPMS>},
    {"AMMPLANOACAOPMS", &actions<kPMS>},
    {"AMMPLANOACAOANOPMS", &action_years<kPMS>},
    {"AMMCORRELACAOPLANOPPAXPMS", &correlations<kPMS>},
    {"AMMAVALIACAOPLANOPMS", &evaluation_file},
    {"AMMPLANOPROGRAMAECA", &programs<kECA>},
    {"AMMPLANOINDICADORECA", &indicators<kECA>},
    {"AMMPLANOACAOECA", &actions<kECA>},
    {"AMMPLANOACAOANOECA", &action_years<kECA>},
    {"AMMCORRELACAOPLANOPPAXECA", &correlations<kECA>},
    {"AMMAVALIACAOPLANOECA", &evaluation_file},
};

} // namespace

// Returns a span over the static table, so it stays valid for the life of the program.
std::span<const WriterBinding> planning_writers() {
    return kWriters;
}

} // namespace korval::layouts
