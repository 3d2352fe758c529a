// Organisation and budget structure files of the group "Orçamento Financeiro": organs, units,
// programmes, projects/activities, the code tables the court expects, the initial and updated
// budget forecasts and the three budget-law files.
#include "data/datapacket.h"
#include "data/routines.h"
#include "data/win1252.h"
#include "generator/row_groups.h"
#include "layouts/budget/budget_common.h"
#include "layouts/writers.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korval::layouts {

namespace {

using gen::Col;
using gen::FileWriter;
using gen::kIdPessoa;
using gen::Record;

std::string_view trimmed(std::string_view s) {
    auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool blank(std::string_view s) {
    return trimmed(s).empty();
}

// Characters (not bytes) of a UTF-8 text.
std::size_t characters(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The first `n` characters of a UTF-8 text.
std::string first_characters(std::string_view s, std::size_t n) {
    std::size_t i = 0, seen = 0;
    while (i < s.size()) {
        if ((s[i] & 0xC0) != 0x80 && seen++ == n) break;
        ++i;
    }
    return std::string(s.substr(0, i));
}

// Year of a date in its regional text DD/MM/YYYY (characters 7 to 10).
std::string year_of(std::string_view date) {
    return date.size() >= 7 ? std::string(date.substr(6, 4)) : std::string();
}

db::Params entity_params(const FileWriter& w, int times) {
    return db::Params(times, db::Param{w.run().id_pessoa});
}

// ---------------------------------------------------------------------------------------------
// Organisation files: the entity's expense budget lines, plus what exists only in the plan.
//
// The plan's actions are thousands and the budget lines tens of thousands with few distinct organs,
// units and programmes, so "no budget line has it" is asked through an index walk that stops at the
// first line found (FIRST 1 ... ORDER BY the index's columns): a plain EXISTS would first gather every
// line of that organ or programme for every action.

constexpr std::string_view kOrgaoSql = R"(
SELECT B.CODAUDESP, A.ORGAO, C.NOME
  FROM DESDIS A
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
  JOIN TABORGAO C ON C.PODER = A.PODER AND C.ORGAO = A.ORGAO
 WHERE B.CODAUDESP = ? AND A.PODER <> '99'
UNION
SELECT B.CODAUDESP, A.ORGAO, C.NOME
  FROM PPA_ACOES A
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
  JOIN TABORGAO C ON C.PODER = A.PODER AND C.ORGAO = A.ORGAO
 WHERE B.CODAUDESP = ? AND A.PODER <> '99'
   AND NOT EXISTS (SELECT FIRST 1 1 FROM DESDIS D WHERE D.PODER = A.PODER AND D.ORGAO = A.ORGAO
                    ORDER BY D.PODER, D.ORGAO, D.UNIDADE)
 ORDER BY 2)";

constexpr std::string_view kUnidadeSql = R"(
SELECT B.CODAUDESP, A.ORGAO, A.UNIDADE, C.NOME
  FROM DESDIS A
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
  JOIN TABUNIDADE C ON C.PODER = A.PODER AND C.ORGAO = A.ORGAO AND C.UNIDADE = A.UNIDADE
 WHERE B.CODAUDESP = ? AND A.PODER <> '99'
UNION
SELECT B.CODAUDESP, A.ORGAO, A.UNIDADE, C.NOME
  FROM PPA_ACOES A
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
  JOIN TABUNIDADE C ON C.PODER = A.PODER AND C.ORGAO = A.ORGAO AND C.UNIDADE = A.UNIDADE
 WHERE B.CODAUDESP = ? AND A.PODER <> '99'
   AND NOT EXISTS (SELECT FIRST 1 1 FROM DESDIS D
                    WHERE D.PODER = A.PODER AND D.ORGAO = A.ORGAO AND D.UNIDADE = A.UNIDADE
                    ORDER BY D.PODER, D.ORGAO, D.UNIDADE))";

constexpr std::string_view kProgramaSql = R"(
SELECT C.PROGRAMA, C.NOME
  FROM DESDIS A
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
  JOIN TABPROGRAMA C ON C.PROGRAMA = A.PROGRAMA
 WHERE B.CODAUDESP = ? AND A.PODER <> '99'
UNION
SELECT C.PROGRAMA, C.NOME
  FROM PPA_ACOES A
  JOIN PPA_PROGRAMA P ON P.CODPROG = A.CODPROG
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
  JOIN TABPROGRAMA C ON C.PROGRAMA = P.PROGRAMA
 WHERE B.CODAUDESP = ? AND A.PODER <> '99'
   AND NOT EXISTS (SELECT FIRST 1 1 FROM DESDIS D WHERE D.PROGRAMA = P.PROGRAMA ORDER BY D.PROGRAMA))";

