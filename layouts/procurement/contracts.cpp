// Contracts signed by the entity in the bimester: the contract, its budget lines, its signatories and
// its amendment acts ("Contratos"), and the contract files this program has no data for.
#include "data/routines.h"
#include "generator/field.h"
#include "layouts/procurement/modality.h"
#include "layouts/writers.h"

#include <string>
#include <unordered_set>

namespace korval::layouts {
namespace {

bool blank(std::string_view s) {
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string_view trimmed(std::string_view s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// A number read from a text (the sequence of a contract code, the licitation number): digits only,
// without leading zeros. A text that is not a number stays as it is, so that it shows in the file
// and in the look-ups instead of ending the run.
std::string as_integer(std::string_view text) {
    auto t = trimmed(text);
    if (t.empty() || t.find_first_not_of("0123456789") != std::string_view::npos) return std::string(t);
    auto nz = t.find_first_not_of('0');
    return nz == std::string_view::npos ? "0" : std::string(t.substr(nz));
}

// A whole number of a text, 0 when it is none.
int to_int(std::string_view text) {
    auto t = trimmed(text);
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    return std::stoi(std::string(t));
}

// The bimester of the fiscal year as a date range: the first day of MES1 and the last of MES2.
db::Params bimester_range(const gen::RunValues& v) {
    int year = std::stoi(v.ano_exercicio);
    int first = std::stoi(v.mes1), last = std::stoi(v.mes2);
    return {v.id_pessoa, Date{year, first, 1}, Date{year, last, Date::days_in_month(year, last)}};
}

// The CADLIC look-up of ammContrato (CdsAux2): year, number within the modality and modality code
// of every licitation, as "ANO|NUMPRO|MODALI".
std::unordered_set<std::string> licitation_keys(const gen::FileWriter& w) {
    std::unordered_set<std::string> keys;
    auto rs = w.query("SELECT A.ANO, A.NUMPRO, " + modality_sql("A.LICIT") + " AS MODALI FROM CADLIC A");
    for (auto row : rs)
        keys.insert(std::string(trimmed(row.text("ANO"))) + "|" + as_integer(row.text("NUMPRO")) + "|" +
                    std::string(trimmed(row.text("MODALI"))));
    return keys;
}

// One row per contract of the entity signed in the bimester's months of its year (ANO). The organ is
// the one of the contract's first budget line; SEM_DOTACAO marks a contract signed in the fiscal year
// without any budget line. The licitation year and number are taken unless the modality text names a
// dispensa or an inexigibility or is empty.
const std::string kContratoSql = R"(
SELECT DISTINCT
  CASE WHEN EXTRACT(YEAR FROM A.DTASSI) = ?
        AND NOT EXISTS (SELECT 1 FROM CONTRATOS_DOTACAO T WHERE T.CONTRATO = A.CODIGO) THEN 1 ELSE 0 END
    AS SEM_DOTACAO,
  SUBSTRING(A.CODIGO FROM 1 FOR 4) AS SEQUENCIA, A.CONTRATONUM AS CONTRATO, A.CODIGO AS CODIGO_COMPLETO,
  (SELECT FIRST 1 SUBSTRING(T.CODLO FROM 3 FOR 2) FROM CONTRATOS_DOTACAO T WHERE T.CONTRATO = A.CODIGO
   ORDER BY T.CODLO, T.CFPRO, T.CATEC) AS ORGAO,
  (SELECT FIRST 1 O.NOME FROM CONTRATOS_DOTACAO T
   LEFT JOIN TABORGAO O ON O.PODER = SUBSTRING(T.CODLO FROM 1 FOR 2) AND O.ORGAO = SUBSTRING(T.CODLO FROM 3 FOR 2)
   WHERE T.CONTRATO = A.CODIGO ORDER BY T.CODLO, T.CFPRO, T.CATEC) AS NOMEORGAO,
  A.GARANT,
  CASE WHEN POSITION('/' IN A.CODIGO) > 0 THEN SUBSTRING(A.CODIGO FROM 1 FOR POSITION('/' IN A.CODIGO) - 1)
       ELSE A.CODIGO END AS CODIGO,
  CASE WHEN A.ATAREGPRECO = 'S' THEN '2' ELSE '1' END AS TIPOATO,
  A.TIPOCO AS TIPOCONTRATO, A.ANO, A.CONTRATONUM, A.OBJETO, A.VALCON, A.MULTA_RESCISORIA,
  A.MULTA_INADIMPLENCIA, A.DTASSI, A.DTPUBL, SUBSTRING(A.VEICPUB FROM 1 FOR 50) AS VEICPUB,
  CASE WHEN E.CODTIP = 2 THEN 1 ELSE 2 END AS TIPODOC,
  REPLACE(REPLACE(REPLACE(TRIM(E.INSMF), '.', ''), '-', ''), '/', '') AS FORNEC_DOC,
  CASE WHEN E.CODTIP = 2 THEN NULL
       ELSE (SELECT FIRST 1 REPLACE(REPLACE(REPLACE(TRIM(S.CPF), '.', ''), '-', ''), '/', '')
             FROM CPFCONTRATOS S WHERE S.CONTRATO = A.CODIGO ORDER BY S.CPF) END AS CPF_RESP,
  A.VIGENI AS INICIO, A.VIGENF AS FIM, A.REGEXE, SUBSTRING(A.FORPAG FROM 1 FOR 255) AS TIPOPAG,
  A.NUMLIC AS LIC,
  CASE WHEN A.MODALI NOT LIKE '%DISPENSA%' AND A.MODALI NOT LIKE '%INEXIGIB%'
        AND SUBSTRING(A.MODALI FROM 1 FOR 1) <> '' THEN '20' || SUBSTRING(A.NUMLICMOD FROM 6 FOR 2) END AS ANOLIC,
  CASE WHEN A.MODALI NOT LIKE '%DISPENSA%' AND A.MODALI NOT LIKE '%INEXIGIB%'
        AND SUBSTRING(A.MODALI FROM 1 FOR 1) <> '' THEN SUBSTRING(A.NUMLICMOD FROM 1 FOR 4) END AS NUMLIC,
  CASE WHEN A.SUBCON = 'S' THEN 'S' ELSE 'N' END AS SUBCON,
  CASE WHEN A.MODALI LIKE '%CONVITE%' THEN '1' WHEN A.MODALI LIKE '%TOMADA%' THEN '2'
       WHEN A.MODALI LIKE '%CONCORR%' THEN '3' WHEN A.MODALI LIKE '%CONCURSO%' THEN '4'
       WHEN A.MODALI LIKE '%LEILÃO%' THEN '5' WHEN A.MODALI LIKE '%PREGÃO%' THEN '6'
       WHEN A.FLEGAL LIKE '%DISPEN%' THEN '7' WHEN A.FLEGAL LIKE '%INEXIGIB%' THEN '8' END AS MODALI
FROM CONTRATOS A
JOIN TABEMPRESA D ON D.EMPRESA = A.EMPRESA
LEFT JOIN DESFOR E ON E.CODIF = A.CODIF
WHERE D.CODAUDESP = ? AND EXTRACT(MONTH FROM A.DTASSI) IN (?, ?) AND A.ANO = ?
ORDER BY 2, 4
)";

constexpr std::string_view kHintContratos = "MÓDULO CONTAS - CADASTRO DE CONTRATOS \r (CONTRATO Nº";

// Contracts (ammContrato.TXT): 33 fields, the sequence number before the entity code.
void AMMCONTRATO(gen::FileWriter& w) {
    w.start();
    const auto licitations = licitation_keys(w); // CdsAux2
    const auto& run = w.run();
    const int year = std::stoi(run.ano_exercicio);
    auto rs = w.query(kContratoSql, {std::int64_t{year}, run.id_pessoa, std::int64_t{std::stoi(run.mes1)},
                                     std::int64_t{std::stoi(run.mes2)}, run.ano_exercicio});
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const std::string contrato = row.text("CONTRATO");
            const std::string w1 = std::string(kHintContratos) + ": " + contrato + ")";
            const std::string w2 = std::string(kHintContratos) + " " + contrato + ")";
            const std::string tipo_contrato = as_integer(row.text("TIPOCONTRATO"));
            const std::string modali = row.text("MODALI");
            const std::string numlic = as_integer(row.text("NUMLIC"));
            const std::string anolic = row.text("ANOLIC");
            const bool referencia = !blank(numlic) && modali != "7" && modali != "8";
            const auto dtassi = row.date("DTASSI"), dtpubl = row.date("DTPUBL");

            if (row.text("TIPODOC") == "2" && blank(row.text("CPF_RESP")))
                w.log("CAMPO CPF DO RESPONSÁVEL NÃO PODE SER VAZIO\r EM CASO DE CONTRATADO DO TIPO PESSOA "
                      "JURÍDICA É OBRIGATÓRIO INFORMAR O CPF DO RESPONSÁVEL ",
                      "MÓDULO CONTAS - CADASTRO DE CONTRATOS - ASSINANTES \r (CONTRATO Nº: " + contrato +
                          ")");
            if (blank(row.text("CONTRATONUM"))) w.log("CAMPO NÚMERO DO CONTRATO NÃO PODE SER VAZIO", w1);
            if (blank(modali)) w.log("CAMPO MODALIDADE DA LICITAÇÃO DO CONTRATO NÃO PODE SER VAZIO", w1);
            if (referencia &&
                !licitations.contains(std::string(trimmed(anolic)) + "|" + numlic + "|" + modali))
                w.log("A LICITAÇÃO INFORMADA NO CONTRATO NÃO EXISTE NO CADASTRO DE LICITAÇÕES, INFORME UM "
                      "NÚMERO DE EXISTENTE!",
                      "MÓDULO CONTAS - CADASTRO DE CONTRATOS \r(CONTRATO Nº " + row.text("CODIGO") +
                          "    LICITAÇÃO: " + numlic + " / ANO: " + anolic + " / MODALIDADE: " + modali +
                          ")");
            if (!dtpubl) w.log("CAMPO DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO", w1);
            if (!dtassi) w.log("CAMPO DATA DE ASSINATURA DO CONTRATO NÃO PODE SER VAZIO", w2);
            if (dtassi && dtpubl && *dtassi >= *dtpubl)
                w.log("CAMPO DATA DE PUBLICAÇÃO DEVE SER MAIOR QUE A DATA DE ASSINATURA DO CONTRATO ", w2);
            const auto inicio = row.date("INICIO");
            if ((inicio ? inicio->year : 1899) < to_int(row.text("ANO")))
                w.log("ANO DE INICIO DE VIGÊNCIA NÃO PODE SER MENOR QUE O ANO DO CONTRATO ", w2);
            if (blank(row.text("GARANT"))) w.log("GARANTIA DO CONTRATO NÃO INFORMADA ", w2);
            if (row.text("SEM_DOTACAO") == "1") w.log("NÃO FOI INFORMADO DOTAÇÃO PARA O CONTRATO ", w2);

            r.named("SEQUENCIA")
                .field("N", as_integer(row.text("SEQUENCIA")), 9)
                .named("IdPessoa")
                .field("N", run.id_pessoa, 7)
                .field(row, "TIPOATO", "N", 1)
                .named("TIPOCONTRATO")
                .field("N", tipo_contrato, 1)
                .field(row, "ANO", "N", 4)
                .field(row, "CONTRATONUM", "S", 9)
                .field(row, "ORGAO", "S", 2)
                .field(row, "NOMEORGAO", "S", 80)
                .field(row, "TIPODOC", "N", 1)
                .field(row, "FORNEC_DOC", "S", 14)
                .field(row, "CPF_RESP", "S", 11);
            // The court's layout is modality (2), year (4), number (10); a contract without a licitation
            // reference has always been written with blanks of 10, 2 and 4 there.
            if (referencia)
                r.named("MODALI")
                    .field("N", modali, 2)
                    .field("S", anolic, 4)
                    .named("NUMLIC")
                    .field("S", numlic, 10);
            else
                r.field("S", "", 10).field("S", "", 2).field("S", "", 4);
            r.named("OBJETO")
                .field("S", remove_quebras(row.text("OBJETO")), 250)
                .field(row, "INICIO", "DTRACO", 10)
                .field(row, "FIM", "DTRACO", 10)
                .named("REGIME")
                .field("S", tipo_contrato == "1" ? row.text("REGEXE") : "", 2)
                .field(row, "SUBCON", "S", 1)
                .text(tipo_contrato == "3" ? "N" : " ")
                .field(row, "VALCON", "V", 16)
                .named("TIPOPAG")
                .field("S", remove_quebras(row.text("TIPOPAG")), 250)
                .field(row, "VALCON", "V", 16)
                .field("V", "0", 16)
                .field("V", "0", 16)
                .named("MULTA_RESCISORIA")
                .field("S", remove_quebras(row.text("MULTA_RESCISORIA")), 250)
                .named("MULTA_INADIMPLENCIA")
                .field("S", remove_quebras(row.text("MULTA_INADIMPLENCIA")), 250)
                .field(row, "GARANT", "S", 2)
                .field(row, "DTASSI", "DTRACO", 10)
                .field("S", "", 11)
                .field("V", "0", 16)
                .named("VEICPUB")
                .field("S", remove_quebras(row.text("VEICPUB")), 50)
                .field(row, "DTPUBL", "DTRACO", 10);
        }))
        return;
    w.finish();
}

