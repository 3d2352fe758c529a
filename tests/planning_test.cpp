/*
 * Runs the planning writers by name against one shared workspace seeded once with laws,
 * programmes, actions, indicators and a revenue projection. Each test compares the written bytes,
 * the log lines and the first file's status with expected pipe-separated rows ending in CRLF.
 * Helpers such as pad, program, indicator, action and action_year build those rows by filling text
 * fields to their column widths. Other tests cover the bimester that gates the action files and a
 * year outside the plan. They also cover the hearing register read from an XML file in the data
 * folder, and a second PPA law that makes the revenue writer throw.
 */
#include "data/datapacket.h"
#include "generator/generator.h"
#include "tests/support.h"

#include <gtest/gtest.h>

using namespace korval;

namespace {

// Cuts the text to width, then fills with spaces on the right: pad("UN", 4) gives "UN  " and
// pad("ABCDEF", 3) gives "ABC".
std::string pad(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

// One writer run: the writer's name and the whole expected file content.
struct Case {
    const char* writer;
    std::string bytes;
};

// A PPA 2010-2013 and an LDO 2012; the other laws (one of a module without a court scope); three
// programmes: administration (PPA and LDO), health (PPA and PMS) and children (PPA, LDO and ECA), each
// with one action of the Prefeitura, plus an action of the Câmara; indicators and a revenue
// projection.
class PlanningWriters : public ::testing::Test {
  protected:
    // Seeded once for the whole suite, so no test may leave changes behind; the hearing test
    // removes the XML file it saves. Programme 2 links through CODLEI_SUBTIPO to law 2 (PMS) and
    // programme 3 to law 4 (ECA). Action 4 belongs to EMPRESA 2, the Câmara.
    static void SetUpTestSuite() {
        ws_ = new test::WorkSpace(false);
        ws_->sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICIPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CAMARA', '1235', '2');

INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL, ANOINI, ANOFIM, DTENVIO)
VALUES (1, 'PPA', '1598', '2009-11-20', '2009-11-25', 2010, 2013, '2009-12-01');
INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL, ANOINI, ANOFIM, DTENVIO)
VALUES (2, 'LDO', '1672', '2011-07-15', '2011-07-20', 2012, 2012, '2011-08-01');

INSERT INTO CAD_LEISDIVERSAS (CODLEI, LEI, ANOLEI, DTLEI, DTPUB, ANOINI, MODULO, DESCR_ANEXO, TIPO_ANEXO)
VALUES (1, '1700', 2011, '2011-11-30', '2011-12-05', 2012, 'LOA', 'ANEXO DA LOA', 1);
INSERT INTO CAD_LEISDIVERSAS (CODLEI, LEI, ANOLEI, DTLEI, DTPUB, ANOINI, MODULO, DESCR_ANEXO, TIPO_ANEXO)
VALUES (2, '1650', 2011, '2011-05-10', '2011-05-16', 2010, 'PMS', 'PLANO DE SAUDE', 2);
INSERT INTO CAD_LEISDIVERSAS (CODLEI, LEI, ANOLEI, DTLEI, DTPUB, ANOINI, MODULO, DESCR_ANEXO, TIPO_ANEXO)
VALUES (3, '1660', 2011, '2011-06-01', NULL, 2011, 'XYZ', 'OUTRO', 9);
INSERT INTO CAD_LEISDIVERSAS (CODLEI, LEI, ANOLEI, DTLEI, DTPUB, ANOINI, MODULO, DESCR_ANEXO, TIPO_ANEXO)
VALUES (4, '1655', 2011, '2011-06-01', '2011-06-06', 2010, 'ECA', 'PLANO DA CRIANCA', 3);
INSERT INTO CAD_LEISDIVERSAS (CODLEI, LEI, ANOLEI, DTLEI, DTPUB, ANOINI, MODULO, DESCR_ANEXO, TIPO_ANEXO)
VALUES (5, '1722', 2011, '2011-12-20', '2011-12-22', 2012, 'FEL', 'LEI FISCAL', 4);
INSERT INTO CAD_LEISDIVERSAS (CODLEI, LEI, ANOLEI, DTLEI, DTPUB, ANOINI, MODULO, DESCR_ANEXO, TIPO_ANEXO)
VALUES (6, '45', 2012, '2012-01-10', NULL, 2012, 'IPF', 'INSTRUMENTO FISCAL', 5);

INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO, CLASSIF, PUBLICO) VALUES ('0010', 'ADMINISTRACAO', 'OBJ A', 2, 'SERVIDORES');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO, CLASSIF, PUBLICO) VALUES ('0020', 'SAUDE', 'OBJ S', 1, 'POPULACAO');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO, CLASSIF, PUBLICO) VALUES ('0030', 'CRIANCA', 'OBJ C', NULL, 'CRIANCAS');
INSERT INTO PPA_PROGRAMA (CODPROG, CODLEI, CODLEI_LDO, CODLEI_SUBTIPO, PROGRAMA, PPA, LDO, JUSTIF)
VALUES (1, 1, 2, NULL, '0010', 'S', 'S', 'JUSTIF A');
INSERT INTO PPA_PROGRAMA (CODPROG, CODLEI, CODLEI_LDO, CODLEI_SUBTIPO, PROGRAMA, PPA, LDO, JUSTIF)
VALUES (2, 1, 2, 2, '0020', 'S', 'N', 'JUSTIF S');
INSERT INTO PPA_PROGRAMA (CODPROG, CODLEI, CODLEI_LDO, CODLEI_SUBTIPO, PROGRAMA, PPA, LDO, JUSTIF)
VALUES (3, 1, 2, 4, '0030', 'S', 'S', NULL);

INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, UNIDADE) VALUES ('2001', 'MANUTENCAO', '2', 'UN');
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, UNIDADE) VALUES ('1001', 'CONSTRUCAO', '1', 'M2');
INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, FUNCAO, SUBFUNCAO, PROJATIV, ANO1, ANO2, ANO3, ANO4, META1, META2, META3, META4)
VALUES (1, 1, 1, '04', '122', '2001', 100, 200, 300, 400, 1, 2, 3, 4);
INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, FUNCAO, SUBFUNCAO, PROJATIV, ANO1, ANO2, ANO3, ANO4, META1, META2, META3, META4)
VALUES (2, 2, 1, '10', '301', '1001', 1000.5, 2000, 3000.25, 4000, 10, 20, 30, 40);
INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, FUNCAO, SUBFUNCAO, PROJATIV, ANO1, ANO2, ANO3, ANO4, META1, META2, META3, META4)
VALUES (3, 3, 1, '08', '243', '2001', 5, 6, 7, 8, 1, 1, 1, 1);
INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, FUNCAO, SUBFUNCAO, PROJATIV, ANO1, ANO2, ANO3, ANO4, META1, META2, META3, META4)
VALUES (4, 1, 2, '01', '031', '2001', 9, 9, 9, 9, 9, 9, 9, 9);

INSERT INTO PPA_METAS (CODMETA, DESCRICAO, CODLEI, CODPROG) VALUES (1, 'IND A', 1, 1);
INSERT INTO PPA_METAS (CODMETA, DESCRICAO, CODLEI, CODPROG) VALUES (2, 'IND S', 1, 2);
INSERT INTO PPA_METAS (CODMETA, DESCRICAO, CODLEI, CODPROG) VALUES (3, 'IND C', 1, 3);