// Project or activity: looked up by the project's own index only (a programme has thousands of lines).
constexpr std::string_view kProjetoAtividadeSql = R"(
SELECT DISTINCT A.UNIDADE, A.ORGAO, A.FUNCAO, A.SUBFUNCAO, A.PROGRAMA, A.PROJATIV, C.NOME
  FROM DESDIS A
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
  JOIN TABPROJATIV C ON C.PROJATIV = A.PROJATIV
 WHERE B.CODAUDESP = ?
UNION ALL
SELECT DISTINCT A.UNIDADE, A.ORGAO, A.FUNCAO, A.SUBFUNCAO, P.PROGRAMA, A.PROJATIV, C.NOME
  FROM PPA_ACOES A
  JOIN PPA_PROGRAMA P ON P.CODPROG = A.CODPROG
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
  JOIN TABPROJATIV C ON C.PROJATIV = A.PROJATIV
 WHERE B.CODAUDESP = ?
   AND NOT EXISTS (SELECT 1 FROM DESDIS D
                    WHERE D.PROJATIV = A.PROJATIV AND D.UNIDADE = A.UNIDADE AND D.ORGAO = A.ORGAO
                      AND D.FUNCAO = A.FUNCAO AND D.SUBFUNCAO = A.SUBFUNCAO AND D.PROGRAMA || '' = P.PROGRAMA))";

void ammOrgao(FileWriter& w) {
    gen::simple_writer(w, kOrgaoSql, {kIdPessoa, {"ORGAO", "N", 2}, {"NOME", "S", 80}}, entity_params(w, 2));
}

void ammUnidade(FileWriter& w) {
    gen::simple_writer(w, kUnidadeSql, {kIdPessoa, {"ORGAO", "N", 2}, {"UNIDADE", "N", 3}, {"NOME", "S", 80}},
                       entity_params(w, 2));
}

void ammPrograma(FileWriter& w) {
    gen::simple_writer(w, kProgramaSql, {kIdPessoa, {"PROGRAMA", "N", 4}, {"NOME", "S", 100}},
                       entity_params(w, 2));
}

void ammProjetoAtividade(FileWriter& w) {
    w.start();
    auto rs = w.query(kProjetoAtividadeSql, entity_params(w, 2));
    if (!w.each(rs, [&](const db::Row& row, Record& r) {
            r.named("IdPessoa").field("N", w.run().id_pessoa, 7);
            r.text(budget::funcional(row));
            r.field("S", "", 2);
            r.field(row, "NOME", "S", 150);
        }))
        return;
    w.finish();
}

// ---------------------------------------------------------------------------------------------
// Code tables: the whole table, whatever the entity.

void ammFonteReceita(FileWriter& w) {
    gen::simple_writer(w,
                       "SELECT SUBSTRING(VINCODIGO_TCE2 FROM 3 FOR 4) AS \"VINCODIGO\", VINCODIGONOME "
                       "FROM VINCODIGO ORDER BY VINCODIGO",
                       {kIdPessoa, {"VINCODIGO", "N", 3}, {"VINCODIGONOME", "S", 150}});
}

void ammPlanoContabil(FileWriter& w) {
    // The pension fund sends the accounts of the pension regime, every other entity the others. The
    // choice is made in the query, so a file left without accounts is shown as without records.
    const std::string rpps = w.run().tipo_entidade == "8" ? "S" : "N";
    w.start();
    auto rs = w.query("SELECT A.MASCARA, A.TITCO, A.TIPO, COALESCE(A.RPPS, 'N') AS RPPS "
                      "FROM CONPLA_TCE_MASCARA A WHERE COALESCE(A.RPPS, 'N') = ? ORDER BY A.MASCARA, A.TITCO",
                      {rpps});
    if (!w.each(rs, [&](const db::Row& row, Record& r) {
            r.named("IdPessoa").field("N", w.run().id_pessoa, 7);
            r.field(row, "MASCARA", "N", 10);
            r.named("TITCO").field("S", remove_quebras(row.text("TITCO")), 250);
            r.field(row, "TIPO", "S", 1);
        }))
        return;
    w.finish();
}

