// The budget change files: decrees of budget change, changes per budget line, laws that authorise
// changes, the decree that updates the budget and the exceptions to the limit of additional credits.
#include "data/win1252.h"
#include "generator/generator.h"
#include "tests/support.h"

#include <gtest/gtest.h>

using namespace korval;

namespace {

// Two entities; a budget law 1500 and a law 1523 of 2012 authorising credits. Budget lines of the
// Prefeitura: 101 supplementary, 102 special (linked source), 103 extraordinary, 104 supplementary
// (reduced), 106 extra-budgetary; 105 belongs to the Câmara.
constexpr std::string_view kFixture = R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE SANTA RITA DO IGUAÇU', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA MUNICIPAL', '1234', '1');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA MUNICIPAL', '1235', '2');
INSERT INTO PARAMORC (LEI, DTLEI, PERCE, DECABERTURA, DATAABERTURA) VALUES ('1500', '2011-12-20', 20, -1, '2012-01-02');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2, VINCULADO) VALUES ('001', '000', 'RECURSOS ORDINÁRIOS', '01000', 'N');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2, VINCULADO) VALUES ('001', '303', 'SAÚDE - 15%', '01303', 'S');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2005', 'MANUTENÇÃO DA ADMINISTRAÇÃO GERAL');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('1020', 'CONSTRUÇÃO DA UNIDADE DE SAÚDE');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2008', 'DEFESA CIVIL');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO, DOTAC, CREDITO, EXTRA)
  VALUES (101, 1, '02', '001', '04', '122', '0002', '2005', '3.3.90.39.00', '001', '000', 10000, 'OR', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO, DOTAC, CREDITO, EXTRA)
  VALUES (102, 1, '05', '002', '10', '301', '0010', '1020', '4.4.90.52.00', '001', '303', 0, NULL, 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO, DOTAC, CREDITO, EXTRA)
  VALUES (103, 1, '02', '001', '06', '181', '0004', '2008', '3.3.90.30.00', '001', '000', 0, 'EX', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO, DOTAC, CREDITO, EXTRA)
  VALUES (104, 1, '02', '001', '04', '122', '0002', '2005', '3.1.90.11.00', '001', '000', 5000, NULL, 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO, DOTAC, CREDITO, EXTRA)
  VALUES (105, 2, '01', '001', '01', '031', '0001', '2005', '3.3.90.39.00', '001', '000', 3000, 'OR', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO, DOTAC, CREDITO, EXTRA)
  VALUES (106, 1, '02', '001', '04', '122', '0002', '2005', '3.3.90.39.00', '001', '000', 0, NULL, 'S');