INSERT INTO PPA_CADREC (CODIGO, DESCRICAO) VALUES ('1.1', 'IMPOSTOS');
INSERT INTO PPA_CADREC (CODIGO, DESCRICAO) VALUES ('1.7', 'TRANSFERENCIAS');
INSERT INTO PPA_RECEITA (CODIGO, ANO1, ANO2, ANO3, ANO4) VALUES ('1.1', 10, 20, 30.5, 40);
INSERT INTO PPA_RECEITA (CODIGO, ANO1, ANO2, ANO3, ANO4) VALUES ('1.7', 1, 2, 3, 4);
)");
    }
    // Frees the shared workspace after the suite's last test and clears the pointer.
    static void TearDownTestSuite() {
        delete ws_;
        ws_ = nullptr;
    }
    // Runs the named writer on the shared workspace with the default values for the given
    // bimester.
    static test::WriterOutput run(std::string_view writer, int bimester = 1) {
        return test::run_writer(*ws_, writer, test::values(bimester), false);
    }
    // Each case must give exactly its bytes, an empty log and the status Generated for its first
    // file.
    static void expect_cases(const std::vector<Case>& cases) {
        for (const auto& c : cases) {
            auto out = run(c.writer);
            EXPECT_EQ(out.bytes, c.bytes) << c.writer;
            EXPECT_TRUE(out.log.empty()) << c.writer;
            EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Generated) << c.writer;
        }
    }
    static test::WorkSpace* ws_;
};
test::WorkSpace* PlanningWriters::ws_ = nullptr;

// The entity code is CODAUDESP zero-filled to seven ('1234' gives "0001234"), and so is the law
// number ('45' gives "0000045"). AMMLEIATO holds only the LOA, FEL and IPF laws, because PMS and
// ECA have their own files. A NULL publication date is written as ten spaces.
TEST_F(PlanningWriters, LawsOfThePlansAndOtherLaws) {
    expect_cases({
        // PPA and LDO: the scope as one character, both dates as DD/MM/YYYY.
        {"AMMLEIATOPPA", "0001234|1|1|0001598|2009|20/11/2009|25/11/2009|2010\r\n"},
        {"AMMLEIATOLDO", "0001234|2|1|0001672|2011|15/07/2011|20/07/2011|2012\r\n"},
        // The other laws: the scope zero-filled to ten, the publication date as YYYY-MM-DD.
        {"AMMLEIATOPMS", "0001234|0000000004|1|0001650|2011|10/05/2011|2011-05-16|2010\r\n"},
        {"AMMLEIATOECA", "0001234|0000000005|1|0001655|2011|01/06/2011|2011-06-06|2010\r\n"},
        {"AMMLEIATO", "0001234|0000000003|1|0001700|2011|30/11/2011|2011-12-05|2012\r\n"
                      "0001234|0000000006|1|0001722|2011|20/12/2011|2011-12-22|2012\r\n"
                      "0001234|0000000007|1|0000045|2012|10/01/2012|          |2012\r\n"},
    });
}

// The five mapped laws keep scopes 3 to 7, so leaving out law XYZ does not shift the next law's
// scope. Each row carries the padded description and TIPO_ANEXO as two digits. The one logged row
// sets the file's status to Errors.
TEST_F(PlanningWriters, AnnexOfAnUnmappedModuleIsLoggedAndLeftOutWithoutPassingItsScopeOn) {
    auto out = run("AMMANEXOLEIATO");
    EXPECT_EQ(out.bytes, "0001234|0000000003|1|0001700|2011|" + pad("ANEXO DA LOA", 250) +
                             "|01\r\n"
                             "0001234|0000000004|1|0001650|2011|" +
                             pad("PLANO DE SAUDE", 250) +
                             "|02\r\n"
                             "0001234|0000000005|1|0001655|2011|" +
                             pad("PLANO DA CRIANCA", 250) +
                             "|03\r\n"
                             "0001234|0000000006|1|0001722|2011|" +
                             pad("LEI FISCAL", 250) +
                             "|04\r\n"
                             "0001234|0000000007|1|0000045|2012|" +
                             pad("INSTRUMENTO FISCAL", 250) + "|05\r\n");
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "3|LEI 1660 DO MÓDULO 'XYZ' SEM ESCOPO NO SIM-AM (LOA, PMS, ECA, FEL OU "
                  "IPF): ANEXO NÃO GERADO|MÓDULO PPA - CADASTRO DE LEIS DIVERSAS \r (LEI: 1660)"}));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
    EXPECT_EQ(out.files.at(0).id, "05");
}

