// The organisation and budget structure files: exact records and log rows over small fixtures.
#include "tests/support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace korval;

namespace {

// Entities: 1234 Prefeitura, 1235 Câmara, 1236 pension fund, 1237 autarquia (indirect), 1238 a
// consórcio with plan actions only, 1239 an indirect entity without budget.
constexpr std::string_view kFixture = R"(
INSERT INTO CADCLI (CLNT1, EST, CIDADE_IBGE, MEXER) VALUES ('MUNICÍPIO DE TESTE', 'PR', '4112345', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, ADM) VALUES (1, 'PREFEITURA', '1234', '1', 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, ADM) VALUES (2, 'CÂMARA', '1235', '2', 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, ADM) VALUES (3, 'PREVIDÊNCIA', '1236', '8', 'I');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, ADM) VALUES (4, 'AUTARQUIA', '1237', '3', 'I');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, ADM) VALUES (5, 'CONSÓRCIO', '1238', '3', 'D');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, ADM) VALUES (6, 'FUNDAÇÃO', '1239', '3', 'I');

INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2) VALUES ('001', '000', 'RECURSOS LIVRES', '01000');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2) VALUES ('001', '103', 'EDUCAÇÃO', '01103');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2) VALUES ('002', '001', 'SEM RELAÇÃO', NULL);

INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('02', '01', 'GABINETE');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('02', '02', 'EDUCAÇÃO');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('02', '03', 'OBRAS');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('02', '05', 'CONSÓRCIO');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '09', 'CÂMARA');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('99', '99', 'RESERVA');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME) VALUES ('02', '01', '001', 'GABINETE DO PREFEITO');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME) VALUES ('02', '02', '001', 'ENSINO');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME) VALUES ('02', '03', '001', 'VIAÇÃO');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME) VALUES ('02', '05', '001', 'CONSÓRCIO');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME) VALUES ('99', '99', '999', 'RESERVA');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0001', 'GESTÃO');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0002', 'ENSINO');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0003', 'OBRAS');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0005', 'SAÚDE REGIONAL');
INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('9999', 'RESERVA');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2001', 'MANUTENÇÃO DO GABINETE');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2002', 'MANUTENÇÃO DO ENSINO');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('1001', 'PAVIMENTAÇÃO');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2005', 'CONSULTAS');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('9999', 'RESERVA');

INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA) VALUES (1, '0001');
INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA) VALUES (3, '0003');
INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA) VALUES (5, '0005');
INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROJATIV) VALUES (1, 1, 1, '02', '01', '001', '04', '122', '2001');
INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROJATIV) VALUES (2, 3, 1, '02', '03', '001', '15', '451', '1001');
INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROJATIV) VALUES (3, 5, 5, '02', '05', '001', '10', '302', '2005');

INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES (1, 1, '02', '01', '001', '04', '122', '0001', '2001', '3.1.90.11.00', '001', '000', 1000.50, 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES (2, 1, '02', '01', '001', '04', '122', '0001', '2001', '3.1.90.11.01', '001', '000', 200, 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES (3, 1, '02', '02', '001', '12', '361', '0002', '2002', '3.3.90.47.00', '001', '103', 300, 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES (4, 1, '02', '02', '001', '12', '361', '0002', '2002', '3.3.90.30.00', '002', '001', 400, 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES (5, 1, '99', '99', '999', '99', '999', '9999', '9999', '9.9.99.99.00', '001', '000', 50, 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES (6, 1, '02', '01', '001', '04', '122', '0001', '2001', '3.3.90.30.00', '001', '000', 0, 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES (7, 1, '02', '01', '001', '04', '122', '0001', '2001', '3.3.90.39.00', '001', '000', 999, 'S');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES (10, 2, '01', '09', '001', '01', '031', '0001', '2001', '3.1.90.11.00', '001', '000', 700, 'N');
INSERT INTO DESORC (EMPRESA, DOTAC) VALUES (3, 600);
INSERT INTO DESORC (EMPRESA, DOTAC) VALUES (4, 650);

INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('1.1.1', 'IPTU', '4111202010000');
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('1.1.2', 'IPTU SINTÉTICO', '4111202000000');
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('1.1.3', 'MULTAS', NULL);
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('1.1.4', 'OUTRAS', '4111399990000');
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('1.3.1', 'REMUNERAÇÃO DE DEPÓSITOS', '4132500000000');
INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES ('9.1.1', 'DEDUÇÃO FUNDEB', '4917210102000');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (1, 1, '1.1.1', 3000, 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (2, 1, '1.1.1', 2000, 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (3, 1, '1.1.2', 150, 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (4, 1, '1.1.3', 10, 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (5, 1, '9.1.1', -600, 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (6, 1, '1.3.1', -100, 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (7, 1, '1.1.1', 77, 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (8, 1, '1.1.4', 0, 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA) VALUES (20, 2, '1.1.1', 100, 'N');
INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (1, '2012-01-10', 100);
INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (2, '2012-03-05', 50);
INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (1, '2011-12-31', 999);
INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (1, '2012-08-01', 7);
INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (6, '2012-02-01', -20);
INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (5, '2012-04-01', -30);
INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (5, '2012-05-02', 1000);
INSERT INTO RECORC (EMPRESA, TOTOR) VALUES (1, 5250.25);
INSERT INTO RECORC (EMPRESA, TOTOR) VALUES (2, 100);
INSERT INTO RECORC (EMPRESA, TOTOR) VALUES (3, 800);
INSERT INTO RECORC (EMPRESA, TOTOR) VALUES (4, 900);

INSERT INTO PARAMORC (LEI, DTLEI, DTPUBLICACAO, PERCE) VALUES ('1690', '2011-12-15', '2011-12-20', 20.5);
INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTAPROV, DTPUBL) VALUES (1, 'PPA', '1598/2009', '2009-11-20', '2009-11-20', NULL);
INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTAPROV, DTPUBL) VALUES (2, 'LDO', '1672', '2011-07-15', '2011-07-15', '2011-07-20');

INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO) VALUES ('3000000000000', 'DESPESA', 'S');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO) VALUES ('3319011000000', 'VENCIMENTOS', 'A');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO) VALUES ('3319000000000', 'PESSOAL', 'S');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO) VALUES ('4000000000000', 'RECEITA', 'S');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO) VALUES ('4111202010000', 'IPTU', 'A');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO) VALUES ('1111101000000', 'CAIXA', 'A');
INSERT INTO CONPLA_TCE_MASCARA (MASCARA, TITCO, TIPO, RPPS) VALUES ('1000000000000', 'ATIVO', 'S', 'N');
INSERT INTO CONPLA_TCE_MASCARA (MASCARA, TITCO, TIPO, RPPS) VALUES ('1141100000000', 'INVESTIMENTOS DO RPPS', 'S', 'S');
INSERT INTO CONPLA_TCE_MASCARA (MASCARA, TITCO, TIPO, RPPS) VALUES ('1110000000000', 'CAIXA' || ASCII_CHAR(10) || ' E BANCOS', 'A', NULL);
INSERT INTO CONPLA_TCE_MASCARA (MASCARA, TITCO, TIPO, RPPS) VALUES ('2272100000000', 'PROVISÕES', 'S', 'S');
)";

// Right-pads with blanks to width bytes and never cuts a longer string; accented names in the
// expected text are single bytes, so bytes and characters agree.
std::string pad(std::string s, std::size_t width) {
    s.resize(std::max(s.size(), width), ' ');
    return s;
}

// The twelve month fields: `value` for the first `reach` months, zero after.
std::string months(const std::string& value, int reach) {
    // Each field brings its own '|', so twelve separators are added; reach is 6 for bimester 3 and
    // 2 for bimester 1.
    std::string out;
    for (int m = 1; m <= 12; ++m)
        out += "|" + (m <= reach ? value : std::string("0000000000000.00"));
    return out;
}

// A zero amount: thirteen integer digits, a point and two decimals.
constexpr std::string_view kZero = "0000000000000.00";

// Shares one workspace over the structure tests; each of them only runs writers, so none changes
// what another reads.
class BudgetStructureTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ws_ = new test::WorkSpace(false);
        ws_->sql(kFixture);
    }
    static void TearDownTestSuite() { delete ws_; }
    static test::WorkSpace* ws_;
};
test::WorkSpace* BudgetStructureTest::ws_ = nullptr;

// For entity 1234, organs 01 and 02 come from its budget lines and organ 03 only from plan action
// 2; organ 09 of the Câmara and organ 05 of the consórcio stay out. Names are padded to 80,
// programs to 100 and projects to 150.
TEST_F(BudgetStructureTest, OrganisationFilesTakeBudgetLinesAndPlanOnlyActions) {
    struct Case {
        std::string_view writer;
        std::string expected;
    };
    // A project code joins organ, unit, function, subfunction, program and project: 01, 001, 04,
    // 122, 0001, 2001 give 010010412200012001. The row of plan-only action 2, organ 03, comes
    // last, after the organ 99 line.
    const Case cases[] = {
        {"AMMORGAO", "0001234|01|" + pad("GABINETE", 80) + "\r\n0001234|02|" + pad("EDUCA\xC7\xC3O", 80) +
                         "\r\n0001234|03|" + pad("OBRAS", 80) + "\r\n"},
        {"ammUnidade", "0001234|01|001|" + pad("GABINETE DO PREFEITO", 80) + "\r\n0001234|02|001|" +
                           pad("ENSINO", 80) + "\r\n0001234|03|001|" + pad("VIA\xC7\xC3O", 80) + "\r\n"},
        {"AMMPROGRAMA", "0001234|0001|" + pad("GEST\xC3O", 100) + "\r\n0001234|0002|" + pad("ENSINO", 100) +
                            "\r\n0001234|0003|" + pad("OBRAS", 100) + "\r\n"},
        {"AMMPROJETOATIVIDADE",
         "0001234|010010412200012001|  |" + pad("MANUTEN\xC7\xC3O DO GABINETE", 150) +
             "\r\n0001234|020011236100022002|  |" + pad("MANUTEN\xC7\xC3O DO ENSINO", 150) +
             "\r\n0001234|999999999999999999|  |" + pad("RESERVA", 150) +
             "\r\n0001234|030011545100031001|  |" + pad("PAVIMENTA\xC7\xC3O", 150) + "\r\n"},
    };
    // Every writer must also leave an empty log and a Generated file.
    for (const Case& c : cases) {
        auto out = test::run_writer(*ws_, c.writer, test::values());
        EXPECT_EQ(out.bytes, c.expected) << c.writer;
        EXPECT_TRUE(out.log.empty()) << c.writer;
        EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Generated) << c.writer;
    }
}

// values takes bimester, entity code and type; entity 1238 has no budget lines, only plan action 3
// of program 0005, so each file holds one row from it, the project code being 05, 001, 10, 302,
// 0005, 2005.
TEST_F(BudgetStructureTest, EntityWithPlanActionsOnlyStillGetsItsOrganisation) {
    const auto v = test::values(1, "1238", "3");
    EXPECT_EQ(test::run_writer(*ws_, "AMMORGAO", v).bytes, "0001238|05|" + pad("CONS\xD3RCIO", 80) + "\r\n");
    EXPECT_EQ(test::run_writer(*ws_, "ammUnidade", v).bytes,
              "0001238|05|001|" + pad("CONS\xD3RCIO", 80) + "\r\n");
    EXPECT_EQ(test::run_writer(*ws_, "AMMPROGRAMA", v).bytes, "0001238|0005|" +
                                                                  pad("SA\xDA"
                                                                      "DE REGIONAL",
                                                                      100) +
                                                                  "\r\n");
    EXPECT_EQ(test::run_writer(*ws_, "AMMPROJETOATIVIDADE", v).bytes,
              "0001238|050011030200052005|  |" + pad("CONSULTAS", 150) + "\r\n");
}

// The source file for the Câmara lists all three VINCODIGO rows, which name no entity; the code
// column matches the last three digits of VINCODIGO_TCE2 ('01103' gives 103), the NULL one gives
// 000, and that row is written first.
TEST_F(BudgetStructureTest, CodeTablesIgnoreTheEntity) {
    auto fontes = test::run_writer(*ws_, "AMMFONTERECEITA", test::values(1, "1235", "2"));
    EXPECT_EQ(fontes.bytes, "0001235|000|" + pad("SEM RELA\xC7\xC3O", 150) + "\r\n0001235|000|" +
                                pad("RECURSOS LIVRES", 150) + "\r\n0001235|103|" +
                                pad("EDUCA\xC7\xC3O", 150) + "\r\n");
    // Expense natures are the CONPLA_TCE accounts starting with 3, less 3000000000000: the first
    // digit is dropped and ten kept (3319011000000 gives 3190110000), then the name padded to 250
    // and the type. Revenue drops the first digit and keeps twelve (4111202010000 gives
    // 111202010000); asset 1111101000000 appears in neither.
    EXPECT_EQ(test::run_writer(*ws_, "ammNaturezaDespesa", test::values()).bytes,
              "0001234|3190000000|" + pad("PESSOAL", 250) + "|S\r\n0001234|3190110000|" +
                  pad("VENCIMENTOS", 250) + "|A\r\n");
    EXPECT_EQ(test::run_writer(*ws_, "AMMNATUREZARECEITA", test::values()).bytes,
              "0001234|111202010000|" + pad("IPTU", 250) + "|A\r\n");
}

// Entity 1234 gets the mask rows whose RPPS is 'N' or NULL, pension fund 1236 only the 'S' rows.
// The line feed in the title of 1110000000000 is removed: 'CAIXA', line feed, ' E BANCOS' becomes
// 'CAIXA E BANCOS'.
TEST_F(BudgetStructureTest, ChartOfAccountsOfThePensionFundHasOnlyItsAccounts) {
    EXPECT_EQ(test::run_writer(*ws_, "ammPlanoContabil", test::values()).bytes,
              "0001234|1000000000000|" + pad("ATIVO", 250) + "|S\r\n0001234|1110000000000|" +
                  pad("CAIXA E BANCOS", 250) + "|A\r\n");
    EXPECT_EQ(test::run_writer(*ws_, "ammPlanoContabil", test::values(1, "1236", "8")).bytes,
              "0001236|1141100000000|" + pad("INVESTIMENTOS DO RPPS", 250) + "|S\r\n0001236|2272100000000|" +
                  pad("PROVIS\xD5"
                      "ES",
                      250) +
                  "|S\r\n");
}

// In bimester 3 each month through June holds the whole forecast. Fichas 1 and 2 share a code
// (3000 + 2000 = 5000), extra-budgetary ficha 7 is left out, fichas 5 and 6 lose their minus (600,
// 100), ficha 8 with zero forecast and Câmara ficha 20 give no row, and ficha 4's NULL code sorts
// first as zeros.
TEST_F(BudgetStructureTest, InitialRevenueForecastChecksCourtCodesAndFillsMonthsWithinReach) {
    auto out = test::run_writer(*ws_, "ammPrevInicialReceita", test::values(3));
    EXPECT_EQ(out.bytes, "0001234|000000000000|0000000000010.00" + months("0000000000010.00", 6) +
                             "\r\n0001234|111202000000|0000000000150.00" + months("0000000000150.00", 6) +
                             "\r\n0001234|111202010000|0000000005000.00" + months("0000000005000.00", 6) +
                             "\r\n0001234|132500000000|0000000000100.00" + months("0000000000100.00", 6) +
                             "\r\n0001234|917210102000|0000000000600.00" + months("0000000000600.00", 6) +
                             "\r\n");
    // Ficha 3, whose court code is synthetic, is logged at level 3 yet written; ficha 4, without a
    // court code, is logged at level 4 and written under the zero code.
    const std::string hint = "MÓDULO TCE-PR - MENU RELACIONAMENTOS/RELACIONAR RECEITAS \r (RECEITA Nº ";
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "3|CAMPO CÓDIGO DE RECEITA TCE DE NÍVEL SINTÉTICA VINCULADA A FICHA DEVE SER ALTERADA|" +
                      hint + "1.1.2 FICHA Nº 3)",
                  "4|CAMPO CÓDIGO DE RECEITA TCE NÃO PODE SER VAZIO|" + hint + "1.1.3 FICHA Nº 4)"}));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
}

