/*
 * Tests report writers that read debts, their account journal and travel allowances from a
 * workspace database. test::run_writer runs a named writer for a bimester given by test::values.
 * It returns the written bytes, the log and file records with an id and a status. The lines are
 * pipe-separated, fixed-width and end in CRLF. The DebtWriters fixture fills one database for the
 * whole suite, so rows a test inserts stay for the tests that run after it. The allowance tests
 * rewrite the law register with write_law_register before each run, and a last test runs the
 * writers over a large generated data set in its own workspace.
 */
#include "data/datapacket.h"
#include "sample/work_folder.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korval;

namespace {

// Cuts text to width and pads it with spaces, matching the fixed-width text columns of the
// writers. For example, pad("STN-1", 30) is "STN-1" followed by 25 spaces.
std::string pad(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

// The daily-allowance law register with the given rows (Lei, AnoLei, DataPubLei, NumeroAto, AnoAto;
// an empty text is a missing value).
void write_law_register(test::WorkSpace& ws, const std::vector<std::array<std::string, 5>>& rows) {
    // FieldDef is filled positionally as name, type and width. DataPubLei is a dateTime, so rows
    // give it in regional form, such as "15/03/2009 00:00:00".
    DataPacket p({{"Lei", "string", 10},
                  {"AnoLei", "string", 4},
                  {"DataPubLei", "dateTime"},
                  {"NumeroAto", "string", 10},
                  {"AnoAto", "string", 4}});
    for (const auto& r : rows) {
        std::vector<DataPacket::Value> values;
        for (const auto& v : r)
            values.push_back(v.empty() ? DataPacket::Value() : DataPacket::Value(v));
        p.add_row(values);
    }
    // The save replaces any earlier register, so each call starts the allowance writer from
    // exactly these rows.
    p.save(ws.data_dir() / "LeiDiarias.xml");
}

// Funded debts, the journal of their accounts through the year, and travel allowances.
class DebtWriters : public ::testing::Test {
  protected:
    // One workspace for the suite with two entities (audit codes 1234 and 1235) and five debts.
    // Debt 7 has CR LF in its description, debt 8 has NUMDOC '1.5', debt 9 is signed in March,
    // debt 10 in 2011 and debt 11 belongs to entity 2. The journal and the allowances are
    // described in the SQL comments.
    static void SetUpTestSuite() {
        ws_ = new test::WorkSpace(false);
        ws_->sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA', '1235', '2');

INSERT INTO CADDIVIDA_FUNDADA (CODIGO, EMPRESA, BALCO_TCE, BALCO_TIPO, NUMDOC, DESCR, QTDEPARC, PARCPAGASATEJAN, STN, DATA_STN, DTASSI, LEI, DTLEI)
VALUES (7, 1, '6021101000000', 'P', '12', 'FINANCIAMENTO' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'DA PAVIMENTAÇÃO', 96, 13, 'STN-1', '2012-01-20', '2012-01-10', '10/2012', '2012-01-02');
INSERT INTO CADDIVIDA_FUNDADA (CODIGO, EMPRESA, BALCO_TCE, BALCO_TIPO, NUMDOC, DESCR, QTDEPARC, PARCPAGASATEJAN, DTASSI)
VALUES (8, 1, '6031201000000', 'P', '1.5', 'PARCELAMENTO INSS', 60, 0, '2012-02-29');
INSERT INTO CADDIVIDA_FUNDADA (CODIGO, EMPRESA, BALCO_TCE, DTASSI) VALUES (9, 1, '6022101000000', '2012-03-01');
INSERT INTO CADDIVIDA_FUNDADA (CODIGO, EMPRESA, BALCO_TCE, DTASSI) VALUES (10, 1, '6022102000000', '2011-12-30');
INSERT INTO CADDIVIDA_FUNDADA (CODIGO, EMPRESA, BALCO_TCE, DTASSI) VALUES (11, 2, '6022103000000', '2012-01-30');

-- Debt 7: opening balance and a correction on 1 January, amortisations every month.
INSERT INTO CONDIA_TCE (UG, DATAE, MASCARA, DEBIT, CREDI, IE) VALUES (1, '2012-01-01', '6021101000000', 0, 1000, 1);
INSERT INTO CONDIA_TCE (UG, DATAE, MASCARA, DEBIT, CREDI, IE) VALUES (1, '2012-01-01', '6021101000000', 0, 20.5, 3);
INSERT INTO CONDIA_TCE (UG, DATAE, MASCARA, DEBIT, CREDI, IE) VALUES (1, '2012-01-02', '6021101000000', 100, 0, 5);
INSERT INTO CONDIA_TCE (UG, DATAE, MASCARA, DEBIT, CREDI, IE) VALUES (1, '2012-02-10', '6021101000000', 100, 0, 5);
INSERT INTO CONDIA_TCE (UG, DATAE, MASCARA, DEBIT, CREDI, IE) VALUES (1, '2012-02-20', '6021101000000', 0.25, 0, 5);
INSERT INTO CONDIA_TCE (UG, DATAE, MASCARA, DEBIT, CREDI, IE) VALUES (1, '2012-03-10', '6021101000000', 100, 0, 5);
INSERT INTO CONDIA_TCE (UG, DATAE, MASCARA, DEBIT, CREDI, IE) VALUES (1, '2012-04-10', '6021101000000', 100, 50, 5);
INSERT INTO CONDIA_TCE (UG, DATAE, MASCARA, DEBIT, CREDI, IE) VALUES (1, '2012-05-10', '6021101000000', 100, 0, 5);
INSERT INTO CONDIA_TCE (UG, DATAE, MASCARA, DEBIT, CREDI, IE) VALUES (1, '2012-12-31', '6021101000000', 100, 0, 5);
-- Debt 8: from February; a mask without a debt; another entity; an account that is not debt.
INSERT INTO CONDIA_TCE (UG, DATAE, MASCARA, DEBIT, CREDI, IE) VALUES (1, '2012-02-29', '6031201000000', 0, 600, 5);
INSERT INTO CONDIA_TCE (UG, DATAE, MASCARA, DEBIT, CREDI, IE) VALUES (1, '2012-02-12', '6011201000000', 0, 5000, 5);
INSERT INTO CONDIA_TCE (UG, DATAE, MASCARA, DEBIT, CREDI, IE) VALUES (2, '2012-02-12', '6021101000000', 0, 999, 5);
INSERT INTO CONDIA_TCE (UG, DATAE, MASCARA, DEBIT, CREDI, IE) VALUES (1, '2012-02-12', '1111101000000', 0, 999, 5);

-- Travel allowances of liquidations: of a commitment of the year and of one of 2010, of a RAP line
-- (left out) and of March.
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 1, 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (2, 1, 'S', '3211101000000');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (1, 5, 1, '2012-01-05', 900);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (2, 6, 1, '2010-12-05', 300);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (3, 7, 2, '2011-12-05', 300);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 1, '2012-01-20', 600);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (2, 1, '2012-02-20', 300);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (3, 1, '2012-02-20', 300);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 2, '2012-03-20', 300);
INSERT INTO TCMCE_DIARIA VALUES (1, 1, '2012-01-10', '2012-01-12', 3, 450.5, 'CURITIBA - PR', 'CURSO' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'NO TCE');
INSERT INTO TCMCE_DIARIA VALUES (2, 1, '2012-02-10', NULL, 2, 300, 'LONDRINA', 'REUNIÃO');
INSERT INTO TCMCE_DIARIA VALUES (3, 1, '2012-02-10', '2012-02-11', 2, 300, 'MARINGÁ', 'RAP');
INSERT INTO TCMCE_DIARIA VALUES (1, 2, '2012-03-10', '2012-03-11', 1, 150, 'CASCAVEL', 'MARÇO');
)");
    }
    // The suite owns ws_: it is created in SetUpTestSuite and deleted here.
    static void TearDownTestSuite() { delete ws_; }
    static test::WorkSpace* ws_;
};
test::WorkSpace* DebtWriters::ws_ = nullptr;

