// Asset files of the group "Patrimônio": the assets acquired in the bimester, the operations on assets
// (acquisition, transfer, revaluation, write-off) and the commitments the acquisitions were paid by.
// The asset register is the whole database's: no query filters by entity.
#include "data/date.h"
#include "data/routines.h"
#include "layouts/writers.h"

#include <string>

namespace korval::layouts {
namespace {

// The first and the last day of the run's bimester.
db::Params bimester(const gen::RunValues& v) {
    const int year = std::stoi(v.ano_exercicio);
    const int first = std::stoi(v.mes1), last = std::stoi(v.mes2);
    return {Date{year, first, 1}, Date{year, last, Date::days_in_month(year, last)}};
}

std::string chapa(std::string_view tombamento) {
    return " (PATRIMONIO CHAPA: " + std::string(tombamento) + ")";
}

// The assets acquired in the bimester. An asset whose type is not in the type register is written
// (with an empty court type, logged) rather than left out of the file.
constexpr std::string_view kBemSql = R"(
SELECT A.CODIGO_PAT, A.DISCR_PAT AS DESCR, M.VALOR_MOV, B.CODIGO_TCE_TIP AS TIPOBEM,
       A.CHAPA_PAT AS TOMBAMENTO, M.DATA_MOV
FROM PT_CADPAT A
JOIN PT_MOVBEM M ON M.CODIGO_PAT_MOV = A.CODIGO_PAT
LEFT JOIN PT_CADTIP B ON B.CODIGO_TIP = A.CODIGO_TIP_PAT
WHERE M.TIPO_MOV = 'A' AND M.DATA_MOV BETWEEN ? AND ?
ORDER BY A.CODIGO_PAT, M.CODIGO_MOV)";

void AMMBEMPATRIMONIAL(gen::FileWriter& w) {
    gen::simple_writer(w, kBemSql,
                       {gen::kIdPessoa,
                        {"CODIGO_PAT", "N", 10},
                        {"DESCR", "S", 100},
                        {"VALOR_MOV", "V", 16},
                        {"TIPOBEM", "N", 4},
                        {"TOMBAMENTO", "S", 30},
                        {"DATA_MOV", "DTRACO", 10}},
                       bimester(w.run()), [&](const db::Row& row) {
                           if (trimmed(row.text("TIPOBEM")).empty())
                               w.log("CAMPO TIPO DE BEM NÃO PODE SER VAZIO",
                                     "MÓDULO TCE/PR - PATRIMONIO >RELACIONAMENTO DE TIPO DE BENS \r" +
                                         chapa(row.text("TOMBAMENTO")));
                       });
}

// The movements of the bimester of the assets sent to the court. The operation type comes from the
// movement (the write-off type's court code for a write-off); the account type is the court code that
// the account-type relation gives the asset's account in the chart (CONPLA_TCE.CODIGO_TCE), the one the
// court's table of asset account types and the check's hint refer to.
constexpr std::string_view kOperacaoSql = R"(
SELECT E.CHAPA_PAT AS TOMBAMENTO, A.CODIGO_PAT_MOV,
       CASE A.TIPO_MOV
         WHEN 'A' THEN '2'
         WHEN 'T' THEN CASE WHEN A.INCORPORA_MOV = 'S' THEN '10' ELSE '11' END
         WHEN 'R' THEN CASE WHEN A.VALOR_MOV >= 0 THEN '23' WHEN A.VALOR_MOV < 0 THEN '24' END
         WHEN 'B' THEN D.CODIGO_TCE_BAI
       END AS TIPOOPER,
       A.DATA_MOV, E.CODIGO_CPL_PAT, C.CODIGO_TCE AS TIPO_CONTAS_BEM, B.DESCRICAO_TMV,
       ABS(A.VALOR_MOV) AS VALOR,
       CASE WHEN A.TIPO_MOV = 'A' THEN E.DATA_LEI_PAT ELSE A.DTDOCUM_MOV END AS DATA_ATO,
       CASE WHEN A.TIPO_MOV = 'A' THEN SUBSTRING(E.LEI_PAT FROM 1 FOR 5) ELSE A.DOCUMENTO_MOV END AS DOC_ATO
FROM PT_MOVBEM A
LEFT JOIN PT_TIPOMOV B ON B.CODIGO_TMV = A.TIPO_MOV
LEFT JOIN PT_CADBAI D ON D.CODIGO_BAI = A.CODIGO_BAI_MOV
LEFT JOIN PT_CADPAT E ON E.CODIGO_PAT = A.CODIGO_PAT_MOV
LEFT JOIN CONPLA_TCE C ON C.BALCO = E.CODIGO_CPL_PAT
WHERE A.DATA_MOV BETWEEN ? AND ? AND (E.ENVIATCE_PAT = 'S' OR E.ENVIATCE_PAT IS NULL)
ORDER BY A.CODIGO_MOV)";

