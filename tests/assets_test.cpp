/*
 * Checks the byte output and log rows of the asset writers against a small register of assets,
 * their movements and the commitments tied to them. The suite fills one shared workspace with SQL
 * once, and each test runs one writer for a bimester and compares out.bytes directly with records
 * built by bem and op. The pad used here works on Windows-1252 bytes, so each accented character
 * takes one byte. Expected log rows pair a row number with a message and a hint built by hint or
 * sem_bem, and bimesters 2 and 3 check the cases with nothing to write.
 */
#include "data/win1252.h"
#include "generator/generator.h"
#include "tests/support.h"

#include <gtest/gtest.h>

using namespace korval;

namespace {

// A text field of `width` as the file holds it (Windows-1252, one byte a character).
std::string pad(std::string_view utf8, std::size_t width) {
    // Converts first, then cuts to `width` bytes and fills with spaces, so "REAVALIAÇÃO" takes 11
    // bytes as it does in the file. Unlike a pad that only grows the text, this one truncates
    // longer text.
    std::string s = to_win1252(utf8).substr(0, width);
    s.resize(width, ' ');
    return s;
}

// Assets of every kind of movement in January and February 2012, some outside the bimester or not
// sent to the court, with types, write-off types and accounts with and without court codes; and the
// commitments of assets of the period, linked or not.
class AssetWriters : public ::testing::Test {
  protected:
    // The data holds edge rows on purpose: asset 16 has no account, asset 19 has type 99, which is
    // missing from PT_CADTIP, asset 17 is not sent to the court, and the commitment links have
    // null or blank numbers and years.
    static void SetUpTestSuite() {
        ws_ = new test::WorkSpace(false);
        ws_->sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');

INSERT INTO CONPLA_TCE (BALCO, TITCO, CODIGO_TCE) VALUES ('1231', 'MÓVEIS', '1');
INSERT INTO CONPLA_TCE (BALCO, TITCO, CODIGO_TCE) VALUES ('1232', 'IMÓVEIS', '2');
INSERT INTO CONPLA_TCE (BALCO, TITCO, CODIGO_TCE) VALUES ('1239', 'SEM CÓDIGO', NULL);

INSERT INTO PT_TIPOMOV (CODIGO_TMV, DESCRICAO_TMV) VALUES ('A', 'AQUISIÇÃO');
INSERT INTO PT_TIPOMOV (CODIGO_TMV, DESCRICAO_TMV) VALUES ('T', 'TRANSFERÊNCIA');
INSERT INTO PT_TIPOMOV (CODIGO_TMV, DESCRICAO_TMV) VALUES ('R', 'REAVALIAÇÃO');
INSERT INTO PT_TIPOMOV (CODIGO_TMV, DESCRICAO_TMV) VALUES ('B', 'BAIXA');
INSERT INTO PT_CADTIP (CODIGO_TIP, DESCRICAO_TIP, CODIGO_TCE_TIP) VALUES (1, 'MÓVEIS', '101');
INSERT INTO PT_CADTIP (CODIGO_TIP, DESCRICAO_TIP, CODIGO_TCE_TIP) VALUES (2, 'PRÉDIOS', NULL);
INSERT INTO PT_CADBAI (CODIGO_BAI, DESCRICAO_BAI, CODIGO_TCE_BAI) VALUES (1, 'LEILÃO', '3');
INSERT INTO PT_CADBAI (CODIGO_BAI, DESCRICAO_BAI, CODIGO_TCE_BAI) VALUES (2, 'SUCATA', NULL);

INSERT INTO PT_CADPAT (CODIGO_PAT, DISCR_PAT, CHAPA_PAT, CODIGO_TIP_PAT, CODIGO_CPL_PAT, DATA_LEI_PAT, LEI_PAT, ENVIATCE_PAT, DATAE_PAT)
VALUES (10, 'MESA DE REUNIÃO', 'M-10', 1, '1231', NULL, NULL, 'S', '2012-01-10');
INSERT INTO PT_CADPAT (CODIGO_PAT, DISCR_PAT, CHAPA_PAT, CODIGO_TIP_PAT, CODIGO_CPL_PAT, DATA_LEI_PAT, LEI_PAT, ENVIATCE_PAT, DATAE_PAT)
VALUES (11, 'TERRENO', 'T-11', 1, '1232', '2012-02-10', '1715/2012', 'S', '2012-02-15');
INSERT INTO PT_CADPAT (CODIGO_PAT, DISCR_PAT, CHAPA_PAT, CODIGO_TIP_PAT, CODIGO_CPL_PAT, DATA_LEI_PAT, LEI_PAT, ENVIATCE_PAT, DATAE_PAT)
VALUES (12, 'PRÉDIO DOADO', 'P-12', 2, '1232', NULL, NULL, NULL, '2012-02-20');
INSERT INTO PT_CADPAT (CODIGO_PAT, DISCR_PAT, CHAPA_PAT, CODIGO_TIP_PAT, CODIGO_CPL_PAT, DATA_LEI_PAT, LEI_PAT, ENVIATCE_PAT, DATAE_PAT)
VALUES (13, 'CASA', 'C-13', 1, '1232', '2012-01-05', '/', 'S', '2011-12-30');
INSERT INTO PT_CADPAT (CODIGO_PAT, DISCR_PAT, CHAPA_PAT, CODIGO_TIP_PAT, CODIGO_CPL_PAT, DATA_LEI_PAT, LEI_PAT, ENVIATCE_PAT, DATAE_PAT)
VALUES (14, 'AUTOMÓVEL', 'V-14', 1, '1231', NULL, NULL, 'S', '2009-05-14');
INSERT INTO PT_CADPAT (CODIGO_PAT, DISCR_PAT, CHAPA_PAT, CODIGO_TIP_PAT, CODIGO_CPL_PAT, DATA_LEI_PAT, LEI_PAT, ENVIATCE_PAT, DATAE_PAT)
VALUES (15, 'IMPRESSORA', 'I-15', 1, '1239', NULL, NULL, 'S', '2004-08-19');
INSERT INTO PT_CADPAT (CODIGO_PAT, DISCR_PAT, CHAPA_PAT, CODIGO_TIP_PAT, CODIGO_CPL_PAT, DATA_LEI_PAT, LEI_PAT, ENVIATCE_PAT, DATAE_PAT)
VALUES (16, 'GELADEIRA', 'G-16', 1, NULL, NULL, NULL, 'S', '2010-10-05');
INSERT INTO PT_CADPAT (CODIGO_PAT, DISCR_PAT, CHAPA_PAT, CODIGO_TIP_PAT, CODIGO_CPL_PAT, DATA_LEI_PAT, LEI_PAT, ENVIATCE_PAT, DATAE_PAT)
VALUES (17, 'ARQUIVO EMPRESTADO', 'A-17', 1, '1231', NULL, NULL, 'N', '2012-01-30');
INSERT INTO PT_CADPAT (CODIGO_PAT, DISCR_PAT, CHAPA_PAT, CODIGO_TIP_PAT, CODIGO_CPL_PAT, DATA_LEI_PAT, LEI_PAT, ENVIATCE_PAT, DATAE_PAT)
VALUES (18, 'ARMÁRIO DE MARÇO', 'R-18', 1, '1231', NULL, NULL, 'S', '2012-03-01');
INSERT INTO PT_CADPAT (CODIGO_PAT, DISCR_PAT, CHAPA_PAT, CODIGO_TIP_PAT, CODIGO_CPL_PAT, DATA_LEI_PAT, LEI_PAT, ENVIATCE_PAT, DATAE_PAT)
VALUES (19, 'CADEIRA DE TIPO APAGADO', 'D-19', 99, '1231', NULL, NULL, 'S', '2012-02-01');

INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, INCORPORA_MOV, VALOR_MOV, DATA_MOV, CODIGO_BAI_MOV, DTDOCUM_MOV, DOCUMENTO_MOV) VALUES (1, 10, 'A', NULL, 1500.50, '2012-01-10', NULL, NULL, NULL);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, INCORPORA_MOV, VALOR_MOV, DATA_MOV, CODIGO_BAI_MOV, DTDOCUM_MOV, DOCUMENTO_MOV) VALUES (2, 11, 'A', NULL, 2000, '2012-02-15', NULL, NULL, NULL);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, INCORPORA_MOV, VALOR_MOV, DATA_MOV, CODIGO_BAI_MOV, DTDOCUM_MOV, DOCUMENTO_MOV) VALUES (3, 12, 'A', NULL, 90000, '2012-02-20', NULL, NULL, NULL);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, INCORPORA_MOV, VALOR_MOV, DATA_MOV, CODIGO_BAI_MOV, DTDOCUM_MOV, DOCUMENTO_MOV) VALUES (4, 13, 'A', NULL, 50000, '2012-01-20', NULL, NULL, NULL);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, INCORPORA_MOV, VALOR_MOV, DATA_MOV, CODIGO_BAI_MOV, DTDOCUM_MOV, DOCUMENTO_MOV) VALUES (5, 14, 'A', NULL, 30000, '2009-05-14', NULL, NULL, NULL);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, INCORPORA_MOV, VALOR_MOV, DATA_MOV, CODIGO_BAI_MOV, DTDOCUM_MOV, DOCUMENTO_MOV) VALUES (6, 14, 'T', 'S', 0, '2012-01-05', NULL, '2012-01-04', 'MEMO 1');
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, INCORPORA_MOV, VALOR_MOV, DATA_MOV, CODIGO_BAI_MOV, DTDOCUM_MOV, DOCUMENTO_MOV) VALUES (7, 14, 'T', NULL, 0, '2012-01-06', NULL, NULL, NULL);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, INCORPORA_MOV, VALOR_MOV, DATA_MOV, CODIGO_BAI_MOV, DTDOCUM_MOV, DOCUMENTO_MOV) VALUES (8, 14, 'R', NULL, -500, '2012-02-10', NULL, NULL, NULL);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, INCORPORA_MOV, VALOR_MOV, DATA_MOV, CODIGO_BAI_MOV, DTDOCUM_MOV, DOCUMENTO_MOV) VALUES (9, 14, 'R', NULL, 300, '2012-02-11', NULL, NULL, NULL);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, INCORPORA_MOV, VALOR_MOV, DATA_MOV, CODIGO_BAI_MOV, DTDOCUM_MOV, DOCUMENTO_MOV) VALUES (10, 14, 'B', NULL, 29800, '2012-02-28', 1, '2012-02-27', 'PORT 12');
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, INCORPORA_MOV, VALOR_MOV, DATA_MOV, CODIGO_BAI_MOV, DTDOCUM_MOV, DOCUMENTO_MOV) VALUES (11, 15, 'B', NULL, 150, '2012-02-28', 2, NULL, NULL);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, INCORPORA_MOV, VALOR_MOV, DATA_MOV, CODIGO_BAI_MOV, DTDOCUM_MOV, DOCUMENTO_MOV) VALUES (12, 16, 'R', NULL, 100, '2012-02-29', NULL, NULL, NULL);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, INCORPORA_MOV, VALOR_MOV, DATA_MOV, CODIGO_BAI_MOV, DTDOCUM_MOV, DOCUMENTO_MOV) VALUES (13, 17, 'A', NULL, 700, '2012-01-30', NULL, NULL, NULL);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, INCORPORA_MOV, VALOR_MOV, DATA_MOV, CODIGO_BAI_MOV, DTDOCUM_MOV, DOCUMENTO_MOV) VALUES (14, 18, 'A', NULL, 800, '2012-03-01', NULL, NULL, NULL);
INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, INCORPORA_MOV, VALOR_MOV, DATA_MOV, CODIGO_BAI_MOV, DTDOCUM_MOV, DOCUMENTO_MOV) VALUES (15, 19, 'A', NULL, 120, '2012-02-01', NULL, NULL, NULL);

INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, ELEMENTO, ANULA) VALUES (100, 10, '2012-02-01', 1000, '52', 0);
INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, ELEMENTO, ANULA) VALUES (101, 11, '2012-01-15', 500, '51', 0);
INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, ELEMENTO, ANULA) VALUES (102, 12, '2012-01-20', 800, '61', 800);
INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, ELEMENTO, ANULA) VALUES (103, 13, '2012-02-05', 900, '52', 100);
INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, ELEMENTO, ANULA) VALUES (104, 14, '2011-02-05', 900, '52', 0);
INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, ELEMENTO, ANULA) VALUES (105, 15, '2012-02-07', 900, '30', 0);
INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, ELEMENTO, ANULA) VALUES (106, 16, '2012-02-09', 200, '52', NULL);
INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, ELEMENTO, ANULA) VALUES (107, 17, '2012-02-10', 300, '52', 0);
INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, ELEMENTO, ANULA) VALUES (108, 18, '2012-03-10', 300, '61', 0);

INSERT INTO PT_CADPAT_EMPEN (CODIGO_PTE, CODIGO_PAT_PTE, PKEMP_PTE, NEMPG_PTE, ANOEMP_PTE) VALUES (1, 10, 100, '10', '2012');
INSERT INTO PT_CADPAT_EMPEN (CODIGO_PTE, CODIGO_PAT_PTE, PKEMP_PTE, NEMPG_PTE, ANOEMP_PTE) VALUES (2, 11, 101, NULL, '2012');
INSERT INTO PT_CADPAT_EMPEN (CODIGO_PTE, CODIGO_PAT_PTE, PKEMP_PTE, NEMPG_PTE, ANOEMP_PTE) VALUES (3, 13, 106, '16', NULL);
INSERT INTO PT_CADPAT_EMPEN (CODIGO_PTE, CODIGO_PAT_PTE, PKEMP_PTE, NEMPG_PTE, ANOEMP_PTE) VALUES (4, 12, 107, ' ', '2012');
)");
    }
    // Deletes the workspace and clears the pointer so that no dangling pointer is left.
    static void TearDownTestSuite() {
        delete ws_;
        ws_ = nullptr;
    }
    // Runs one writer on the shared workspace for the given bimester; the tests compare out.bytes
    // as raw Windows-1252 rather than decoding it.
    static test::WriterOutput run(std::string_view writer, int bimester = 1) {
        return test::run_writer(*ws_, writer, test::values(bimester), false);
    }
    static test::WorkSpace* ws_;
};
test::WorkSpace* AssetWriters::ws_ = nullptr;

