/*
 * Fixture tests for the payment file writers. The PaymentWriters suite builds one shared workspace
 * in SetUpTestSuite. Each of its tests runs one writer through test::run_writer and compares the
 * exact bytes of the file, the lines of its error log, and the file's status and id.
 * NullAmountEndsTheRun adds rows to that shared database, dated September so they stay out of the
 * months the other tests read. The last two tests build their own workspaces: one maps financial
 * document descriptions to court document types in two files, the other sums and orders one
 * payment's rows across several paying accounts.
 */
#include "sample/work_folder.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace korval;

namespace {

// The bytes of a text field of `width` (Windows-1252 text, one byte a character).
std::string pad(std::string_view text, std::size_t width) {
    // Truncates first, then fills with spaces, so the result is exactly width bytes long:
    // pad("abc", 2) is "ab", and pad("5", 15) is "5" followed by 14 spaces. Widths count bytes,
    // which matches the file's one byte per character only for ASCII or Windows-1252 input.
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

// Start of the location part of payment-order log lines. Each test appends the commitment number,
// the order or reversal number and a closing parenthesis.
const std::string kHintOp = "MÓDULO CONTAS - ORDEM DE PAGAMENTO \r (EMPENHO Nº ";

// One municipality with payments, reversals, RAP payments and cancellations of January and February
// 2012, and rows outside the bimester, the entity and the lines each file reads.
class PaymentWriters : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ws_ = new test::WorkSpace(false);
        ws_->sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA', '1235', '2');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2) VALUES ('1', '001', '110101');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2) VALUES ('1', '002', NULL);

-- Budget lines: 1 budgetary, 2 RAP, 3 of the Câmara, 4 extra-budgetary but not RAP.
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (1, 1, 'N', NULL);
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (2, 1, 'S', '3211101000000');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (3, 2, 'N', NULL);
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (4, 1, 'S', '2188101000000');

-- Paying accounts: cash, and two banks.
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO) VALUES (1, 1, '001', '0358-9', '11-1', '3111101000000');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO) VALUES (2, 1, '001', '123-4', '56789-0', '3112101010000');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO) VALUES (3, 1, '104', '00527', '00612-3', '3112101020000');
INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR) VALUES (1, 'CHEQUE');
INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR) VALUES (2, 'Aviso de Débito');
INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR) VALUES (6, 'DOC');
INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR) VALUES (7, 'TED');

-- Creditors' accounts: 1 has a default one after another, 2 none, 3 a default without number.
INSERT INTO DESFOR_BANCO (CODIF, BANCO, AGENCIA, CONTA, PADRAO) VALUES (1, '001', '0001', '11111-1', 'N');
INSERT INTO DESFOR_BANCO (CODIF, BANCO, AGENCIA, CONTA, PADRAO) VALUES (1, '237', '2231', '55555-5', 'S');
INSERT INTO DESFOR_BANCO (CODIF, BANCO, AGENCIA, CONTA, PADRAO) VALUES (1, '341', '9999', '99999-9', 'S');
INSERT INTO DESFOR_BANCO (CODIF, BANCO, AGENCIA, CONTA, PADRAO) VALUES (3, '341', '0100', ' ', 'S');
INSERT INTO ORDPAG (ORDPG, DATAE) VALUES (501, '2012-01-09');

-- Commitments of the year; 5 and 6 are "DA" cancellations of 1 (paid) and 7 (never paid).
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODIF, TPEM) VALUES (1, 10, 1, '2012-01-05', 5000, 1, 'OR');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODIF, TPEM) VALUES (2, 11, 1, '2012-01-06', 5000, 2, 'OR');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODIF, TPEM) VALUES (3, 12, 1, '2012-01-07', 5000, 3, NULL);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODIF, TPEM) VALUES (4, 1, 3, '2012-01-07', 5000, 1, 'OR');
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (5, 1, 10, 1, '2012-02-21', -50, 'DA');
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (6, 7, 14, 1, '2012-02-22', -30, 'DA');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODIF, TPEM) VALUES (7, 14, 1, '2012-01-08', 30, 1, 'OR');
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (1, 1, '2012-01-10', 1000, 21);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (2, 1, '2012-01-11', 300, 22);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (3, 1, '2012-01-12', 100, 23);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA) VALUES (1, 1, 1, NULL);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA) VALUES (2, 1, 1, NULL);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA) VALUES (3, 1, 1, NULL);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA) VALUES (1, 3, NULL, 1);

