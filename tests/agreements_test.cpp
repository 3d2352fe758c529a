// The agreement files: exact records and log rows of each writer over a small municipality.
#include "data/win1252.h"
#include "sample/work_folder.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace korval;

namespace {

// A text field of `width` characters.
std::string pad(std::string_view text, std::size_t width) {
    // Builds an expected field from UTF-8 text, counting characters with utf8_length rather than
    // bytes, because output is compared only after text() decodes it; "MINISTÉRIO DA SAÚDE" pads
    // to 80 characters even though its UTF-8 form is longer in bytes. Text already at or over
    // `width` comes back unchanged and is never cut.
    std::string s(text);
    while (utf8_length(s) < width)
        s += ' ';
    return s;
}
// Blank fields of the widths these records most often leave empty: 10 where a date is missing, 12
// where a revenue code is missing, and 15 in the long numeric fields of the transfer rows.
const std::string kBlank10 = pad("", 10), kBlank12 = pad("", 12), kBlank15 = pad("", 15);

// Agreements of the Prefeitura started in January and February 2012 and before, their amendments,
// and the revenue entries of the bimester on agreement funds and others.
class AgreementWriters : public ::testing::Test {
  protected:
    // The database is filled once for the whole suite and every test shares it, so tests only run
    // writers and read their output; a test that wrote rows would change what the others expect.
    // The data covers two entities (court codes 1234 and 1235), funds with and without a court
    // code, revenue lines, agreements, amendments and entries from January to March.
    static void SetUpTestSuite() {
        ws_ = std::make_unique<test::WorkSpace>(false);
        // The court codes here are what the expected records carry, minus their first character:
        // COD_TCE '4172135010000' is written as 172135010000. Fund 999 has no court code at all,
        // and each RECDIS line ties a revenue line to an entity, revenue code and fund.
        ws_->sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA', '1235', '2');

INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2) VALUES ('001', '000', '01000');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2) VALUES ('001', '150', '01150');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2) VALUES ('001', '339', '01339');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2) VALUES ('001', '350', '01350');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2) VALUES ('001', '405', '01405');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2) VALUES ('001', '494', '01494');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2) VALUES ('001', '497', '01497');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2) VALUES ('001', '700', '01700');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2) VALUES ('001', '701', '01701');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2) VALUES ('001', '999', NULL);

INSERT INTO RECTAB (CODRE, COD_TCE) VALUES ('1.1.1.2', '4111202010000');
INSERT INTO RECTAB (CODRE, COD_TCE) VALUES ('1.7.2.1.35', '4172135010000');
INSERT INTO RECTAB (CODRE, COD_TCE) VALUES ('1.7.2.2.33', '4172233010000');
INSERT INTO RECTAB (CODRE, COD_TCE) VALUES ('1.7.6.1.03', '4176103000000');
INSERT INTO RECTAB (CODRE, COD_TCE) VALUES ('2.4.2.2.01', '4242201000000');
INSERT INTO RECTAB (CODRE, COD_TCE) VALUES ('1.3.2.5', '4132500000000');

INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (1, 1, '1.1.1.2', '001', '000');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (2, 1, '1.7.2.1.35', '001', '150');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (3, 1, '1.7.6.1.03', '001', '701');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (4, 1, '1.7.2.2.33', '001', '405');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (5, 1, '2.4.2.2.01', '001', '405');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (6, 1, '1.3.2.5', '001', '701');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (7, 1, '1.7.2.1.35', '001', '339');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (8, 1, '1.3.2.5', '001', '494');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (9, 1, '1.3.2.5', '001', '497');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (10, 1, '1.7.2.2.33', '001', '999');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (11, 2, '1.7.2.1.35', '001', '150');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (12, 1, '1.7.2.1.35', '001', '000');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (13, 1, '1.7.2.2.33', '001', '494');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (14, 1, '1.7.2.2.33', '001', '497');

INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC) VALUES (1, 1, '001', '0456-7', '58123-4');
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (1, 1, '00.530.493/0001-71', 'MINISTÉRIO DA SAÚDE');
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (2, 1, '08.597.121/0001-74', 'SECRETARIA DE ESTADO');