void ammNaturezaDespesa(FileWriter& w) {
    gen::simple_writer(w,
                       "SELECT SUBSTRING(A.BALCO FROM 2 FOR 10) AS BALCO, A.TITCO AS NOME, A.TIPO AS NIVEL "
                       "FROM CONPLA_TCE A WHERE A.BALCO LIKE '3%' AND SUBSTRING(A.BALCO FROM 2 FOR 1) <> '0' "
                       "ORDER BY A.BALCO",
                       {kIdPessoa, {"BALCO", "N", 10}, {"NOME", "S", 250}, {"NIVEL", "S", 1}});
}

void ammNaturezaReceita(FileWriter& w) {
    gen::simple_writer(w,
                       "SELECT SUBSTRING(A.BALCO FROM 2 FOR 12) AS BALCO, A.TITCO AS NOME, A.TIPO AS NIVEL "
                       "FROM CONPLA_TCE A WHERE A.BALCO LIKE '4%' AND SUBSTRING(A.BALCO FROM 2 FOR 1) <> '0' "
                       "ORDER BY A.BALCO",
                       {kIdPessoa, {"BALCO", "N", 12}, {"NOME", "S", 250}, {"NIVEL", "S", 1}});
}

// ---------------------------------------------------------------------------------------------
// Initial and updated forecasts.

constexpr std::string_view kReceitaFichasSql = R"(
SELECT B.CODAUDESP, A.FICHA, A.CODRE, SUBSTRING(D.COD_TCE FROM 2 FOR 12) AS COD_TCE
  FROM RECDIS A
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
  JOIN RECTAB D ON D.CODRE = A.CODRE
 WHERE B.CODAUDESP = ? AND A.EXTRA = 'N' AND B.TIPO <> '2'
 ORDER BY A.FICHA)";

constexpr std::string_view kPrevInicialReceitaSql = R"(
SELECT B.CODAUDESP, SUBSTRING(D.COD_TCE FROM 2 FOR 12) AS COD_TCE, SUM(ABS(A.TOTOR)) AS PREVINICIAL
  FROM RECDIS A
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
  JOIN RECTAB D ON D.CODRE = A.CODRE
 WHERE B.CODAUDESP = ? AND A.EXTRA = 'N' AND A.TOTOR <> 0
 GROUP BY B.CODAUDESP, SUBSTRING(D.COD_TCE FROM 2 FOR 12)
 ORDER BY 2)";

void ammPrevInicialReceita(FileWriter& w) {
    w.start();
    // Validation pass: every budgetary revenue line needs an analytic court revenue code.
    const DataPacket tce =
        DataPacket::load(w.generator().data_module().local_folder("TD") / "PR_NATUREZARECEITA.XML");
    const auto receitas = tce.index_on("RECEITA");
    auto fichas = w.query(kReceitaFichasSql, entity_params(w, 1));
    for (const db::Row row : fichas) {
        const std::string cod = row.text("COD_TCE");
        const long linha = static_cast<long>(row.index() + 1);
        const std::string hint = "MÓDULO TCE-PR - MENU RELACIONAMENTOS/RELACIONAR RECEITAS \r (RECEITA Nº " +
                                 row.text("CODRE") + " FICHA Nº " + row.text("FICHA") + ")";
        if (blank(cod)) {
            w.log("CAMPO CÓDIGO DE RECEITA TCE NÃO PODE SER VAZIO", hint, linha);
        } else if (auto it = receitas.find(cod);
                   it != receitas.end() && tce.value(it->second, "NIVEL") == "S") {
            w.log("CAMPO CÓDIGO DE RECEITA TCE DE NÍVEL SINTÉTICA VINCULADA A FICHA DEVE SER ALTERADA", hint,
                  linha);
        }
    }
    auto rs = w.query(kPrevInicialReceitaSql, entity_params(w, 1));
    if (!w.each(rs, [&](const db::Row& row, Record& r) {
            r.named("IdPessoa").field("N", w.run().id_pessoa, 7);
            r.field(row, "COD_TCE", "N", 12);
            const std::string prev = row.text("PREVINICIAL");
            r.named("PREVINICIAL").field("V", prev, 16);
            budget::month_fields(r, w.run(), prev);
        }))
        return;
    w.finish();
}

