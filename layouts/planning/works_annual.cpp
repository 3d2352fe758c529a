// Public works ("Obras Públicas"), statistics ("Estatísticas") and annual files ("Informações
// Anuais"): the works sites, interventions, technical responsibility records, coordinates and
// measurements; the court-ordered payments (judicial sentences) of the year; and the files of these
// groups that this program has no data for.
//
// A work's inspectors and measurements refer to the work by its sequence (CADOBRA.SEQUENCIAL), the
// work's key: the number (NUMERO) is the entity's own and may repeat, so every works file joins the
// inspectors and measurements through the sequence.
#include "data/routines.h"
#include "generator/field.h"
#include "layouts/writers.h"

#include <string>

namespace korval::layouts {
namespace {

// The run's entity, then the first and the last day of the bimester of the fiscal year.
db::Params bimester(const gen::RunValues& v) {
    // `std::stoi` throws on a non-numeric year or month. The values fill the placeholders in the
    // order "CODAUDESP = ? AND ... BETWEEN ? AND ?". For example, 2024 with months 03 and 04 gives
    // 2024-03-01 to 2024-04-30.
    int year = std::stoi(v.ano_exercicio);
    int first = std::stoi(v.mes1), last = std::stoi(v.mes2);
    return {v.id_pessoa, Date{year, first, 1}, Date{year, last, Date::days_in_month(year, last)}};
}

// The locality code (before the first '-') and the intervention code (the three characters after it)
// of a work's court code.
#define KORVAL_CODLOCALIDADE(c)                                                                              \
    "CASE WHEN POSITION('-' IN " c ".COD_TCE) > 0 THEN SUBSTRING(" c                                         \
    ".COD_TCE FROM 1 FOR POSITION('-' IN " c ".COD_TCE) - 1) ELSE " c ".COD_TCE END AS CODLOCALIDADE"
// For example, COD_TCE "1234-005" gives CODLOCALIDADE "1234" and CODINTERVENCAO "005". Without a
// '-', the whole code is the locality and the intervention is NULL. `c` must be a string-literal
// alias, because it is pasted into the SQL text.
#define KORVAL_CODINTERVENCAO(c)                                                                             \
    "CASE WHEN POSITION('-' IN " c ".COD_TCE) > 0 THEN SUBSTRING(" c ".COD_TCE FROM POSITION('-' IN " c      \
    ".COD_TCE) + 1 FOR 3) END AS CODINTERVENCAO"

// The works of the entity registered in the bimester.
#define KORVAL_OBRAS_DO_BIMESTRE                                                                             \
    "\nFROM CADOBRA A\nJOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA\n"                                         \
    "WHERE B.CODAUDESP = ? AND A.DATA BETWEEN ? AND ?\n"

// TIPOBEM is always 'P'. ESPECIEBEM is 'E' when TIPO contains "EDIFI" in any case, and 'D'
// otherwise. The empty column VAZIO fills every blank field of the record.
constexpr std::string_view kLocalidadeSql =
    "SELECT A.LOCALIZACAO, A.DESCRICAO, A.BAIRRO, A.CEP, 'P' AS TIPOBEM,\n"
    "       CASE WHEN UPPER(A.TIPO) LIKE '%EDIFI%' THEN 'E' ELSE 'D' END AS ESPECIEBEM, '' AS "
    "VAZIO" KORVAL_OBRAS_DO_BIMESTRE "ORDER BY A.SEQUENCIAL";

// Works are selected by their registration date A.DATA within the bimester, not by their
// measurement dates.
void AMMLOCALIDADE(gen::FileWriter& w) {
    gen::simple_writer(w, kLocalidadeSql,
                       {gen::kIdPessoa,
                        {"DESCRICAO", "S", 100},
                        {"LOCALIZACAO", "S", 100},
                        {"VAZIO", "S", 20},
                        {"BAIRRO", "S", 50},
                        {"CEP", "N", 8},
                        {"VAZIO", "S", 50},
                        {"VAZIO", "S", 80},
                        {"TIPOBEM", "S", 1},
                        {"ESPECIEBEM", "S", 1}},
                       bimester(w.run()));
}

// The first inspector of a work: the one with the lowest code.
constexpr std::string_view kIntervencaoSql = "SELECT " KORVAL_CODLOCALIDADE("A") ", " KORVAL_CODINTERVENCAO(
    "A") ",\n"
         "       A.NUMERO, A.DESCRICAO, A.LOCALIZACAO, A.VALOR, A.DATA, A.DATAINI, A.PRAZO,\n"
         "       A.JUSTIFICATIVA AS OBJETO, A.QUANT AS DIMENSAO, SUBSTRING(A.CODLO FROM 5 FOR 2) AS "
         "UNIDADE,\n"
         "       SUBSTRING(A.CODLO FROM 3 FOR 2) AS ORGAO, SUBSTRING(A.TIPO FROM 1 FOR 2) AS TIPOOBRA,\n"
         "       SUBSTRING(A.UNIDADE FROM 1 FOR 2) AS UNID,\n"
         "       CASE WHEN UPPER(A.REG_EXEC) LIKE '%INDIRETA%' THEN 'I' ELSE 'D' END AS REGIME,\n"
         "       CASE WHEN A.FONTE LIKE '%PROPRIO%' THEN 'P' WHEN A.FONTE LIKE '%CONV%' THEN 'C'\n"
         "            WHEN A.FONTE LIKE '%CRED%' THEN 'O' END AS FONTE,\n"
         "       F.CPF AS CPF_FISCAL, F.NOME AS NOME_FISCAL, F.CREA AS CREA_FISCAL, '' AS VAZIO"
         "\nFROM CADOBRA A\nJOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA\n"
         "LEFT JOIN CADFISCAL F ON F.CODIGO = (SELECT MIN(X.NUMFISCAL) FROM CADOBRAFISCAL X\n"
         "                                      WHERE X.NUMOBRA = A.SEQUENCIAL)\n"
         "WHERE B.CODAUDESP = ? AND A.DATA BETWEEN ? AND ?\n"
         "ORDER BY A.SEQUENCIAL";

// Organ and unit are cut from CODLO: characters 3–4 give the organ and 5–6 the unit. FONTE is NULL
// when no pattern matches. The LEFT JOIN keeps works with no inspector, whose inspector fields are
// then empty.
void AMMINTERVENCAO(gen::FileWriter& w) {
    gen::simple_writer(w, kIntervencaoSql, {gen::kIdPessoa,
                                            {"CODLOCALIDADE", "N", 7},
                                            {"DESCRICAO", "S", 100},
                                            {"TIPOOBRA", "N", 2},
                                            {"OBJETO", "S", 250},
                                            {"DIMENSAO", "V", 6},
                                            {"UNID", "N", 3},
                                            {"VALOR", "V", 16},
                                            {"DATA", "DTRACO", 10},
                                            {"DATAINI", "DTRACO", 10},
                                            {"PRAZO", "N", 4},
                                            {"FONTE", "S", 1},
                                            {"ORGAO", "N", 2},
                                            {"UNIDADE", "N", 2},
                                            {"REGIME", "S", 1},
                                            {"VAZIO", "S", 14},
                                            {"VAZIO", "S", 100},
                                            {"CPF_FISCAL", "S", 14},
                                            {"NOME_FISCAL", "S", 100},
                                            {"CREA_FISCAL", "S", 10},
                                            {"LOCALIZACAO", "S", 250}},
                       bimester(w.run()));
}

// DISTINCT writes an ART once per work even when several of its inspector rows carry it. Rows are
// sorted by locality, intervention, then ART.
constexpr std::string_view kIntervencaoArtSql = "SELECT DISTINCT A.ART, " KORVAL_CODLOCALIDADE(
    "C") ", " KORVAL_CODINTERVENCAO("C") "\n"
                                         "FROM CADOBRAFISCAL A\n"
                                         "JOIN CADOBRA C ON C.SEQUENCIAL = A.NUMOBRA\n"
                                         "JOIN TABEMPRESA B ON B.EMPRESA = C.EMPRESA\n"
                                         "WHERE B.CODAUDESP = ? AND C.DATA BETWEEN ? AND ?\n"
                                         "ORDER BY 2, 3, 1";

// The bimester filter uses the work's registration date, so this file lists the same works as
// AMMINTERVENCAO.
void AMMINTERVENCAOART(gen::FileWriter& w) {
    gen::simple_writer(
        w, kIntervencaoArtSql,
        {gen::kIdPessoa, {"CODLOCALIDADE", "N", 7}, {"CODINTERVENCAO", "N", 3}, {"ART", "S", 20}},
        bimester(w.run()));
}

// The coordinate strings are cut by position: characters 1–2 are degrees, 3–4 minutes and 5–8
// seconds. For example, a latitude "25301234" gives 25, 30 and 1234.
constexpr std::string_view kCoordenadasSql = "SELECT " KORVAL_CODLOCALIDADE(
    "A") ",\n"
         "       SUBSTRING(A.LAT_INICIAL FROM 1 FOR 2) AS LA_GRAU, SUBSTRING(A.LAT_INICIAL FROM 3 FOR 2) AS "
         "LA_MINUTO,\n"
         "       SUBSTRING(A.LAT_INICIAL FROM 5 FOR 4) AS LA_SEGUNDO,\n"
         "       SUBSTRING(A.LONG_INICIAL FROM 1 FOR 2) AS LO_GRAU, SUBSTRING(A.LONG_INICIAL FROM 3 FOR 2) "
         "AS LO_MINUTO,\n"
         "       SUBSTRING(A.LONG_INICIAL FROM 5 FOR 4) AS LO_SEGUNDO" KORVAL_OBRAS_DO_BIMESTRE
         "ORDER BY A.SEQUENCIAL";

// Only the starting coordinates are written. The same ordering by SEQUENCIAL keeps these rows
// aligned with the other works files.
void AMMCOORDENADASGEOGRAFICAS(gen::FileWriter& w) {
    gen::simple_writer(w, kCoordenadasSql,
                       {gen::kIdPessoa,
                        {"CODLOCALIDADE", "N", 7},
                        {"LA_GRAU", "N", 2},
                        {"LA_MINUTO", "N", 2},
                        {"LA_SEGUNDO", "N", 4},
                        {"LO_GRAU", "N", 2},
                        {"LO_MINUTO", "N", 2},
                        {"LO_SEGUNDO", "N", 4}},
                       bimester(w.run()));
}

// Measurements are chosen by their own date DTMED, so a measurement of a work registered in an
// earlier bimester still appears. A NULL PERCMED becomes 0.
constexpr std::string_view kAcompanhamentoSql =
    "SELECT C.NUMERO, A.DTMED, A.CPF, A.NOME, SUBSTRING(A.OBS FROM 1 FOR 255) AS OBS,\n"
    "       COALESCE(A.PERCMED, 0) AS PERCMED, A.TIPOMED, '' AS VAZIO,\n"
    "       " KORVAL_CODLOCALIDADE("C") ", " KORVAL_CODINTERVENCAO(
        "C") "\n"
             "FROM CADOBRAMEDICAO A\n"
             "JOIN CADOBRA C ON C.SEQUENCIAL = A.NUMOBRA\n"
             "JOIN TABEMPRESA B ON B.EMPRESA = C.EMPRESA\n"
             "WHERE B.CODAUDESP = ? AND A.DTMED BETWEEN ? AND ?\n"
             "ORDER BY A.DTMED, C.SEQUENCIAL";

// The callback only logs and has no way to drop the row.
void AMMACOMPANHAMENTO(gen::FileWriter& w) {
    gen::simple_writer(w, kAcompanhamentoSql,
                       {gen::kIdPessoa,
                        {"CODLOCALIDADE", "N", 7},
                        {"CODINTERVENCAO", "N", 3},
                        {"DTMED", "DTRACO", 10},
                        {"TIPOMED", "S", 1},
                        {"VAZIO", "S", 9},
                        {"VAZIO", "S", 10},
                        {"CPF", "N", 11},
                        {"NOME", "S", 100},
                        {"PERCMED", "V", 6},
                        {"OBS", "S", 250}},
                       bimester(w.run()), [&](const db::Row& row) {
                           // A CPF of blanks counts as empty. The message names the work by its
                           // NUMERO, because that is the number the user sees.
                           if (trimmed(row.text("CPF")).empty())
                               w.log("CAMPO CPF DO ATESTADOR NÃO PODE SER VAZIO",
                                     "MÓDULO CONTAS - CADASTRO DE MEDIÇÃO DE OBRAS \r (OBRA Nº " +
                                         row.text("NUMERO") + ")");
                       });
}

// ----- Judicial sentences -----

// The year's budget commitments for judicial sentences (modality 90, element 91).
#define KORVAL_SENTENCAS_ORCAMENTARIAS                                                                       \
    "FROM DESPES A\nJOIN DESFOR B ON B.CODIF = A.CODIF\nJOIN DESDIS C ON C.FICHA = A.FICHA\n"                \
    "JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA\n"                                                           \
    "WHERE D.CODAUDESP = ? AND C.EXTRA = 'N' AND C.MODALIDADE = '90' AND C.ELEMENTO = '91'\n"

// Unpaid commitments of earlier years for judicial sentences: modality and element of the
// classification of their own year.
#define KORVAL_SENTENCAS_RESTOS                                                                              \
    "FROM DESPES A\nJOIN DESFOR B ON B.CODIF = A.CODIF\nJOIN DESDIS C ON C.FICHA = A.FICHA\n"                \
    "JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA\n"                                                           \
    "WHERE D.CODAUDESP = ? AND C.EXTRA = 'S' AND C.BALCO LIKE '3211%'\n"                                     \
    "  AND SUBSTRING(A.CATEC_ANT FROM 5 FOR 2) = '90' AND SUBSTRING(A.CATEC_ANT FROM 8 FOR 2) = '91'\n"

// These columns are shared by both halves of the union, so their positions match. QTDEPARC counts
// the commitment's DESSUB rows, and EXERCICIO is the year of DATAE.
#define KORVAL_SENTENCA_COMUM                                                                                \
    "'N' AS OUTROCREDOR, (SELECT COUNT(*) FROM DESSUB S WHERE S.PKEMP = A.PKEMP) AS QTDEPARC,\n"             \
    "       EXTRACT(YEAR FROM A.DATAE) AS EXERCICIO, A.DATAE, '3' AS TIPOPROCESSO, B.NOME, A.PKEMP,\n"       \
    "       A.VADEM\n"

// The second half has no column names of its own, so it takes the first half's names, which lets
// `classificacao` read ORGAO and the rest from either kind of row. Each half needs the entity
// once. "ORDER BY 1, 18" sorts by RESTOS, then PKEMP.
constexpr std::string_view kSentencasSql =
    "SELECT 'N' AS RESTOS, C.ORGAO, C.UNIDADE, C.FUNCAO, C.SUBFUNCAO, C.PROGRAMA, C.PROJATIV, C.CATEGORIA,\n"
    "       C.GRUPO, C.MODALIDADE, C.ELEMENTO, " KORVAL_SENTENCA_COMUM KORVAL_SENTENCAS_ORCAMENTARIAS
    "UNION ALL\n"
    "SELECT 'S' AS RESTOS, SUBSTRING(A.CODLO_ANT FROM 3 FOR 2), SUBSTRING(A.CODLO_ANT FROM 5 FOR 2),\n"
    "       SUBSTRING(A.CFPRO_ANT FROM 1 FOR 2), SUBSTRING(A.CFPRO_ANT FROM 4 FOR 3),\n"
    "       SUBSTRING(A.CFPRO_ANT FROM 8 FOR 4), SUBSTRING(A.CFPRO_ANT FROM 13 FOR 4),\n"
    "       SUBSTRING(A.CATEC_ANT FROM 1 FOR 1), SUBSTRING(A.CATEC_ANT FROM 3 FOR 1),\n"
    "       SUBSTRING(A.CATEC_ANT FROM 5 FOR 2), SUBSTRING(A.CATEC_ANT FROM 8 FOR 2),\n"
    "       " KORVAL_SENTENCA_COMUM KORVAL_SENTENCAS_RESTOS "ORDER BY 1, 18";

// The budget classification of a sentence: organ, unit, function, sub-function, programme,
// project or activity, category, group, modality and element, joined without separators.
std::string classificacao(const db::Row& row) {
    // The widths add up to a 24-digit code. Each part is zero-padded by `formata_campo("N", ...)`
    // in the same way as "123456" becomes "0123456".
    static constexpr std::pair<std::string_view, int> kParts[] = {
        {"ORGAO", 2},    {"UNIDADE", 3},   {"FUNCAO", 2}, {"SUBFUNCAO", 3},  {"PROGRAMA", 4},
        {"PROJATIV", 4}, {"CATEGORIA", 1}, {"GRUPO", 1},  {"MODALIDADE", 2}, {"ELEMENTO", 2}};
    std::string code;
    for (auto [column, width] : kParts)
        code += formata_campo("N", row.text(column), width);
    return code;
}

// The record is built by hand because the classification is joined from ten columns and the
// instalment date depends on the number of instalments.
void PCMSENTENCAS(gen::FileWriter& w) {
    w.start();
    const std::string& id = w.run().id_pessoa;
    // The entity is bound twice, once for each half of the union.
    auto rs = w.query(kSentencasSql, {id, id});
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            // A NULL count is taken as 0. Three instalments give "S" and the DATAE date, while 0
            // or 1 give "N" and blanks.
            const long parcelas = static_cast<long>(row.integer("QTDEPARC").value_or(0));
            const bool parcelado = parcelas > 1;
            r.named("IdPessoa")
                .field("N", id, 7)
                .field(row, "PKEMP", "N", 2)
                .field(row, "NOME", "S", 100)
                .field(row, "OUTROCREDOR", "S", 1)
                .field("N", "0", 1)
                .field(row, "EXERCICIO", "S", 4)
                .named("CLASSIFICACAO")
                .text(classificacao(row))
                .field(row, "DATAE", "DTraco", 10)
                .field("S", "", 250)
                .field(row, "TIPOPROCESSO", "N", 2)
                .field(row, "VADEM", "V", 16)
                .field(row, "VADEM", "V", 16)
                .named("PARCELADO")
                .field("S", parcelado ? "S" : "N", 1)
                .field(row, "QTDEPARC", "N", 3);
            // The ten blanks take the place of the 10-character date, so both kinds of record keep
            // the same length.
            if (parcelado)
                r.field(row, "DATAE", "DTraco", 10);
            else
                r.text("          ");
            r.field("S", "", 255);
        }))
        return;
    // `finish` is reached only when `each` returns true. On false the writer has already stopped,
    // and the function returns above.
    w.finish();
}