// Bimester 1 fills two months. Lines group by element, the first six CATEC digits plus four zeros,
// and functional code, so fichas 1 and 2 (3.1.90.11.00 and 3.1.90.11.01) merge: 1000.50 + 200 =
// 1200.50. Zero ficha 6, extra ficha 7 and Câmara ficha 10 give no row, and rows sort by element.
TEST_F(BudgetStructureTest, InitialExpenseForecastGroupsByCategoryFunctionAndSource) {
    auto out = test::run_writer(*ws_, "ammPrevInicialDespesa", test::values());
    // Each row ends with 0, then a flag that is 0 only for ficha 4, whose source 002/001 has no
    // VINCODIGO_TCE2, then the three-digit source code.
    EXPECT_EQ(out.bytes, "0001234|3190110000|010010412200012001|0000000001200.50" +
                             months("0000000001200.50", 2) +
                             "|0|1|000\r\n"
                             "0001234|3390300000|020011236100022002|0000000000400.00" +
                             months("0000000000400.00", 2) +
                             "|0|0|000\r\n"
                             "0001234|3390470000|020011236100022002|0000000000300.00" +
                             months("0000000000300.00", 2) +
                             "|0|1|103\r\n"
                             "0001234|9999990000|999999999999999999|0000000000050.00" +
                             months("0000000000050.00", 2) + "|0|1|000\r\n");
    // Ficha 4's empty source gives three level-2 messages; ficha 3 gets a level-3 message because
    // element 3390470000 has no match in CONPLA_TCE.
    const std::string hint = "MÓDULO CONTAS - CADASTRO DE FICHAS DE DESPESA \r (CATEGORIA TCE Nº ";
    EXPECT_EQ(
        test::log_lines(out.log),
        (std::vector<std::string>{"2|CAMPO FONINDUSO (FONTE DE RECURSO) NÃO PODE SER VAZIO|" + hint +
                                      "3390300000\re Funcional: 020011236100022002)",
                                  "2|CAMPO VINGRUPO (GRUPO FONTE DE RECURSO) NÃO PODE SER VAZIO|" + hint +
                                      "3390300000\re Funcional: 020011236100022002)",
                                  "2|CAMPO VINCODIGO (CÓDIGO FONTE DE RECURSO) NÃO PODE SER VAZIO|" + hint +
                                      "3390300000\re Funcional: 020011236100022002)",
                                  "3|CAMPO CATEC (CATEGORIA ECONIMICA) NÃO ENCONTRADO NA TABELA DO TCE|" +
                                      hint + "3390470000\re Funcional: 020011236100022002)"}));
}