// One programme row: the head, the name padded to 250, the one-character flag, the objective
// padded to 250, then a blank field of 10 and one of 250.
std::string program(std::string_view head, std::string_view nome, std::string_view fin,
                    std::string_view obj) {
    return std::string(head) + pad(nome, 250) + "|" + std::string(fin) + "|" + pad(obj, 250) + "|" +
           pad("", 10) + "|" + pad("", 250) + "\r\n";
}

// The flag follows CLASSIF: 1 gives "S", 2 gives "N" and NULL a space. The LDO file holds only
// programmes with LDO 'S' (0010 and 0030). PMS and ECA each hold the one programme whose
// CODLEI_SUBTIPO names their law.
TEST_F(PlanningWriters, ProgramsOfEachPlan) {
    const auto adm = [](std::string_view h) { return program(h, "ADMINISTRACAO", "N", "OBJ A"); };
    const auto sau = [](std::string_view h) { return program(h, "SAUDE", "S", "OBJ S"); };
    const auto cri = [](std::string_view h) { return program(h, "CRIANCA", " ", "OBJ C"); };
    expect_cases({
        // The PPA's programmes carry the PPA law's first year, the others the LDO law's.
        {"AMMPLANOPROGRAMAPPA", adm("0001234|0000000001|2010|0010|") + sau("0001234|0000000001|2010|0020|") +
                                    cri("0001234|0000000001|2010|0030|")},
        {"AMMPLANOPROGRAMALDO", adm("0001234|0000000002|2012|0010|") + cri("0001234|0000000002|2012|0030|")},
        {"AMMPLANOPROGRAMAPMS", sau("0001234|0000000004|2012|0020|")},
        {"AMMPLANOPROGRAMAECA", cri("0001234|0000000005|2012|0030|")},
    });
}

// One indicator row: the head ends with the programme and the indicator code, then a three-space
// field. Next come the description three times, padded to 250, the PPA law's DTENVIO as
// 2009-12-01, and the target public padded to 100.
std::string indicator(std::string_view head, std::string_view text, std::string_view publico) {
    return std::string(head) + "   |" + pad(text, 250) + "|" + pad(text, 250) + "|2009-12-01|" +
           pad(text, 250) + "|" + pad(publico, 100) + "\r\n";
}

// Unlike the programmes, the PMS and ECA indicators keep the PPA's year 2010.
TEST_F(PlanningWriters, IndicatorsOfEachPlan) {
    expect_cases({
        {"AMMPLANOINDICADORPPA", indicator("0001234|0000000001|2010|0010|0001|", "IND A", "SERVIDORES") +
                                     indicator("0001234|0000000001|2010|0020|0002|", "IND S", "POPULACAO") +
                                     indicator("0001234|0000000001|2010|0030|0003|", "IND C", "CRIANCAS")},
        {"AMMPLANOINDICADORPMS", indicator("0001234|0000000004|2010|0020|0002|", "IND S", "POPULACAO")},
        {"AMMPLANOINDICADORECA", indicator("0001234|0000000005|2010|0030|0003|", "IND C", "CRIANCAS")},
    });
}