// The initial expense budget per category, functional code and fund source: the lines are summed in
// memory (RowGroups) and ordered by those columns; the database would sort every line twice.
constexpr std::string_view kPrevInicialDespesaSql = R"(
SELECT SUBSTRING(REPLACE(A.CATEC, '.', '') FROM 1 FOR 6) || '0000' AS CATEC,
       A.UNIDADE, A.ORGAO, A.FUNCAO, A.SUBFUNCAO, A.PROGRAMA, A.PROJATIV, C.VINCODIGO_TCE2, B.CODAUDESP,
       A.DOTAC,
       SUBSTRING(C.VINCODIGO_TCE2 FROM 1 FOR 1) AS FONINDUSO,
       SUBSTRING(C.VINCODIGO_TCE2 FROM 2 FOR 1) AS VINGRUPO,
       SUBSTRING(C.VINCODIGO_TCE2 FROM 3 FOR 4) AS VINCODIGO
  FROM DESDIS A
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
  JOIN VINCODIGO C ON C.VINGRUPO = A.VINGRUPO AND C.VINCODIGO = A.VINCODIGO
 WHERE B.CODAUDESP = ? AND A.EXTRA = 'N' AND A.DOTAC <> 0)";

void ammPrevInicialDespesa(FileWriter& w) {
    w.start();
    const DataPacket& catec = w.generator().catec();
    const auto categorias = catec.index_on("CATEC");
    auto rs = w.query(kPrevInicialDespesaSql, entity_params(w, 1));
    const gen::RowGroups lines(
        rs, {"DOTAC"},
        {"CATEC", "UNIDADE", "ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "PROJATIV", "VINCODIGO_TCE2"});
    if (!w.each_index(lines.size(), [&](std::size_t i, Record& r) {
            const db::Row row = lines.row(i);
            const std::string cat = row.text("CATEC");
            const std::string funcional = budget::funcional(row);
            const std::string fonte = row.text("FONINDUSO"), grupo = row.text("VINGRUPO"),
                              codigo = row.text("VINCODIGO");
            const std::string hint = "MÓDULO CONTAS - CADASTRO DE FICHAS DE DESPESA \r (CATEGORIA TCE Nº " +
                                     cat + "\re Funcional: " + funcional + ")";
            if (blank(fonte)) w.log("CAMPO FONINDUSO (FONTE DE RECURSO) NÃO PODE SER VAZIO", hint);
            if (blank(grupo)) w.log("CAMPO VINGRUPO (GRUPO FONTE DE RECURSO) NÃO PODE SER VAZIO", hint);
            if (blank(codigo)) w.log("CAMPO VINCODIGO (CÓDIGO FONTE DE RECURSO) NÃO PODE SER VAZIO", hint);
            if (!categorias.contains(cat))
                w.log("CAMPO CATEC (CATEGORIA ECONIMICA) NÃO ENCONTRADO NA TABELA DO TCE", hint);

            r.named("IdPessoa").field("N", w.run().id_pessoa, 7);
            r.named("CATEC").field("N", cat, 10);
            r.text(funcional);
            const auto sum = lines.sum(i, 0);
            const std::string dotac = sum ? sum->text(',') : std::string();
            r.named("DOTAC").field("V", dotac, 16);
            budget::month_fields(r, w.run(), dotac);
            r.named("FONINDUSO").field("N", fonte, 1);
            r.named("VINGRUPO").field("N", grupo, 1);
            r.named("VINCODIGO").field("N", codigo, 3);
        }))
        return;
    w.finish();
}

// The updated forecast per court code and month: the initial forecast of the budgetary lines plus
// the changes of every line of the same court code dated up to the month's end in the fiscal year.
// A court code goes to the file when it has budgetary lines: ordinary revenues first, then the
// deduction revenues (court code beginning with "49") with their sign turned, each part ordered by
// court code. The lines and the year's changes are read once each and summed here per code and
// month (the changes are read through the entity's lines: "+ 0" keeps the optimizer from reading
// every change of every entity and looking its line up).
constexpr std::string_view kPrevAtualizadaLinhasSql = R"(
SELECT SUBSTRING(D.COD_TCE FROM 2 FOR 12) AS COD_TCE, CASE WHEN D.COD_TCE LIKE '49%' THEN 1 ELSE 0 END AS DEDUCAO,
       A.TOTOR
  FROM RECDIS A
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
  JOIN RECTAB D ON D.CODRE = A.CODRE
 WHERE B.CODAUDESP = ? AND B.TIPO <> '2' AND A.EXTRA = 'N' AND D.COD_TCE IS NOT NULL)";

constexpr std::string_view kPrevAtualizadaAlteracoesSql = R"(
SELECT SUBSTRING(D.COD_TCE FROM 2 FOR 12) AS COD_TCE, EXTRACT(MONTH FROM X.DTLAN) AS MES, X.VALOR
  FROM RECALP X
  JOIN RECDIS A ON X.FICHA = A.FICHA + 0
  JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
  JOIN RECTAB D ON D.CODRE = A.CODRE
 WHERE B.CODAUDESP = ? AND D.COD_TCE IS NOT NULL
   AND EXTRACT(YEAR FROM X.DTLAN) = (SELECT FIRST 1 K.MEXER FROM CADCLI K))";