TEST_F(DebtWriters, DividaFundadaReportsTheDebtsSignedUpToTheBimester) {
    auto first = test::run_writer(*ws_, "AMMDIVIDAFUNDADA", test::values(1));
    // The CR LF of the description is removed ("FINANCIAMENTODA") and the text is written in
    // single-byte form. NUMDOC '12' becomes 0012, and 96 instalments become 096.
    const std::string seven = "0001234|0000007|6021101000000|P|0012|" + pad("10/2012", 30) + "|2012-01-02|" +
                              pad("STN-1", 30) + "|2012-01-20|" +
                              pad("FINANCIAMENTODA PAVIMENTA\xC7\xC3O", 250) + "|096|013|2012-01-10\r\n";
    // NUMDOC '1.5' is written 0015 with the point dropped, and the missing law and STN columns are
    // blank-padded.
    const std::string eight = "0001234|0000008|6031201000000|P|0015|" + pad("", 30) + "|" + pad("", 10) +
                              "|" + pad("", 30) + "|" + pad("", 10) + "|" + pad("PARCELAMENTO INSS", 250) +
                              "|060|000|2012-02-29\r\n";
    EXPECT_EQ(first.bytes, seven + eight);
    EXPECT_TRUE(first.log.empty());
    // Neither bimester reports debt 10, signed in 2011, or debt 11, of entity 2.
    EXPECT_EQ(first.files.at(0).id, "70");
    // A debt signed in March comes with the second bimester.
    auto second = test::run_writer(*ws_, "AMMDIVIDAFUNDADA", test::values(2));
    // Debt 9 has no BALCO_TIPO, which gives a single space, and zeros in its numeric columns.
    EXPECT_EQ(second.bytes, seven + eight + "0001234|0000009|6022101000000| |0000|" + pad("", 30) + "|" +
                                pad("", 10) + "|" + pad("", 30) + "|" + pad("", 10) + "|" + pad("", 250) +
                                "|000|000|2012-03-01\r\n");
}