// Months add changes dated up to their end: 111202010000 is 5000 + 100 on 10 January = 5100, then
// + 50 on 5 March = 5150 through June. The 999 of 2011 never counts, and the 7 of August falls
// beyond June, where bimester 3 stops.
TEST_F(BudgetStructureTest, UpdatedRevenueForecastAddsChangesUpToEachMonth) {
    auto out = test::run_writer(*ws_, "AMMPREVATUALIZADARECEITA", test::values(3));
    // Builds a row from six month values; months 7 to 12 are always zero.
    auto line = [](std::string_view code, std::initializer_list<std::string_view> six) {
        std::string s = "0001234|" + std::string(code);
        for (auto v : six)
            s += "|" + std::string(v);
        for (int m = 7; m <= 12; ++m)
            s += "|" + std::string(kZero);
        return s + "\r\n";
    };
    // 132500000000 goes -100, then -20 in February, written 100 and 120; the deduction goes 600,
    // -30 in April for 630, +1000 in May for -370, whose minus takes the first digit's place so
    // the width stays sixteen. Ficha 8 shows here as a zero row, and ficha 4 not at all.
    const std::string v150 = "0000000000150.00", v5100 = "0000000005100.00", v5150 = "0000000005150.00",
                      v100 = "0000000000100.00", v120 = "0000000000120.00", v600 = "0000000000600.00",
                      v630 = "0000000000630.00", m370 = "-000000000370.00", z(kZero);
    // Ordinary revenues lose the sign of a negative forecast; the deduction comes after them, with
    // the sign turned by the query and kept when the result is negative.
    EXPECT_EQ(out.bytes, line("111202000000", {v150, v150, v150, v150, v150, v150}) +
                             line("111202010000", {v5100, v5100, v5150, v5150, v5150, v5150}) +
                             line("111399990000", {z, z, z, z, z, z}) +
                             line("132500000000", {v100, v120, v120, v120, v120, v120}) +
                             line("917210102000", {v600, v600, v600, v630, m370, m370}));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Generated);
}

