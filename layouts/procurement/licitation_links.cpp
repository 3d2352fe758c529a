// Licitation files about what a licitation is linked to: the budget lines of its items, the tax
// certificates of its suppliers, its commission and the commission's members, the agreements that pay
// for it, the commissions named in the bimester, and the partners of its suppliers.
#include "generator/field.h"
#include "layouts/budget/budget_common.h"
#include "layouts/procurement/licitation_common.h"
#include "layouts/procurement/licitations.h"
#include "layouts/procurement/modality.h"

#include <string>

namespace korval::layouts {

// The budget lines (functional code, expense nature and fund source) of the items of the licitations
// closed and homologated in the bimester (ammLicitacaoXFuncionalProgramatica.TXT). The rows are the
// distinct combinations; FICHAS lists the budget lines behind each, for the where-to-fix text.
void ammLicitacaoXFuncionalProgramatica(gen::FileWriter& w) {
    const int mexer = database_year(w);
    w.start();
    SqlText q;
    q.add("SELECT " + modality_sql("L.LICIT") + R"( AS MODALI, L.NUMPRO, L.ANO,
  C.UNIDADE, C.ORGAO, C.FUNCAO, C.SUBFUNCAO, C.PROGRAMA, C.PROJATIV,
  SUBSTRING(REPLACE(C.CATEC, '.', '') FROM 1 FOR 6) AS CATEC,
  SUBSTRING(E.VINCODIGO_TCE2 FROM 1 FOR 1) AS FONINDUSO,
  SUBSTRING(E.VINCODIGO_TCE2 FROM 2 FOR 1) AS VINGRUPO,
  SUBSTRING(E.VINCODIGO_TCE2 FROM 3 FOR 4) AS VINCODIGO,
  CAST(LIST(DISTINCT I.FICHA, ', ') AS VARCHAR(1000)) AS FICHAS
FROM CADPROLIC I
JOIN CADLIC L ON L.NUMLIC = I.NUMLIC
JOIN DESDIS C ON C.FICHA = I.FICHA
JOIN VINCODIGO E ON E.VINGRUPO = C.VINGRUPO AND E.VINCODIGO = C.VINCODIGO
WHERE )");
    q.add(licitation_filter(w, Period::ClosedHomologated, "L", mexer));
    q.add(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 ORDER BY 3, 1, 2, 5, 4, 6, 7, 8, 9, 10, 11, "
          "12, 13");
    auto rs = w.query(q.sql, q.params);
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const std::string hint =
                "MÓDULO CONTAS - CADASTRO DE FICHAS DE DESPESA \r (FICHA Nº " + row.text("FICHAS") + ")";
            if (blank(row.text("FONINDUSO")))
                w.log("CAMPO FONINDUSO (FONTE DE RECURSO) NÃO PODE SER VAZIO", hint);
            if (blank(row.text("VINGRUPO")))
                w.log("CAMPO VINGRUPO (FONTE DE RECURSO) NÃO PODE SER VAZIO", hint);
            if (blank(row.text("VINCODIGO")))
                w.log("CAMPO VINCODIGO (FONTE DE RECURSO) NÃO PODE SER VAZIO", hint);
            r.named("IdPessoa")
                .field("N", id, 7)
                .field(row, "MODALI", "N", 2)
                .field(row, "ANO", "N", 4)
                .field(row, "NUMPRO", "S", 10)
                .text(budget::funcional(row) + formata_campo("N", row.text("CATEC"), 6))
                .field(row, "FONINDUSO", "N", 1)
                .field(row, "VINGRUPO", "N", 1)
                .field(row, "VINCODIGO", "N", 3);
        }))
        return;
    w.finish();
}