-- Payments: one apportioned in two rows, one on an order that is missing, one in cash; March, the
-- Câmara and an extra-budgetary line are left out.
INSERT INTO RATEIO_PAGAMENTO VALUES (1, 1, 1, 1, 10, '2012-01-12', 600, 10, 2, 'CH-77.01', 2, 501, 3);
INSERT INTO RATEIO_PAGAMENTO VALUES (2, 1, 1, 1, 10, '2012-01-12', 400, 0, 2, 'CH-77.01', 2, 501, 3);
INSERT INTO RATEIO_PAGAMENTO VALUES (3, 2, 1, 1, 11, '2012-02-03', 250.5, 0, 2, 'S/N', 7, 999, 1);
INSERT INTO RATEIO_PAGAMENTO VALUES (4, 3, 1, 1, 12, '2012-02-05', 99.99, 0, 1, '99', 1, 501, 2);
INSERT INTO RATEIO_PAGAMENTO VALUES (5, 3, 2, 1, 12, '2012-03-05', 1, 0, 2, NULL, 1, 501, 4);
INSERT INTO RATEIO_PAGAMENTO VALUES (6, 4, 1, 2, 1, '2012-01-20', 1, 0, 2, NULL, 1, 501, 1);
-- A payment in February of a liquidation of December of the year before (its sequence is looked up
-- by its key, the bimester's liquidations do not have it).
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODIF, TPEM) VALUES (8, 15, 1, '2011-12-01', 700, 2, 'OR');
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (8, 1, '2011-12-20', 700, 7);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA) VALUES (8, 1, 1, NULL);
INSERT INTO RATEIO_PAGAMENTO VALUES (15, 8, 1, 1, 15, '2012-02-07', 700, 0, 3, '123', 1, 501, 4);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODIF) VALUES (26, 40, 4, '2011-01-05', 10, 1);
INSERT INTO RATEIO_PAGAMENTO VALUES (7, 26, 1, 1, 40, '2012-01-30', 10, 0, 2, NULL, 1, 501, 9);
-- Reversals.
INSERT INTO RATEIO_PAGAMENTO VALUES (8, 1, 3, 1, 10, '2012-02-20', -100, -2, 2, NULL, NULL, NULL, 1);
INSERT INTO RATEIO_PAGAMENTO VALUES (9, 5, 1, 1, 10, '2012-02-21', -50, 0, 2, NULL, NULL, NULL, 2);
INSERT INTO RATEIO_PAGAMENTO VALUES (10, 6, 1, 1, 14, '2012-02-22', -30, 0, 2, NULL, NULL, NULL, 3);