// Revenue 5350.25 is RECORC of entities 1 (5250.25) and 2 (100); expense 2650.50 is the
// Prefeitura's budgetary lines (1000.50 + 200 + 300 + 400 + 50) plus the Câmara's 700; 900 and 650
// are the autarquia's RECORC and DESORC, 800 and 600 the pension fund's. PPA law '1598/2009' is
// cut to '1598/' and padded to 001598/.
TEST_F(BudgetStructureTest, BudgetLawRecordWithTotalsOfAllEntities) {
    auto out = test::run_writer(*ws_, "AMMLEIORCAMENTARIA", test::values());
    EXPECT_EQ(out.bytes,
              "0001234|0001690|2011|2011-12-15|2011-12-20|001598/|2009|2009-11-20|          |"
              "0001672|2011|2011-07-15|2011-07-20|0000000005350.25|0000000002650.50|0000000000900.00|"
              "0000000000650.00|0000000000800.00|0000000000600.00|0000000000000.00|0000000000000.00|"
              "0000000000000.00|0000000000000.00|0000000000000.00|20.50\r\n");
    // The law number is checked whole, before it is cut to five characters.
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "1|CAMPO DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO|MÓDULO PPA/LDO - CADASTRO DE LEI PPA.",
                  "1|Lei do PPA informada com tamanho maior que 5|MÓDULO PPA/LDO - CADASTRO DE LEI PPA."}));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
}