// The FGTS and INSS certificates of the suppliers of the licitations opened or closed in the bimester
// (ammCertificadoRegularidade2007.TXT), each certificate once.
void AMMCERTIFICADOREGULARIDADE2007(gen::FileWriter& w) {
    w.start();
    const int mexer = database_year(w);
    const SqlText filter = licitation_filter(w, Period::OpenedOrClosed, "A", mexer);
    auto certificates = [&](std::string_view alias, std::string_view column, std::string_view tipo) {
        const std::string x(alias);
        SqlText s;
        s.add("SELECT " + document_code_sql("C.CODTIP") + " AS TIPODOC, " + document_digits_sql("C.INSMF") +
              " AS DOC, C.NOME, '" + std::string(tipo) + "' AS TIPO_CERT, " + x +
              ".DOCNUMCRC AS NCERTIDAO, " + x + ".DATAEMICRC AS DTEMISSAO, " + x +
              ".DATAFIM AS DTVALIDADE\n" +
              "FROM CADLIC A\nJOIN PROLIC B ON B.NUMLIC = A.NUMLIC\nJOIN DESFOR C ON C.CODIF = B.CODIF\n" +
              "LEFT JOIN DESFORCRC " + x + " ON " + x + ".CODCRC = B." + std::string(column) + "\n" +
              "WHERE " + x + ".DOCNUMCRC IS NOT NULL AND " + x + ".DOCNUMCRC <> '' AND ");
        return s.add(filter);
    };
    SqlText q = certificates("F", "CODCRC_FGTS", "F");
    q.add("\nUNION\n").add(certificates("I", "CODCRC_INSS", "I")).add("\nORDER BY 3, 2, 4, 5");
    auto rs = w.query(q.sql, q.params);
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            r.named("IdPessoa")
                .field("N", id, 7)
                .field(row, "TIPODOC", "N", 1)
                .field(row, "DOC", "N", 14)
                .field(row, "NOME", "S", 80)
                .field(row, "TIPO_CERT", "S", 1)
                .field(row, "NCERTIDAO", "S", 30)
                .field(row, "DTEMISSAO", "DTRACO", 10)
                .field(row, "DTVALIDADE", "DTRACO", 10);
        }))
        return;
    w.finish(false, w.had_records());
}

// The members of the commissions of the licitations opened or closed in the bimester
// (ammComposicaoComissaoLicitacao.TXT). The rows are the distinct combinations; NUMLIC lists the
// licitations behind each, for the where-to-fix text.
void AMMCOMPOSICAOCOMISSAOLICITACAO(gen::FileWriter& w) {
    const int mexer = database_year(w);
    w.start();
    SqlText q;
    q.add("SELECT REPLACE(REPLACE(B.CPF, '.', ''), '-', '') AS CPF, B.NOME, " +
          modality_sql("A.LICIT", true) +
          R"( AS MODALI,
  A.NUMPRO, A.ANO, C.CODCOMISS, B.CARGO,
  CASE WHEN UPPER(B.CARGO) LIKE '%LEILO%' THEN '1'
       WHEN UPPER(B.CARGO) LIKE '%MEMBR%' THEN '2'
       WHEN UPPER(B.CARGO) LIKE '%PRESI%' THEN '3'
       WHEN UPPER(B.CARGO) LIKE '%SECRE%' THEN '4'
       WHEN UPPER(B.CARGO) LIKE '%DESIG%' THEN '5' ELSE '6' END AS ATRIBUICAO,
  CASE WHEN UPPER(B.CARGOTP) LIKE '%SERVIDOR EFETIVO%' THEN '1'
       WHEN UPPER(B.CARGOTP) LIKE '%EMPREGO TEMP%' THEN '2'
       WHEN UPPER(B.CARGOTP) LIKE '%CARGO COMISS%' THEN '3'
       WHEN UPPER(B.CARGOTP) LIKE '%AGENTE POL%' THEN '4'
       WHEN UPPER(B.CARGOTP) LIKE '%OUTRA%' THEN '5' END AS CARGONAT,
  CAST(LIST(DISTINCT A.NUMLIC, ', ') AS VARCHAR(1000)) AS NUMLIC
FROM CADLIC A
JOIN LICITCOMISS D ON D.NUMLIC = A.NUMLIC
JOIN COMISSAO C ON C.CODCOMISS = D.CODCOMISS
JOIN MEMBROS B ON B.CODCOMISS = C.CODCOMISS
WHERE (NOT B.NOME IS NULL) AND )");
    q.add(licitation_filter(w, Period::OpenedOrClosed, "A", mexer));
    q.add(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9 ORDER BY 3, 1, 2, 5, 4, 6, 7");
    auto rs = w.query(q.sql, q.params);
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            if (blank(row.text("NOME")))
                w.log("NOME DO COMPONENTE DA COMISSÃO NÃO PODE SER VÁZIO.",
                      "MÓDULO CONTAS - CADASTRO DE LICITAÇÃO \r (LICITAÇÃO Nº: " + row.text("NUMLIC") + ")");
            r.named("IdPessoa")
                .field("N", id, 7)
                .field(row, "CPF", "N", 11)
                .field(row, "NOME", "S", 80)
                .field(row, "MODALI", "N", 2)
                .field(row, "ANO", "N", 4)
                .field(row, "NUMPRO", "S", 10)
                .field(row, "CODCOMISS", "N", 3)
                .field(row, "ATRIBUICAO", "N", 1)
                .field(row, "CARGO", "S", 50)
                .field(row, "CARGONAT", "N", 1);
        }))
        return;
    w.finish();
}