// The follow-up of each debt: its running balance and totals per month of the bimester, from the
// movement before the window.
TEST_F(DebtWriters, AcompanhamentoDividaFundadaCarriesRunningBalances) {
    // Every row ends with two zero money columns.
    const std::string zeros = "|0000000000000.00|0000000000000.00";
    // Builds one expected line: audit code, debt code, month, end of bimester, balance, debits and
    // credits.
    auto row = [&](std::string_view code, std::string_view month, std::string_view end,
                   std::string_view balance, std::string_view debits, std::string_view credits) {
        return "0001234|" + std::string(code) + "|" + std::string(month) + "|" + std::string(end) + "|" +
               std::string(balance) + "|" + std::string(debits) + "|" + std::string(credits) + zeros + "\r\n";
    };
    struct Case {
        int bimester;
        std::string bytes;
    } cases[] = {
        // The opening entry and the correction of 1 January are earlier movement; the window starts
        // on 2 January. Two months of one debt continue one balance.
        {1,
         row("0000000000", "02", "2012-02-29", "0000000005000.00", "0000000000000.00", "0000000005000.00") +
             row("0000000007", "01", "2012-02-29", "0000000000920.50", "0000000000100.00",
                 "0000000000020.50") +
             row("0000000007", "02", "2012-02-29", "0000000000820.25", "0000000000200.25",
                 "0000000000020.50") +
             row("0000000008", "02", "2012-02-29", "0000000000600.00", "0000000000000.00",
                 "0000000000600.00")},
        // January and February are carried in the opening balance and in the totals.
        {2,
         row("0000000007", "03", "2012-04-30", "0000000000720.25", "0000000000300.25", "0000000000020.50") +
             row("0000000007", "04", "2012-04-30", "0000000000670.25", "0000000000400.25",
                 "0000000000070.50")},
        // The sixth bimester ends on 31 December.
        {6,
         row("0000000007", "12", "2012-12-31", "0000000000470.25", "0000000000600.25", "0000000000070.50")},
    };
    for (const auto& c : cases) {
        auto out = test::run_writer(*ws_, "AMMACOMPANHAMENTODIVIDAFUNDADA", test::values(c.bimester));
        EXPECT_EQ(out.bytes, c.bytes) << "bimester " << c.bimester;
    }
    // The mask without a debt gives one log line and marks the file as having errors, yet its row
    // is still written.
    auto first = test::run_writer(*ws_, "AMMACOMPANHAMENTODIVIDAFUNDADA", test::values(1));
    EXPECT_EQ(
        test::log_lines(first.log),
        (std::vector<std::string>{
            "1|MASCARA 6011201000000 NÃO POSSUÍ DIVIDA FUNDADA CADASTRADA NO CADASTRO DE DÍVIDA FUNDADA |"
            "MÓDULO DIÁRIO-RAZÃO - FILTRE A MASCARA 6011201000000 - \"E VERIFIQUE QUAIS RECEITAS OU "
            "PAGAMENTOS QUE OCORRERAM\" \rMÓDULO CONTAS - CADASTROS AUXILIARES - \"24-DIVIDA FUNDADA\" \r E "
            "EFETUE O CADASTRO"}));
    EXPECT_EQ(first.files.at(0).status, gen::FileStatus::Errors);
}