-- Started in the bimester: a clean type 4, a type 5 whose revenue code another agreement has, a type
-- 6 typed without dates, account, grantor or object, a type 4 on a refused fund without revenue, and
-- a type the court does not receive.
INSERT INTO CADCONV (CONVENIO, NUMCONV, TIPO, CONTA, VINGRUPO, VINCODIGO, CODRE, CODIF_CONC, EMPRESA, DATA, DTVENC, DTPUB, NUMEDICAOPUB, VALOR, VALORCONTRAPARTIDA, ESPECIF)
VALUES ('0012012', '001/2012', '4', 1, '001', '150', '1.7.2.1.35', 2, 1, '2012-01-16', '2013-01-16', '2012-01-20', '8650', 120000, 6000.5, 'AMBULÂNCIA' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'NOVA');
INSERT INTO CADCONV (CONVENIO, NUMCONV, TIPO, CONTA, VINGRUPO, VINCODIGO, CODRE, CODIF_CONC, EMPRESA, DATA, DTVENC, DTPUB, NUMEDICAOPUB, VALOR, VALORCONTRAPARTIDA, ESPECIF)
VALUES ('002-2012', '002/2012', '5', 1, '001', '701', '1.7.6.1.03', 1, 1, '2012-02-05', '2013-02-05', '2012-02-08', NULL, 400000, NULL, 'PAVIMENTAÇÃO');
INSERT INTO CADCONV (CONVENIO, NUMCONV, TIPO, VINGRUPO, VINCODIGO, EMPRESA, DATA, VALOR)
VALUES ('0032012', '003/2012', '6', '001', '000', 1, '2012-02-10', 15000);
INSERT INTO CADCONV (CONVENIO, NUMCONV, TIPO, CONTA, VINGRUPO, VINCODIGO, CODIF_CONC, EMPRESA, DATA, DTVENC, DTPUB, NUMEDICAOPUB, VALOR, VALORCONTRAPARTIDA, ESPECIF)
VALUES ('0042012', '004/2012', '4', 1, '001', '350', 2, 1, '2012-01-25', '2012-12-31', '2012-01-27', '8655', 30000, 0, 'EVENTOS');
INSERT INTO CADCONV (CONVENIO, NUMCONV, TIPO, CONTA, VINGRUPO, VINCODIGO, CODRE, CODIF_CONC, EMPRESA, DATA, DTVENC, DTPUB, VALOR, ESPECIF)
VALUES ('0062012', '006/2012', '1', 1, '001', '150', '1.7.2.1.35', 2, 1, '2012-01-05', '2012-12-31', '2012-01-06', 1000, 'COOPERAÇÃO');
INSERT INTO CADCONV (CONVENIO, NUMCONV, TIPO, CONTA, VINGRUPO, VINCODIGO, CODRE, CODIF_CONC, EMPRESA, DATA, DTVENC, DTPUB, VALOR, ESPECIF)
VALUES ('0072012', '007/2012', '5', 1, '001', '700', NULL, 2, 1, '2012-02-11', '2012-12-31', '2012-02-12', 1000, 'FUNDO 700');
-- The Câmara's agreement, March.
INSERT INTO CADCONV (CONVENIO, NUMCONV, TIPO, CONTA, VINGRUPO, VINCODIGO, CODRE, CODIF_CONC, EMPRESA, DATA, DTVENC, DTPUB, VALOR, ESPECIF)
VALUES ('0082012', '008/2012', '4', 1, '001', '150', '1.7.2.1.35', 2, 2, '2012-01-05', '2012-12-31', '2012-01-06', 1000, 'CÂMARA');
INSERT INTO CADCONV (CONVENIO, NUMCONV, TIPO, CONTA, VINGRUPO, VINCODIGO, CODRE, CODIF_CONC, EMPRESA, DATA, DTVENC, DTPUB, VALOR, ESPECIF)
VALUES ('0092012', '009/2012', '4', 1, '001', '405', '1.7.2.2.33', 2, 1, '2012-03-05', '2012-12-31', '2012-03-06', 1000, 'MARÇO');
-- Earlier agreements: in force by its due date (two amendments), extended by an amendment, expired,
-- on a fund that is no agreement fund, and one older agreement on fund 150.
INSERT INTO CADCONV (CONVENIO, NUMCONV, TIPO, CONTA, VINGRUPO, VINCODIGO, CODRE, CODIF_CONC, EMPRESA, DATA, DTVENC, DTPUB, VALOR, ESPECIF)
VALUES ('0152011', '015/2011', '4', 1, '001', '701', '1.7.6.1.03', 1, 1, '2011-08-10', '2012-08-10', '2011-08-15', 250000, 'EQUIPAMENTOS');
INSERT INTO CADCONV (CONVENIO, NUMCONV, TIPO, CONTA, VINGRUPO, VINCODIGO, CODRE, CODIF_CONC, EMPRESA, DATA, DTVENC, DTPUB, VALOR, ESPECIF)
VALUES ('0102010', '010/2010', '4', 1, '001', '150', NULL, 2, 1, '2010-03-01', '2011-03-01', '2010-03-05', 60000, 'REFORMA');
INSERT INTO CADCONV (CONVENIO, NUMCONV, TIPO, CONTA, VINGRUPO, VINCODIGO, CODRE, CODIF_CONC, EMPRESA, DATA, DTVENC, DTPUB, VALOR, ESPECIF)
VALUES ('0112010', '011/2010', '4', 1, '001', '405', '2.4.2.2.01', 2, 1, '2010-03-01', '2011-03-01', '2010-03-05', 60000, 'VENCIDO');
INSERT INTO CADCONV (CONVENIO, NUMCONV, TIPO, CONTA, VINGRUPO, VINCODIGO, CODRE, CODIF_CONC, EMPRESA, DATA, DTVENC, DTPUB, VALOR, ESPECIF)
VALUES ('0122011', '012/2011', '4', 1, '001', '000', '1.1.1.2', 2, 1, '2011-03-01', '2013-03-01', '2011-03-05', 60000, 'FONTE LIVRE');
INSERT INTO CADCONV (CONVENIO, NUMCONV, TIPO, CONTA, VINGRUPO, VINCODIGO, CODRE, CODIF_CONC, EMPRESA, DATA, DTVENC, DTPUB, VALOR, ESPECIF)
VALUES ('0132011', '013/2011', '4', 1, '001', '405', '2.4.2.2.01', 2, 1, '2011-05-01', '2012-05-01', '2011-05-05', 5000, 'CAPITAL');

