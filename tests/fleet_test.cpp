// The fleet and fuel files: exact records and log rows of each writer over a small fleet, the month
// numbers of the meter readings across years, and the stock balance procedure.
#include "data/win1252.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace korval;

namespace {

// A text field of `width` characters.
std::string pad(std::string_view text, std::size_t width) {
    std::string s(text);
    while (utf8_length(s) < width)
        s += ' ';
    return s;
}

// Six vehicles: a truck whose meter was installed in March 2011, a rented car registered without its
// details nor installation date, a machine that never took fuel, an ambulance written off in February,
// a car installed on 1 January 2012 and a machine installed on the last day of 2009; the fuel and
// other products of the stock with entries and issues from December 2011 to March 2012; fuel
// liquidations of the year and of restos a pagar with their reversals, and others that are not fuel,
// not of the year's budget sub-elements or not of the entity.
class FleetWriters : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ws_ = std::make_unique<test::WorkSpace>(false);
        ws_->sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA', '1235', '2');

INSERT INTO VEICULO (SEQUENCIA, MODELO, VINCULO, CODIGO_TIPO_VEI, CODIGO_BEM_PAR, FIPE_CODMODELO, ANO, COMBUSTIVEL, PLACA, RENAVAM, DTCADASTRO, AQUISICAO, KMINICIAL, DTINSTH, HORIMETRO, BAIXADO)
VALUES (1, 'CAMINHÃO', 'PRÓPRIO', 4, 'B1', '509001-3', '2010', 'D', 'AAA-0001', '123', '2012-01-10', '2010-05-03', 45000, '2011-03-15', 'N', 'N');
INSERT INTO VEICULO (SEQUENCIA, MODELO, VINCULO, CODIGO_TIPO_VEI, CODIGO_BEM_PAR, FIPE_CODMODELO, ANO, COMBUSTIVEL, PLACA, RENAVAM, DTCADASTRO, AQUISICAO, KMINICIAL, DTINSTH, HORIMETRO, BAIXADO)
VALUES (2, 'BETA', 'LOCADO', 7, NULL, '  ', NULL, 'X', 'BBB-0002', NULL, '2012-02-03', NULL, 12000, NULL, NULL, NULL);
INSERT INTO VEICULO (SEQUENCIA, MODELO, VINCULO, CODIGO_TIPO_VEI, FIPE_CODMODELO, ANO, COMBUSTIVEL, PLACA, RENAVAM, DTCADASTRO, AQUISICAO, KMINICIAL, DTINSTH, HORIMETRO, BAIXADO)
VALUES (3, 'ALFA', 'CEDIDO', 5, '800112-0', '2011', 'F', 'CCC-0003', '456', '2011-06-01', '2011-06-01', 0, '2012-01-01', 'S', 'N');
INSERT INTO VEICULO (SEQUENCIA, MODELO, VINCULO, CODIGO_TIPO_VEI, FIPE_CODMODELO, ANO, COMBUSTIVEL, PLACA, RENAVAM, DTCADASTRO, AQUISICAO, KMINICIAL, DTINSTH, HORIMETRO, BAIXADO, DTBAIXA, TPBAIXA, NOTAEXPBAIXA)
VALUES (4, 'AMBULÂNCIA', 'PRÓPRIO', 2, '001234-1', '2004', 'D', 'DDD-0004', '789', '2012-03-01', '2004-06-01', 9000, '2004-06-01', 'N', 'S', '2012-02-20', '3', 'ALIENADA EM LEILÃO');
INSERT INTO VEICULO (SEQUENCIA, MODELO, VINCULO, CODIGO_TIPO_VEI, FIPE_CODMODELO, ANO, COMBUSTIVEL, PLACA, RENAVAM, DTCADASTRO, AQUISICAO, KMINICIAL, DTINSTH, HORIMETRO, BAIXADO)
VALUES (5, 'DELTA', 'PRÓPRIO', 1, '1', '2012', 'G', 'EEE-0005', '1', '2011-12-01', '2011-12-01', 12000, '2012-01-01', 'N', 'N');
INSERT INTO VEICULO (SEQUENCIA, MODELO, VINCULO, CODIGO_TIPO_VEI, FIPE_CODMODELO, ANO, COMBUSTIVEL, PLACA, RENAVAM, DTCADASTRO, AQUISICAO, KMINICIAL, DTINSTH, HORIMETRO, BAIXADO)
VALUES (6, 'GAMA', 'PRÓPRIO', 3, '1', '2009', 'D', 'FFF-0006', '1', '2009-12-31', '2009-12-31', 500, '2009-12-31', 'S', 'N');

INSERT INTO CENTROCUSTO (PLACA, PODER, ORGAO, UNIDADE) VALUES ('AAA-0001', '02', '03', '001');
INSERT INTO CENTROCUSTO (PLACA, PODER, ORGAO, UNIDADE) VALUES ('BBB-0002', '02', NULL, NULL);
INSERT INTO CENTROCUSTO (PLACA, PODER, ORGAO, UNIDADE) VALUES ('CCC-0003', '02', '05', '001');
INSERT INTO CENTROCUSTO (PLACA, PODER, ORGAO, UNIDADE) VALUES ('DDD-0004', '02', '03', '001');

INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO, TIPOCOMB) VALUES ('001.001.001', 'GASOLINA COMUM', 'C', 'G');
INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO, TIPOCOMB) VALUES ('001.001.002', 'GASOLINA ADITIVADA', 'C', 'G');
INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO, TIPOCOMB) VALUES ('001.001.003', 'ÓLEO DIESEL', 'C', 'D');
INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO, TIPOCOMB) VALUES ('001.001.004', 'ETANOL', 'C', 'A');
INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO, TIPOCOMB) VALUES ('001.002.001', 'ÓLEO LUBRIFICANTE', 'L', 'D');
INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO, TIPOCOMB) VALUES ('002.001.001', 'PNEU', 'M', NULL);
INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO, TIPOCOMB) VALUES ('002.001.002', 'CÂMARA DE AR', 'M', NULL);
INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO, TIPOCOMB) VALUES ('003.001.001', 'QUEROSENE', 'C', 'K');
INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO, TIPOCOMB) VALUES ('X1', 'GASOLINA SEM CÓDIGO', 'C', 'G');