// One court code of the updated forecast.
struct Previsao {
    std::string codigo;                    // as the database gives it
    bool linhas[2] = {false, false};       // has ordinary / deduction lines
    std::optional<Decimal> inicial[2];     // their initial forecast (none when every value is NULL)
    bool inicial_zero[2] = {false, false}; // a zero of the other kind or of a change keeps it a number
    std::optional<Decimal> mes[13];        // the changes of each month
};

void ammPrevAtualizadaReceita(FileWriter& w) {
    w.start();
    // Codes in the database's order (Windows-1252 bytes, trailing blanks aside).
    std::map<std::string, Previsao> codigos;
    auto chave = [](std::string_view codigo) {
        std::string c = to_win1252(codigo);
        c.erase(c.find_last_not_of(' ') + 1);
        return c;
    };
    auto previsao = [&](const db::ResultSet& rs, std::size_t i) -> Previsao& {
        std::string codigo = rs.text(i, 0);
        auto [it, added] = codigos.try_emplace(chave(codigo));
        if (added) it->second.codigo = std::move(codigo);
        return it->second;
    };
    auto linhas = w.query(kPrevAtualizadaLinhasSql, entity_params(w, 1));
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        Previsao& p = previsao(linhas, i);
        const int k = linhas.integer(i, 1).value_or(0) == 1 ? 1 : 0;
        p.linhas[k] = true;
        p.inicial_zero[1 - k] = true;
        if (auto v = linhas.decimal(i, 2)) p.inicial[k] = p.inicial[k] ? *p.inicial[k] + *v : *v;
    }
    auto alteracoes = w.query(kPrevAtualizadaAlteracoesSql, entity_params(w, 1));
    for (std::size_t i = 0; i < alteracoes.size(); ++i) {
        auto it = codigos.find(chave(alteracoes.text_view(i, 0)));
        if (it == codigos.end()) continue; // a code without lines is not in the file
        Previsao& p = it->second;
        p.inicial_zero[0] = p.inicial_zero[1] = true;
        const auto mes = alteracoes.integer(i, 1);
        const auto valor = alteracoes.decimal(i, 2);
        if (!mes || !valor || *mes < 1 || *mes > 12) continue;
        auto& m = p.mes[*mes];
        m = m ? *m + *valor : *valor;
    }

    bool has_records = false;
    for (bool deducao : {false, true}) {
        const int k = deducao ? 1 : 0;
        std::vector<const Previsao*> rows;
        for (const auto& [codigo, p] : codigos)
            if (p.linhas[k]) rows.push_back(&p);
        has_records = has_records || !rows.empty();
        if (!w.each_index(rows.size(), [&](std::size_t i, Record& r) {
                const Previsao& p = *rows[i];
                // The forecast is NULL only when every line's value is NULL and nothing else adds to it.
                const std::optional<Decimal> inicial = p.inicial[k]        ? p.inicial[k]
                                                       : p.inicial_zero[k] ? std::optional<Decimal>(Decimal())
                                                                           : std::nullopt;
                std::string valores[13];
                Decimal acumulado;
                for (int m = 1; m <= 12; ++m) {
                    if (p.mes[m]) acumulado += *p.mes[m];
                    if (!inicial) continue;
                    Decimal v = *inicial + acumulado;
                    valores[m] = (deducao ? -v : v).text(',');
                    // Ordinary revenues are sent without sign.
                    if (!deducao) std::erase(valores[m], '-');
                }
                r.named("IdPessoa").field("N", w.run().id_pessoa, 7);
                r.named("COD_TCE").field("N", p.codigo, 12);
                budget::month_fields(r, w.run(), [&](int m) { return valores[m]; });
            }))
            return;
    }
    w.finish(w.has_error(), has_records);
}