TEST_F(BudgetStructureTest, ConsolidatedBudgetOnlyInTheFirstBimesterForThePrefeitura) {
    auto out = test::run_writer(*ws_, "AMMCONSOLIDACAOORCAMENTO", test::values());
    auto line = [](std::string_view id, std::string_view adm, std::string_view rec, std::string_view desp) {
        return "0001" + std::string(id) + "|12345|PR|2012|" + std::string(adm) + "|" + std::string(rec) +
               "|" + std::string(desp) + "|" + std::string(rec) + "|" + std::string(desp) + "|" +
               std::string(kZero) + "|" + std::string(kZero) + "\r\n";
    };
    EXPECT_EQ(out.bytes, line("234", "D", "0000000005250.25", "0000000001950.50") +
                             line("235", "D", kZero, "0000000000700.00") +
                             line("236", "S", "0000000000800.00", kZero) +
                             line("237", "I", "0000000000900.00", kZero) + line("238", "D", kZero, kZero) +
                             line("239", "I", kZero, kZero));
    EXPECT_TRUE(out.log.empty());

    struct Case {
        int bimester;
        std::string tipo;
    };
    // Bimesters 2 and 6 and types 3 and 8 give no file at all, not even an empty one, though the
    // entity code stays 1234.
    for (const Case& c : {Case{2, "1"}, Case{6, "1"}, Case{1, "3"}, Case{1, "8"}}) {
        auto none =
            test::run_writer(*ws_, "AMMCONSOLIDACAOORCAMENTO", test::values(c.bimester, "1234", c.tipo));
        EXPECT_FALSE(none.file_exists) << c.bimester << " " << c.tipo;
        EXPECT_TRUE(none.files.empty()) << c.bimester << " " << c.tipo;
    }
}

// Direct entity 1234 gets an existing but empty file marked Empty. For autarquia 1237 the row
// carries O, budget law 1690 with its dates, seven blanks, the law's year and date again, revenue
// 900 from RECORC and expense 650 from DESORC.
TEST_F(BudgetStructureTest, IndirectEntityLawFile) {
    auto direct = test::run_writer(*ws_, "AMMLEIORCAMENTARIAINDIRETAS", test::values());
    EXPECT_TRUE(direct.file_exists);
    EXPECT_EQ(direct.bytes, "");
    EXPECT_EQ(direct.files.at(0).status, gen::FileStatus::Empty);

    const std::string tail = "|0000000000000.00|0000000000000.00|20.50\r\n";
    EXPECT_EQ(test::run_writer(*ws_, "AMMLEIORCAMENTARIAINDIRETAS", test::values(1, "1237", "3")).bytes,
              "0001237|O|0001690|2011|2011-12-15|2011-12-20|       |2011|2011-12-15|0000000000900.00|"
              "0000000000650.00" +
                  tail);
    // An indirect entity without budget totals sends zeros.
    EXPECT_EQ(test::run_writer(*ws_, "AMMLEIORCAMENTARIAINDIRETAS", test::values(1, "1239", "3")).bytes,
              "0001239|O|0001690|2011|2011-12-15|2011-12-20|       |2011|2011-12-15|0000000000000.00|"
              "0000000000000.00" +
                  tail);
}