// The budget line code of a contract: organ, unit, function, subfunction, programme, project or
// activity, category, group, modality and element, each formatted "N" and joined (24 characters).
std::string budget_line_code(const db::Row& row) {
    static constexpr std::pair<std::string_view, int> kParts[] = {
        {"ORGAO", 2},    {"UNIDADE", 3},   {"FUNCAO", 2}, {"SUBFUNCAO", 3},  {"PROGRAMA", 4},
        {"PROJATIV", 4}, {"CATEGORIA", 1}, {"GRUPO", 1},  {"MODALIDADE", 2}, {"ELEMENTO", 2}};
    std::string code;
    for (auto [column, width] : kParts)
        code += formata_campo("N", row.text(column), width);
    return code;
}

constexpr std::string_view kFuncionalSql = R"(
SELECT DISTINCT SUBSTRING(A.CONTRATO FROM 1 FOR 4) AS CODIGO,
  SUBSTRING(A.CODLO FROM 3 FOR 2) AS ORGAO, SUBSTRING(A.CODLO FROM 5 FOR 2) AS UNIDADE,
  SUBSTRING(A.CFPRO FROM 1 FOR 2) AS FUNCAO, SUBSTRING(A.CFPRO FROM 4 FOR 3) AS SUBFUNCAO,
  SUBSTRING(A.CFPRO FROM 8 FOR 4) AS PROGRAMA, SUBSTRING(A.CFPRO FROM 13 FOR 4) AS PROJATIV,
  SUBSTRING(A.CATEC FROM 1 FOR 1) AS CATEGORIA, SUBSTRING(A.CATEC FROM 3 FOR 1) AS GRUPO,
  SUBSTRING(A.CATEC FROM 5 FOR 2) AS MODALIDADE, SUBSTRING(A.CATEC FROM 8 FOR 2) AS ELEMENTO