// ---------------------------------------------------------------------------------------------
// Budget law, plan law and guidelines law.

constexpr std::string_view kHintLoa = "MÓDULO CONTAS - CADASTRO DE LEI ORÇAMENTÁRIA.";
constexpr std::string_view kHintParam = "MÓDULO CONTAS - MENU>> PARÂMETROS>> 1 - ORÇAMENTÁRIO";
constexpr std::string_view kHintPpa = "MÓDULO PPA/LDO - CADASTRO DE LEI PPA.";
constexpr std::string_view kHintLdo = "MÓDULO PPA/LDO - CADASTRO DE LEI LDO.";

// A field of the law part of the record: its format, the message when it is empty and, for law
// numbers, the message when it is longer than the five characters the court takes.
struct LawField {
    std::string_view code;
    int width;
    std::string_view vazio;
    std::string_view longo;
    std::string_view hint;
};

// In record order: LEI, ANO, DATA, DATAPUB, PPA, PPAANO, PPADATA, PPADATAPUB, LDO, LDOANO, LDODATA,
// LDODATAPUB.
constexpr std::array<LawField, 12> kLawFields = {{
    {"N", 7, "Lei do Orçamento não informada", "Lei do Orçamento informada com tamanho maior que 5",
     kHintLoa},
    {"N", 4, "Ano da Lei do Orçamento não informada", "", kHintLoa},
    {"DTRACO", 10, "CAMPO DATA DA LEI NÃO PODE SER VAZIO", "", kHintParam},
    {"DTRACO", 10, "CAMPO DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO", "", kHintParam},
    {"N", 7, "Lei do PPA não informada", "Lei do PPA informada com tamanho maior que 5", kHintPpa},
    {"N", 4, "Ano da Lei do PPA não informada", "", kHintPpa},
    {"DTRACO", 10, "CAMPO DATA DE APROVAÇÃO NÃO PODE SER VAZIO", "", kHintPpa},
    {"DTRACO", 10, "CAMPO DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO", "", kHintPpa},
    {"N", 7, "Lei da LDO não informada", "Lei da LDO informada com tamanho maior que 5", kHintLdo},
    {"N", 4, "Ano da Lei da LDO não informada", "", kHintLdo},
    {"DTRACO", 10, "CAMPO DATA DE APROVAÇÃO NÃO PODE SER VAZIO", "", kHintLdo},
    {"DTRACO", 10, "CAMPO DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO", "", kHintLdo},
}};
// The order in which the checks are logged.
constexpr std::array<int, 12> kLawLogOrder = {3, 2, 7, 6, 11, 10, 8, 9, 4, 5, 0, 1};
constexpr std::size_t kLawNumberLength = 5;

constexpr std::string_view kTotaisSql = R"(
SELECT
  COALESCE((SELECT SUM(A.TOTOR) FROM RECORC A JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
             WHERE B.ADM = 'D' AND A.TOTOR <> 0), 0) AS RECDIRETA,
  COALESCE((SELECT SUM(A.DOTAC) FROM DESDIS A JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
             WHERE A.EXTRA = 'N' AND (B.ADM = 'D' OR B.ADM IS NULL)
               AND (B.TIPO <> '8' OR B.TIPO IS NULL)), 0) AS DESPDIRETA,
  COALESCE((SELECT SUM(A.TOTOR) FROM RECORC A JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
             WHERE B.ADM = 'I' AND (B.TIPO <> '8' OR B.TIPO IS NULL) AND A.TOTOR <> 0), 0) AS RECINDIRETA,
  COALESCE((SELECT SUM(A.DOTAC) FROM DESORC A JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
             WHERE B.ADM = 'I' AND (B.TIPO <> '8' OR B.TIPO IS NULL)), 0) AS DESPINDIRETA,
  COALESCE((SELECT SUM(A.TOTOR) FROM RECORC A JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
             WHERE B.TIPO = '8' AND A.TOTOR <> 0), 0) AS RECRPPS,
  COALESCE((SELECT SUM(A.DOTAC) FROM DESORC A JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
             WHERE B.TIPO = '8'), 0) AS DESPRPPS
