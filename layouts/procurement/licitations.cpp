// Licitation files (group "Licitações"): the licitation itself with the check of the numbering of
// each modality, its participants, the price map, the winners and the legal opinion; the other files
// of the group are in licitation_links.cpp. Every file reads the licitations of the run's period or,
// in a licitation resend, the licitations the user chose (licitation_common.h).
#include "layouts/procurement/licitations.h"

#include "data/routines.h"
#include "data/win1252.h"
#include "layouts/procurement/licitation_common.h"
#include "layouts/procurement/modality.h"
#include "layouts/writers.h"

#include <map>
#include <optional>
#include <string>

namespace korval::layouts {
namespace {

constexpr std::string_view kHintAjuste =
    "MÓDULO TCE/PR - RELACIONAMENTOS > AJUSTE DOS DADOS \r (LICITAÇÃO Nº: ";
constexpr std::string_view kHintCadastro = "MÓDULO COMPRAS - CADASTRO DE LICITAÇÃO \r (LICITAÇÃO Nº: ";
constexpr std::string_view kDocVazio = "O CAMPO CPF/CNPJ DO PARTICIPANTE NÃO PODE SER VAZIO";

std::string hint_fornecedor_licitacao(std::string_view numlic, std::string_view codif) {
    return "MÓDULO CONTAS - CADASTRO DE FORNECEDORES \rLICITAÇÃO: " + std::string(numlic) +
           " (FORNECEDOR Nº " + std::string(codif) + ")";
}

// A date as a comparison sees it: a missing date is the earliest of all.
Date date_or_earliest(const std::optional<Date>& d) {
    return d.value_or(Date{1899, 12, 30});
}

// ------------------------------------------------------------------------------------------------
// ammLicitacao

// State of a licitation at the end of the bimester: 'T' in progress, 'D' closed otherwise (deserted,
// revoked...) or 'H' homologated in the bimester, with the closing date and the number of suppliers
// with a quoted value for those two; no state for anything else.
struct LicitationState {
    std::string situacao;
    std::string dtcanc;
    std::int64_t habilitados = 0;
};

LicitationState licitation_state(const gen::RunValues& run, const db::Row& row) {
    const auto comp = row.integer("COMP");
    const auto dtenc = row.date("DTENC");
    LicitationState s;
    if (comp == 1 || comp == 2) {
        s.situacao = "T";
    } else if ((comp == 3 || comp == 4) && dtenc && dtenc->month > std::stoi(run.mes2)) {
        s.situacao = "T";
    } else if ((comp == 3 || comp == 4) && month_in_bimester(run, dtenc)) {
        s.situacao = comp == 4 ? "D" : "H";
        s.dtcanc = dtenc->text();
        s.habilitados = row.integer("HABILITADOS").value_or(0);
    }
    return s;
}

SqlText licitacao_query(const gen::FileWriter& w, int mexer) {
    SqlText q;
    q.add("SELECT " + modality_sql("A.LICIT") + R"( AS MODALI, A.ANO, A.NUMPRO,
  CAST(A.DATAE AS DATE) AS DATAE, CAST(A.DTPUB AS DATE) AS DTPUB, A.NOMPUBL AS VEICPUBL,
  CAST(COALESCE(A.DTENV, A.DATAE) AS DATE) AS DTABERTURA, CAST(A.DTENC AS DATE) AS DTJULGAMENTO,
  CASE WHEN UPPER(A.DISCR7) LIKE '%MENOR PRECO%' THEN 1
       WHEN UPPER(A.DISCR7) LIKE '%MELHOR TECNICA%' THEN 2
       WHEN UPPER(A.DISCR7) LIKE '%TECNICA E PRECO%' THEN 3 ELSE 4 END AS TIPOAVAL,
  CASE WHEN A.OBRA <> 'N' THEN 2 ELSE 1 END AS CLASS_OBJETO,
  CASE WHEN A.OBRA = 'S' THEN
    CASE A.EXECUCAO_OBRA WHEN 'EMPREITADA POR PREÇO GLOBAL' THEN '1'
                         WHEN 'EMPREITADA POR PREÇO UNITÁRIO' THEN '2'
                         WHEN 'EMPREITADA INTEGRAL' THEN '3'
                         WHEN 'TAREFA' THEN '4' ELSE '' END
  ELSE '' END AS REGIME_EXEC,
  A.DISCR AS OBJETO,
  (SELECT COUNT(*) FROM PROLIC P WHERE P.NUMLIC = A.NUMLIC) AS QTDE_CONVIDADOS,
  (SELECT COUNT(DISTINCT C.CODIF) FROM CADPRO C WHERE C.NUMLIC = A.NUMLIC AND C.VATO1 > 0) AS HABILITADOS,
  CASE WHEN COALESCE(A.VALOR1, 0) = 0 THEN A.VALOR ELSE A.VALOR1 END AS VALORMAXIMO,
  CASE WHEN A.LICIT LIKE '%CONCORR%' AND A.REGISTROPRECO = 'S' THEN '2'
       WHEN A.LICIT LIKE '%PREGÃO%' AND A.REGISTROPRECO = 'S' THEN '3' ELSE '1' END AS NATUREZA,
  A.COMP, CAST(A.DTENC AS DATE) AS DTENC,
  CASE WHEN A.COMP = 4 AND A.MOTIVO IS NULL THEN 'DESCRIÇÃO DO MOTIVO' ELSE A.MOTIVO END AS MOTIVO,
  A.ESPECIETCE AS ESPECIE, A.NUMLIC AS LIC,
  CASE WHEN A.ANO = ? THEN
    (SELECT COUNT(I.ITEM) FROM CADPROLIC I WHERE I.FICHA IS NULL AND I.NUMLIC = A.NUMLIC)
  ELSE 0 END AS SEM_DOTACAO
FROM CADLIC A
WHERE )",
          {w.run().ano_exercicio});
    q.add(licitation_filter(w, Period::OpenedOrClosed, "A", mexer));
    q.add(" ORDER BY 1, A.NUMPRO, A.NUMLIC");
    return q;
}

void check_licitacao(gen::FileWriter& w, const db::Row& row, const LicitationState& state) {
    const std::string lic = row.text("LIC");
    const std::string ajuste = std::string(kHintAjuste) + lic + ")";
    const std::string cadastro = std::string(kHintCadastro) + lic + ")";
    const Date publicacao = date_or_earliest(row.date("DTPUB"));
    const Date abertura = date_or_earliest(row.date("DTABERTURA"));
    if (blank(row.text("DTPUB"))) {
        w.log("CAMPO DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO", ajuste);
    } else {
        if (publicacao >= abertura)
            w.log("DATA DE ENVIO DA LICITAÇÃO MENOR OU IGUAL A DATA DE PUBLICAÇÃO", ajuste);
        if (date_or_earliest(row.date("DATAE")) > publicacao)
            w.log("DATA DE PUBLICAÇÃO DA LICITAÇÃO MENOR QUE A DATA DA LICITAÇÃO", ajuste);
    }
    if (state.situacao == "H" && date_or_earliest(row.date("DTJULGAMENTO")) < abertura)
        w.log("DATA DE ABERTURA DA LICITAÇÃO MAIOR QUE A DATA DE JULGAMENTO", ajuste);
    if (utf8_length(row.text("OBJETO")) < 30)
        w.log("QUANTIDADE DE CARACTERES DO CAMPO OBJETO MENOR QUE 30.", ajuste);
    const auto modali = row.integer("MODALI").value_or(0);
    const auto valor = row.decimal("VALORMAXIMO");
    if ((!valor || valor->is_zero()) && modali != 5 && modali != 3)
        w.log("VALOR DA LICITAÇÃO APÓS O ENCERRAMENTO É OBRIGATÓRIO PARA TODAS AS MODALIDADES \rEXCETO "
              "LEILÃO E "
              "NO CASO DE CONCORRÊNCIA QUANDO A CLASSIFICAÇÃO DO OBJETO É ALIENAÇÃO DE BENS ",
              ajuste);
    if (modali == 1 && row.integer("QTDE_CONVIDADOS").value_or(0) < 3)
        w.log("NÚMERO DE CONVIDADOS MENOR QUE 3 PARA O CONVITE", cadastro);
    if (state.situacao == "H" && row.integer("SEM_DOTACAO").value_or(0) > 0)
        w.log("NÃO FOI INFORMADO A RESPECTIVA DOTAÇÃO QUE IRA SER REALIZADO OS EMPENHOS", cadastro);
}

// The numbering of each modality in the fiscal year: every number from the lowest to the highest of
// the licitations opened or closed in the bimester must be used by exactly one licitation of the year
// whose modality text contains the modality's pattern. The count looks at the whole year: a number
// used by a licitation of another bimester is no gap (a licitation closed in this bimester but opened
// in an earlier one widens the range over numbers opened before). A licitation whose text names no
// modality has no numbering to check: it is reported once as such.
void check_sequence(gen::FileWriter& w) {
    const auto& run = w.run();
    const std::string& ano = run.ano_exercicio;
    const db::Param m1 = std::int64_t{std::stoi(run.mes1)}, m2 = std::int64_t{std::stoi(run.mes2)};
    auto ranges = w.query("SELECT " + modality_sql("A.LICIT") + R"( AS MODALIDADE, A.NUMPRO, A.NUMLIC
FROM CADLIC A
WHERE ((EXTRACT(MONTH FROM A.DATAE) IN (?, ?))
    OR (EXTRACT(MONTH FROM A.DTENC) IN (?, ?) AND A.COMP IN (3, 4)))
  AND (A.ANO = ?)
ORDER BY 1, 2, 3)",
                          {m1, m2, m1, m2, ano});
    auto year =
        w.query("SELECT A.LICIT, A.NUMPRO FROM CADLIC A WHERE (A.ANO = ?) AND A.NUMPRO IS NOT NULL", {ano});