INSERT INTO REQUI (REQUI, DTPAG, SAID, COMP) VALUES (1, '2011-12-20', 'E', NULL);
INSERT INTO REQUI (REQUI, DTPAG, SAID, COMP) VALUES (9, '2011-12-20', 'S', NULL);
INSERT INTO REQUI (REQUI, DTPAG, SAID, COMP) VALUES (2, '2012-01-09', 'S', NULL);
INSERT INTO REQUI (REQUI, DTPAG, SAID, COMP) VALUES (3, '2012-01-23', 'S', 'N');
INSERT INTO REQUI (REQUI, DTPAG, SAID, COMP) VALUES (4, '2012-02-14', 'S', NULL);
INSERT INTO REQUI (REQUI, DTPAG, SAID, COMP) VALUES (5, '2012-02-16', 'S', 'T');
INSERT INTO REQUI (REQUI, DTPAG, SAID, COMP) VALUES (6, '2012-02-20', 'E', NULL);
INSERT INTO REQUI (REQUI, DTPAG, SAID, COMP) VALUES (7, '2012-03-05', 'S', NULL);

INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (1, 1, NULL, '001.001.001', 500, NULL);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (1, 2, NULL, '001.001.002', 500, NULL);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (1, 3, NULL, '001.001.003', 1000, NULL);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (1, 4, NULL, '003.001.001', 100, NULL);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (1, 5, NULL, 'X1', 70, NULL);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (9, 1, 'AAA-0001', '001.001.003', 10, 44800);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (2, 1, 'AAA-0001', '001.001.003', 100, 46000);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (2, 2, 'AAA-0001', '002.001.001', 2, 45900);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (2, 3, 'BBB-0002', '001.001.001', 40, 12350);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (2, 4, 'BBB-0002', '001.001.002', 40, 12350);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (3, 1, 'AAA-0001', '001.001.003', 50, 47000);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (3, 2, 'AAA-0001', '001.001.003', NULL, 46950);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (3, 3, NULL, '001.001.003', 4.5, NULL);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (3, 4, '', '001.002.001', 1.25, NULL);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (4, 1, 'AAA-0001', '001.001.002', 30, NULL);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (4, 2, NULL, '001.001.001', 2.25, NULL);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (5, 1, NULL, '001.001.003', 300, NULL);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (6, 1, NULL, '001.001.004', 200, NULL);
INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (7, 1, 'AAA-0001', '001.001.003', 80, 48000);

INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (1, 1, '02', '03', '001', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, BALCO) VALUES (2, 1, '02', '03', '001', 'S', '3211101000000');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (3, 2, '01', '01', '001', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, BALCO) VALUES (4, 1, '02', '03', '001', 'S', '2188101010000');

INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, BALCO_TCE) VALUES (10, 10, 1, '2012-01-04', 9000, '33390300102');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, BALCO_TCE) VALUES (11, 11, 1, '2012-01-04', 9000, '33390300106');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, BALCO_TCE) VALUES (12, 12, 1, '2012-01-04', 9000, '33390390000');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, BALCO_TCE) VALUES (13, 13, 3, '2012-01-04', 9000, '33390300102');
INSERT INTO DESPES (PKEMP, NEMPG, NEMPG_XML, FICHA, DATAE, VADEM, BALCO_TCE, ANO_RESTO) VALUES (20, 15, '15022011', 2, '2011-11-10', 9000, '33390300106', '2011');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, BALCO_TCE, ANO_RESTO) VALUES (21, 16, 4, '2011-11-10', 9000, '33390300101', '2011');

INSERT INTO VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (10, 1, NULL, '2012-01-20', 300.00, 1);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (10, 2, NULL, '2012-02-10', 200.00, 3);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (10, 3, 1, '2012-02-15', -100.00, 4);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (10, 4, NULL, '2012-03-05', 50.00, 6);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (11, 1, NULL, '2012-01-21', 70.00, 2);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (12, 1, NULL, '2012-01-22', 90.00, 5);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (13, 1, NULL, '2012-01-20', 40.00, 1);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (20, 1, NULL, '2012-01-26', 850.00, 7);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (20, 2, 1, '2012-02-27', -85.00, 8);
INSERT INTO VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, LIQSEQ_ORDCRONOL) VALUES (21, 1, NULL, '2012-01-27', 10.00, 9);

INSERT INTO VIEWLIQ_ITEM (PKEMP, NUMLIQ, ITEM, QTD) VALUES (10, 1, 1, 50);
INSERT INTO VIEWLIQ_ITEM (PKEMP, NUMLIQ, ITEM, QTD) VALUES (10, 1, 2, 50);
INSERT INTO VIEWLIQ_ITEM (PKEMP, NUMLIQ, ITEM, QTD) VALUES (10, 1, 3, 50);
INSERT INTO VIEWLIQ_ITEM (PKEMP, NUMLIQ, ITEM, QTD) VALUES (20, 1, 1, 300);
)");
    }
    static void TearDownTestSuite() { ws_.reset(); }

    static test::WriterOutput run(std::string_view writer, int bimester = 1) {
        return test::run_writer(*ws_, writer, test::values(bimester));
    }
    static std::string text(const test::WriterOutput& out) { return from_win1252(out.bytes); }
    static std::unique_ptr<test::WorkSpace> ws_;
};
std::unique_ptr<test::WorkSpace> FleetWriters::ws_;

const std::string kVeiculos = "MÓDULO COMPRAS - CADASTRO DE VEÍCULOS \r (PLACA Nº ";