-- RAP: paid (20, 21), cancelled (22 by 23; 24 and 25 cancel each other).
INSERT INTO DESPES (PKEMP, NEMPG, NEMPG_XML, FICHA, DATAE, VADEM, CODIF, ANO_RESTO, VINGRUPO, VINCODIGO)
VALUES (20, 300, '0450', 2, '2011-05-05', 2000, 1, '2011', '1', '001');
INSERT INTO DESPES (PKEMP, NEMPG, NEMPG_XML, FICHA, DATAE, VADEM, CODIF, ANO_RESTO, VINGRUPO, VINCODIGO)
VALUES (21, 301, '2010/301', 2, '2010-05-05', 2000, 2, '2010', '1', '002');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, ANO_RESTO) VALUES (22, 302, 2, '2010-05-05', 2000, NULL);
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM, TPEM, ESTORNOSEQ_ORDCRONOL, DESCO)
VALUES (23, 22, 302, 2, '2012-01-25', -700, 'AN', 2, 0);
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM, TPEM, ESTORNOSEQ_ORDCRONOL)
VALUES (24, 22, 302, 2, '2012-02-02', -100, 'AN', 9);
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM, TPEM, ESTORNOSEQ_ORDCRONOL)
VALUES (25, 22, 302, 2, '2012-02-02', 100, 'AN', 9);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (20, 1, '2011-12-20', 800, 5);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (21, 1, '2012-01-15', 300, 6);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA) VALUES (20, 1, 1, NULL);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA) VALUES (21, 1, 1, NULL);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA) VALUES (20, 2, 1, 1);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA) VALUES (20, 3, 1, 1);
INSERT INTO RATEIO_PAGAMENTO VALUES (11, 20, 1, 1, 300, '2012-01-20', 800, 0, 3, NULL, 1, NULL, 1);
INSERT INTO RATEIO_PAGAMENTO VALUES (12, 21, 1, 1, 301, '2012-02-10', 300, 1.5, 1, 'DOC 12', 6, NULL, 3);
-- Reversals of RAP payments: February, and February of another year (the month alone is looked at).
INSERT INTO RATEIO_PAGAMENTO VALUES (13, 20, 2, 1, 300, '2012-02-15', -200, 0, 3, NULL, NULL, NULL, 1);
INSERT INTO RATEIO_PAGAMENTO VALUES (14, 20, 3, 1, 300, '2011-02-10', -50, -1, 3, NULL, NULL, NULL, 7);

-- Journal: cancellations of floating debt.
INSERT INTO CONDIA (EMPRESA, DATAE, DISCRI, DEBIT) VALUES (1, '2012-02-15', 'CANCELAMENTO DE RAP PROCESSADOS', 1200);
INSERT INTO CONDIA (EMPRESA, DATAE, DISCRI, DEBIT) VALUES (1, '2012-02-20', 'CANCELAMENTO DE RAP PROCESSADOS', 350.5);
INSERT INTO CONDIA (EMPRESA, DATAE, DISCRI, DEBIT) VALUES (1, '2012-01-30', 'Cancelamento de consignação' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'INSS', 89.9);
INSERT INTO CONDIA (EMPRESA, DATAE, DISCRI, DEBIT, CREDI) VALUES (1, '2012-02-20', 'CANCELAMENTO DE RAP PROCESSADOS', 0, 1550.5);
INSERT INTO CONDIA (EMPRESA, DATAE, DISCRI, DEBIT) VALUES (1, '2012-02-21', 'PAGAMENTO DE CONSIGNAÇÕES', 4200);
INSERT INTO CONDIA (EMPRESA, DATAE, DISCRI, DEBIT) VALUES (1, '2012-03-05', 'CANCELAMENTO EM MARÇO', 75);
INSERT INTO CONDIA (EMPRESA, DATAE, DISCRI, DEBIT) VALUES (2, '2012-02-10', 'CANCELAMENTO DA CÂMARA', 40);
)");
    }
    // Frees the shared workspace after the last test of the suite.
    static void TearDownTestSuite() { delete ws_; }

    // Runs a writer with the default test::values(). All the January and February expectations
    // below are written for that setting.
    static test::WriterOutput run(std::string_view writer) {
        return test::run_writer(*ws_, writer, test::values());
    }
    // A static pointer lets the workspace be built before the first test and kept until the last
    // one.
    static test::WorkSpace* ws_;
};
test::WorkSpace* PaymentWriters::ws_ = nullptr;