// Only the budget half of the sentences is listed, so a single placeholder, the entity, is bound.
constexpr std::string_view kEmpenhoSentencaSql =
    "SELECT A.PKEMP, A.NEMPG\n" KORVAL_SENTENCAS_ORCAMENTARIAS "ORDER BY A.PKEMP";

void PCMEMPENHOSENTENCA(gen::FileWriter& w) {
    gen::simple_writer(w, kEmpenhoSentencaSql, {gen::kIdPessoa, {"PKEMP", "N", 2}, {"NEMPG", "N", 15}},
                       {w.run().id_pessoa});
}

// NEMPG_XML takes precedence, and the numeric NEMPG, cast to text, is used only when it is NULL.
constexpr std::string_view kRestoSentencaSql =
    "SELECT A.PKEMP, COALESCE(A.NEMPG_XML, CAST(A.NEMPG AS VARCHAR(15))) AS NEMPG, "
    "A.ANO_RESTO\n" KORVAL_SENTENCAS_RESTOS "ORDER BY A.PKEMP";

// The earlier-year commitments come from the same filter as the RESTOS = 'S' half of PCMSENTENCAS,
// so both files list the same commitments.
void PCMRESTOAPAGARSENTENCA(gen::FileWriter& w) {
    gen::simple_writer(w, kRestoSentencaSql,
                       {gen::kIdPessoa, {"PKEMP", "N", 2}, {"NEMPG", "N", 15}, {"ANO_RESTO", "N", 4}},
                       {w.run().id_pessoa});
}