    // Lowest and highest number of each modality; the licitations without one.
    std::map<int, std::pair<std::int64_t, std::int64_t>> range;
    for (auto row : ranges) {
        const auto numpro = row.integer("NUMPRO");
        const auto code = row.integer("MODALIDADE");
        if (!code) {
            w.log("MODALIDADE NÃO IDENTIFICADA NA LICITAÇÃO Nº " + row.text("NUMPRO") + "/" + ano +
                      ", SEQUÊNCIA NÃO VERIFICADA",
                  std::string(kHintCadastro) + row.text("NUMLIC") + ")", 1);
            continue;
        }
        if (!numpro) continue;
        auto [it, added] = range.try_emplace(static_cast<int>(*code), *numpro, *numpro);
        if (!added) {
            it->second.first = std::min(it->second.first, *numpro);
            it->second.second = std::max(it->second.second, *numpro);
        }
    }
    // How many licitations of the year carry each number, per modality pattern.
    std::map<std::pair<int, std::int64_t>, int> count;
    for (auto row : year) {
        const std::string licit = row.text("LICIT");
        const std::int64_t numpro = *row.integer("NUMPRO");
        for (const auto& m : licitation_modalities())
            if (licit.find(m.pattern) != std::string::npos) ++count[{m.code, numpro}];
    }
    for (const auto& [code, limits] : range) {
        const std::string_view label = licitation_modality(code)->label;
        for (std::int64_t n = limits.first; n <= limits.second; ++n) {
            const auto it = count.find({code, n});
            const int tot = it == count.end() ? 0 : it->second;
            const std::string name = std::string(label) + std::to_string(n) + "/" + ano;
            if (tot == 0)
                w.log("NÃO FOI ENCONTRADO " + name,
                      "MÓDULO COMPRAS - CADASTRO DE LICITAÇÃO VERIFIQUE SE NÃO EXISTE QUEBRA DE SEQUÊNCIA",
                      1);
            else if (tot > 1)
                w.log(name + " , PARECE ESTAR COM A MODALIDADE DUPLICADA",
                      "MÓDULO COMPRAS - CADASTRO DE LICITAÇÃO VERIFIQUE A EXISTÊNCIA DE MAIS DE UM PROCESSO "
                      "COM "
                      "O MESMO NÚMERO DE MODALIDADE",
                      1);
        }
    }
}