FROM CONTRATOS_DOTACAO A
JOIN CONTRATOS B ON B.CODIGO = A.CONTRATO
JOIN TABEMPRESA D ON D.EMPRESA = B.EMPRESA
WHERE D.CODAUDESP = ? AND B.DTASSI BETWEEN ? AND ?
ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11
)";

// Budget lines of the contracts signed in the bimester (ammFuncionalProgramatica.TXT). The sequence
// is written "N" 2, as the court's layout has it, although it has up to four digits.
void AMMFUNCIONALPROGRAMATICA(gen::FileWriter& w) {
    w.start();
    auto rs = w.query(kFuncionalSql, bimester_range(w.run()));
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            r.named("IdPessoa")
                .field("N", id, 7)
                .named("CODIGO")
                .field("N", as_integer(row.text("CODIGO")), 2)
                .text(budget_line_code(row));
        }))
        return;
    w.finish();
}

constexpr std::string_view kAssinaturaSql = R"(
SELECT DISTINCT SUBSTRING(A.CODIGO FROM 1 FOR 4) AS CODIGO,
  REPLACE(REPLACE(REPLACE(TRIM(S.CPF), '.', ''), '-', ''), '/', '') AS RESPON_DOC
FROM CPFCONTRATOS S
JOIN CONTRATOS A ON A.CODIGO = S.CONTRATO
JOIN TABEMPRESA D ON D.EMPRESA = A.EMPRESA
WHERE D.CODAUDESP = ? AND A.DTASSI BETWEEN ? AND ?
  AND REPLACE(REPLACE(REPLACE(TRIM(S.CPF), '.', ''), '-', ''), '/', '') <> ''