INSERT INTO CADCONVADITAMENTO (CONVENIO, TERMO, DATAENCERRAMENTO, DTLAN, DESCRICAO, VALOR)
VALUES ('0152011', '1/2012', '2012-12-31', '2012-01-18', 'PRORROGAÇÃO' || ASCII_CHAR(10) || 'E ACRÉSCIMO', 20000.25);
INSERT INTO CADCONVADITAMENTO (CONVENIO, TERMO, DATAENCERRAMENTO, DTLAN, DESCRICAO, VALOR)
VALUES ('0152011', '2/2012', NULL, '2012-02-14', NULL, NULL);
INSERT INTO CADCONVADITAMENTO (CONVENIO, TERMO, DATAENCERRAMENTO, DTLAN, DESCRICAO, VALOR)
VALUES ('0102010', '1/2011', '2013-03-01', '2011-02-20', 'PRORROGAÇÃO', 0);
INSERT INTO CADCONVADITAMENTO (CONVENIO, TERMO, DATAENCERRAMENTO, DTLAN, DESCRICAO, VALOR)
VALUES ('0102010', '2/2011', '2011-12-01', '2011-09-20', 'ANTECIPAÇÃO', 0);
INSERT INTO CADCONVADITAMENTO (CONVENIO, TERMO, DATAENCERRAMENTO, DTLAN, DESCRICAO, VALOR)
VALUES ('0012012', '1/2012', NULL, '2012-03-20', 'MARÇO', 10);