#undef KORVAL_CODLOCALIDADE
#undef KORVAL_CODINTERVENCAO
#undef KORVAL_OBRAS_DO_BIMESTRE
#undef KORVAL_SENTENCAS_ORCAMENTARIAS
#undef KORVAL_SENTENCAS_RESTOS
#undef KORVAL_SENTENCA_COMUM

// The files of these groups this program has no data for: an empty file listed as created without
// records.
void sem_registros(gen::FileWriter& w) {
    w.start();
    // Running `each_index` over zero rows writes nothing. Its false result ends the writer before
    // `w.empty()`.
    if (!w.each_index(0, [](std::size_t, gen::Record&) {})) return;
    w.empty();
}

// The file names map to their writers. Every file of these groups without data shares
// `sem_registros`.
constexpr WriterBinding kWriters[] = {
    // Obras Públicas
    {"AMMLOCALIDADE", &AMMLOCALIDADE},
    {"AMMINTERVENCAO", &AMMINTERVENCAO},
    {"AMMINTERVENCAOART", &AMMINTERVENCAOART},
    {"AMMINTERVENCAOMATRICULAINSS", &sem_registros},
    {"AMMCOORDENADASGEOGRAFICAS", &AMMCOORDENADASGEOGRAFICAS},
    {"AMMACOMPANHAMENTO", &AMMACOMPANHAMENTO},
    {"AMMACOMPANHAMENTOCONTRATO", &sem_registros},
    {"AMMACOMPANHAMENTOCONVENIO", &sem_registros},
    {"AMMACOMPANHAMENTOLICITACAO", &sem_registros},
    {"AMMACOMPANHAMENTOOPERCREDITO", &sem_registros},
    {"AMMLOCALIDADEXBEMPATRIMONIAL", &sem_registros},
    // Estatísticas
    {"AMMESTSERVIDOR", &sem_registros},
    {"AMMESTENSINO", &sem_registros},
    {"AMMESTREDEAMBULATORIAL", &sem_registros},
    {"AMMESTREDEHOSPITALAR", &sem_registros},
    {"AMMESTTRANSPORTEESCOLAR", &sem_registros},
    {"AMMESTGENERICA", &sem_registros},
    // Informações Anuais
    {"PCMSERVIDORES", &sem_registros},
    {"PCMCARGOSERVIDOR", &sem_registros},
    {"PCMUNIDADEESCOLAR", &sem_registros},
    {"PCMREMUNERACAOSERVFUNDEF60", &sem_registros},
    {"PCMSENTENCAS", &PCMSENTENCAS},
    {"PCMEMPENHOSENTENCA", &PCMEMPENHOSENTENCA},
    {"PCMRESTOAPAGARSENTENCA", &PCMRESTOAPAGARSENTENCA},
    {"PCMCONCILIACAOBANCARIA2008", &sem_registros},
    {"PCMAGENTESPOLITICOS", &sem_registros},
    {"PCMATOS", &sem_registros},
    {"PCMHISTORICOATOS", &sem_registros},
    {"PCMREMUNERACAOAGENTESPOLITICOS", &sem_registros},
    {"pcmSldMensalDevidosPrevidencia", &sem_registros},
    {"PCMRECOLHIDOSPREVIDENCIA", &sem_registros},
    {"PCMTRANSFERENCIASCONSORCIO", &sem_registros},
    {"PCMNOTASEXPLICATIVAS", &sem_registros},
};

} // namespace

// Returns a span over the static table, so it stays valid for the life of the program.
std::span<const WriterBinding> works_annual_writers() {
    return kWriters;
}

} // namespace korval::layouts