TEST_F(FleetWriters, CadFrotaVeiculosLogsMissingDetailsAndStillWritesTheVehicle) {
    auto out = run("AmmCadFrotaVeiculos");
    EXPECT_EQ(text(out),
              // Ordered by description; an unknown bond, nature and fuel are 99, 99 and 99.
              "0001234|0000002|" + pad("BETA", 100) + "|03|0099|" + pad("", 10) + "|" + pad("", 12) +
                  "|0000|99|" + pad("BBB-0002", 12) + "|" + pad("", 20) +
                  "|2012-02-03\r\n"
                  "0001234|0000001|" +
                  pad("CAMINHÃO", 100) + "|01|0005|" + pad("B1", 10) + "|" + pad("509001-3", 12) +
                  "|2010|03|" + pad("AAA-0001", 12) + "|" + pad("123", 20) + "|2012-01-10\r\n");
    const std::string hint = kVeiculos + "BBB-0002), NOME: BETA";
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "1|CAMPO CÓDIGO DO MODELO DA TABELA FIPE NÃO PODE SER VAZIO|" + hint,
                  "1|CAMPO RENAVAM NÃO PODE SER VAZIO|" + hint,
                  "1|CAMPO ANO DE FABRICAÇÃO DO VEÍCULO NÃO PODE SER VAZIO|" + hint,
              }));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
    EXPECT_EQ(out.files.at(0).arquivo, "AmmCadFrotaVeiculos.TXT");
    EXPECT_EQ(out.files.at(0).id, "00");
}

TEST_F(FleetWriters, FuelLiquidationsAndReversals) {
    struct Case {
        const char* writer;
        const char* arquivo;
        std::string bytes;
    } cases[] = {
        // 300.00 in three items of 50 litres; 200.00 without items counts 1. Sub-element 06, other
        // expenses, other entities and March are left out.
        {"AMMLIQUIDACAOCOMBUSTIVEL", "ammLiquidacaoCombustivel.TXT",
         "0001234|000000000000001|2012|02|01|000150.000|0000000000300.00\r\n"
         "0001234|000000000000003|2012|02|02|000001.000|0000000000200.00\r\n"},
        // Restos a pagar: any sub-element of fuel, with the year of origin and of the commitment.
        {"AMMLIQUIDACAOCOMBUSTIVELRAP", "ammLiquidacaoCombustivelRAP.TXT",
         "0001234|000000000000007|2012|2011|2011|06|01|000300.000|0000000000850.00\r\n"},
        // A reversal of 100.00 carries the sequence and year of the liquidation it undoes.
        {"AMMESTLIQUIDACAOCOMBUSTIVEL", "AmmEstLiquidacaoCombustivel.TXT",
         "0001234|000000000000001|2012|000000000000004|02|02|000001.000|0000000000100.00\r\n"},
        {"AMMESTLIQUIDACAOCOMBUSTIVELRAP", "ammEstLiquidacaoCombustivelRAP.TXT",
         "0001234|000000000000007|2012|2011|2011|000000000000008|06|02|000001.000|0000000000085.00\r\n"},
    };
    for (const auto& c : cases) {
        auto out = run(c.writer);
        EXPECT_EQ(text(out), c.bytes) << c.writer;
        EXPECT_TRUE(out.log.empty()) << c.writer;
        EXPECT_EQ(out.files.at(0).arquivo, c.arquivo) << c.writer;
        EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Generated) << c.writer;
    }
    // Another entity: only its own liquidation.
    auto camara = test::run_writer(*ws_, "AMMLIQUIDACAOCOMBUSTIVEL", test::values(1, "1235", "2"));
    EXPECT_EQ(text(camara), "0001235|000000000000001|2012|02|01|000001.000|0000000000040.00\r\n");
}