-- Transfers: two on one day (summed), one on a fund the court refuses, one on fund 494, one of a
-- shared revenue code, one without an agreement of its code, one on a fund without court code, the
-- Câmara's, March's; income of investments; reversals.
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (1, 2, '2012-01-20', 600);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (2, 2, '2012-01-20', 400);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (3, 7, '2012-01-20', 700);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (4, 3, '2012-02-10', 50000);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (5, 4, '2012-02-22', 30000.45);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (6, 5, '2012-01-30', 8000);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (7, 10, '2012-01-30', 100);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (8, 11, '2012-01-20', 100);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (9, 2, '2012-03-05', 999);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (10, 12, '2012-01-20', 100);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (11, 6, '2012-01-15', 12.5);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (12, 6, '2012-01-31', 7.5);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (13, 6, '2012-02-29', 1.25);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (14, 8, '2012-02-29', 5);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (15, 9, '2012-02-29', 3);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (16, 2, '2012-02-05', -200);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (17, 5, '2012-02-07', -150);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (18, 13, '2012-02-15', 200);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (19, 14, '2012-02-15', 300);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (20, 13, '2012-02-16', -50);
)");
    }
    // Destroys the shared workspace after the suite's last test.
    static void TearDownTestSuite() { ws_.reset(); }

    // Runs one writer for the given bimester with the default values of test::values; the Câmara
    // cases call test::run_writer directly, passing its court code and entity type instead.
    static test::WriterOutput run(std::string_view writer, int bimester = 1) {
        return test::run_writer(*ws_, writer, test::values(bimester));
    }
    // The writers emit Windows-1252 bytes, and decoding them lets every expectation be written as
    // a UTF-8 literal.
    static std::string text(const test::WriterOutput& out) { return from_win1252(out.bytes); }
    // Null until SetUpTestSuite runs and again after TearDownTestSuite.
    static std::unique_ptr<test::WorkSpace> ws_;
};
std::unique_ptr<test::WorkSpace> AgreementWriters::ws_;