TEST_F(DebtWriters, ControleDiariaTakesTheLawOfTheCommitmentYear) {
    // The CR LF of the reason is removed, and the missing return date of the second trip becomes
    // ten spaces.
    const std::string trip1 = "|2012-01-10|2012-01-12|003|0000000000450.50|" + pad("CURITIBA - PR", 100) +
                              "|" + pad("CURSONO TCE", 250) + "\r\n";
    const std::string trip2 = "|2012-02-10|" + pad("", 10) + "|002|0000000000300.00|" + pad("LONDRINA", 100) +
                              "|" + pad("REUNI\xC3O", 250) + "\r\n";
    // Each log hint ends with the commitment number and ")".
    const std::string hint = "MÓDULO TCE PR - Configurações\\Lei Diárias \r (EMPENHO Nº ";

    // The law of 2012 has no publication date yet; the commitment of 2010 has no law of its own and
    // keeps the law found last.
    write_law_register(*ws_, {{{"1520", "2009", "15/03/2009 00:00:00", "45", "2010"}},
                              {{"1874", "2012", "", "12", "2012"}}});
    auto out = test::run_writer(*ws_, "AMMCONTROLEDIARIA", test::values(1));
    // A line holds commitment year, commitment number, audit code, law number, law year,
    // publication date, act number and act year, followed by the trip. Commitment 7, of a line
    // marked EXTRA 'S', and the March liquidation are not in bimester 1.
    EXPECT_EQ(out.bytes, "2012|000000000000005|0001234|0000001874|2012|" + pad("", 10) + "|0000000012|2012" +
                             trip1 + "2010|000000000000006|0001234|0000001874|2012|" + pad("", 10) +
                             "|0000000012|2012" + trip2);
    // The law has no publication date, so each of the two allowances logs one line.
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "1|CAMPO DATA DE PUBLICAÇÃO DA LEI DE DIÁRIAS NÃO PODE SER VAZIO|" + hint + "5)",
                  "2|CAMPO DATA DE PUBLICAÇÃO DA LEI DE DIÁRIAS NÃO PODE SER VAZIO|" + hint + "6)"}));
    EXPECT_EQ(out.files.at(0).id, "41");

    // No law of either year: the register's first law by year.
    write_law_register(*ws_, {{{"1874", "2011", "", "12", "2011"}},
                              {{"1520", "2009", "15/03/2009 00:00:00", "45", "2010"}}});
    out = test::run_writer(*ws_, "AMMCONTROLEDIARIA", test::values(1));
    // The regional date of the register is written as 2009-03-15, and since it is present the log
    // stays empty.
    const std::string law = "|0001234|0000001520|2009|2009-03-15|0000000045|2010";
    EXPECT_EQ(out.bytes, "2012|000000000000005" + law + trip1 + "2010|000000000000006" + law + trip2);
    EXPECT_TRUE(out.log.empty());

    // An empty register: no law.
    write_law_register(*ws_, {});
    out = test::run_writer(*ws_, "AMMCONTROLEDIARIA", test::values(1));
    // Without a law, its columns are zeros and blanks, and only this prefix is checked.
    const std::string no_law =
        "2012|000000000000005|0001234|0000000000|0000|" + pad("", 10) + "|0000000000|0000|";
    EXPECT_EQ(out.bytes.substr(0, no_law.size()), no_law);
    // Both allowances still log the missing publication date.
    EXPECT_EQ(out.log.size(), 2u);
}