// The licitations of the bimester (ammLicitacao.TXT), then the check of the numbering.
void ammLicitacao(gen::FileWriter& w) {
    const int mexer = database_year(w);
    w.start();
    const auto q = licitacao_query(w, mexer);
    auto rs = w.query(q.sql, q.params);
    const auto& run = w.run();
    const std::string& id = run.id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const LicitationState state = licitation_state(run, row);
            check_licitacao(w, row, state);
            const bool com_participantes =
                row.integer("COMP") == 3 && month_in_bimester(run, row.date("DTENC"));
            const std::string publicacao = row.text("DTPUB");
            r.named("IdPessoa")
                .field("N", id, 7)
                .field(row, "MODALI", "N", 2)
                .field(row, "ANO", "N", 4)
                .field(row, "NUMPRO", "S", 10)
                .field(row, "DATAE", "DTRACO", 10)
                .named("DTPUB")
                .field("DTRACO", publicacao, 10)
                .named("DTPUB")
                .field("DTRACO", publicacao, 10)
                .field(row, "VEICPUBL", "S", 50)
                .field("S", "", 10)
                .field("S", "", 50)
                .field(row, "DTABERTURA", "DTRACO", 10)
                .field(row, "DTABERTURA", "DTRACO", 10)
                .field(row, "TIPOAVAL", "N", 2)
                .field(row, "CLASS_OBJETO", "N", 2)
                .field(row, "REGIME_EXEC", "S", 2)
                .named("OBJETO")
                .field("S", remove_quebras(row.text("OBJETO")), 250)
                .field(row, "QTDE_CONVIDADOS", "N", 3)
                .named("QTDE_PARTICIPANTES")
                .field("N", com_participantes ? row.text("QTDE_CONVIDADOS") : "0", 3)
                .named("QTDE_HABILITADOS")
                .field("N", std::to_string(state.habilitados), 3)
                .field(row, "VALORMAXIMO", "V", 16)
                .field(row, "VALORMAXIMO", "V", 16)
                .field("S", "SEM CLAUSULA DE PRORROGACAO", 250)
                .field(row, "NATUREZA", "N", 2)
                .named("IdPessoa")
                .field("N", id, 7)
                .named("SITUACAO")
                .field("N", state.situacao, 1)
                .named("DTCANC")
                .field("DTRACO", state.dtcanc, 10)
                .field(row, "MOTIVO", "S", 250)
                .field(row, "ESPECIE", "N", 2);
        }))
        return;
    check_sequence(w);
    w.finish();
}