// The five records are the Prefeitura's January and February agreements of the types the writer
// takes. They are ordered by agreement code as a string ('0012012' < '002-2012' < '0032012'), not
// by start date. 0062012 of type 1, the Câmara's 0082012 and March's 0092012 are left out, and
// every record is written even when its checks log errors.
TEST_F(AgreementWriters, ConvenioAuxilio) {
    auto out = run("AMMCONVENIOAUXILIO2003");
    // Bank, branch and account of the receiving account.
    const std::string conta = "|001|0456   |58123-4       |O|";
    // The three revenue-code fields are 12, 12 and 13 wide and all empty here; FonteXConvenio
    // shows that a capital code goes in the second one.
    const std::string blank_codes = kBlank12 + "|" + kBlank12 + "|" + pad("", 13) + "|";
    // Fields that are the same on every record: the currency label padded to 30 and, in
    // empty_tail, two empty fields of 7 and 6.
    const std::string tail = "|" + pad("R$", 30) + "|A||";
    const std::string empty_tail = "|" + pad("", 7) + "|" + pad("", 6) + "|O|";
    // Values are 16 characters with two decimals. The third value repeats the agreement's value
    // without adding the counterpart, so 120000 and 6000.5 give 0000000120000.00, 0000000006000.50
    // and 0000000120000.00. The code field is padded to 9, and after the fund comes NUMCONV with
    // its slash removed, so "001/2012" becomes 0012012.
    EXPECT_EQ(
        text(out),
        // Type 4: the revenue code of the first revenue line on fund 150; the object's line break
        // dropped.
        "0001234|0012012  " + conta + "172135010000|" + kBlank12 + "|" + pad("", 13) +
            "|150|0012012|2012-01-16|2013-01-16|" + pad("SECRETARIA DE ESTADO", 80) +
            "|8650   |2012|2012-01-20|"
            "0000000120000.00|0000000006000.50|0000000120000.00" +
            tail +
            pad("AMBULÂNCIA"
                "NOVA",
                250) +
            empty_tail +
            "2012-01-16\r\n"
            // Type 5, the term without its hyphen, no gazette edition: no publication year.
            "0001234|002-2012 " +
            conta + "176103000000|" + kBlank12 + "|" + pad("", 13) + "|701|0022012|2012-02-05|2013-02-05|" +
            pad("MINISTÉRIO DA SAÚDE", 80) +
            "|       |    |2012-02-08|0000000400000.00|0000000000000.00|"
            "0000000400000.00" +
            tail + pad("PAVIMENTAÇÃO", 250) + empty_tail +
            "2012-02-05\r\n"
            // Type 6: no revenue codes; typed without dates, account, grantor or object.
            "0001234|0032012  |   |       |              |O|" +
            blank_codes + "000|0032012|2012-02-10|" + kBlank10 + "|" + pad("", 80) + "|       |    |" +
            kBlank10 + "|0000000015000.00|0000000000000.00|0000000015000.00" + tail + pad("", 250) +
            empty_tail +
            "2012-02-10\r\n"
            // A refused fund with no revenue line.
            "0001234|0042012  " +
            conta + blank_codes + "350|0042012|2012-01-25|2012-12-31|" + pad("SECRETARIA DE ESTADO", 80) +
            "|8655   |2012|2012-01-27|0000000030000.00|0000000000000.00|0000000030000.00" + tail +
            pad("EVENTOS", 250) + empty_tail +
            "2012-01-25\r\n"
            "0001234|0072012  " +
            conta + blank_codes + "700|0072012|2012-02-11|2012-12-31|" + pad("SECRETARIA DE ESTADO", 80) +
            "|       |    |2012-02-12|0000000001000.00|0000000000000.00|0000000001000.00" + tail +
            pad("FUNDO 700", 250) + empty_tail + "2012-02-11\r\n");
    // Each log row starts with the position of its record in the file, counted from 1: the errors
    // of 002-2012 carry 2 and those of 0032012 carry 3. Each hint holds a bare carriage return
    // before the agreement number.
    const std::string w3 = "MÓDULO CONTAS - CADASTRO DE CONVÊNIO \r (CONVÊNIO Nº 003/2012)";
    const std::string w4 = "MÓDULO CONTAS - CADASTRO DE CONVÊNIO \r (CONVÊNIO Nº 004/2012)";
    const std::string w7 = "MÓDULO CONTAS - CADASTRO DE CONVÊNIO \r (CONVÊNIO Nº 007/2012)";
    // Within one record the checks log in a fixed order; 0032012 reports publication date, due
    // date, account, grantor and object in that order. The shared revenue code of 002-2012 is
    // logged, but the code still goes into its record. Fund 350 of 0042012 lies inside the 339 to
    // 369 range that the message excludes, and both missing-revenue rows end with an empty hint.
    EXPECT_EQ(
        test::log_lines(out.log),
        (std::vector<std::string>{
            "2|NÃO PODE HAVER RECEITAS DO TCE RELACIONADAS A MAIS DE UM CONVÊNIO!!!|MODIFIQUE OU EFETUE O "
            "DESDOBRAMENTO DA RECEITA!!! - (CONVÊNIO Nº 002-2012 IGUAL AO CONVENIO 0152011)",
            "3|CAMPO DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO|" + w3,
            "3|CAMPO DATA DE VENCIMENTO NÃO PODE SER VAZIO|" + w3,
            "3|CAMPO CONTA DO CONVÊNIO NÃO PODE SER VAZIO|" + w3,
            "3|CAMPO CONCESSOR DO CONVÊNIO NÃO PODE SER VAZIO|" + w3,
            "3|CAMPO OBJETO/DESCRIÇÃO DO CONVÊNIO NÃO PODE SER VAZIO|" + w3,
            "4|CAMPO \"CODIGO DE RECEITA\" DO CONVÊNIO NÃO PODE SER VAZIO|" + w4,
            "4|FONTE DE RECURSO INVÁLIDA PARA CONVÊNIO \rINFORME UMA FONTE DE RECURSO FORA DO INTERVALO DE "
            "495 "
            "A 500 E FORA DE 339 A 369.|" +
                w4,
            "4|NÃO HÁ RECEITAS COM O MESMO CÓDIGO DE APLICAÇÃO \r (CONVÊNIO Nº 004/2012)|",
            "5|CAMPO \"CODIGO DE RECEITA\" DO CONVÊNIO NÃO PODE SER VAZIO|" + w7,
            "5|NÃO HÁ RECEITAS COM O MESMO CÓDIGO DE APLICAÇÃO \r (CONVÊNIO Nº 007/2012)|",
        }));
    // The record file comes out with the Errors status even though all five records were written;
    // "10" is its file id.
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
    EXPECT_EQ(out.files.at(0).id, "10");
}