TEST_F(DebtWriters, NullValueOfAnAllowanceEndsTheRun) {
    write_law_register(*ws_, {{{"1520", "2009", "15/03/2009 00:00:00", "45", "2010"}}});
    // A September liquidation with an allowance whose value is NULL; bimester 5 takes it in.
    ws_->sql(
        "INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 5, '2012-09-20', 10);"
        "INSERT INTO TCMCE_DIARIA VALUES (1, 5, '2012-09-10', '2012-09-11', 1, NULL, 'CASCAVEL', 'CURSO');");
    try {
        test::run_writer(*ws_, "AMMCONTROLEDIARIA", test::values(5));
        ADD_FAILURE() << "the run went on";
    } catch (const gen::RunError& e) {
        // The error names the output file, the line and the field number with its name.
        EXPECT_NE(std::string(e.what()).find("ammControleDiaria.TXT, linha 1, campo 12 (VLR_TOTAL)"),
                  std::string::npos)
            << e.what();
    }
}

// Credit operations are sent empty even when a commitment under a contract is paid, and so are the
// members of commissions and the counterparts.
TEST_F(DebtWriters, FilesSentEmpty) {
    // Ties commitment 1 to a contract and records a payment of its first liquidation, so the
    // credit operation writer has a paid commitment under a contract to see.
    ws_->sql(R"(
INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, EMPRESA) VALUES ('0001/2012', 1, 1);
UPDATE DESPES SET CONTRATO = '0001/2012' WHERE PKEMP = 1;
INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES (1, 1, '3112101000000');
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ) VALUES (1, 1, 1);
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, EMPRESA, NEMPG, DTLAN, VALOR, CONTA, PAGSEQ_ORDCRONOL)
VALUES (1, 1, 1, 1, 5, '2012-01-25', 600, 1, 1);
)");
    struct Case {
        const char* writer;
        const char* id;
    } cases[] = {{"AMMEXECANTOPERCREDITO", "69"},
                 {"AMMCOMPONENTECOMISSAO", "63"},
                 {"AMMCONTRAPARTIDAOPCREDITO", "82"}};
    for (const auto& c : cases) {
        auto out = test::run_writer(*ws_, c.writer, test::values(1));
        // Each file is created even though it has no bytes, and its status is Empty rather than an
        // error.
        EXPECT_TRUE(out.file_exists) << c.writer;
        EXPECT_EQ(out.bytes, "") << c.writer;
        EXPECT_TRUE(out.log.empty()) << c.writer;
        EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Empty) << c.writer;
        EXPECT_EQ(out.files.at(0).id, c.id) << c.writer;
    }
}

// The large data set pays the liquidations of the commitments it made, adds debts and travel
// allowances, and the writers read them.
TEST(LargeDebtAndPayments, PaysMostLiquidationsOfTheYear) {
    test::WorkSpace ws(false);
    ws.sql("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');");
    // The payments pay liquidations of the commitments filled before them, so this order is kept.
    fill_large_commitments(ws.db(), 1);
    fill_large_debt(ws.db(), 1);
    fill_large_payments(ws.db(), 1);
    // Gives the allowance writer a law with a publication date.
    write_law_register(ws, {{{"1520", "2009", "15/03/2009 00:00:00", "45", "2010"}}});
    // Counts the lines a writer produces for bimester 2. The checks are ranges rather than exact
    // counts.
    auto lines = [&](std::string_view writer) {
        const std::string bytes = test::run_writer(ws, writer, test::values(2)).bytes;
        return std::count(bytes.begin(), bytes.end(), '\n');
    };
    EXPECT_GT(lines("AMMPAGAMENTOREALIZADO"), 800);
    EXPECT_LT(lines("AMMPAGAMENTOREALIZADO"), 1800);
    EXPECT_GT(lines("AMMESTORNOPAGAMENTO"), 5);
    EXPECT_GT(lines("AMMBAIXADERAP"), 40);
    EXPECT_GT(lines("AMMCANCELAMENTODIVIDAFLUTUANTE"), 3);
    EXPECT_GT(lines("AMMCONTROLEDIARIA"), 10);
    EXPECT_GT(lines("AMMACOMPANHAMENTODIVIDAFUNDADA"), 20);
}

} // namespace