// The Prefeitura's actions, keyed by the scope; the Câmara's action is never written.
std::string action(std::string_view scope, int n) {
    // Every action row carries the PPA's first year 2010, whatever the scope.
    const std::string head = "0001234|" + std::string(scope) + "|2010|";
    // The period 2010-01-01 to 2013-12-31 spans the PPA's four years, followed by a blank field of
    // 10 and one of 250.
    const std::string tail = "|2010-01-01|2013-12-31|" + pad("", 10) + "|" + pad("", 250) + "\r\n";
    // TIPO '2' is written "02" and '1' "01". Action 3's NULL JUSTIF becomes 250 spaces.
    switch (n) {
    case 1:
        return head + "0010|0001|0001234|04|122|02|N|" + pad("JUSTIF A", 250) + "|" +
               pad("ADMINISTRACAO", 250) + "|" + pad("UN", 100) + tail;
    case 2:
        return head + "0020|0002|0001234|10|301|01|N|" + pad("JUSTIF S", 250) + "|" + pad("SAUDE", 250) +
               "|" + pad("M2", 100) + tail;
    default:
        return head + "0030|0003|0001234|08|243|02|N|" + pad("", 250) + "|" + pad("CRIANCA", 250) + "|" +
               pad("UN", 100) + tail;
    }
}

// The Câmara's action 4 appears in no file, and the LDO file again holds only programmes 0010 and
// 0030.
TEST_F(PlanningWriters, ActionsOfEachPlan) {
    expect_cases({
        {"AMMPLANOACAOPPA", action("0000000001", 1) + action("0000000001", 2) + action("0000000001", 3)},
        {"AMMPLANOACAOLDO", action("0000000002", 1) + action("0000000002", 3)},
        {"AMMPLANOACAOPMS", action("0000000004", 2)},
        {"AMMPLANOACAOECA", action("0000000005", 3)},
    });
}

// 2012 is the third year of the PPA 2010-2013: ANO3 and META3.
std::string action_year(std::string_view scope, int n) {
    // For action 2, META3 30 becomes "0000000000030.00" and ANO3 3000.25 becomes
    // "0000000003000.25". The amount is written twice, each zero-filled to sixteen characters with
    // two decimals.
    const std::string head = "0001234|" + std::string(scope) + "|2010|";
    switch (n) {
    case 1:
        return head +
               "0010|0001|0001234|04|122|2012|000|0000000000003.00|0000000000300.00|0000000000300.00\r\n";
    case 2:
        return head +
               "0020|0002|0001234|10|301|2012|000|0000000000030.00|0000000003000.25|0000000003000.25\r\n";
    default:
        return head +
               "0030|0003|0001234|08|243|2012|000|0000000000001.00|0000000000007.00|0000000000007.00\r\n";
    }
}

// The same selection by plan as the action files, one row per action for the year 2012.
TEST_F(PlanningWriters, YearlyActionTargetsOfEachPlan) {
    expect_cases({
        {"AMMPLANOACAOANOPPA",
         action_year("0000000001", 1) + action_year("0000000001", 2) + action_year("0000000001", 3)},
        {"AMMPLANOACAOANOLDO", action_year("0000000002", 1) + action_year("0000000002", 3)},
        {"AMMPLANOACAOANOPMS", action_year("0000000004", 2)},
        {"AMMPLANOACAOANOECA", action_year("0000000005", 3)},
    });
}

// The second field is the law's CODLEI (1 or 2), and the rows follow the revenue codes 1.1 then
// 1.7. In the PPA file, ANO3 gives 30.5 and 3; in the LDO file, ANO1 gives 10 and 1.
TEST_F(PlanningWriters, RevenueProjectionOfThePpaAndTheLdo) {
    expect_cases({
        // PPA 2010: 2012 is its third year; LDO 2012: its first.
        {"AMMPLANOPROJRECEITAPPA", "0001234|1|2010|000000000000000|0001234|2012|0000000000030.50\r\n"
                                   "0001234|1|2010|000000000000000|0001234|2012|0000000000003.00\r\n"},
        {"AMMPLANOPROJRECEITALDO", "0001234|2|2012|000000000000000|0001234|2012|0000000000010.00\r\n"
                                   "0001234|2|2012|000000000000000|0001234|2012|0000000000001.00\r\n"},
    });
}