ORDER BY 1, 2
)";

// Signatories of the contracts signed in the bimester (ammAssinaturaContrato.TXT).
void AMMASSINATURACONTRATO(gen::FileWriter& w) {
    w.start();
    auto rs = w.query(kAssinaturaSql, bimester_range(w.run()));
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            r.named("IdPessoa")
                .field("N", id, 7)
                .named("CODIGO")
                .field("N", as_integer(row.text("CODIGO")), 2)
                .field(row, "RESPON_DOC", "S", 11);
        }))
        return;
    w.finish();
}

// The amendment terms registered in the bimester: 'AD' for a contract in force, 'NA' for an annulled
// one. The type of amendment: 'OU' other, 'PR' term extension, 'PV' extension with value, 'VA' value
// only; an amendment that is none of these is "OUTROS" for a contract in force (written "OU", but
// not checked as one) and 'OU' for an annulled contract. Rows identical in every column are written
// once.
constexpr std::string_view kAtoContratualSql = R"(
SELECT DISTINCT A.CODIGO, SUBSTRING(A.CODIGO FROM 1 FOR 4) AS SEQUENCIA, A.CONTRATONUM AS CONTRATO,
  CASE WHEN A.TIPOANU IS NULL THEN 'AD' ELSE 'NA' END AS TIPOATO,
  CASE WHEN POSITION('/' IN B.TERMO) > 0 THEN SUBSTRING(B.TERMO FROM 1 FOR POSITION('/' IN B.TERMO) - 1)
       ELSE B.TERMO END AS TERMO,
  CASE WHEN UPPER(B.TIPOHIST) = 'OUTROS' THEN 'OU'
       WHEN COALESCE(B.VALOR, 0) = 0 AND B.DATAENCERRAMENTO IS NOT NULL THEN 'PR'
       WHEN B.VALOR > 0 AND B.DATAENCERRAMENTO IS NOT NULL THEN 'PV'
       WHEN B.VALOR > 0 AND B.DATAENCERRAMENTO IS NULL THEN 'VA'
       WHEN A.TIPOANU IS NULL THEN 'OUTROS' ELSE 'OU' END AS TIPOADITIVO,
  CASE WHEN A.SUBCON = 'S' THEN 'S' ELSE 'N' END AS PREVCONTRATUAL,
  B.DTLAN AS DTTERMO, B.DTPUBLICACAO AS DTPUBTERMO, COALESCE(B.VALOR, 0) AS VALORADIT,
  COALESCE(B.VALOR, 0) + COALESCE(A.VALCON, 0) AS VALORATUALIZADO, B.DATAENCERRAMENTO,
  CASE WHEN C.CODTIP = 2 THEN 1 ELSE 2 END AS TIPODOC,
  REPLACE(REPLACE(REPLACE(TRIM(C.INSMF), '.', ''), '-', ''), '/', '') AS FORNEC_DOC,
  C.NOME AS NOME_CESSIONADO, '' AS CPF_REPR_CESSIONADO, '' AS NOME_REPR_CESSIONADO,
  CAST(SUBSTRING(B.DESCRICAO FROM 1 FOR 255) AS VARCHAR(255)) AS MOTIVO