// Four records come out in the order of the payment number in RATEIO_PAGAMENTO's last column, 1 to
// 4, and not by date. The second field is that number and the fourth is the liquidation's
// LIQSEQ_ORDCRONOL, so payment 3 shows 21 and payment 4, of the 2011 liquidation, shows 7. The
// document field is the document's digits, zero-padded to 20: 'CH-77.01' gives 7701.
TEST_F(PaymentWriters, PagamentoRealizado) {
    auto out = run("AMMPAGAMENTOREALIZADO");
    // The paying agency keeps at most four characters: account 3's '00527' appears as '0052' and
    // account 2's '123-4' as '123'.
    EXPECT_EQ(
        out.bytes,
        // A TED to a creditor without a bank account is sent as "10"; no digits in the document:
        // the commitment number; no payment order: no emission date.
        "2012|000000000000001|0001234|000000000000022|2012-02-03|0000000000250.50|0000000000000.00|10|"
        "00000000000000000011|" +
            pad("", 3) + "|" + pad("", 7) + "|" + pad("", 14) + "|" + pad("", 10) + "|001|123    |" +
            pad("56789-0", 14) +
            "\r\n"
            // Cash: no paying bank, the creditor's bank kept (its account is blank).
            "2012|000000000000002|0001234|000000000000023|2012-02-05|0000000000099.99|0000000000000.00|12|"
            "00000000000000000099|341|0100   |" +
            pad("", 14) + "|2012-01-09|   |       |" + pad("", 14) +
            "\r\n"
            // Two rows of one payment summed; the creditor's first default account.
            "2012|000000000000003|0001234|000000000000021|2012-01-12|0000000001000.00|0000000000010.00|02|"
            "00000000000000007701|237|2231   |" +
            pad("55555-5", 14) + "|2012-01-09|001|123    |" + pad("56789-0", 14) +
            "\r\n"
            // A liquidation of the year before: its own sequence.
            "2012|000000000000004|0001234|000000000000007|2012-02-07|0000000000700.00|0000000000000.00|01|"
            "00000000000000000123|" +
            pad("", 3) + "|" + pad("", 7) + "|" + pad("", 14) + "|2012-01-09|104|0052   |" +
            pad("00612-3", 14) + "\r\n");
    // The only error is the missing emission date of payment 1, whose order 999 has no ORDPAG row.
    // The leading 1 is that record's place in the file, and the tail names commitment 11 and OP 1.
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{"1|CAMPO DATA DE EMISSÃO DO PAGAMENTO NÃO PODE SER VAZIO|" + kHintOp +
                                        "11, OP Nº 1)"}));
    // A file with logged errors is still written, and its status is Errors. Its id is checked as
    // well.
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
    EXPECT_EQ(out.files.at(0).id, "19");
}

// Reversals are negative rows. Row 8 reverses sub 3 of commitment 1, which DESSUB links through
// NUMSUBA 1 to payment 3, and its amounts come out positive: -100 and -2 give 100.00 and 2.00. The
// second field is the payment reversed and the third is the reversal's own number.
TEST_F(PaymentWriters, EstornoPagamentoLogsADaReversalWithoutPayment) {
    auto out = run("AMMESTORNOPAGAMENTO");
    EXPECT_EQ(
        out.bytes,
        // The reversed payment's two apportioned rows give one record.
        "2012|000000000000003|000000000000001|0001234|2012-02-20|0000000000100.00|0000000000002.00\r\n"
        // "DA": the first positive payment of the commitment it cancels.
        "2012|000000000000003|000000000000002|0001234|2012-02-21|0000000000050.00|0000000000000.00\r\n");
    // Reversal 3 is the DA cancellation of commitment 7, which was never paid, so it writes no
    // record and is logged instead. The location names NEMPG 14 and reversal number 3.
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{"3|ESTORNO DE PAGAMENTO SEM PAGAMENTO CORRESPONDENTE NO EMPENHO|" +
                                        kHintOp + "14, ESTORNO Nº 3)"}));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
}