// ------------------------------------------------------------------------------------------------
// ammParticipacaoEmLicitacao, ammMapaPrecosLicitacao, ammVencedorLicitacao

// The suppliers of the licitations closed and homologated in the bimester, with their certificates.
void ammParticipacaoEmLicitacao(gen::FileWriter& w) {
    const int mexer = database_year(w);
    w.start();
    SqlText q;
    q.add("SELECT DISTINCT " + modality_sql("A.LICIT") + " AS MODALI, A.NUMPRO, A.ANO, " +
          document_type_sql("C.CODTIP") + " AS TIPODOC, " + document_digits_sql("C.INSMF") +
          " AS DOC, C.CODIF, C.NOME, " + document_digits_sql("C.INEST") + R"( AS DOC_EST, C.UF,
  I.DOCNUMCRC AS INSS_NUM, I.DATAEMICRC AS INSS_DTEMI, I.DATAFIM AS INSS_DTVALID,
  F.DOCNUMCRC AS FGTS_NUM, F.DATAEMICRC AS FGTS_DTEMI, F.DATAFIM AS FGTS_DTVALID, A.NUMLIC,
  (SELECT COUNT(*) FROM DESFOR_SOCIOS S WHERE S.CODIF = C.CODIF) AS SOCIOS
FROM CADLIC A
JOIN PROLIC B ON B.NUMLIC = A.NUMLIC
JOIN DESFOR C ON C.CODIF = B.CODIF
LEFT JOIN DESFORCRC F ON F.CODCRC = B.CODCRC_FGTS
LEFT JOIN DESFORCRC I ON I.CODCRC = B.CODCRC_INSS
WHERE )");
    q.add(licitation_filter(w, Period::ClosedHomologated, "A", mexer));
    q.add(" ORDER BY 3, 1, 2, 7, 16, 6");
    auto rs = w.query(q.sql, q.params);
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const std::string codif = row.text("CODIF"), numlic = row.text("NUMLIC");
            const bool com_inscricao = !blank(row.text("DOC_EST"));
            if (blank(row.text("DOC"))) w.log(kDocVazio, hint_fornecedor_licitacao(numlic, codif));
            if (com_inscricao && blank(row.text("UF")))
                w.log("O CAMPO UF DO PARTICIPANTE NÃO PODE SER VAZIO",
                      "MÓDULO CONTAS - CADASTRO DE FORNECEDORES \r (FORNECEDOR Nº " + codif + ")");
            if (trimmed(row.text("TIPODOC")) == "CNPJ" && row.integer("SOCIOS").value_or(0) == 0)
                w.log("NÃO FOI CADASTRADO O QUADRO SOCIETÁRIO PARA O PARTICIPANTE",
                      "MÓDULO CONTAS - CADASTRO DE FORNECEDORES - SÓCIOS\r (FORNECEDOR Nº " + codif + " - " +
                          row.text("NOME") + ")");
            r.named("IdPessoa")
                .field("N", id, 7)
                .field(row, "MODALI", "N", 2)
                .field(row, "ANO", "N", 4)
                .field(row, "NUMPRO", "S", 10)
                .field(row, "TIPODOC", "S", 4)
                .field(row, "DOC", "N", 14)
                .field(row, "NOME", "S", 100);
            if (com_inscricao)
                r.field(row, "DOC_EST", "S", 30).field(row, "UF", "S", 2);
            else
                r.field("S", "", 30).field("S", "", 2);
            r.field(row, "INSS_NUM", "S", 30)
                .field(row, "INSS_DTEMI", "DTRACO", 10)
                .field(row, "INSS_DTVALID", "DTRACO", 10)
                .field(row, "FGTS_NUM", "S", 30)
                .field(row, "FGTS_DTEMI", "DTRACO", 10)
                .field(row, "FGTS_DTVALID", "DTRACO", 10);
        }))
        return;
    w.finish();
}