INSERT INTO CADDECRETO (DECRETO, DTLAN, DATAPUB, LEI, DTLEI) VALUES (10, '2012-01-10', '2011-12-15', '1500', '2011-12-20');
INSERT INTO CADDECRETO (DECRETO, DTLAN, DATAPUB, LEI, DTLEI) VALUES (11, '2012-02-15', '2012-02-16', '1523', '2012-02-05');
INSERT INTO CADDECRETO (DECRETO, DTLAN, DATAPUB, LEI, DTLEI) VALUES (12, '2012-02-20', '2012-02-16', '1523', '2012-02-05');
INSERT INTO CADDECRETO (DECRETO, DTLAN, DATAPUB, LEI, DTLEI) VALUES (13, '2012-03-05', '2012-03-06', '1523', '2012-02-05');
INSERT INTO CADDECRETO (DECRETO, DTLAN, DATAPUB, LEI, DTLEI) VALUES (14, '2012-01-12', '2012-01-13', '1530', '2012-01-11');
INSERT INTO CADDECRETO (DECRETO, DTLAN, DATAPUB, LEI, DTLEI) VALUES (15, NULL, NULL, '0', NULL);
INSERT INTO CADDECRETO (DECRETO, DTLAN, DATAPUB, LEI, DTLEI) VALUES (16, '2012-01-30', '2011-01-31', '1523', '2011-02-05');
INSERT INTO DESALD (NLANC, FICHA, DECRETO, DTLAN, VALOR, IE, EXCECAO_JUST) VALUES (1, 101, 10, '2012-01-10', 1000, '1', NULL);
INSERT INTO DESALD (NLANC, FICHA, DECRETO, DTLAN, VALOR, IE, EXCECAO_JUST) VALUES (2, 101, 10, '2012-01-10', 200, '1', NULL);
INSERT INTO DESALD (NLANC, FICHA, DECRETO, DTLAN, VALOR, IE, EXCECAO_JUST) VALUES (3, 104, 10, '2012-01-10', -1200, '1', '1');
INSERT INTO DESALD (NLANC, FICHA, DECRETO, DTLAN, VALOR, IE, EXCECAO_JUST) VALUES (4, 102, 11, '2012-02-15', 2500, '2', NULL);
INSERT INTO DESALD (NLANC, FICHA, DECRETO, DTLAN, VALOR, IE, EXCECAO_JUST) VALUES (5, 103, 11, '2012-02-15', 300, '3', NULL);
INSERT INTO DESALD (NLANC, FICHA, DECRETO, DTLAN, VALOR, IE, EXCECAO_JUST) VALUES (6, 106, 11, '2012-02-15', 400, '1', NULL);
INSERT INTO DESALD (NLANC, FICHA, DECRETO, DTLAN, VALOR, IE, EXCECAO_JUST) VALUES (7, 101, 12, '2012-02-20', 700, '4', NULL);
INSERT INTO DESALD (NLANC, FICHA, DECRETO, DTLAN, VALOR, IE, EXCECAO_JUST) VALUES (8, 101, 13, '2012-03-05', 100, '1', NULL);
INSERT INTO DESALD (NLANC, FICHA, DECRETO, DTLAN, VALOR, IE, EXCECAO_JUST) VALUES (9, 105, 14, '2012-01-12', 500, '1', NULL);
INSERT INTO DESALD (NLANC, FICHA, DECRETO, DTLAN, VALOR, IE, EXCECAO_JUST) VALUES (10, 101, 15, '2012-01-25', 10, '1', NULL);
INSERT INTO DESALD (NLANC, FICHA, DECRETO, DTLAN, VALOR, IE, EXCECAO_JUST) VALUES (11, 101, 16, '2012-01-30', 50, '2', NULL);
INSERT INTO DESALD_EXCECAO_JUST (CODJUST, TIPOEXCLU, EXCLULIM, TIPOLEI, ARTIGO, JUSTIFICATIVA, AUTPERC)
  VALUES ('2', 12, 'N', 'LDO', 'ART. 40', 'ABERTURA DE CRÉDITO DENTRO DO LIMITE', 0);
INSERT INTO DESALD_EXCECAO_JUST (CODJUST, TIPOEXCLU, EXCLULIM, TIPOLEI, ARTIGO, JUSTIFICATIVA, AUTPERC)
  VALUES ('3', NULL, NULL, 'LOA', 'ART. 7º', 'SEM CONTROLE', 5);
INSERT INTO DESALD_EXCECAO_JUST (CODJUST, TIPOEXCLU, EXCLULIM, TIPOLEI, ARTIGO, JUSTIFICATIVA, AUTPERC)
  VALUES ('4', 3, 'S', 'LDO', 'ART. 41, § 2º', 'REMANEJAMENTO ENTRE ELEMENTOS DO MESMO GRUPO', 5.5);
)";

// A justification of exactly 300 characters, accents included.
std::string long_justification() {
    // Appends the sentence until utf8_length counts at least 300 characters; each accented letter
    // counts once there, though it takes more than one byte.
    std::string s;
    while (utf8_length(s) < 300)
        s += "CRÉDITO PARA SITUAÇÃO DE EMERGÊNCIA EM SAÚDE PÚBLICA DECLARADA PELO MUNICÍPIO; ";
    // resize works in bytes, so utf8_prefix_bytes gives the byte length of the first 299
    // characters; the period added on return makes exactly 300, which the articles test asserts
    // before comparing.
    s.resize(utf8_prefix_bytes(s, 299));
    return s + ".";
}