TEST_F(AgreementWriters, RealizacaoMensalSumsTheTransfersOfADay) {
    auto out = run("AMMREALIZACAOMENSALCONVENIO2003");
    // Between the amount and the revenue code of an ordinary row sit an empty 15-character field
    // and two N flags.
    const std::string plain = "|" + kBlank15 + "|N|N|";
    // These trailing fields are blank on ordinary rows; the rows with nines fill the same
    // positions with the date, the nines and the amount, written there in 15 characters
    // (000000008000.00) instead of 16.
    const std::string plain_tail =
        "|   |" + kBlank10 + "|" + kBlank15 + "|" + kBlank15 + "|" + kBlank15 + "|" + kBlank10;
    // The 15-digit filler that the nines rows carry in two places.
    const std::string nines = "999999999999999";
    // Rows are ordered by date within each month, and the first field is the month. The February
    // 22 entry on fund 405 and code 1.7.2.2.33 goes to 0092012 although that agreement starts on 5
    // March. A transfer without a matching agreement writes "0" padded to 9.
    EXPECT_EQ(text(out),
              // 600 + 400 on fund 150: the agreement of the fund and code started last (not the Câmara's,
              // started earlier, nor one of type 1); the same code on fund 339 is no transfer.
              "01|0001234|0012012  |2012-01-20|0000000001000.00" + plain + "172135010000" + plain_tail +
                  "\r\n"
                  // A code beginning with 2422: date, nines and amount repeated at the end.
                  "01|0001234|0132011  |2012-01-30|0000000008000.00|" +
                  nines + "|N|N|242201000000|   |2012-01-30|" + nines +
                  "|000000008000.00|000000008000.00|2012-01-30\r\n" +
                  "02|0001234|002-2012 |2012-02-10|0000000050000.00" + plain + "176103000000" + plain_tail +
                  "\r\n"
                  // Fund 494 is an agreement fund; it has no agreement. 497 is refused.
                  "02|0001234|0        |2012-02-15|0000000000200.00|" +
                  nines + "|N|N|172233010000|   |2012-02-15|" + nines +
                  "|000000000200.00|000000000200.00|2012-02-15\r\n" +
                  "02|0001234|0092012  |2012-02-22|0000000030000.45|" + nines +
                  "|N|N|172233010000|   |2012-02-22|" + nines +
                  "|000000030000.45|000000030000.45|2012-02-22\r\n");
    // The one log row is numbered 4, the row of fund 494, and names the fund and the 12-character
    // revenue code that have no agreement.
    EXPECT_EQ(
        test::log_lines(out.log),
        (std::vector<std::string>{
            "4|NÃO EXISTE CONVÊNIO INFORMADO PARA A FONTE '494' E CODIGO DE RECEITA '172233010000' !!!|"}));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
}

TEST_F(AgreementWriters, AplicFinanceiraSumsTheMonth) {
    auto out = run("ammAplicFinanceiraConvenio2003");
    EXPECT_EQ(text(out), "01|0001234|002-2012 |132500000000|0000000000020.00|0000000000000.00\r\n"
                         "02|0001234|0        |132500000000|0000000000005.00|0000000000000.00\r\n"
                         "02|0001234|002-2012 |132500000000|0000000000001.25|0000000000000.00\r\n");
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{"2|NÃO EXISTE CONVÊNIO INFORMADO PARA A FONTE '494' !!!|"}));
}

TEST_F(AgreementWriters, EstornoRepasse) {
    auto out = run("AMMESTORNOREPASSECONVENIO2003");
    // Every reversal carries the same fixed description padded to 250, followed by two N flags.
    const std::string anulacao = "|" + pad("ANULAÇÃO DA RECEITA", 250) + "|N|N|";
    EXPECT_EQ(text(out),
              "02|0001234|0012012  |2012-02-05|-000000000200.00" + anulacao + "172135010000|150\r\n" +
                  "02|0001234|0092012  |2012-02-07|-000000000150.00" + anulacao + "242201000000|405\r\n" +
                  "02|0001234|         |2012-02-16|-000000000050.00" + anulacao + "172233010000|494\r\n");
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{"3|NÃO EXISTE CONVÊNIO INFORMADO PARA A FONTE '494' !!!|"}));
}