// The joins of the winners: each supplier's quoted items with the product. The expressions on B's
// columns keep the optimizer from reading every quoted item of every year first: the licitations of
// the period come first, then their items by key.
constexpr std::string_view kItensFrom = R"(
FROM CADLIC A
JOIN PROLIC B ON B.NUMLIC = A.NUMLIC
JOIN DESFOR C ON C.CODIF = B.CODIF
JOIN CADPRO L ON L.NUMLIC = B.NUMLIC || '' AND L.CODIF = B.CODIF + 0
JOIN CADEST P ON P.CADPRO = L.CADPRO
)";

std::string item_columns() {
    return "SELECT " + modality_sql("A.LICIT") + " AS MODALI, A.NUMPRO, A.ANO, " +
           document_type_sql("C.CODTIP") + " AS TIPODOC, " + document_digits_sql("C.INSMF") +
           " AS DOC, 1 AS LOTE, COALESCE(L.ITEM_MASK, CAST(L.ITEM AS VARCHAR(10))) AS ITEM";
}

// Every quoted item of the licitations homologated in the bimester (ammMapaPrecosLicitacao.TXT), each
// distinct row once. Every other column follows from the licitation, the supplier and the product, so
// the rows are made distinct on those and the item's own values alone (a narrow sort), and the texts
// of the licitation, supplier and product are joined to the distinct rows by key.
void ammMapaPrecosLicitacao(gen::FileWriter& w) {
    const int mexer = database_year(w);
    w.start();
    SqlText q;
    q.add(R"(SELECT )" + modality_sql("A.LICIT") + " AS MODALI, A.NUMPRO, A.ANO, " +
          document_type_sql("C.CODTIP") + " AS TIPODOC, " + document_digits_sql("C.INSMF") +
          R"( AS DOC, 1 AS LOTE, X.ITEM,
  X.COTACAO, SUBSTRING(P.DISC1 FROM 1 FOR 250) AS DESCRICAO, X.VALOR_UNIT, X.QTD,
  SUBSTRING(A.DISCR9 FROM 1 FOR 75) AS PAGAMENTO,
  CAST(COALESCE(A.DTENC, A.DTENV) AS DATE) AS VALIDADEPROPOSTA,
  CAST(COALESCE(A.DTENC, A.DTENV) AS DATE) AS PRAZOFINAL,
  A.NUMLIC, C.CODIF, X.CADPRO
FROM (SELECT DISTINCT A.NUMLIC, B.CODIF, L.CADPRO, COALESCE(L.ITEM_MASK, CAST(L.ITEM AS VARCHAR(10))) AS ITEM,
  CASE WHEN COALESCE(L.VAUN1, 0) = 0 THEN 'N' ELSE 'S' END AS COTACAO, L.VAUN1 AS VALOR_UNIT,
  CASE WHEN COALESCE(L.QUAN1, 0) = 0 THEN 1 ELSE L.QUAN1 END AS QTD
  FROM CADLIC A
  JOIN PROLIC B ON B.NUMLIC = A.NUMLIC
  JOIN CADPRO L ON L.NUMLIC = B.NUMLIC || '' AND L.CODIF = B.CODIF + 0
  WHERE )");
    q.add(licitation_filter(w, Period::Homologated, "A", mexer));
    q.add(R"() X
JOIN CADLIC A ON A.NUMLIC = X.NUMLIC
JOIN DESFOR C ON C.CODIF = X.CODIF
JOIN CADEST P ON P.CADPRO = X.CADPRO
ORDER BY 3, 1, 2, 7, 15, 16)");
    auto rs = w.query(q.sql, q.params);
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const std::string numlic = row.text("NUMLIC");
            if (blank(row.text("DOC")))
                w.log(kDocVazio, hint_fornecedor_licitacao(numlic, row.text("CODIF")));
            if (utf8_length(row.text("DESCRICAO")) < 2)
                w.log("O CAMPO DESCRIÇÃO DO PRODUTO NÃO PODE SER VAZIO OU CONTER MENOS QUE 2 CARACTERES",
                      "MÓDULO COMPRAS - CADASTRO DE PRODUTOS \rLICITAÇÃO: " + numlic + " (PRODUTO Nº " +
                          row.text("CADPRO") + ")");
            r.named("IdPessoa")
                .field("N", id, 7)
                .field(row, "MODALI", "N", 2)
                .field(row, "ANO", "N", 4)
                .field(row, "NUMPRO", "S", 10)
                .field(row, "TIPODOC", "S", 4)
                .field(row, "DOC", "N", 14)
                .field(row, "LOTE", "N", 4)
                .field(row, "ITEM", "N", 4)
                .field(row, "COTACAO", "S", 1)
                .field(row, "DESCRICAO", "S", 250)
                .field(row, "VALOR_UNIT", "V", 13)
                .field(row, "QTD", "V", 13);
            if (row.text("COTACAO") == "S")
                r.field(row, "PAGAMENTO", "S", 75)
                    .field(row, "VALIDADEPROPOSTA", "DTRACO", 10)
                    .field(row, "PRAZOFINAL", "DTRACO", 10);
            else
                r.field("S", "", 75).field("DTRACO", "", 10).field("DTRACO", "", 10);
        }))
        return;
    w.finish();
}