// One expected asset record: entity code 0001234, asset code, description padded to 100, value,
// type code, tag padded to 30 and date, ending in CRLF. Value, codes and date are passed already
// formatted, the value as 16 characters with two decimals.
std::string bem(std::string_view codigo, std::string_view descr, std::string_view valor,
                std::string_view tipo, std::string_view chapa, std::string_view data) {
    return "0001234|" + std::string(codigo) + "|" + pad(descr, 100) + "|" + std::string(valor) + "|" +
           std::string(tipo) + "|" + pad(chapa, 30) + "|" + std::string(data) + "\r\n";
}

// An asset acquired in the bimester whose type has no court code, or whose type is not in the type
// register, is written with type 0000 and logged; assets not sent to the court are written too.
TEST_F(AssetWriters, AssetsAcquiredInTheBimester) {
    // Records follow asset code, and only acquisition movements dated in January or February
    // count. Asset 14's acquisition of 2009, assets 15 and 16 with no acquisition movement, and
    // March's asset 18 are left out. Asset 13 is dated by its movement, 2012-01-20, not by its
    // register date 2011-12-30, and type code '101' is zero-padded to 0101.
    auto out = run("AMMBEMPATRIMONIAL");
    EXPECT_EQ(
        out.bytes,
        bem("0000000010", "MESA DE REUNIÃO", "0000000001500.50", "0101", "M-10", "2012-01-10") +
            bem("0000000011", "TERRENO", "0000000002000.00", "0101", "T-11", "2012-02-15") +
            bem("0000000012", "PRÉDIO DOADO", "0000000090000.00", "0000", "P-12", "2012-02-20") +
            bem("0000000013", "CASA", "0000000050000.00", "0101", "C-13", "2012-01-20") +
            bem("0000000017", "ARQUIVO EMPRESTADO", "0000000000700.00", "0101", "A-17", "2012-01-30") +
            bem("0000000019", "CADEIRA DE TIPO APAGADO", "0000000000120.00", "0000", "D-19", "2012-02-01"));
    // Rows 3 and 6 are the positions of P-12 and D-19 in the file.
    EXPECT_EQ(
        test::log_lines(out.log),
        (std::vector<std::string>{
            "3|CAMPO TIPO DE BEM NÃO PODE SER VAZIO|MÓDULO TCE/PR - PATRIMONIO >RELACIONAMENTO DE TIPO DE "
            "BENS \r (PATRIMONIO CHAPA: P-12)",
            "6|CAMPO TIPO DE BEM NÃO PODE SER VAZIO|MÓDULO TCE/PR - PATRIMONIO >RELACIONAMENTO DE TIPO DE "
            "BENS \r (PATRIMONIO CHAPA: D-19)"}));
    // The logged rows give the Errors status, and the file is filed under the "Patrimônio" group.
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
    EXPECT_EQ(out.files.at(0).tipo, "Patrimônio");
}