// Holds one workspace for the decree, per-line, law and exception-code tests; none of them writes
// to the database, so building it once serves every test of the suite.
class BudgetChangesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ws_ = new test::WorkSpace(false);
        ws_->sql(kFixture);
        // Exception code '1' needs a second statement because its justification is built at run
        // time by long_justification and cannot sit inside the constexpr fixture text.
        ws_->sql(
            "INSERT INTO DESALD_EXCECAO_JUST (CODJUST, TIPOEXCLU, EXCLULIM, TIPOLEI, ARTIGO, JUSTIFICATIVA, "
            "AUTPERC) VALUES ('1', 1, 'S', 'LOA', 'ART. 5º, INCISO I', '" +
            long_justification() + "', 10);");
    }
    // The workspace made in SetUpTestSuite is deleted here, after the last test of the suite.
    static void TearDownTestSuite() { delete ws_; }
    static test::WorkSpace* ws_;

    // Runs a writer for one bimester, 1 by default; bimester 1 takes the January and February
    // decrees and bimester 2 the March one, as the first test shows.
    static test::WriterOutput run(std::string_view writer, int bimester = 1) {
        return test::run_writer(*ws_, writer, test::values(bimester), false);
    }
};
test::WorkSpace* BudgetChangesTest::ws_ = nullptr;

// A zero amount in the writers' money format: thirteen integer digits, a point and two decimals,
// sixteen characters in all.
const std::string kZero = "0000000000000.00";

TEST_F(BudgetChangesTest, DecreesOfTheBimesterWithWhatTheyOpenedAndUsed) {
    auto out = run("AMMATOALTERACAOORCAM");
    const std::string z = kZero;
    EXPECT_EQ(out.bytes,
              // Stored publication before the law date: the decree date is reported, and no check fires.
              "0001234|D|0000010|2012|2012-01-10|2012-01-10|0001500|2011|0000000001200.00|" + z + "|" + z +
                  "|" + z + "|" + z + "|" + z + "|" + z + "|0000000001200.00|" + z +
                  "\r\n"
                  "0001234|D|0000011|2012|2012-02-15|2012-02-16|0001523|2012|" +
                  z + "|0000000002500.00|0000000000300.00|0000000000300.00|" + z + "|" + z +
                  "|0000000002500.00|0000000000400.00|" + z +
                  "\r\n"
                  "0001234|D|0000012|2012|2012-02-20|2012-02-16|0001523|2012|0000000000700.00|" +
                  z + "|" + z + "|" + z + "|" + z + "|" + z + "|" + z + "|" + z +
                  "|0000000000700.00\r\n"
                  "0001234|D|0000015|0000|          |          |0000000|0000|" +
                  z + "|" + z + "|" + z + "|" + z + "|" + z + "|" + z + "|" + z + "|" + z + "|" + z +
                  "\r\n"
                  // Published before its law too: here the decree date stands in for the publication.
                  "0001234|D|0000016|2012|2012-01-30|2012-01-30|0001523|2011|0000000000050.00|" +
                  z + "|" + z + "|" + z + "|" + z + "|0000000000050.00|" + z + "|" + z + "|" + z + "\r\n");
    // Each log row is level, message and where to fix it, ending with the decree; decree 12 is
    // flagged because its date 2012-02-20 is after its publication on 2012-02-16, and decree 15
    // twice, once per empty date.
    EXPECT_EQ(
        test::log_lines(out.log),
        (std::vector<std::string>{
            "3|CAMPO DATA NÃO PODE SER POSTERIOR A DATA DE PUBLICAÇÃO|MÓDULO CONTAS - SUPLEMENTAÇÃO \r "
            "(Decreto Nº 12)",
            "4|CAMPO DATA DO DECRETO NÃO PODE SER VAZIO|MÓDULO CONTAS - SUPLEMENTAÇÃO \r (Decreto Nº 15)",
            "4|CAMPO DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO|MÓDULO CONTAS - SUPLEMENTAÇÃO \r (Decreto Nº "
            "15)"}));
    // One file record per run; in these tests a run whose log holds messages ends as Errors and
    // one with an empty log as Generated.
    ASSERT_EQ(out.files.size(), 1u);
    EXPECT_EQ(out.files[0].arquivo, "ammAtoAlteracaoOrcam.TXT");
    EXPECT_EQ(out.files[0].status, gen::FileStatus::Errors);

    // The second bimester holds the March decree only.
    auto march = run("AMMATOALTERACAOORCAM", 2);
    EXPECT_EQ(march.bytes, "0001234|D|0000013|2012|2012-03-05|2012-03-06|0001523|2012|0000000000100.00|" + z +
                               "|" + z + "|" + z + "|" + z + "|" + z + "|" + z + "|0000000000100.00|" + z +
                               "\r\n");
    EXPECT_TRUE(march.log.empty());
    EXPECT_EQ(march.files[0].status, gen::FileStatus::Generated);
}