void AMMOPERACAOBENSPATRIMONIAIS(gen::FileWriter& w) {
    w.start();
    auto rs = w.query(kOperacaoSql, bimester(w.run()));
    const std::string& ano = w.run().ano_exercicio;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const std::string tombamento = row.text("TOMBAMENTO");
            const std::string tipooper = trimmed(row.text("TIPOOPER"));
            const std::string tipo_contas = trimmed(row.text("TIPO_CONTAS_BEM"));
            const bool account = !trimmed(row.text("CODIGO_CPL_PAT")).empty();
            const std::string doc_ato = trimmed(row.text("DOC_ATO"));
            const std::string data_ato = row.text("DATA_ATO");
            // An acquisition of account type 2 carries its act of incorporation.
            const bool with_act = tipooper == "2" && tipo_contas == "2";
            if (tipooper.empty())
                w.log("CAMPO TIPO DE OPERAÇÃO NÃO PODE SER VAZIO",
                      "MÓDULO TCE/PR - PATRIMONIO >RELACIONAMENTO DE TIPO DE BAIXAS \r" + chapa(tombamento));
            if (account && tipo_contas.empty())
                w.log("CAMPO TIPO DE CONTAS DO BEM NÃO PODE SER VAZIO",
                      "MÓDULO TCE/PR - PATRIMONIO >RELACIONAMENTO DE TIPO DE CONTAS \r" + chapa(tombamento));
            if (!account)
                w.log("CAMPO \"CODIGO PATRIMONIAL / NATUREZA (CODIGO TCE)\" NÃO FOI INFORMADO\"",
                      "MÓDULO PATRIMONIO > CADASTRO \r" + chapa(tombamento));
            if (account && with_act) {
                if (doc_ato.empty() || doc_ato == "/")
                    w.log("NÚMERO DO DOCUMENTO/ATO OBRIGATÓRIO",
                          "MÓDULO PATRIMÔNIO > CADASTRO \r" + chapa(tombamento));
                if (trimmed(data_ato).empty())
                    w.log("DATA DO DOCUMENTO/ATO OBRIGATÓRIO",
                          "MÓDULO PATRIMÔNIO > CADASTRO \r" + chapa(tombamento));
            }
            // The court's file needs a document and a date in every record: where the act has none (or
            // the operation carries no act), document "1" of 1 January of the fiscal year is written.
            std::string documento = with_act ? row.text("DOC_ATO") : std::string();
            std::string data = with_act ? data_ato : std::string();
            if (trimmed(documento).empty()) documento = "1";
            if (trimmed(data).empty()) data = "01/01/" + ano;
            r.named("IdPessoa").field("N", w.run().id_pessoa, 7);
            r.field(row, "CODIGO_PAT_MOV", "N", 10);
            r.named("TIPOOPER").field("N", tipooper, 11);
            r.field(row, "DATA_MOV", "DTRACO", 10);
            r.named("TIPO_CONTAS_BEM").field("S", tipo_contas, 2);
            r.named("DOC_ATO").field("S", documento, 14);
            r.named("DATA_ATO").field("DTRACO", data, 10);
            r.field(row, "DESCRICAO_TMV", "S", 150);
            r.field(row, "VALOR", "V", 16);
            r.field("S", "", 4).field("S", "", 2).field("S", "", 10);
        }))
        return;
    w.finish();
}