// One expected operation row: asset code, 11-digit operation code, date, account type in 2,
// document in 14, act date, description in 150, value, and three empty fields of 4, 2 and 10.
std::string op(std::string_view codigo, std::string_view oper, std::string_view data, std::string_view contas,
               std::string_view doc, std::string_view data_ato, std::string_view descr,
               std::string_view valor) {
    return "0001234|" + std::string(codigo) + "|" + std::string(oper) + "|" + std::string(data) + "|" +
           pad(contas, 2) + "|" + pad(doc, 14) + "|" + std::string(data_ato) + "|" + pad(descr, 150) + "|" +
           std::string(valor) + "|" + pad("", 4) + "|" + pad("", 2) + "|" + pad("", 10) + "\r\n";
}

// Builds the hint of a log row: the module path, a space, a bare carriage return and the asset's
// tag in parentheses.
std::string hint(std::string_view head, std::string_view chapa) {
    return std::string(head) + " \r (PATRIMONIO CHAPA: " + std::string(chapa) + ")";
}

// Operation types by movement, the value without sign, the act of an acquisition of account type 2
// (its first five characters), and document "1" of 1 January where the court's file has no act to
// carry; each missing code or act is logged.
TEST_F(AssetWriters, OperationsOfTheBimesterWithTheirChecks) {
    // Rows follow asset code, then movement date. Acquisitions expect code 2. A transfer marked
    // INCORPORA_MOV 'S' expects 10 and an unmarked one 11. The revaluation of -500 expects 24 and
    // is written as 500.00 without its sign, while +300 expects 23. A write-off takes its
    // write-off type's code, '3' giving 00000000003, and one whose type has no code writes 0 and
    // is logged. Asset 17 appears in the asset file but has no operation rows here.
    auto out = run("AMMOPERACAOBENSPATRIMONIAIS");
    // This date is written wherever a row has no act; movement documents such as 'MEMO 1' and
    // 'PORT 12' are not carried either.
    const char* kJan1 = "2012-01-01";
    // Account 1231 gives type 1 and 1232 gives 2, while 1239 without a court code and asset 16
    // without an account leave the field blank. Asset 11's law '1715/2012' is cut to its first
    // five characters with the law date, asset 12 of type 2 without a law gets "1" and 1 January,
    // and asset 13's '/' is kept as is.
    EXPECT_EQ(
        out.bytes,
        op("0000000010", "00000000002", "2012-01-10", "1", "1", kJan1, "AQUISIÇÃO", "0000000001500.50") +
            op("0000000011", "00000000002", "2012-02-15", "2", "1715/", "2012-02-10", "AQUISIÇÃO",
               "0000000002000.00") +
            op("0000000012", "00000000002", "2012-02-20", "2", "1", kJan1, "AQUISIÇÃO", "0000000090000.00") +
            op("0000000013", "00000000002", "2012-01-20", "2", "/", "2012-01-05", "AQUISIÇÃO",
               "0000000050000.00") +
            op("0000000014", "00000000010", "2012-01-05", "1", "1", kJan1, "TRANSFERÊNCIA",
               "0000000000000.00") +
            op("0000000014", "00000000011", "2012-01-06", "1", "1", kJan1, "TRANSFERÊNCIA",
               "0000000000000.00") +
            op("0000000014", "00000000024", "2012-02-10", "1", "1", kJan1, "REAVALIAÇÃO",
               "0000000000500.00") +
            op("0000000014", "00000000023", "2012-02-11", "1", "1", kJan1, "REAVALIAÇÃO",
               "0000000000300.00") +
            op("0000000014", "00000000003", "2012-02-28", "1", "1", kJan1, "BAIXA", "0000000029800.00") +
            op("0000000015", "00000000000", "2012-02-28", "", "1", kJan1, "BAIXA", "0000000000150.00") +
            op("0000000016", "00000000023", "2012-02-29", "", "1", kJan1, "REAVALIAÇÃO", "0000000000100.00") +
            op("0000000019", "00000000002", "2012-02-01", "1", "1", kJan1, "AQUISIÇÃO", "0000000000120.00"));
    // Rows are numbered by operation row: 3 is P-12, 4 is C-13, 10 is I-15 and 11 is G-16. P-12
    // lacks both the act number and the date. C-13 has a law date but its number '/' is still
    // logged. I-15 logs both its write-off type and its account.
    const std::string cadastro = "MÓDULO PATRIMÔNIO > CADASTRO";
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "3|NÚMERO DO DOCUMENTO/ATO OBRIGATÓRIO|" + hint(cadastro, "P-12"),
                  "3|DATA DO DOCUMENTO/ATO OBRIGATÓRIO|" + hint(cadastro, "P-12"),
                  "4|NÚMERO DO DOCUMENTO/ATO OBRIGATÓRIO|" + hint(cadastro, "C-13"),
                  "10|CAMPO TIPO DE OPERAÇÃO NÃO PODE SER VAZIO|" +
                      hint("MÓDULO TCE/PR - PATRIMONIO >RELACIONAMENTO DE TIPO DE BAIXAS", "I-15"),
                  "10|CAMPO TIPO DE CONTAS DO BEM NÃO PODE SER VAZIO|" +
                      hint("MÓDULO TCE/PR - PATRIMONIO >RELACIONAMENTO DE TIPO DE CONTAS", "I-15"),
                  "11|CAMPO \"CODIGO PATRIMONIAL / NATUREZA (CODIGO TCE)\" NÃO FOI INFORMADO\"|" +
                      hint("MÓDULO PATRIMONIO > CADASTRO", "G-16"),
              }));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
}