TEST_F(PlanningWriters, CorrelationsOfThePpaWithTheOtherPlans) {
    // Each correlation row puts the PPA's part of an action next to the same action under the
    // other plan's scope. In PPA x LDO x LOA, a block of zero fields follows, one for each column
    // of the LOA.
    const std::string a1 = "2010|0010|0001|0001234|04|122|2012", a2 = "2010|0020|0002|0001234|10|301|2012",
                      a3 = "2010|0030|0003|0001234|08|243|2012", loa = "|00|000|00|000|0000|0000|0000";
    expect_cases({
        {"AMMCORRELACAOPLANOPPAXLDOXLOA", "0001234|0000000001|" + a1 + "|0000000002|" + a1 + loa + "\r\n" +
                                              "0001234|0000000001|" + a3 + "|0000000002|" + a3 + loa +
                                              "\r\n"},
        {"AMMCORRELACAOPLANOPPAXPMS", "0001234|0000000001|" + a2 + "|0000000004|" + a2 + "\r\n"},
        {"AMMCORRELACAOPLANOPPAXECA", "0001234|0000000001|" + a3 + "|0000000005|" + a3 + "\r\n"},
    });
}

// These writers create their file but write nothing to it, which gives the status Empty.
TEST_F(PlanningWriters, EvaluationFilesAreEmpty) {
    for (const char* writer : {"AMMAVALIACAOPLANOPPA", "AMMAVALIACAOPLANOPMS", "AMMAVALIACAOPLANOECA"}) {
        auto out = run(writer);
        EXPECT_TRUE(out.file_exists) << writer;
        EXPECT_EQ(out.bytes, "") << writer;
        EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Empty) << writer;
    }
}

// Bimester 1 must give content, and bimester 2 must give a file that exists but is empty.
TEST_F(PlanningWriters, ActionFilesOnlyInTheBimesterThatStartsInJanuary) {
    for (const char* writer :
         {"AMMPLANOINDICADORPPA", "AMMPLANOINDICADORPMS", "AMMPLANOINDICADORECA", "AMMPLANOACAOPPA",
          "AMMPLANOACAOLDO", "AMMPLANOACAOPMS", "AMMPLANOACAOECA", "AMMPLANOACAOANOPPA", "AMMPLANOACAOANOLDO",
          "AMMPLANOACAOANOPMS", "AMMPLANOACAOANOECA", "AMMPLANOPROJRECEITAPPA", "AMMPLANOPROJRECEITALDO",
          "AMMCORRELACAOPLANOPPAXLDOXLOA", "AMMCORRELACAOPLANOPPAXPMS", "AMMCORRELACAOPLANOPPAXECA"}) {
        EXPECT_FALSE(run(writer, 1).bytes.empty()) << writer;
        auto out = run(writer, 2);
        EXPECT_TRUE(out.file_exists) << writer;
        EXPECT_EQ(out.bytes, "") << writer;
        EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Empty) << writer;
    }
    // Laws, annexes and programmes are written in every bimester.
    for (const char* writer :
         {"AMMLEIATOPPA", "AMMLEIATOLDO", "AMMLEIATOPMS", "AMMLEIATOECA", "AMMLEIATO", "AMMANEXOLEIATO",
          "AMMPLANOPROGRAMAPPA", "AMMPLANOPROGRAMALDO", "AMMPLANOPROGRAMAPMS", "AMMPLANOPROGRAMAECA"})
        EXPECT_EQ(run(writer, 3).bytes, run(writer, 1).bytes) << writer;
}