FROM RDB$DATABASE)";

void ammLeiOrcamentaria(FileWriter& w) {
    w.start();
    // The law values in record order, law numbers whole (they are cut when the record is built).
    std::array<std::string, 12> law;
    std::string perce = "0";
    auto param = w.query("SELECT LEI, DTLEI, DTPUBLICACAO, PERCE FROM PARAMORC");
    if (!param.empty()) {
        const db::Row p = param.row(0);
        law[0] = p.text("LEI");
        law[2] = p.text("DTLEI");
        law[1] = year_of(law[2]);
        law[3] = p.text("DTPUBLICACAO");
        if (!p.is_null("PERCE")) perce = p.text("PERCE");
    }
    auto plans = w.query("SELECT A.MODULO, A.LEI, A.DTLEI, A.DTAPROV, A.DTPUBL FROM PPA_CADASTRO A "
                         "WHERE A.MODULO IN ('PPA', 'LDO')");
    for (auto [modulo, at] : {std::pair<std::string_view, std::size_t>{"PPA", 4}, {"LDO", 8}}) {
        for (const db::Row row : plans) {
            if (row.text("MODULO") != modulo) continue;
            law[at] = row.text("LEI");
            law[at + 1] = year_of(row.text("DTLEI"));
            law[at + 2] = row.text("DTAPROV");
            law[at + 3] = row.text("DTPUBL");
            break;
        }
    }
    auto totais = w.query(kTotaisSql);
    const db::Row total = totais.row(0);

    if (!w.each_index(1, [&](std::size_t, Record& r) {
            for (int i : kLawLogOrder) {
                const LawField& f = kLawFields[i];
                if (blank(law[i]))
                    w.log(f.vazio, f.hint);
                else if (!f.longo.empty() && characters(trimmed(law[i])) > kLawNumberLength)
                    w.log(f.longo, f.hint);
            }
            r.named("IdPessoa").field("N", w.run().id_pessoa, 7);
            for (std::size_t i = 0; i < kLawFields.size(); ++i) {
                const LawField& f = kLawFields[i];
                if (blank(law[i])) {
                    r.text(std::string(f.width, ' '));
                } else {
                    const bool numero = !f.longo.empty();
                    r.field(f.code, numero ? first_characters(law[i], kLawNumberLength) : law[i], f.width);
                }
            }
            for (std::string_view total_column :
                 {"RECDIRETA", "DESPDIRETA", "RECINDIRETA", "DESPINDIRETA", "RECRPPS", "DESPRPPS"})
                r.field(total, total_column, "V", 16);
            for (int k = 0; k < 5; ++k)
                r.field("V", "0", 16);
            r.named("PERCE").field("V", perce, 5);
        }))
        return;
    w.finish();
}

// An entity without revenue or expense budget sends zeros rather than ending the run on an empty sum.
constexpr std::string_view kConsolidacaoSql = R"(
SELECT A.CODAUDESP AS IDPESSOA,
       CASE WHEN A.TIPO = '8' THEN 'S' ELSE A.ADM END AS ADM,
       SUBSTRING(C.CIDADE_IBGE FROM 3 FOR 5) AS IBGECODIGO,
       C.EST AS UF,
       C.MEXER AS ANOORC,
       CASE WHEN COALESCE(A.TIPO, '') <> '2' THEN
         COALESCE((SELECT SUM(R.TOTOR) FROM RECORC R JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA
                    WHERE E.CODAUDESP = A.CODAUDESP), 0)
       ELSE 0 END AS RECINICIAL,
       COALESCE((SELECT SUM(D.DOTAC) FROM DESDIS D JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA
                  WHERE E.CODAUDESP = A.CODAUDESP AND D.DOTAC > 0 AND D.EXTRA = 'N'), 0) AS DESPINICIAL
  FROM TABEMPRESA A
 CROSS JOIN (SELECT FIRST 1 CIDADE_IBGE, EST, MEXER FROM CADCLI) C
 ORDER BY A.EMPRESA)";