// The items won (classification 1) in the licitations homologated in the bimester
// (ammVencedorLicitacao.TXT).
void ammVencedorLicitacao(gen::FileWriter& w) {
    const int mexer = database_year(w);
    w.start();
    SqlText q;
    q.add(item_columns() + R"(, L.SUBEM AS CLASSIF, CAST(A.DTHOM AS DATE) AS DTHOMOLOGADO,
  L.VATO1 AS VALOR_HOMOLOG, A.PRAZOEX,
  CASE A.PRAZOEXTP WHEN 'D' THEN 'Dias' WHEN 'M' THEN 'Meses' ELSE 'Dias' END AS PRAZOTP, A.NUMLIC)");
    q.add(kItensFrom).add("WHERE     (L.SUBEM = 1) AND ");
    q.add(licitation_filter(w, Period::Homologated, "A", mexer));
    q.add(" ORDER BY 3, 1, 2, 7, 13, 5");
    auto rs = w.query(q.sql, q.params);
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            if (blank(row.text("PRAZOEX")))
                w.log("O CAMPO PRAZO DE EXECUÇÃO NÃO PODE SER VAZIO",
                      "MÓDULO TCE/PR - RELACIONAMENTOS > AJUSTE DOS DADOS\rLICITAÇÃO: " + row.text("NUMLIC"));
            r.named("IdPessoa")
                .field("N", id, 7)
                .field(row, "MODALI", "N", 2)
                .field(row, "ANO", "N", 4)
                .field(row, "NUMPRO", "S", 10)
                .field(row, "TIPODOC", "S", 4)
                .field(row, "DOC", "N", 14)
                .field(row, "LOTE", "N", 4)
                .field(row, "ITEM", "N", 4)
                .field(row, "CLASSIF", "N", 3)
                .field(row, "DTHOMOLOGADO", "DTRACO", 10)
                .field(row, "VALOR_HOMOLOG", "V", 13)
                .field(row, "PRAZOEX", "N", 4)
                .field(row, "PRAZOTP", "S", 5);
        }))
        return;
    w.finish();
}