// Record 1 is the RAP payment of commitment 20, paid from bank account 3 to creditor 1's first
// default account. Liquidation sequence 5 is left-aligned in 15 characters. NEMPG_XML '0450' is
// read as the whole number 450, which also fills the document field because the payment has none.
// With no payment order, the emission date repeats the payment date.
TEST_F(PaymentWriters, BaixaDeRap) {
    auto out = run("AMMBAIXADERAP");
    // Fill for the bank, agency and account fields when there is no bank: 3, 7 and 14 spaces.
    const std::string none = pad("", 3) + "|" + pad("", 7) + "|" + pad("", 14);
    // Only cancellation 23 (-700, shown as 700.00) gives a record for commitment 22. Cancellations
    // 24 and 25, of -100 and +100 on the same day with sequence 9, give none. Record 3 is a cash
    // payment, so its type is 12, and 'DOC 12' leaves the digits 12.
    EXPECT_EQ(out.bytes,
              // Payment: the liquidation of the previous year, the commitment number as a whole number
              // (also the document number when the payment has none).
              "0001234|000000000000001|" + pad("5", 15) + "|2011|010|P|0000000000800.00|2012-01-20|01|" +
                  pad("450", 20) + "|0000000000000.00|2011|" + pad("450", 15) + "|237|2231   |" +
                  pad("55555-5", 14) + "|2012-01-20|104|0052   |" + pad("00612-3", 14) +
                  "\r\n"
                  // Cancellation: source 888, no document, bank or emission date; the year of the
                  // commitment when neither has a RAP year.
                  "0001234|000000000000002|" +
                  pad("", 15) + "|    |888|C|0000000000700.00|2012-01-25|  |" + pad("", 20) +
                  "|0000000000000.00|2010|" + pad("302", 15) + "|" + none + "|" + pad("", 10) + "|" + none +
                  "\r\n"
                  // Cash payment of a commitment without a court fund source; its number is not a
                  // whole number and is kept as it is.
                  "0001234|000000000000003|" +
                  pad("6", 15) + "|2012|000|P|0000000000300.00|2012-02-10|12|" + pad("12", 20) +
                  "|0000000000001.50|2010|" + pad("2010/301", 15) + "|" + none + "|2012-02-10|" + none +
                  "\r\n");
    // Commitment 21's fund source '002' has a NULL court code, so its record shows 000 and both
    // fund source fields are logged. Each log line gives the commitment number as stored.
    const std::string fonte = "MÓDULO CONTAS - EMPENHOS (EMPENHO Nº 2010/301)";
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{"3|CAMPO F.R.G (FONTE DE RECURSO) NÃO PODE SER VAZIO|" + fonte,
                                        "3|CAMPO F.R.C (FONTE DE RECURSO) NÃO PODE SER VAZIO|" + fonte}));
    EXPECT_EQ(out.files.at(0).id, "46");
}

// Rows 13 and 14 both reverse sub-payments that DESSUB links to commitment 20's first payment. Row
// 14, dated February 2011, is still selected, and its discount of -1 comes out as 1.00.
TEST_F(PaymentWriters, EstornoBaixaDeRapLooksAtTheMonthOnly) {
    auto out = run("AMMESTORNOBAIXADERAP");
    EXPECT_EQ(out.bytes,
              "0001234|000000000000001|000000000000001|2012-02-15|0000000000200.00|0000000000000.00\r\n"
              "0001234|000000000000001|000000000000007|2011-02-10|0000000000050.00|0000000000001.00\r\n");
    EXPECT_TRUE(out.log.empty());
    // Records written and no errors give the status Generated.
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Generated);
}

// Of entity 1's journal rows, the three 'CANCELAMENTO DE RAP PROCESSADOS' rows give one record of
// 1550.50: debits of 1200 and 350.5 and a credit of 1550.5. The consignação row loses its CR LF,
// keeps its accents as single Windows-1252 bytes and is padded to 250. The consignações payment,
// the March row and the Câmara's row give nothing.
TEST_F(PaymentWriters, CancelamentoDividaFlutuante) {
    auto out = run("AMMCANCELAMENTODIVIDAFLUTUANTE");
    EXPECT_EQ(out.bytes, "0001234|   |001|" + pad("CANCELAMENTO DE RAP PROCESSADOS", 250) +
                             "|0000000001550.50\r\n"
                             "0001234|   |001|" +
                             pad("Cancelamento de consigna\xE7\xE3oINSS", 250) + "|0000000000089.90\r\n");
    EXPECT_TRUE(out.log.empty());
}