// The log row for a commitment with a balance that no asset is tied to; `linha` is the row's
// number in the log and `nempg` the commitment number.
std::string sem_bem(long linha, std::string_view nempg) {
    return std::to_string(linha) + "|O Empenho " + std::string(nempg) +
           " do periodo refere-se à aquisição de Bem, no entanto o mesmo não se encontra vinculado a nenhum "
           "bem "
           "cadastrado no módulo de patrimonio!|MÓDULO TCE/PR - PATRIMONIO > Informar o número do empenho no "
           "bem relacionado ao empenho. ";
}

// The acquisitions of the commitments of assets of the bimester, by tag number; the commitments with a
// balance that no asset references by number are logged first, those of other years, without balance
// or of other elements are not.
TEST_F(AssetWriters, CommitmentsOfTheAcquisitions) {
    // Records are ordered by tag (C-13, M-10, P-12), each dated by the asset's acquisition
    // movement rather than by the commitment. Commitment 16 of asset 13, whose link has a null
    // year, shows 2011, and asset 12's blank-number link writes zeros and a space and is logged as
    // row 3. Commitment 11, linked to asset 11 with a null number, and commitment 13, with 900 -
    // 100 left, are logged first as 1 and 2. Commitment 12 (fully annulled), commitment 14 (from
    // 2011) and commitment 15 (element 30) are not logged.
    auto out = run("AMMEMPENHOSBENSPATRIMONIAIS");
    EXPECT_EQ(out.bytes, "0001234|0000000013|00000000002|2012-01-20|000000000000016|2011\r\n"
                         "0001234|0000000010|00000000002|2012-01-10|000000000000010|2012\r\n"
                         "0001234|0000000012|00000000002|2012-02-20|000000000000000 |2012\r\n");
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{sem_bem(1, "11"), sem_bem(2, "13"),
                                        "3|CAMPO NUMERO EMPENHO NÃO PODE SER VAZIO|" +
                                            hint("MÓDULO PATRIMONIO> CADASTRO DE BENS", "P-12")}));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
}

// A commitment that no asset references is logged even when the file has no records; the file keeps
// the status of a file without records.
TEST_F(AssetWriters, UnlinkedCommitmentWithoutRecordsKeepsTheEmptyStatus) {
    // In bimester 2 only commitment 18 of March is logged, yet the file keeps the Empty status
    // rather than Errors.
    auto out = run("AMMEMPENHOSBENSPATRIMONIAIS", 2);
    EXPECT_EQ(out.bytes, "");
    EXPECT_EQ(test::log_lines(out.log), (std::vector<std::string>{sem_bem(1, "18")}));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Empty);
    // Nothing in the data falls in bimester 3, so both writers give no bytes, no log rows and the
    // Empty status.
    for (const char* writer : {"AMMBEMPATRIMONIAL", "AMMOPERACAOBENSPATRIMONIAIS"}) {
        auto other = run(writer, 3);
        EXPECT_EQ(other.bytes, "") << writer;
        EXPECT_TRUE(other.log.empty()) << writer;
        EXPECT_EQ(other.files.at(0).status, gen::FileStatus::Empty) << writer;
    }
}

} // namespace