// A database with the entity and the municipality only: no parameters, no plan, no IBGE code.
class BudgetStructureEmptyTest : public ::testing::Test {
  protected:
    // Holds only the municipality, with a NULL IBGE code, and the Prefeitura, so each writer meets
    // absent parameters, laws and totals.
    static void SetUpTestSuite() {
        ws_ = new test::WorkSpace(false);
        ws_->sql(
            "INSERT INTO CADCLI (CLNT1, EST, CIDADE_IBGE, MEXER) VALUES ('MUNICÍPIO', 'PR', NULL, '2012');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, ADM) VALUES (1, 'PREFEITURA', '1234', "
            "'1', 'D');");
    }
    static void TearDownTestSuite() { delete ws_; }
    static test::WorkSpace* ws_;
};
test::WorkSpace* BudgetStructureEmptyTest::ws_ = nullptr;

TEST_F(BudgetStructureEmptyTest, BudgetLawWithoutParametersWritesBlanksAndEveryMessage) {
    auto out = test::run_writer(*ws_, "AMMLEIORCAMENTARIA", test::values());
    // Three groups of law number (7), year (4) and two dates (10 each), one per law, all blank;
    // then eleven zero amounts and the percent as 00.00.
    std::string expected =
        "0001234|       |    |          |          |       |    |          |          |       |    |"
        "          |          ";
    for (int k = 0; k < 11; ++k)
        expected += "|" + std::string(kZero);
    EXPECT_EQ(out.bytes, expected + "|00.00\r\n");
    const std::string loa = "MÓDULO CONTAS - CADASTRO DE LEI ORÇAMENTÁRIA.",
                      param = "MÓDULO CONTAS - MENU>> PARÂMETROS>> 1 - ORÇAMENTÁRIO",
                      ppa = "MÓDULO PPA/LDO - CADASTRO DE LEI PPA.",
                      ldo = "MÓDULO PPA/LDO - CADASTRO DE LEI LDO.";
    // Twelve messages: the empty dates of the parameters, PPA and LDO, then the missing number and
    // year of the LDO, PPA and budget law in that order.
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "1|CAMPO DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO|" + param,
                  "1|CAMPO DATA DA LEI NÃO PODE SER VAZIO|" + param,
                  "1|CAMPO DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO|" + ppa,
                  "1|CAMPO DATA DE APROVAÇÃO NÃO PODE SER VAZIO|" + ppa,
                  "1|CAMPO DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO|" + ldo,
                  "1|CAMPO DATA DE APROVAÇÃO NÃO PODE SER VAZIO|" + ldo, "1|Lei da LDO não informada|" + ldo,
                  "1|Ano da Lei da LDO não informada|" + ldo, "1|Lei do PPA não informada|" + ppa,
                  "1|Ano da Lei do PPA não informada|" + ppa, "1|Lei do Orçamento não informada|" + loa,
                  "1|Ano da Lei do Orçamento não informada|" + loa}));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
}

TEST_F(BudgetStructureEmptyTest, ConsolidatedBudgetWithoutIbgeCodeIsLogged) {
    auto out = test::run_writer(*ws_, "AMMCONSOLIDACAOORCAMENTO", test::values());
    // The NULL IBGE code is written as 00000, followed by six zero amounts and a level-1 message.
    std::string expected = "0001234|00000|PR|2012|D";
    for (int k = 0; k < 6; ++k)
        expected += "|" + std::string(kZero);
    EXPECT_EQ(out.bytes, expected + "\r\n");
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "1|CAMPO IBGE DO CLIENTE NÃO PODE SER VAZIO|MÓDULO CONTAS - CONFIGURAÇÕES DE ENTIDADE."}));
}

TEST_F(BudgetStructureEmptyTest, MissingRevenueNatureTableEndsTheRunNamingTheFile) {
    // Removes the court's revenue-nature table from the workspace's TD folder, expects a
    // gen::RunError naming it, then writes the saved bytes back so later tests of the suite still
    // find the table.
    const auto table = ws_->dm().local_folder("TD") / "PR_NATUREZARECEITA.XML";
    const std::string saved = test::read_file(table);
    std::filesystem::remove(table);
    try {
        test::run_writer(*ws_, "ammPrevInicialReceita", test::values());
        ADD_FAILURE() << "the run went on without the court table";
    } catch (const gen::RunError& e) {
        EXPECT_NE(std::string(e.what()).find("PR_NATUREZARECEITA.XML"), std::string::npos) << e.what();
    }
    test::write_file(table, saved);
}

} // namespace