void ammConsolidacaoOrcamento(FileWriter& w) {
    // Sent once a year, by the Prefeitura, with the first bimester.
    if (w.run().bimester != 1 || w.run().tipo_entidade != "1") return;
    w.start();
    auto rs = w.query(kConsolidacaoSql);
    if (!w.each(rs, [&](const db::Row& row, Record& r) {
            const std::string ibge = row.text("IBGECODIGO");
            if (blank(ibge))
                w.log("CAMPO IBGE DO CLIENTE NÃO PODE SER VAZIO",
                      "MÓDULO CONTAS - CONFIGURAÇÕES DE ENTIDADE.");
            r.field(row, "IDPESSOA", "N", 7);
            r.named("IBGECODIGO").field("N", ibge, 5);
            r.field(row, "UF", "N", 2);
            r.field(row, "ANOORC", "N", 4);
            r.field(row, "ADM", "S", 1);
            for (int k = 0; k < 2; ++k)
                r.field(row, "RECINICIAL", "V", 16).field(row, "DESPINICIAL", "V", 16);
            r.field("V", "0", 16).field("V", "0", 16);
        }))
        return;
    w.finish();
}

constexpr std::string_view kLeiIndiretasSql = R"(
SELECT P.LEI, P.DTLEI, P.DTPUBLICACAO, P.PERCE, T.TOTOR, T.DOTAC
  FROM PARAMORC P
 CROSS JOIN (SELECT
       COALESCE((SELECT SUM(A.TOTOR) FROM RECORC A JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
                  WHERE B.CODAUDESP = ? AND B.ADM = 'I'), 0) AS TOTOR,
       COALESCE((SELECT SUM(A.DOTAC) FROM DESORC A JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA
                  WHERE B.CODAUDESP = ? AND B.ADM = 'I'), 0) AS DOTAC
     FROM RDB$DATABASE) T)";

void ammLeiOrcamentariaIndiretas(FileWriter& w) {
    w.start();
    auto adm = w.query("SELECT ADM FROM TABEMPRESA WHERE CODAUDESP = ?", entity_params(w, 1));
    if (adm.empty() || trimmed(adm.row(0).text("ADM")) != "I") {
        w.empty();
        return;
    }
    auto rs = w.query(kLeiIndiretasSql, entity_params(w, 2));
    if (!w.each(rs, [&](const db::Row& row, Record& r) {
            const std::string ano = year_of(row.text("DTLEI"));
            r.named("IdPessoa").field("N", w.run().id_pessoa, 7);
            r.text("O");
            r.field(row, "LEI", "N", 7);
            r.named("ANO").field("N", ano, 4);
            r.field(row, "DTLEI", "DTRACO", 10).field(row, "DTPUBLICACAO", "DTRACO", 10);
            r.field("S", "", 7);
            r.named("ANO").field("N", ano, 4);
            r.field(row, "DTLEI", "DTRACO", 10);
            r.field(row, "TOTOR", "V", 16).field(row, "DOTAC", "V", 16);
            r.field("V", "0", 16).field("V", "0", 16);
            r.field(row, "PERCE", "V", 5);
        }))
        return;
    w.finish();
}

constexpr WriterBinding kWriters[] = {
    {"AMMFONTERECEITA", &ammFonteReceita},
    {"AMMORGAO", &ammOrgao},
    {"ammUnidade", &ammUnidade},
    {"AMMPROGRAMA", &ammPrograma},
    {"AMMPROJETOATIVIDADE", &ammProjetoAtividade},
    {"ammPlanoContabil", &ammPlanoContabil},
    {"ammNaturezaDespesa", &ammNaturezaDespesa},
    {"AMMNATUREZARECEITA", &ammNaturezaReceita},
    {"ammPrevInicialReceita", &ammPrevInicialReceita},
    {"ammPrevInicialDespesa", &ammPrevInicialDespesa},
    {"AMMPREVATUALIZADARECEITA", &ammPrevAtualizadaReceita},
    {"AMMLEIORCAMENTARIA", &ammLeiOrcamentaria},
    {"AMMCONSOLIDACAOORCAMENTO", &ammConsolidacaoOrcamento},
    {"AMMLEIORCAMENTARIAINDIRETAS", &ammLeiOrcamentariaIndiretas},
};

} // namespace

std::span<const WriterBinding> budget_structure_writers() {
    return kWriters;
}

} // namespace korval::layouts