// The agreements whose fund source pays for items of the licitations opened in the bimester
// (ammLicitacaoXConvenio.TXT). Always the period of the run, also in a resend. The join is driven from
// the few licitations of the period (the expression on B.NUMLIC keeps the optimizer from starting at
// every item instead), and the agreements are matched in one hash join (EMPRESA + 0 keeps it from
// searching the entity's agreements once per item).
void AMMLICITACAOXCONVENIO(gen::FileWriter& w) {
    w.start();
    const auto [first, after] = bimester_range(w.run());
    const std::string sql = "SELECT DISTINCT B.NUMPRO AS NUMLIC, B.ANO AS ANOLIC, " +
                            modality_sql("B.LICIT") +
                            R"( AS MODALI, F.CONVENIO AS NUMCONV
FROM CADLIC B
JOIN CADPROLIC A ON A.NUMLIC = B.NUMLIC || ''
JOIN DESDIS C ON C.FICHA = A.FICHA
JOIN VINCODIGO D ON D.VINGRUPO = C.VINGRUPO AND D.VINCODIGO = C.VINCODIGO
JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA
JOIN CADCONV F ON F.VINGRUPO = C.VINGRUPO AND F.VINCODIGO = C.VINCODIGO AND F.EMPRESA + 0 = C.EMPRESA
WHERE E.CODAUDESP = ? AND D.VINCULADO = 'S' AND B.DATAE >= ? AND B.DATAE < ?
ORDER BY 2, 3, 1, 4)";
    auto rs = w.query(sql, {w.run().id_pessoa, first, after});
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            r.named("IdPessoa")
                .field("N", id, 7)
                .field(row, "MODALI", "N", 2)
                .field(row, "ANOLIC", "N", 4)
                .field(row, "NUMLIC", "S", 10)
                .field(row, "NUMCONV", "S", 9);
        }))
        return;
    w.finish(false, w.had_records());
}

// The licitation commissions named in the bimester (ammComissaoLicitacao.TXT). Always the period of
// the run, also in a resend.
void AMMCOMISSAOLICITACAO(gen::FileWriter& w) {
    const auto [first, after] = bimester_range(w.run());
    gen::simple_writer(w, R"(SELECT C.CODCOMISS, C.PORTARIA, EXTRACT(YEAR FROM C.DATA) AS ANO, C.DATA,
  CASE C.TIPO WHEN 'E' THEN '1' WHEN 'P' THEN '2' WHEN 'S' THEN '3' WHEN 'L' THEN '4' WHEN 'G' THEN '5' END
    AS TIPO,
  C.DT_INI_PI, C.DT_FIM_PI
FROM COMISSAO C
WHERE C.DATA >= ? AND C.DATA < ?
ORDER BY C.CODCOMISS)",
                       {gen::kIdPessoa,
                        {"CODCOMISS", "N", 3},
                        {"PORTARIA", "N", 7},
                        {"ANO", "N", 4},
                        {"DATA", "DTRACO", 10},
                        {"TIPO", "N", 10},
                        {"DT_INI_PI", "DTRACO", 10},
                        {"DT_FIM_PI", "DTRACO", 10}},
                       {first, after});
}