// ------------------------------------------------------------------------------------------------
// ammParecerLicitacao

// The legal opinion of each licitation opened or closed in the bimester (ammParecerLicitacao.TXT):
// on a waiver 'D', on an unenforceability 'I', on the judgement 'J' when it closed in the bimester,
// otherwise on the call 'E'.
void ammParecerLicitacao(gen::FileWriter& w) {
    w.start();
    const int mexer = database_year(w);
    const auto& run = w.run();
    SqlText q;
    q.add("SELECT DISTINCT " + modality_sql("A.LICIT") + R"( AS MODALI, A.NUMPRO, A.ANO,
  CASE A.PARECERRESPTPDOC WHEN 'C' THEN 'CPF' WHEN 'O' THEN 'OAB' END AS PARECERRESPTPDOC,
  A.PARECERRESPDOC, A.PARECERRESP, A.PARECERDT, A.PARECER AS PARECER_OLD, A.NUMLIC,
  CASE WHEN A.LICIT LIKE '%DISPEN%' THEN 'D'
       WHEN A.LICIT LIKE '%INEXIGIB%' THEN 'I'
       WHEN A.COMP IN (3, 4) AND EXTRACT(MONTH FROM A.DTENC) IN (?, ?) THEN 'J'
       ELSE 'E' END AS PARECER
FROM CADLIC A
WHERE )",
          {std::int64_t{std::stoi(run.mes1)}, std::int64_t{std::stoi(run.mes2)}});
    q.add(licitation_filter(w, Period::OpenedOrClosed, "A", mexer));
    q.add(" ORDER BY 3, 1, 2, 9");
    auto rs = w.query(q.sql, q.params);
    const std::string& id = run.id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            if (blank(row.text("PARECERRESP")))
                w.log("O RESPONSÁVEL PELO PARECER NÃO PODE SER VAZIO",
                      "MÓDULO COMPRAS - LICITAÇÃO - ABERTURA DE LICITAÇÃO \rLICITAÇÃO: " +
                          row.text("NUMLIC") + ")");
            r.named("IdPessoa")
                .field("N", id, 7)
                .field(row, "MODALI", "N", 2)
                .field(row, "ANO", "N", 4)
                .field(row, "NUMPRO", "S", 10)
                .field(row, "PARECERRESPTPDOC", "S", 3)
                .named("PARECERRESPDOC")
                .field("N", so_numeros(row.text("PARECERRESPDOC")), 14)
                .field(row, "PARECERRESP", "S", 100)
                .field(row, "PARECERDT", "DTRACO", 10)
                .field(row, "PARECER", "S", 1);
        }))
        return;
    w.finish();
}

// Files the program has no data for: an empty file shown as not generated.
void not_generated(gen::FileWriter& w) {
    w.start();
    w.not_generated();
}

constexpr WriterBinding kWriters[] = {
    {"ammLicitacao", &ammLicitacao},
    {"ammParticipacaoEmLicitacao", &ammParticipacaoEmLicitacao},
    {"ammMapaPrecosLicitacao", &ammMapaPrecosLicitacao},
    {"ammVencedorLicitacao", &ammVencedorLicitacao},
    {"ammParecerLicitacao", &ammParecerLicitacao},
    {"ammLicitacaoXFuncionalProgramatica", &ammLicitacaoXFuncionalProgramatica},
    {"AMMCERTIFICADOREGULARIDADE2007", &AMMCERTIFICADOREGULARIDADE2007},
    {"AMMCOMPOSICAOCOMISSAOLICITACAO", &AMMCOMPOSICAOCOMISSAOLICITACAO},
    {"AMMLICITACAOXCONVENIO", &AMMLICITACAOXCONVENIO},
    {"AMMREFERENCIAPRECO", &not_generated},
    {"AMMCREDENCIADOEMLICITACAO", &not_generated},
    {"AMMCOMISSAOLICITACAO", &AMMCOMISSAOLICITACAO},
    {"AMMSITUACAOLICITACAOEXERCSEGUINTE", &not_generated},
    {"AMMORGAOOFICIALPUBLICACAO", &not_generated},
    {"AMMQUADROSOCEMPRESA", &AMMQUADROSOCEMPRESA},
};

} // namespace

std::span<const WriterBinding> licitation_writers() {
    return kWriters;
}

} // namespace korval::layouts