// The changed values are a copy, so the shared workspace stays as it is.
TEST_F(PlanningWriters, YearOutsideThePlanIsLoggedAndItsAmountsWrittenAsZero) {
    auto v = test::values(1);
    v.ano_exercicio = "2016";
    auto out = test::run_writer(*ws_, "AMMPLANOACAOANOPMS", v, false);
    // The row keeps 2016 as its year but writes every amount as zero, and logs once per action.
    EXPECT_EQ(out.bytes,
              "0001234|0000000004|2010|0020|0002|0001234|10|301|2016|000|0000000000000.00|0000000000000.00|"
              "0000000000000.00\r\n");
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "1|ANO DO EXERCÍCIO 2016 FORA DOS QUATRO ANOS DO PLANO (2010 A 2013): VALORES "
                  "GRAVADOS COMO ZERO|MÓDULO PPA - CADASTRO DE AÇÕES \r (PROGRAMA: 0020 AÇÃO: 2)"}));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);

    // The LDO's plan runs four years from its ANOINI 2012, so the message says 2012 to 2015 even
    // though its ANOFIM is 2012. One log row is written per revenue code.
    out = test::run_writer(*ws_, "AMMPLANOPROJRECEITALDO", v, false);
    EXPECT_EQ(out.bytes, "0001234|2|2012|000000000000000|0001234|2016|0000000000000.00\r\n"
                         "0001234|2|2012|000000000000000|0001234|2016|0000000000000.00\r\n");
    const std::string outside =
        "ANO DO EXERCÍCIO 2016 FORA DOS QUATRO ANOS DO PLANO (2012 A 2015): VALORES GRAVADOS "
        "COMO ZERO|MÓDULO PPA - PROJEÇÃO DA RECEITA \r (RECEITA: ";
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{"1|" + outside + "1.1)", "2|" + outside + "1.7)"}));
}

// A hearing register of four rows: one written as it is (lower-case "s"), one of another entity, one
// sent after the bimester, and one of the entity unformatted, with blank dates.
DataPacket hearings() {
    // Builds a field definition; non-string fields keep width 0.
    auto f = [](const char* name, const char* type, int width = 0) {
        FieldDef d;
        d.name = name;
        d.type = type;
        d.width = width;
        return d;
    };
    DataPacket p({f("NATAUDI", "i4"), f("TIPOAUDI", "string", 2), f("IDPESSOA", "string", 7),
                  f("ANOBASE", "i4"), f("DATAENVIO", "date"), f("INDICA_OCORR", "string", 1),
                  f("DATAAUDI", "date"), f("LOCALAUDI", "string", 250), f("CHAMAMENTO", "string", 100),
                  f("LEI", "i4"), f("DATALEI", "date"), f("DATAPUB", "date"), f("VEICPUB", "string", 100)});
    // Row 1 has a lower-case "s" for INDICA_OCORR and is written with 1.
    p.add_row({"1", "01", "0001234", "2012", "15/02/2012", "s", "10/02/2012", "PLENARIO", "EDITAL 1", "1700",
               "30/11/2011", "05/12/2011", "JORNAL"});
    // Row 2 is of entity 0001235 and is left out.
    p.add_row({"1", "01", "0001235", "2012", "15/02/2012", "S", "10/02/2012", "CAMARA", "EDITAL 9", "1700",
               "30/11/2011", "05/12/2011", "JORNAL"});
    // Row 3 was sent on 01/03/2012, outside the first bimester, and is left out.
    p.add_row({"3", "01", "0001234", "2012", "01/03/2012", "S", "01/03/2012", "ESCOLA", "EDITAL 3", "1700",
               "30/11/2011", "05/12/2011", "JORNAL"});
    // Row 4 has IDPESSOA "1234", which still matches the entity and is written as 0001234. Its "N"
    // becomes 0, and each blank date becomes ten spaces and one log row.
    p.add_row({"2", "02", "1234", "2012", "01/01/2012", "N", std::nullopt, "ESCOLA", "EDITAL 2", "1672",
               std::nullopt, std::nullopt, "RADIO"});
    return p;
}