TEST_F(BudgetChangesTest, ChangesPerBudgetLineWithKindsAndExceptionCodes) {
    auto out = run("ammAlteracaoOrcamentaria");
    EXPECT_EQ(
        out.bytes,
        // Budget law: a reduction (negative sum) and an addition without exception code.
        "0001234|D|0000010|2012|N|020010412200022005|3190110000|R|A|       |0000000001200.00|0|1|000|001\r\n"
        "0001234|D|0000010|2012|C|020010412200022005|3390390000|R|A|       |0000000001200.00|0|1|000|000\r\n"
        // Another law: no exception field.
        "0001234|D|0000011|2012|C|020010412200022005|3390390000|S|A|       |0000000000400.00|0|1|000|\r\n"
        "0001234|D|0000011|2012|C|020010618100042008|3390300000|X|U|       |0000000000300.00|0|1|000|\r\n"
        "0001234|D|0000011|2012|C|050021030100101020|4490520000|S|E|       |0000000002500.00|0|1|303|\r\n"
        "0001234|D|0000012|2012|C|020010412200022005|3390390000|R|P|       |0000000000700.00|0|1|000|\r\n"
        "0001234|D|0000016|2012|C|020010412200022005|3390390000|R|X|       |0000000000050.00|0|1|000|\r\n");
    // The only message names decree 10, the one decree whose rows carry the exception column.
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{"2|CAMPO CONTROLE DE LIMITE DE CREDITO ADICIONAL NÃO PODE SER VAZIO|"
                                        "MÓDULO CONTAS - SUPLEMENTAÇÃO \r (DECRETO Nº 10)"}));
    EXPECT_EQ(out.files[0].status, gen::FileStatus::Errors);
}

// Decree 15's law '0' gives the blank first row and all three messages, decrees 11 and 12 repeat
// law 1523 of 2012, decree 16 gives the 2011 row; decree 13 falls in March and decree 14 stays out
// with its Câmara entry.
TEST_F(BudgetChangesTest, LawsOtherThanTheBudgetLawOneRowPerDecree) {
    auto out = run("ammLeiAlteracaoOrcamentaria");
    const std::string z = kZero;
    // Law 1523 of 2012: decrees 11 and 12 give two identical rows; decree 16 names the law with another
    // year, so only its supplementary credits count for the others and the others' for it; its stored
    // publication is earlier than the law, so the law date stands in for it.
    const std::string law2012 = "0001234|01523|2012|2012-02-05|2012-02-16|0000000000750.00|0000000002500.00|"
                                "0000000000300.00|0000000000300.00|" +
                                z + "|" + z + "|0000000002500.00|" + z + "|0000000000700.00\r\n";
    // The law number is padded to five digits (1523 gives 01523, '0' gives 00000); with no dates
    // the year is 0000 and both dates are ten blanks.
    EXPECT_EQ(out.bytes, "0001234|00000|0000|          |          |" + z + "|" + z + "|" + z + "|" + z + "|" +
                             z + "|" + z + "|" + z + "|" + z + "|" + z + "\r\n" + law2012 + law2012 +
                             "0001234|01523|2011|2011-02-05|2011-02-05|0000000000750.00|" + z + "|" + z +
                             "|" + z + "|" + z + "|0000000000050.00|" + z + "|" + z + "|" + z + "\r\n");
    // The law-number message names only the module, while each date message also names the law
    // number and the other date, which is empty for decree 15.
    EXPECT_EQ(
        test::log_lines(out.log),
        (std::vector<std::string>{
            "1|CAMPO NÚMERO DA LEI NÃO PODE SER VAZIO OU IGUAL A ZERO|MÓDULO CONTAS - SUPLEMENTAÇÃO.",
            "1|CAMPO DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO|MÓDULO CONTAS - CADASTRO DE SUPLEMENTAÇÃO \r (LEI "
            "Nº "
            "0\r DATA LEI: )",
            "1|CAMPO DATA DA LEI NÃO PODE SER VAZIO|MÓDULO CONTAS - CADASTRO DE SUPLEMENTAÇÃO \r (LEI Nº 0\r "
            "DATA PUBLICAÇÃO: )"}));
}