// Nothing feeds this file, yet it is still created: it exists with zero bytes, status Empty and id
// 50.
TEST_F(PaymentWriters, OrdemPagamentoIsEmpty) {
    auto out = run("AMMORDEMPAGAMENTO");
    EXPECT_TRUE(out.file_exists);
    EXPECT_EQ(out.bytes, "");
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Empty);
    EXPECT_EQ(out.files.at(0).id, "50");
}

// values(3) and values(1, "1236", "8") run each file for another bimester and for an entity code
// that has no rows. All five files must then be empty, with status Empty.
TEST_F(PaymentWriters, OtherBimesterOrEntityGivesEmptyFiles) {
    for (const char* writer : {"AMMPAGAMENTOREALIZADO", "AMMESTORNOPAGAMENTO", "AMMBAIXADERAP",
                               "AMMESTORNOBAIXADERAP", "AMMCANCELAMENTODIVIDAFLUTUANTE"}) {
        for (auto values : {test::values(3), test::values(1, "1236", "8")}) {
            auto out = test::run_writer(*ws_, writer, values);
            EXPECT_EQ(out.bytes, "") << writer;
            EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Empty) << writer;
        }
    }
}

// A NULL amount that reaches the formatter ends the run, naming the file, the row and the field.
TEST_F(PaymentWriters, NullAmountEndsTheRun) {
    struct Case {
        const char* fixture;
        const char* writer;
        const char* message;
    } cases[] = {
        {"INSERT INTO RATEIO_PAGAMENTO VALUES (30, 1, 9, 1, 10, '2012-09-10', 10, NULL, 2, NULL, 1, 501, "
         "30);",
         "AMMPAGAMENTOREALIZADO", "ammPagamentoRealizado.TXT, linha 1, campo 7 (DESCO)"},
        {"INSERT INTO RATEIO_PAGAMENTO VALUES (31, 20, 9, 1, 300, '2012-09-11', 10, NULL, 2, NULL, 1, NULL, "
         "31);",
         "AMMBAIXADERAP", "ammBaixaDeRAP.TXT, linha 1, campo 11 (DESCONTO)"},
        {"INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA) VALUES (1, 10, NULL, 1);"
         "INSERT INTO RATEIO_PAGAMENTO VALUES (32, 1, 10, 1, 10, '2012-09-12', -5, NULL, 2, NULL, NULL, "
         "NULL, 32);",
         "AMMESTORNOPAGAMENTO", "ammEstornoPagamento.TXT, linha 1, campo 7 (DESCONTO)"},
        {"INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA) VALUES (20, 10, 1, 1);"
         "INSERT INTO RATEIO_PAGAMENTO VALUES (33, 20, 10, 1, 300, '2012-09-13', -5, NULL, 3, NULL, NULL, "
         "NULL, 33);",
         "AMMESTORNOBAIXADERAP", "ammEstornoBaixaDeRAP.TXT, linha 1, campo 6 (DESCO)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        // The reversal cases also insert the DESSUB row that links the new sub-payment to a paid
        // one, as the fixture's reversals have.
        ws_->sql(c.fixture);
        try {
            test::run_writer(*ws_, c.writer, test::values(5));
            // Reaching this line means the writer finished instead of throwing.
            ADD_FAILURE() << "the run went on";
        } catch (const gen::RunError& e) {
            // Only a substring is checked: the message must contain the file name, the line, the
            // field number and the field name.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The court document type of a payment by its financial document type: each file's own table, first
// match wins, a cash account before any description.
TEST(PaymentDocumentTypes, EachFileHasItsOwnTable) {
    struct Case {
        const char* descr; // NULL: no document type
        bool cash;
        const char* pagamento;
        const char* baixa;
    } cases[] = {
        {"CHEQUE", false, "01", "01"},
        {"PAGTO EM CHEQUE", false, "01", "10"},
        {"CHEQUE DEPÓSITO", false, "01", "01"},
        {"Aviso de Débito", false, "02", "02"},
        {"AVISO DE DEPOSITO", false, "02", "02"},
        {"BORDERÔ", false, "03", "03"},
        {"FOLHA DE PAGAMENTO", false, "04", "04"},
        {"ENCONTRO DE CONTA", false, "05", "05"},
        {"ENCONTRO DE CONTAS", false, "10", "10"},
        {"DOC", false, "06", "06"},
        {"TED", false, "07", "07"},
        {"TRANSFERÊNCIA POR ORDEM DE PAGAMENTO", false, "10", "10"},
        {"ORDEM BANCÁRIA", false, "10", "10"},
        {"DEPÓSITO - BANCÁRIO", false, "09", "09"},
        {"DEPÓSITO EM CONTA", false, "09", "09"},
        {"DEPOSITO IDENTIFICADO", false, "09", "10"},
        {"DÉBITO - BANCÁRIO", false, "10", "10"},
        {"PAGAMENTO - PELO BRDE", false, "11", "11"},
        {"TRANSFERÊNCIA", false, "10", "10"},
        // The order of the rules decides.
        {"FOLHA DE PAGAMENTO EM CHEQUE", false, "01", "04"},
        {"ORDEM DE PAGAMENTO POR DEPÓSITO", false, "10", "10"},
        {"ORDEM BANCÁRIA COM DEPÓSITO", false, "10", "10"},
        {"PAGAMENTO - PELO BRDE - DÉBITO - BANCÁRIO", false, "10", "10"},
        {nullptr, false, "10", "10"},
        {"CHEQUE", true, "12", "12"},
    };
    test::WorkSpace ws(false);
    std::ostringstream sql;
    sql << "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');\n"
           "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (1, 1, 'N', NULL);\n"
           "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (2, 1, 'S', '3211101000000');\n"
           "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO) VALUES (1, 1, '001', '3112101000000');\n"
           "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO) VALUES (2, 1, '001', '3111101000000');\n"
           "INSERT INTO DESFOR_BANCO (CODIF, BANCO, AGENCIA, CONTA, PADRAO) VALUES (1, '001', '1', '1', "
           "'S');\n"
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF) VALUES (1, 1, 1, 1);\n"
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, ANO_RESTO) VALUES (2, 2, 2, 1, '2011');\n";
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        // A NULL description inserts no type row, so the payment points at a missing type and the
        // expected code is 10.
        if (c.descr) sql << "INSERT INTO TIPO_DOC_FINANCEIRO VALUES (" << n << ", '" << c.descr << "');\n";
        // Payment ids are pkemp*100+n, unique for up to 99 cases. n also fills NUMSUB, the
        // document type and the payment number, so the records come out in case order.
        for (int pkemp : {1, 2})
            sql << "INSERT INTO RATEIO_PAGAMENTO VALUES (" << (pkemp * 100 + n) << ", " << pkemp << ", " << n
                << ", 1, " << pkemp << ", '2012-01-10', 1, 0, " << (c.cash ? 2 : 1) << ", '1', " << n
                << ", NULL, " << n << ");\n";
    }
    ws.sql(sql.str());
    // The document type of each record, in the order of the payment numbers.
    auto types = [&](std::string_view writer, std::size_t field) {
        std::vector<std::string> found;
        std::istringstream lines(test::run_writer(ws, writer, test::values()).bytes);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string f;
            for (std::size_t i = 0; i <= field; ++i)
                std::getline(fields, f, '|');
            found.push_back(f);
        }
        return found;
    };
    auto pagamento = types("AMMPAGAMENTOREALIZADO", 7);
    auto baixa = types("AMMBAIXADERAP", 8);
    // Each file must have exactly one record per case, so the index-by-index comparison below
    // pairs each result with its own case.
    ASSERT_EQ(pagamento.size(), std::size(cases));
    ASSERT_EQ(baixa.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const char* what = cases[i].descr ? cases[i].descr : "(none)";
        EXPECT_EQ(pagamento[i], cases[i].pagamento) << what;
        EXPECT_EQ(baixa[i], cases[i].baixa) << what;
    }
}