FROM CONTRATOS A
JOIN CONTRATOSADITAMENTO B ON B.CONTRATO = A.CODIGO
LEFT JOIN DESFOR C ON C.CODIF = A.CODIF
JOIN TABEMPRESA D ON D.EMPRESA = A.EMPRESA
WHERE D.CODAUDESP = ? AND B.DTLAN BETWEEN ? AND ?
ORDER BY 2, 1, 8, 5, 6
)";

// Amendment acts of the contracts (ammAtoContratual.TXT). The assignee and the text of the amendment
// go through the field formatting with their widths, so that no text breaks the record's line.
void AMMATOCONTRATUAL(gen::FileWriter& w) {
    w.start();
    auto rs = w.query(kAtoContratualSql, bimester_range(w.run()));
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const std::string hint =
                "MÓDULO CONTAS - CADASTRO DE CONTRATOS \\ ABA ADITAMENTOS \r (CONTRATO Nº: " +
                row.text("CONTRATO") + " SEQUÊNCIA: " + row.text("CODIGO") + ")";
            const bool outros = trimmed(row.text("TIPOADITIVO")) == "OU";
            const bool anulado = trimmed(row.text("TIPOATO")) == "NA";

            const bool sem_data = blank(row.text("DTTERMO"));
            if (sem_data) w.log("CAMPO DATA DE LANÇAMENTO DO TERMO NÃO PODE SER VAZIO", hint);
            if (outros && blank(row.text("DATAENCERRAMENTO")))
                w.log("CAMPO DATA DE ENCERRAMENTO DO TERMO NÃO PODE SER VAZIO", hint);
            if ((anulado || outros) && blank(row.text("DTPUBTERMO")))
                w.log("CAMPO DATA DE PUBLICAÇÃO DO TERMO NÃO PODE SER VAZIO", hint);
            if (blank(row.text("MOTIVO"))) w.log("MOTIVO DO ADITIVO DE CONTRATO NÃO INFORMADO ", hint);

            r.named("IdPessoa")
                .field("N", id, 7)
                .named("SEQUENCIA")
                .field("N", as_integer(row.text("SEQUENCIA")), 9)
                .field(row, "TIPOATO", "S", 2)
                .field(row, "TERMO", "N", 10)
                .field(row, "TIPOADITIVO", "S", 2)
                .field(row, "PREVCONTRATUAL", "S", 1)
                .field(row, "DTTERMO", "DTRACO", 10);
            if (anulado || outros)
                r.field(row, "DTPUBTERMO", "DTRACO", 10);
            else
                r.text("");
            r.field(row, "VALORADIT", "V", 16).field(row, "VALORATUALIZADO", "V", 16);
            if (outros)
                r.field(row, "DATAENCERRAMENTO", "DTRACO", 10);
            else
                r.text("");
            r.field(row, "TIPODOC", "N", 1)
                .field(row, "FORNEC_DOC", "S", 14)
                .named("NOME_CESSIONADO")
                .field("S", remove_quebras(row.text("NOME_CESSIONADO")), 80)
                .field(row, "CPF_REPR_CESSIONADO", "S", 11)
                .field(row, "NOME_REPR_CESSIONADO", "S", 80)
                .named("MOTIVO")
                .field("S", remove_quebras(row.text("MOTIVO")), 255);
        }))
        return;
    w.finish();
}

// The contract files this program has no data for: an empty file shown as not generated.
void not_generated(gen::FileWriter& w) {
    w.start();
    if (!w.each_index(0, [](std::size_t, gen::Record&) {})) return;
    w.not_generated();
}

constexpr WriterBinding kWriters[] = {
    {"AMMCONTRATO", &AMMCONTRATO},
    {"AMMFUNCIONALPROGRAMATICA", &AMMFUNCIONALPROGRAMATICA},
    {"AMMASSINATURACONTRATO", &AMMASSINATURACONTRATO},
    {"AMMCONVENIOAUXILIO_AMMCONTRATO", &not_generated},
    {"AMMLOTEITEMCONTRATO", &not_generated},
    {"AMMCODIGOCONTABILCONTRATO", &not_generated},
    {"AMMATOCONTRATUAL", &AMMATOCONTRATUAL},
    {"AMMEFEITOINEXECUCAO", &not_generated},
    {"ammResponsabilidadeAdministrativa", &not_generated},
    {"AMMALTERACAORAZAOSOCIAL", &not_generated},
};

} // namespace

std::span<const WriterBinding> contract_writers() {
    return kWriters;
}

} // namespace korval::layouts