// Only codes 4 and 1 are written, the two whose EXCLULIM is 'S'; code 2 ('N') and code 3 (NULL)
// are skipped.
TEST_F(BudgetChangesTest, ArticlesThatExcludeCreditsWriteTheWholeJustification) {
    auto out = run("AMMARTIGOEXCLUSAOCREDITOADICIONAL");
    const std::string text = long_justification();
    ASSERT_EQ(utf8_length(text), 300u);
    // The article is padded to twenty characters ("ART. 5º, INCISO I" has seventeen, so three
    // blanks follow), the justification comes whole in the single-byte encoding that to_win1252
    // gives, and AUTPERC takes two decimals (5.5 gives 5.50, 10 gives 10.00).
    EXPECT_EQ(out.bytes,
              "0001234|LDO|ART. 41, \xA7 2\xBA       |REMANEJAMENTO ENTRE ELEMENTOS DO MESMO GRUPO|5.50\r\n"
              "0001234|LOA|ART. 5\xBA, INCISO I   |" +
                  to_win1252(text) + "|10.00\r\n");
    EXPECT_TRUE(out.log.empty());
    EXPECT_EQ(out.files[0].status, gen::FileStatus::Generated);
}

// Every code is written here, excluded or not: the code padded to three digits, TIPOEXCLU to two
// (NULL gives 00), NULL EXCLULIM as N; law type and article are filled only under 'S', so code 2,
// stored with LDO, gets three and twenty blanks.
TEST_F(BudgetChangesTest, ExceptionCodesWithLawAndArticleOnlyWhenExcluded) {
    auto out = run("AMMCONTROLELIMITECREDITOADICIONAL");
    EXPECT_EQ(out.bytes, "0001234|001|01|S|LOA|ART. 5\xBA, INCISO I   \r\n"
                         "0001234|002|12|N|   |                    \r\n"
                         "0001234|003|00|N|   |                    \r\n"
                         "0001234|004|03|S|LDO|ART. 41, \xA7 2\xBA       \r\n");
    EXPECT_TRUE(out.log.empty());
}