// Commitments of assets (elements 51, 52 and 61) of the bimester with a balance, not linked to any
// asset by their number.
constexpr std::string_view kSemBemSql = R"(
SELECT DISTINCT D.NEMPG, D.PKEMP
FROM DESPES D
LEFT JOIN PT_CADPAT_EMPEN EM ON EM.PKEMP_PTE = D.PKEMP
WHERE D.ELEMENTO IN ('51', '52', '61') AND D.DATAE BETWEEN ? AND ?
  AND D.VADEM - COALESCE(D.ANULA, 0) > 0 AND EM.NEMPG_PTE IS NULL
ORDER BY D.NEMPG, D.PKEMP)";

// The acquisitions linked to those commitments. The commitments of the bimester come first (by date),
// then their links, assets and movements by key; D.PKEMP + 0 keeps the optimizer from reading every
// movement on file and working back to its commitment.
constexpr std::string_view kEmpenhosSql = R"(
SELECT DISTINCT P.CHAPA_PAT AS TOMBAMENTO, A.CODIGO_PAT_MOV, A.DATA_MOV, EM.NEMPG_PTE AS NRO_EMPENHO,
       COALESCE(EM.ANOEMP_PTE, CAST(EXTRACT(YEAR FROM P.DATAE_PAT) AS VARCHAR(4))) AS ANO_EMPENHO
FROM DESPES D
JOIN PT_CADPAT_EMPEN EM ON EM.PKEMP_PTE = D.PKEMP + 0
JOIN PT_CADPAT P ON P.CODIGO_PAT = EM.CODIGO_PAT_PTE
JOIN PT_MOVBEM A ON A.CODIGO_PAT_MOV = P.CODIGO_PAT
WHERE EM.NEMPG_PTE IS NOT NULL AND A.TIPO_MOV = 'A' AND D.ELEMENTO IN ('51', '52', '61')
  AND D.DATAE BETWEEN ? AND ? AND D.VADEM - COALESCE(D.ANULA, 0) > 0
ORDER BY 1, 2, 3, 4, 5)";

void AMMEMPENHOSBENSPATRIMONIAIS(gen::FileWriter& w) {
    w.start();
    const db::Params params = bimester(w.run());
    auto sem_bem = w.query(kSemBemSql, params);
    for (std::size_t i = 0; i < sem_bem.size(); ++i)
        w.log("O Empenho " + sem_bem.row(i).text("NEMPG") +
                  " do periodo refere-se à aquisição de Bem, no entanto o mesmo não se encontra vinculado a "
                  "nenhum bem cadastrado no módulo de patrimonio!",
              "MÓDULO TCE/PR - PATRIMONIO > Informar o número do empenho no bem relacionado ao empenho. ",
              static_cast<long>(i + 1));
    auto rs = w.query(kEmpenhosSql, params);
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            if (trimmed(row.text("NRO_EMPENHO")).empty())
                w.log("CAMPO NUMERO EMPENHO NÃO PODE SER VAZIO",
                      "MÓDULO PATRIMONIO> CADASTRO DE BENS \r" + chapa(row.text("TOMBAMENTO")));
            r.named("IdPessoa").field("N", w.run().id_pessoa, 7);
            r.field(row, "CODIGO_PAT_MOV", "N", 10);
            r.named("TIPOOPER").field("N", "2", 11);
            r.field(row, "DATA_MOV", "DTRACO", 10);
            r.field(row, "NRO_EMPENHO", "N", 15);
            r.field(row, "ANO_EMPENHO", "S", 4);
        }))
        return;
    w.finish();
}

constexpr WriterBinding kWriters[] = {
    {"AMMBEMPATRIMONIAL", &AMMBEMPATRIMONIAL},
    {"AMMOPERACAOBENSPATRIMONIAIS", &AMMOPERACAOBENSPATRIMONIAIS},
    {"AMMEMPENHOSBENSPATRIMONIAIS", &AMMEMPENHOSBENSPATRIMONIAIS},
};

} // namespace

std::span<const WriterBinding> asset_writers() {
    return kWriters;
}

} // namespace korval::layouts