TEST_F(FleetWriters, MovementAndLoss) {
    // Fuel issued to vehicles by month and vehicle (a transfer and the lubricant left out; both petrol
    // products together); fuel issued without a vehicle is a workshop loss of type 4.
    auto movimento = run("AMMMOVIMENTOCOMBUSTIVEL");
    EXPECT_EQ(text(movimento), "0001234|0000001|03|01|000150.000\r\n"
                               "0001234|0000002|02|01|000080.000\r\n"
                               "0001234|0000001|02|02|000030.000\r\n");
    EXPECT_TRUE(movimento.log.empty());
    const std::string oficina = pad("PEQUENA QUANTIDADE UTILIZADA EM OFICINA", 500);
    auto perda = run("AMMPERDACOMBUSTIVEL");
    EXPECT_EQ(text(perda), "0001234|03|01|04|000005.750|" + oficina + "\r\n0001234|02|02|04|000002.250|" +
                               oficina + "\r\n");
    EXPECT_TRUE(perda.log.empty());
    EXPECT_EQ(perda.files.at(0).arquivo, "AmmPerdaCombustivel.TXT");
}

TEST_F(FleetWriters, StockProcedureGivesEachProductsBalances) {
    auto rs = ws_->db().query(
        "SELECT PRODUTO, SALDO_ANTERIOR, SALDO_ATUAL FROM BALANCETE_COMPRAS(?, ?, ?) ORDER BY PRODUTO",
        {Date{2012, 2, 1}, Date{2012, 2, 29}, std::string("___.___.___")});
    std::vector<std::string> rows;
    for (auto row : rs)
        rows.push_back(row.text(0) + " " + row.text(1) + " " + row.text(2));
    // Entries add, issues subtract, transfers leave the stock whole; a code outside the mask is not read;
    // a product that never moved has balances 0.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "001.001.001 460 457,75",
                        "001.001.002 460 430",
                        "001.001.003 835,5 835,5",
                        "001.001.004 0 200",
                        "001.002.001 -1,25 -1,25",
                        "002.001.001 -2 -2",
                        "002.001.002 0 0",
                        "003.001.001 100 100",
                    }));
}

TEST_F(FleetWriters, StockSumsTheProductsOfEachFuel) {
    // The two petrol products end January with the same balances: both count. A fuel the court does not
    // know is written with code 00.
    auto out = run("AmmEstoqueCombustivel");
    EXPECT_EQ(text(out), "0001234|01|01|000000.000|000000.000\r\n"
                         "0001234|02|01|001000.000|000920.000\r\n"
                         "0001234|03|01|000990.000|000835.500\r\n"
                         "0001234|00|01|000100.000|000100.000\r\n"
                         "0001234|01|02|000000.000|000200.000\r\n"
                         "0001234|02|02|000920.000|000887.750\r\n"
                         "0001234|03|02|000835.500|000835.500\r\n"
                         "0001234|00|02|000100.000|000100.000\r\n");
    EXPECT_TRUE(out.log.empty());
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Generated);
}

TEST_F(FleetWriters, HodometroCountsMonthsFromTheInstallationAcrossYears) {
    auto out = run("AMMHODOMETROHORIMETRO");
    EXPECT_EQ(text(out),
              // Installed March 2011: January is month 11, February 12. January starts at the installation
              // reading; February at the smallest reading of the last day before it, and ends at the
              // largest before it when the month's deliveries have no reading.
              "0001234|0000001|0000011|01|01|2012-01-23|0000045000|0000047000|0|\r\n"
              "0001234|0000001|0000012|02|01|2012-02-14|0000046950|0000047000|0|\r\n"
              // No installation date: logged, and no month counted from 1899.
              "0001234|0000002|0000000|01|01|2012-01-09|0000012000|0000012350|0|\r\n"
              "0001234|0000002|0000000|02|01|2012-02-29|0000012350|0000012350|0|\r\n"
              // The machine with no delivery and no initial reading writes nothing; the written-off
              // ambulance is not read. No delivery: the initial reading twice, the month's last day.
              "0001234|0000005|0000001|01|01|2012-01-31|0000012000|0000012000|0|\r\n"
              "0001234|0000005|0000002|02|01|2012-02-29|0000012000|0000012000|0|\r\n"
              // Installed on the last day of 2009: January 2012 is month 26; an hour meter.
              "0001234|0000006|0000026|01|02|2012-01-31|0000000500|0000000500|0|\r\n"
              "0001234|0000006|0000027|02|02|2012-02-29|0000000500|0000000500|0|\r\n");
    EXPECT_EQ(
        test::log_lines(out.log),
        (std::vector<std::string>{"3|CAMPO DATA DE INSTALAÇÃO DO HODÔMETRO/HORÍMETRO NÃO PODE SER VAZIO|" +
                                  kVeiculos + "BBB-0002)"}));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);

    // November and December: from the last delivery before November (March).
    auto last = run("AMMHODOMETROHORIMETRO", 6);
    EXPECT_EQ(text(last).substr(0, 2 * 67),
              "0001234|0000001|0000021|11|01|2012-11-30|0000048000|0000048000|0|\r\n"
              "0001234|0000001|0000022|12|01|2012-12-31|0000048000|0000048000|0|\r\n");
}