// Rows of one payment from several paying accounts: accounts with the same bank, agency (its first
// four characters) and number are summed into one record, whatever their account codes; the records
// of the payment come in the order of the bank (cash accounts without bank first).
TEST(PaymentAccounts, SameBankDetailsSumAndTheBankOrdersTheRecords) {
    // Payment 3 is spread over five accounts. Accounts 2 and 1 share bank 104, agency 0052 once
    // cut to four characters, and the number '9-1' once trailing spaces are ignored. So 100 + 50,
    // with discounts 1 + 0, give one record of 150.00 and 1.00. Accounts 4 and 5 have no bank, so
    // 7 + 3 give one cash record of 10.00 with type 12. Account 3 (bank 001) stays on its own.
    test::WorkSpace ws(false);
    ws.sql(R"(
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (1, 1, 'N', NULL);
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO) VALUES (1, 1, '104', '0052-7', '9-1', '3112101000000');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO) VALUES (2, 1, '104', '0052-9', '9-1  ', '3112102000000');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO) VALUES (3, 1, '001', '1234', '5', '3112103000000');
INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES (4, 1, '3111101000000');
INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES (5, 1, '3111102000000');
INSERT INTO DESFOR_BANCO (CODIF, BANCO, AGENCIA, CONTA, PADRAO) VALUES (1, '237', '2231', '55555-5', 'S');
INSERT INTO ORDPAG (ORDPG, DATAE) VALUES (501, '2012-01-09');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODIF, TPEM) VALUES (1, 10, 1, '2012-01-05', 5000, 1, 'OR');
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (1, 1, '2012-01-10', 1000, 21);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA) VALUES (1, 1, 1, NULL);
INSERT INTO RATEIO_PAGAMENTO VALUES (1, 1, 1, 1, 10, '2012-01-12', 100, 1, 2, '77', NULL, 501, 3);
INSERT INTO RATEIO_PAGAMENTO VALUES (2, 1, 1, 1, 10, '2012-01-12', 50, 0, 1, '77', NULL, 501, 3);
INSERT INTO RATEIO_PAGAMENTO VALUES (3, 1, 1, 1, 10, '2012-01-12', 30, 0, 3, '77', NULL, 501, 3);
INSERT INTO RATEIO_PAGAMENTO VALUES (4, 1, 1, 1, 10, '2012-01-12', 7, 0, 4, '77', NULL, 501, 3);
INSERT INTO RATEIO_PAGAMENTO VALUES (5, 1, 1, 1, 10, '2012-01-12', 3, 0, 5, '77', NULL, 501, 3);
)");
    auto out = test::run_writer(ws, "AMMPAGAMENTOREALIZADO", test::values());
    const std::string head = "2012|000000000000003|0001234|000000000000021|2012-01-12|";
    const std::string middle = "|00000000000000000077|237|2231   |" + pad("55555-5", 14) + "|2012-01-09|";
    // Records follow the bank: the cash record with blank paying-bank fields comes first, then
    // 001, then 104. The rows have no document type, so the bank records get 10.
    EXPECT_EQ(out.bytes, head + "0000000000010.00|0000000000000.00|12" + middle + pad("", 3) + "|" +
                             pad("", 7) + "|" + pad("", 14) + "\r\n" + head +
                             "0000000000030.00|0000000000000.00|10" + middle + "001|1234   |" + pad("5", 14) +
                             "\r\n" + head + "0000000000150.00|0000000000001.00|10" + middle +
                             "104|0052   |" + pad("9-1", 14) + "\r\n");
    // Summing the rows adds no log lines.
    EXPECT_TRUE(test::log_lines(out.log).empty());
}

} // namespace