// The partners of the suppliers of the licitations closed and homologated in the bimester
// (ammQuadroSocEmpresa.TXT), other than the supplier itself.
void AMMQUADROSOCEMPRESA(gen::FileWriter& w) {
    const int mexer = database_year(w);
    w.start();
    SqlText q;
    q.add("SELECT DISTINCT C.CODIF, " + document_code_sql("C.CODTIP") + " AS TIPODOC_EMPRESA, " +
          document_digits_sql("C.INSMF") + " AS DOC_EMPRESA, A.NUMPRO, " + modality_sql("A.LICIT", true) +
          " AS MODALI, A.ANO, " + document_code_sql("D.CODTIP") + " AS TIPODOC_SOCIO, " +
          document_digits_sql("D.INSMF") + R"( AS DOC_SOCIO,
  S.DT_JUNTACOMER, S.NUMREGISTRO, S.TIPOREGISTRO, S.CARGOSOCIO, D.NOME
FROM CADLIC A
JOIN PROLIC B ON B.NUMLIC = A.NUMLIC
JOIN DESFOR C ON C.CODIF = B.CODIF
JOIN DESFOR_SOCIOS S ON S.CODIF = C.CODIF
JOIN DESFOR D ON D.CODIF = S.CODIF_SOCIO
where (C.INSMF <> D.INSMF) AND )");
    q.add(licitation_filter(w, Period::ClosedHomologated, "A", mexer));
    q.add(" ORDER BY 3, 13, 6, 5, 4, 8");
    auto rs = w.query(q.sql, q.params);
    const std::string& id = w.run().id_pessoa;
    if (!w.each(rs, [&](const db::Row& row, gen::Record& r) {
            const std::string hint =
                "MÓDULO CONTAS - CADASTRO DE FORNECEDORES - SÓCIOS \r (CÓDIGO DO FORNECEDOR: " +
                row.text("CODIF") + ")";
            if (blank(row.text("CARGOSOCIO"))) w.log("CAMPO \"CARGO DO SÓCIO\" NÃO INFORMADO", hint);
            if (blank(row.text("TIPOREGISTRO"))) w.log("CAMPO \"TIPO DE REGISTRO\" NÃO INFORMADO", hint);
            if (blank(row.text("DT_JUNTACOMER"))) w.log("CAMPO \"DATA DO REGISTRO\" NÃO INFORMADO", hint);
            if (blank(row.text("NUMREGISTRO"))) w.log("CAMPO \"NÚMERO DO REGISTRO\" NÃO INFORMADO", hint);
            r.named("IdPessoa")
                .field("N", id, 7)
                .field(row, "TIPODOC_EMPRESA", "N", 1)
                .field(row, "DOC_EMPRESA", "N", 14)
                .field(row, "NUMPRO", "S", 10)
                .field(row, "MODALI", "N", 2)
                .field(row, "ANO", "N", 4)
                .field(row, "TIPODOC_SOCIO", "N", 1)
                .field(row, "DOC_SOCIO", "S", 14)
                .field(row, "CARGOSOCIO", "N", 2)
                .field(row, "TIPOREGISTRO", "N", 1)
                .field(row, "DT_JUNTACOMER", "DTRACO", 10)
                .field(row, "NUMREGISTRO", "N", 15)
                .field(row, "NOME", "S", 100);
        }))
        return;
    w.finish();
}

} // namespace korval::layouts