TEST_F(FleetWriters, OrgaoUnidadeListsEveryVehicleOnlyInTheFirstBimester) {
    auto out = run("AMMORGAOUNIDADEVEICULO");
    EXPECT_EQ(text(out), "0001234|0000001|03|001|2012|2010-05-03\r\n"
                         "0001234|0000002|00|000|2012|          \r\n"
                         "0001234|0000003|05|001|2012|2011-06-01\r\n"
                         "0001234|0000004|03|001|2012|2004-06-01\r\n");
    const std::string centro =
        "MÓDULO COMPRAS - CADASTRO DE CENTRO DE CUSTO PARA VEÍCULOS \r (PLACA Nº BBB-0002)";
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "2|CAMPO DATA DE AQUISIÇÃO NÃO PODE SER VAZIO|" + kVeiculos + "BBB-0002)",
                  "2|CAMPO ORGÃO NÃO PODE SER VAZIO|" + centro,
                  "2|CAMPO UNIDADE NÃO PODE SER VAZIO|" + centro,
              }));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
    // March and April: only the vehicle registered then.
    auto second = run("AMMORGAOUNIDADEVEICULO", 2);
    EXPECT_EQ(text(second), "0001234|0000004|03|001|2012|2004-06-01\r\n");
    EXPECT_TRUE(second.log.empty());
}

TEST_F(FleetWriters, BaixaVeiculos) {
    auto out = run("AMMBAIXAVEICULOSEQUIPAMENTOS");
    EXPECT_EQ(text(out), "0001234|0000004|2012-02-20|03|" + pad("ALIENADA EM LEILÃO", 500) + "\r\n");
    EXPECT_TRUE(out.log.empty());
    EXPECT_EQ(out.files.at(0).arquivo, "ammBaixaVeiculosEquipamentos.TXT");
    EXPECT_EQ(text(run("AMMBAIXAVEICULOSEQUIPAMENTOS", 2)), "");
}

TEST_F(FleetWriters, EmptyFilesAreNotGenerated) {
    struct Case {
        const char* writer;
        const char* arquivo;
        const char* id;
    } cases[] = {{"AMMESTMOVIMENTOCOMBUSTIVEL", "AmmEstMovimentoCombustivel.TXT", "06"},
                 {"AMMCOMBUSTIVELRECEBIDO", "ammCombustivelRecebido.TXT", "12"}};
    for (const auto& c : cases) {
        auto out = run(c.writer);
        EXPECT_EQ(out.bytes, "") << c.writer;
        EXPECT_TRUE(out.file_exists) << c.writer;
        EXPECT_TRUE(out.log.empty()) << c.writer;
        EXPECT_EQ(out.files.at(0).arquivo, c.arquivo) << c.writer;
        EXPECT_EQ(out.files.at(0).status, gen::FileStatus::NotGenerated) << c.writer;
        EXPECT_EQ(out.files.at(0).tipo, "Controle Interno") << c.writer;
        EXPECT_EQ(out.files.at(0).id, c.id) << c.writer;
    }
}

} // namespace