TEST_F(PlanningWriters, HearingsOfTheEntityInTheBimesterWhateverTheCaseOfTheRegisterName) {
    const std::string expected = "01|01|0001234|2012|2012-02-15|1|2012-02-10|" + pad("PLENARIO", 250) + "|" +
                                 pad("EDITAL 1", 100) + "|0000001700|2011-11-30|2011-12-05|" +
                                 pad("JORNAL", 100) +
                                 "\r\n"
                                 "02|02|0001234|2012|2012-01-01|0|          |" +
                                 pad("ESCOLA", 250) + "|" + pad("EDITAL 2", 100) +
                                 "|0000001672|          |          |" + pad("RADIO", 100) + "\r\n";
    const std::string hint = "MÓDULO TCE PR - MENU CADASTROS/AUDIÊNCIAS PÚBLICAS.\r(LEI: 1672\r";
    // The register is found whatever the case of its file name or extension.
    for (const char* name :
         {"SIMAM_Audiencia_Publica.xml", "SIMAM_AUDIENCIA_PUBLICA.XML", "simam_audiencia_publica.Xml"}) {
        const auto path = ws_->data_dir() / name;
        // The file is saved before each run and removed right after it, so only one name exists at
        // a time and the shared workspace is left without it.
        hearings().save(path);
        auto out = run("AMMAUDIENCIAPUBLICA");
        std::filesystem::remove(path);
        EXPECT_EQ(out.bytes, expected) << name;
        EXPECT_EQ(test::log_lines(out.log),
                  (std::vector<std::string>{
                      "2|CAMPO DATA DE AUDIÊNCIA NÃO PODE SER VAZIO|" + hint + "NATUREZA DA AUDIÊNCIA: 2)",
                      "2|CAMPO DATA DA LEI NÃO PODE SER VAZIO|" + hint + " NATUREZA DA AUDIÊNCIA: 2)"}))
            << name;
        EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
        EXPECT_EQ(out.files.at(0).id, "06");
    }
}

TEST_F(PlanningWriters, MissingHearingRegisterGivesAnEmptyFileAndALogRow) {
    // With no register in the data folder, the file still exists but is empty. A row-0 log entry
    // names the expected file and the folder given by caminho_pasta("D").
    auto out = run("AMMAUDIENCIAPUBLICA");
    EXPECT_TRUE(out.file_exists);
    EXPECT_EQ(out.bytes, "");
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{"0|ARQUIVO SIMAM_Audiencia_Publica.XML NÃO ENCONTRADO NA PASTA " +
                                        ws_->dm().caminho_pasta("D") +
                                        "|MÓDULO TCE PR - MENU CADASTROS/AUDIÊNCIAS PÚBLICAS."}));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Empty);
}

// A second PPA law: the revenue projection cannot tell which first year to use and says so.
TEST(PlanningLaws, TwoPpaLawsEndTheRevenueProjectionWithAMessageNamingThem) {
    // It has its own workspace, so the shared one keeps its single PPA law.
    test::WorkSpace ws(false);
    ws.sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICIPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, ANOINI, ANOFIM) VALUES (1, 'PPA', '1598', 2010, 2013);
INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, ANOINI, ANOFIM) VALUES (3, 'PPA', '1790', 2014, 2017);
INSERT INTO PPA_CADREC (CODIGO, DESCRICAO) VALUES ('1.1', 'IMPOSTOS');
INSERT INTO PPA_RECEITA (CODIGO, ANO1, ANO2, ANO3, ANO4) VALUES ('1.1', 10, 20, 30, 40);
)");
    // The writer must throw RunError; reaching FAIL means no error was raised. The message names
    // the file, the count of PPA laws and their numbers.
    try {
        test::run_writer(ws, "AMMPLANOPROJRECEITAPPA", test::values(1), false);
        FAIL() << "no error";
    } catch (const gen::RunError& e) {
        EXPECT_EQ(
            std::string(e.what()),
            "Erro ao gerar o arquivo ammPlanoProjReceitaPPA.TXT: há 2 leis do módulo PPA cadastradas (leis "
            "1598, "
            "1790), e o arquivo usa o ano inicial de uma só. Deixe apenas a lei do módulo PPA em vigor no "
            "cadastro.");
    }
}

} // namespace