// The decree that updates the budget, over a database of its own whose parameters each case changes.
class BudgetUpdateDecreeTest : public ::testing::Test {
  protected:
    // Gets a database of its own because these tests change PARAMORC and add rows that would alter
    // the other suite's files.
    static void SetUpTestSuite() {
        ws_ = new test::WorkSpace(false);
        ws_->sql(kFixture);
        ws_->sql(R"(
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (1, 1, '1112020000', 150000, 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (2, 1, '2113010000', 2000, 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (3, 2, '1112020000', 9999, 'N');
INSERT INTO CADDECRETO (DECRETO, DTLAN, DATAPUB, LEI, DTLEI) VALUES (20, '2012-01-02', '2012-01-02', '-1', '2012-01-02');
INSERT INTO DESALD (NLANC, FICHA, DECRETO, DTLAN, VALOR, IE) VALUES (20, 101, 20, '2012-01-02', 300, '1');
)");
    }
    static void TearDownTestSuite() { delete ws_; }
    static test::WorkSpace* ws_;
};
test::WorkSpace* BudgetUpdateDecreeTest::ws_ = nullptr;

TEST_F(BudgetUpdateDecreeTest, RecordChecksAndTheDecreeNumberThatSkipsIt) {
    const std::string hint = "MÓDULO CONTAS - PARÂMETRO ORÇAMENTÁRIO ";
    struct Case {
        std::string update;
        std::string bytes;
        std::vector<std::string> log;
        gen::FileStatus status;
    };
    // Revenue: the forecast of the Prefeitura's budgetary lines; without forecast changes it is still
    // reported. Expense: appropriations of its budgetary lines and changes under law "-1".
    const std::string totals = "|0000000150000.00|0000000015300.00\r\n";
    const Case cases[] = {
        {"UPDATE PARAMORC SET DECABERTURA = -1, DATAABERTURA = '2012-01-02', PERCE = 20",
         "0001234|-1     |2012|2012-01-02|2012-01-02|20.00" + totals,
         {},
         gen::FileStatus::Generated},
        {"UPDATE PARAMORC SET DATAABERTURA = NULL, PERCE = NULL",
         "0001234|-1     |0000|          |          |0.00" + totals,
         {"1|CAMPO DATA DE DECRETO DA LEI ORÇAMENTÁRIA NÃO PODE SER VAZIO|" + hint,
          "1|PERCENTUAL DA LEI ORÇAMENTÁRIA DEVE SER MAIOR QUE ZERO|" + hint},
         gen::FileStatus::Errors},
        {"UPDATE PARAMORC SET DATAABERTURA = '2010-12-30', PERCE = 15.5",
         "0001234|-1     |2010|2010-12-30|2010-12-30|15.50" + totals,
         {"1|DATA DO DECRETO DA LEI ORÇAMENTÁRIA DEVE SER DO MESMO ANO DO EXERCÍCIO|" + hint},
         gen::FileStatus::Errors},
        {"UPDATE PARAMORC SET DECABERTURA = 45, DATAABERTURA = '2012-01-02'", "", {}, gen::FileStatus::Empty},
    };
    for (const Case& c : cases) {
        // Labels any failure with the UPDATE of its case.
        SCOPED_TRACE(c.update);
        ws_->sql(c.update + ";");
        // DECABERTURA -1 is padded to seven characters; with a NULL date the year becomes 0000 and
        // both dates blank, a NULL PERCE is written 0.00, and DECABERTURA 45 writes nothing,
        // leaving the file Empty.
        auto out = test::run_writer(*ws_, "AMMDECRETOATUALIZAORCAMENTO", test::values(), false);
        EXPECT_EQ(out.bytes, c.bytes);
        EXPECT_EQ(test::log_lines(out.log), c.log);
        ASSERT_EQ(out.files.size(), 1u);
        EXPECT_EQ(out.files[0].arquivo, "ammDecretoAtualizaOrcamento.TXT");
        EXPECT_EQ(out.files[0].status, c.status);
    }
    // Restores case 1's parameters, since the last case left DECABERTURA at 45 and the next run
    // would write nothing.
    ws_->sql("UPDATE PARAMORC SET DECABERTURA = -1, DATAABERTURA = '2012-01-02', PERCE = 20;");
    ws_->sql("INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (1, '2012-02-10', 1250.75);"
             "INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (2, '2012-02-10', 800);");
    auto out = test::run_writer(*ws_, "AMMDECRETOATUALIZAORCAMENTO", test::values(), false);
    EXPECT_EQ(out.bytes,
              "0001234|-1     |2012|2012-01-02|2012-01-02|20.00|0000000151250.75|0000000015300.00\r\n");
}

// A law number or an exception code that is not a whole number ends the run, naming file, row and field.
TEST_F(BudgetUpdateDecreeTest, NonNumericLawOrExceptionCodeEndsTheRun) {
    struct Case {
        std::string fixture, writer, message;
    };
    // Each fixture stays in the database after its case. Law '12/2012' fails in field 2 of the law
    // file, where 1523 is written as 01523; 'AB' on decree 10, the budget-law decree, fails in
    // field 15, the exception column counted from the entity code.
    const Case cases[] = {
        {"INSERT INTO CADDECRETO (DECRETO, DTLAN, DATAPUB, LEI, DTLEI) VALUES (30, '2012-01-05', "
         "'2012-01-05', "
         "'12/2012', '2012-01-04');"
         "INSERT INTO DESALD (NLANC, FICHA, DECRETO, DTLAN, VALOR, IE) VALUES (30, 101, 30, '2012-01-05', 1, "
         "'1');",
         "ammLeiAlteracaoOrcamentaria", "linha 3, campo 2 (LEI): '12/2012' não é um valor inteiro válido"},
        {"INSERT INTO DESALD (NLANC, FICHA, DECRETO, DTLAN, VALOR, IE, EXCECAO_JUST) VALUES (31, 103, 10, "
         "'2012-01-10', 5, '1', 'AB');",
         "ammAlteracaoOrcamentaria", "linha 3, campo 15 (EXCECAO): 'AB' não é um valor inteiro válido"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        ws_->sql(c.fixture);
        try {
            // A gen::RunError must leave run_writer; reaching the next line means the run finished
            // and the case fails.
            test::run_writer(*ws_, c.writer, test::values(), false);
            ADD_FAILURE() << "the run went on";
        } catch (const gen::RunError& e) {
            // Only a part of what() is matched, so other wording around the row and field does not
            // break the case.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