// Both amendments of 0152011 are dated in the bimester. Each row's value is the agreement's value
// plus the amendment's, so 250000 + 20000.25 = 270000.25. The agreement code is zero-padded to 10,
// and the line feed in the description is dropped. The March amendment of 0012012 waits for
// bimester 2.
TEST_F(AgreementWriters, TermoAditivoTotalsTheAgreementAndTheAmendment) {
    auto out = run("AMMTERMOADITIVOCONVENIO2003");
    // Three empty fields, the middle one 4 wide, lie between the amendment date and the closing
    // date.
    const std::string empties = "|" + kBlank10 + "|    |" + kBlank10 + "|";
    EXPECT_EQ(text(out), "0001234|0000152011|2012-01-18" + empties + "2012-12-31|0000000270000.25|" +
                             kBlank10 + "|" + pad("PRORROGAÇÃOE ACRÉSCIMO", 255) + "|" + kBlank10 +
                             "\r\n"
                             // An amendment without value: the agreement's value.
                             "0001234|0000152011|2012-02-14" +
                             empties + kBlank10 + "|0000000250000.00|" + kBlank10 + "|" + pad("", 255) + "|" +
                             kBlank10 + "\r\n");
    // The amendment with no closing date, description or value raises no log row, so the file is
    // Generated.
    EXPECT_TRUE(out.log.empty());
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Generated);
}

// Of the funds numbered 700 and above, only the two with a court code are written, 701 before 700;
// fund 999 has none and is skipped.
TEST_F(AgreementWriters, CorrelacaoRelatesTheFundsFrom700) {
    auto out = run("AMMCORRELACAOCONVENIO");
    EXPECT_EQ(text(out), "0001234|701|7999\r\n"
                         "0001234|700|7999\r\n");
    EXPECT_TRUE(out.log.empty());
}

// One record is written per agreement, in agreement-code order, and none of the 2012 agreements
// appear. 0102010 is kept although its own due date passed, because its first amendment moved the
// closing to 2013-03-01, and its later amendment closing on 2011-12-01 does not drop it. Expired
// 0112010 and 0122011 on fund 000 are left out.
TEST_F(AgreementWriters, FonteXConvenioWritesEachAgreementInForceOnce) {
    auto out = run("AMMFONTEXCONVENIOAUXILIO");
    EXPECT_EQ(text(out),
              // Extended by an amendment; no revenue code.
              "0001234|0102010  |" + kBlank12 + "|" + kBlank12 + "|" + pad("", 13) +
                  "\r\n"
                  // A capital revenue code goes in the second field.
                  "0001234|0132011  |" +
                  kBlank12 + "|242201000000|" + pad("", 13) +
                  "\r\n"
                  // Two amendments, one record.
                  "0001234|0152011  |176103000000|" +
                  kBlank12 + "|" + pad("", 13) + "\r\n");
    // The log row for the missing revenue code of 0102010 is numbered 1, the position of its
    // record.
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "1|CODIGO DE RECEITA NÃO INFORMADO NO CADASTRO DO CONVENIO |ENTRE NO MÓDULO "
                  "CONTAS - CADASTROS AUXILIARES - 8-CONVENIOS - INFORME O CODIGO DE RECEITA "
                  "PARA O \r (CONVENIO Nº: 0102010)"}));
}

// Each of these writers gives no records for this data, yet still creates its file with no bytes,
// the NotGenerated status, the agreement group's file type and its own file id.
TEST_F(AgreementWriters, EmptyFilesAreNotGenerated) {
    struct Case {
        const char* writer;
        const char* id;
    } cases[] = {{"AMMRESSARCIMENTODEVOLUCAOSALDOCONVENIO", "53"},
                 {"AMMPGMTOEXTRAORCAMCONVENIO2003", "54"},
                 {"AMMEXECUCAORECURSOSPROPRIOS", "72"},
                 {"AMMDOTACAOESTADUALCONVENIO", "74"},
                 {"AMMINTERVENIENTECONVENIO", "75"},
                 {"AMMDOTACAOESTADUALADITIVOCONVENIO", "76"}};
    // Streaming c.writer into each expectation names the failing writer in the gtest message.
    for (const auto& c : cases) {
        auto out = run(c.writer);
        EXPECT_EQ(out.bytes, "") << c.writer;
        EXPECT_TRUE(out.file_exists) << c.writer;
        EXPECT_EQ(out.files.at(0).status, gen::FileStatus::NotGenerated) << c.writer;
        EXPECT_EQ(out.files.at(0).id, c.id) << c.writer;
        EXPECT_EQ(out.files.at(0).tipo, "Convênios/Auxílios/Programas") << c.writer;
    }
}

// In bimester 2 each writer turns to the March rows. Only prefixes and line counts are compared,
// because the full records follow the same layouts checked above.
TEST_F(AgreementWriters, OtherBimesterOrEntity) {
    // March: the agreement started then, the March entry; nothing else.
    auto convenios = text(run("AMMCONVENIOAUXILIO2003", 2));
    // The first 17 characters are "0001234|" and the 9-wide agreement code field.
    EXPECT_EQ(convenios.substr(0, 17), "0001234|0092012  ");
    // One newline means 0092012 is the only agreement record of bimester 2.
    EXPECT_EQ(std::count(convenios.begin(), convenios.end(), '\n'), 1);
    // The first 40 characters reach the start of the amount, which is enough to show the 999 of 5
    // March on fund 150 going to 0012012 under month 03.
    EXPECT_EQ(text(run("AMMREALIZACAOMENSALCONVENIO2003", 2)).substr(0, 40),
              "03|0001234|0012012  |2012-03-05|00000000");
    // Neither writer finds anything for March: no negative entry falls then, and the funds written
    // in bimester 1 are not repeated.
    for (const char* writer : {"AMMCORRELACAOCONVENIO", "AMMESTORNOREPASSECONVENIO2003"})
        EXPECT_EQ(run(writer, 2).bytes, "") << writer;
    // 0012012 padded to 10 gives 0000012012; its amendment of 20 March is the only one in bimester
    // 2.
    EXPECT_EQ(text(run("AMMTERMOADITIVOCONVENIO2003", 2)).substr(0, 29), "0001234|0000012012|2012-03-20");
    // The Câmara: its own agreement, none of the Prefeitura's transfers.
    auto camara = test::run_writer(*ws_, "AMMCONVENIOAUXILIO2003", test::values(1, "1235", "2"));
    EXPECT_EQ(text(camara).substr(0, 17), "0001235|0082012  ");
    // Only the month prefix is checked: the Câmara's single entry, 100 on 20 January, gives a
    // January row.
    EXPECT_EQ(test::run_writer(*ws_, "AMMREALIZACAOMENSALCONVENIO2003", test::values(1, "1235", "2"))
                  .bytes.substr(0, 2),
              "01");
}

} // namespace

namespace {

// A fresh local workspace is filled by fill_large_agreements, leaving the shared fixture
// untouched. The test only checks that each writer reads that data for bimester 2, using lower
// bounds on line counts; exact records are left to the suite above.
TEST(LargeAgreements, FillsAYearOfAgreementsThatTheWritersRead) {
    test::WorkSpace ws(false);
    ws.sql("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');");
    fill_large_agreements(ws.db(), 1);
    // Counts records by their '\n', since each one ends in CRLF.
    auto lines = [](const std::string& bytes) { return std::count(bytes.begin(), bytes.end(), '\n'); };
    EXPECT_GT(lines(test::run_writer(ws, "AMMCONVENIOAUXILIO2003", test::values(2)).bytes), 0);
    EXPECT_GT(lines(test::run_writer(ws, "AMMREALIZACAOMENSALCONVENIO2003", test::values(2)).bytes), 40);
    EXPECT_GT(lines(test::run_writer(ws, "ammAplicFinanceiraConvenio2003", test::values(2)).bytes), 10);
    EXPECT_GT(lines(test::run_writer(ws, "AMMESTORNOREPASSECONVENIO2003", test::values(2)).bytes), 2);
    EXPECT_GT(lines(test::run_writer(ws, "AMMTERMOADITIVOCONVENIO2003", test::values(2)).bytes), 0);
    EXPECT_GT(lines(test::run_writer(ws, "AMMFONTEXCONVENIOAUXILIO", test::values(2)).bytes), 5);
}

} // namespace
