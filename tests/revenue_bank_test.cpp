// The revenue, bank and accounting files: exact records and log rows over small fixtures, the fund
// check and the split of revenue by percentage, the journals' day numbers across bimesters, and the
// bank reconciliation's numbering, replacement and rollback.
#include "layouts/budget/revenue_bank.h"
#include "sample/work_folder.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korval;

namespace {

// The bytes of a text field of `width` (Windows-1252 text, one byte a character).
std::string pad(std::string_view text, std::size_t width) {
    // Text longer than the width is cut, and shorter text is filled with spaces. For example,
    // pad("CURITIBA", 40) gives 8 letters and 32 spaces.
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

Decimal dec(std::string_view text) {
    // Every test literal uses '.' as its separator; value() throws if a literal does not parse.
    return Decimal::parse(text, '.').value();
}

// A twelve-digit revenue code is matched with its class digit 4 in front. "247401000000" becomes
// 4247401000000, whose longest listed prefix 4247401 allows only group C, so source 700 fits and
// 150 does not. An empty code is unlisted, so 0 fits and 150 does not.
TEST(ValidaFonteReceita, TheLongestListedPrefixDecidesTheSourcesThatFit) {
    struct Case {
        const char* receita;
        long fonte;
        bool fits;
    } cases[] = {
        // Not listed: every source outside A (110-299), B (310-500) and C (700 and above).
        {"111202010000", 100, true},
        {"111202010000", 150, false},
        {"111202010000", 305, true},
        {"111202010000", 600, true},
        {"111202010000", 700, false},
        {"4111202010000", 0, true}, // already with its class digit
        {"", 0, true},
        {"", 150, false},
        // A, or exactly 107.
        {"172135010000", 107, true},
        {"172135010000", 110, true},
        {"172135010000", 300, false},
        // B only; C only; B or C; A, B or C.
        {"172133000000", 310, true},
        {"172133000000", 500, true},
        {"172133000000", 501, false},
        {"176399000000", 700, true},
        {"176399000000", 299, false},
        {"176299000000", 400, true},
        {"176299000000", 900, true},
        {"176299000000", 200, false},
        {"247400000000", 150, true},
        {"247400000000", 305, false},
        // The longer prefix wins: 4247401 (C) over 42474 (A, B or C); 424729905 (A) over 4247299 (C).
        {"247401000000", 700, true},
        {"247401000000", 150, false},
        {"247299050000", 150, true},
        {"247299050000", 700, false},
        {"247299010000", 700, true},
        // Any source.
        {"132500000000", 150, true},
        {"132500000000", 0, true},
    };
    // Each failure names the code and the source.
    for (const auto& c : cases)
        EXPECT_EQ(layouts::valida_fonte_receita(c.receita, c.fonte), c.fits) << c.receita << " " << c.fonte;
}

// Each share is the value times its percent, rounded to cents. When the percents reach 100, the
// rounding difference goes onto the last share. 100.01 gives 33, 33 and 34 with 0.01 left over, so
// the last share is 34.01. 0.02 gives 0.01 three times, and the last share drops to 0 so that no
// rest is negative.
TEST(SplitByPercent, SharesAddUpToTheValueWithoutANegativeRest) {
    struct Case {
        const char* value;
        std::vector<const char*> percents;
        std::vector<const char*> shares;
        const char* rest;
    } cases[] = {
        {"100", {"60", "40"}, {"60", "40"}, "0"},
        {"100.01", {"33", "33", "34"}, {"33", "33", "34.01"}, "0"},
        {"816460.9", {"85", "15"}, {"693991.76", "122469.14"}, "0"}, // 693991.765 rounds to even
        {"0.02", {"33", "33", "34"}, {"0.01", "0.01", "0"}, "0"},
        {"0", {"60", "40"}, {"0", "0"}, "0"},
        // Percentages under 100: the part they leave stays with the value's own source.
        {"100", {"60"}, {"60"}, "40"},
        {"0.02", {"33", "33"}, {"0.01", "0.01"}, "0"},
        {"0.03", {"49", "49"}, {"0.01", "0.01"}, "0.01"},
        {"0.01", {"60", "39"}, {"0.01", "0"}, "0"}, // a rest of the opposite sign stays on the last share
    };
    for (const auto& c : cases) {
        std::vector<Decimal> percents;
        for (const char* p : c.percents)
            percents.push_back(dec(p));
        // Below 100% the part left over becomes the rest. 0.03 at 49% twice is 0.0147 each,
        // written as 0.01, which leaves 0.01.
        auto split = layouts::split_by_percent(dec(c.value), percents);
        // Shares come back one per percentage, in the same order.
        ASSERT_EQ(split.shares.size(), c.shares.size()) << c.value;
        // total starts from the rest, so the final check proves that shares plus rest equal the
        // value.
        Decimal total = split.rest;
        for (std::size_t i = 0; i < c.shares.size(); ++i) {
            EXPECT_EQ(split.shares[i], dec(c.shares[i])) << c.value << " share " << i;
            total += split.shares[i];
        }
        EXPECT_EQ(split.rest, dec(c.rest)) << c.value;
        EXPECT_EQ(total, dec(c.value)) << c.value;
    }
}

// A municipality with two entities that have bank accounts, revenue of January and February, the
// journal of January to April and transfers between the entities.
constexpr std::string_view kFixture = R"(
INSERT INTO CADCLI (CLNT1, CID, EST, MEXER) VALUES ('MUNICÍPIO DE TESTE', 'VILA NOVA DO SUL', 'PR', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA', '1235', '2');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (3, 'AUTARQUIA', '1237', '3');

INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2, VINCULADO) VALUES ('001', '000', '01000', 'N');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2, VINCULADO) VALUES ('001', '103', '01103', 'S');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2, VINCULADO) VALUES ('001', '107', '01107', 'S');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2, VINCULADO) VALUES ('001', '150', '01150', 'S');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2, VINCULADO) VALUES ('001', '300', '01300', NULL);
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2, VINCULADO) VALUES ('001', '999', NULL, 'S');

INSERT INTO AGENCIA (AGENCIA, CIDADE, UF) VALUES ('0712-3', 'CURITIBA', 'PR');
INSERT INTO AGENCIA (AGENCIA, CIDADE, UF) VALUES ('4321-0', NULL, NULL);
INSERT INTO AGENCIA (AGENCIA, CIDADE, UF) VALUES ('9001-5', '', ' ');

INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, NOME_COMPLETO, BALCO, MASCARA, VINGRUPO, VINCODIGO, DATA_ENCERRA)
VALUES (1, 1, '001', '0712-3', '1-1', 'CAIXA', '311110000000', '3010101000000', '001', '000', NULL);
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, NOME_COMPLETO, BALCO, MASCARA, VINGRUPO, VINCODIGO, DATA_ENCERRA)
VALUES (2, 1, '1', '0712-3', '12345-6', 'BANCO DO BRASIL - MOVIMENTO', '311210000001', '3010201000000', '001', '000', NULL);
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, NOME_COMPLETO, BALCO, MASCARA, VINGRUPO, VINCODIGO, DATA_ENCERRA)
VALUES (3, 1, '104', '4321-0', '640-2', 'CAIXA ECONÔMICA - FUNDEB', '311210000002', '3010301000000', '001', '103', '2012-01-01');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, NOME_COMPLETO, BALCO, MASCARA, VINGRUPO, VINCODIGO, DATA_ENCERRA)
VALUES (4, 1, '001', '0712-3', '12345-7', 'APLICAÇÃO', '311410000001', '3911114010300', '001', '150', NULL);
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, NOME_COMPLETO, BALCO, MASCARA, VINGRUPO, VINCODIGO, DATA_ENCERRA)
VALUES (5, 1, '748', '9001-5', '55121-6', 'SICREDI', '311210000003', '', '001', '300', NULL);
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, NOME_COMPLETO, BALCO, MASCARA, VINGRUPO, VINCODIGO, DATA_ENCERRA)
VALUES (6, 1, '748', NULL, '55120-8', 'SICREDI SEM AGÊNCIA', '311210000004', '3911515030000', '001', '107', NULL);
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, NOME_COMPLETO, BALCO, MASCARA, VINGRUPO, VINCODIGO, DATA_ENCERRA)
VALUES (7, 1, '001', '0712-3', '99999-1', 'ENCERRADA', '311210000005', '3010201000000', '001', '000', '2011-12-31');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, NOME_COMPLETO, BALCO, MASCARA, VINGRUPO, VINCODIGO, DATA_ENCERRA)
VALUES (8, 1, '001', '0712-3', '77777-0', 'TIPO 26', '311210000006', '3911114020500', '001', '000', NULL);
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, NOME_COMPLETO, BALCO, MASCARA, VINGRUPO, VINCODIGO, DATA_ENCERRA)
VALUES (20, 2, '001', '0712-3', '22222-0', 'CÂMARA', '311210000001', '3010201000000', '001', '000', NULL);
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, NOME_COMPLETO, BALCO, MASCARA, VINGRUPO, VINCODIGO, DATA_ENCERRA)
VALUES (30, 3, '104', '4321-0', '33333-3', 'AUTARQUIA', '311210000001', '3010201000000', '001', '103', NULL);

INSERT INTO CONCILIA_EXTRATO (CONTA, DATA, SALDO) VALUES (2, '2012-01-15', 900.10);
INSERT INTO CONCILIA_EXTRATO (CONTA, DATA, SALDO) VALUES (2, '2012-01-31', 1000.50);
INSERT INTO CONCILIA_EXTRATO (CONTA, DATA, SALDO) VALUES (2, '2012-03-01', 5.00);
INSERT INTO CONCILIA_EXTRATO (CONTA, DATA, SALDO) VALUES (4, '2012-02-20', 2500);
INSERT INTO CONCILIA_EXTRATO (CONTA, DATA, SALDO) VALUES (20, '2012-02-29', 77);

INSERT INTO RECTAB (CODRE, COD_TCE) VALUES ('IPTU', '4111202010000');
INSERT INTO RECTAB (CODRE, COD_TCE) VALUES ('FPM', '4172101020000');
INSERT INTO RECTAB (CODRE, COD_TCE) VALUES ('DEDFPM', '4917210102000');
INSERT INTO RECTAB (CODRE, COD_TCE) VALUES ('PNATE', '4172135010000');
INSERT INTO RECTAB (CODRE, COD_TCE) VALUES ('ICMS', '4172201010000');
INSERT INTO RECTAB (CODRE, COD_TCE) VALUES ('SEMCOD', '4');
INSERT INTO RECTAB (CODRE, COD_TCE) VALUES ('NULO', NULL);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, EXTRA) VALUES (1, 1, 'IPTU', '001', '000', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, EXTRA) VALUES (2, 1, 'IPTU', '001', '000', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, EXTRA) VALUES (3, 1, 'FPM', '001', '000', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, EXTRA) VALUES (4, 1, 'DEDFPM', '001', '103', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, EXTRA) VALUES (5, 1, 'PNATE', '001', '107', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, EXTRA) VALUES (6, 1, 'PNATE', '001', '300', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, EXTRA) VALUES (7, 1, 'ICMS', '001', '999', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, EXTRA) VALUES (8, 1, 'SEMCOD', '001', '000', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, EXTRA) VALUES (9, 1, 'NULO', '001', '000', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, EXTRA) VALUES (10, 1, 'IPTU', '001', '000', 'S');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, EXTRA) VALUES (11, 2, 'IPTU', '001', '000', 'N');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, EXTRA) VALUES (12, 1, 'ICMS', '001', '103', 'N');

INSERT INTO TCEPR_PERCENTUAL (BALCO, VINGRUPO, VINCODIGO, PERCENTAL) VALUES ('172101020000', '001', '000', 60);
INSERT INTO TCEPR_PERCENTUAL (BALCO, VINGRUPO, VINCODIGO, PERCENTAL) VALUES ('172101020000', '001', '103', 40);
INSERT INTO TCEPR_PERCENTUAL (BALCO, VINGRUPO, VINCODIGO, PERCENTAL) VALUES ('172201010000', '001', '150', 75);

INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (1, 2, '529.982.247-25', 'MARIA APARECIDA GONÇALVES');
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (2, 1, '11.222.333/0001-81', 'COMERCIAL IGUAÇU LTDA');
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (3, 3, NULL, 'DIVERSOS');

INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (1, 1, '2012-01-10', 150.25, 1);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (2, 2, '2012-01-11', 49.75, 2);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (3, 1, '2012-01-20', -20, 1);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (4, 1, '2011-01-05', 1000, 3);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (5, 3, '2012-01-10', 100, 3);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (6, 4, '2012-01-10', -100, 3);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (7, 4, '2012-01-25', 10, 3);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (8, 5, '2012-02-15', 960, 3);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (9, 6, '2012-02-15', 40, 3);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (10, 7, '2012-02-20', 33.33, 3);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (11, 8, '2012-02-20', 12, 3);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (12, 9, '2012-02-20', 99, 3);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (13, 10, '2012-02-20', 99, 3);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (14, 11, '2012-02-20', 99, 3);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (15, 1, '2012-03-01', 99, 3);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (16, 12, '2012-02-21', 200.01, 3);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (17, 12, '2012-02-22', 0.004, 3);

INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('4111202010000', 'IPTU - PRINCIPAL');
INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('4917210102000', 'DEDUÇÃO FUNDEB');
INSERT INTO CONPLA_TCE_MASCARA (MASCARA, TITCO) VALUES ('3010201000000', 'BANCOS CONTA MOVIMENTO');
INSERT INTO CONPLA_TCE_MASCARA (MASCARA, TITCO) VALUES ('3020401000000', 'APLICAÇÕES ' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'FINANCEIRAS');

-- The journal: January and February of the Prefeitura, an opening entry, a zero entry, the Câmara's
-- entries (they count for the day numbers of later bimesters), March and April.
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (1, '2012-01-02', NULL, '3010201000000', 5000, 0, 0, NULL, 1);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (1, '2012-01-10', NULL, '3010201000000', 150.25, 0, 2, NULL, 2);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (1, '2012-01-10', '4111202010000', '4111202010000', 0, 100.25, 2, 1, 2);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (1, '2012-01-10', '4111202010000', '4111202010000', 0, 50, 2, 1, 3);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (1, '2012-01-20', '4111202010000', '4111202010000', 20, 0, 2, 3, 4);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (1, '2012-01-20', NULL, '3010201000000', 0, 20, 2, NULL, 4);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (1, '2012-01-25', NULL, '3010201000000', 0.001, 0, 2, NULL, 5);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (1, '2012-02-03', '4917210102000', '4917210102000', 15, 0, 3, 6, 6);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (1, '2012-02-03', NULL, '3020401000000', 0, 15, 3, NULL, 6);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (1, '2012-02-08', NULL, '4040101000000', 0, 300, 2, NULL, 8);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (1, '2012-02-08', NULL, '4040101000000', 0, 200, 2, NULL, 8);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (1, '2012-02-09', NULL, '3020101000000', 75.5, 0, 2, NULL, 7);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (1, '2012-02-09', '4999000000000', NULL, 0, 75.5, 2, NULL, 7);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (2, '2012-01-05', NULL, '3010201000000', 10, 0, 2, NULL, 1);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (2, '2011-02-05', '4111202010000', '4111202010000', 0, 10, 2, NULL, 1);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (1, '2012-03-07', NULL, '3010201000000', 80, 0, 2, NULL, 9);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (1, '2012-04-02', NULL, '3020401000000', 0, 80, 2, NULL, 10);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (1, '2012-05-04', NULL, '3010201000000', 7, 0, 2, NULL, 11);
INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA) VALUES (1, '2012-05-04', '4111202010000', '4111202010000', 0, 7, 2, NULL, 11);

INSERT INTO TRANSFENTIDADE (CODIGO, DTLAN, VALOR, CONTAORIGEM, CONTADESTINO, ENTIDADEORIGEM, ENTIDADEDESTINO) VALUES (1, '2012-01-20', 1000, 2, 20, 1, 2);
INSERT INTO TRANSFENTIDADE (CODIGO, DTLAN, VALOR, CONTAORIGEM, CONTADESTINO, ENTIDADEORIGEM, ENTIDADEDESTINO) VALUES (2, '2012-01-25', 500.5, 4, 20, 1, 2);
INSERT INTO TRANSFENTIDADE (CODIGO, DTLAN, VALOR, CONTAORIGEM, CONTADESTINO, ENTIDADEORIGEM, ENTIDADEDESTINO) VALUES (3, '2012-02-20', 1000, 2, 20, 1, 2);
INSERT INTO TRANSFENTIDADE (CODIGO, DTLAN, VALOR, CONTAORIGEM, CONTADESTINO, ENTIDADEORIGEM, ENTIDADEDESTINO) VALUES (4, '2012-02-24', -45, 2, 20, 1, 2);
INSERT INTO TRANSFENTIDADE (CODIGO, DTLAN, VALOR, CONTAORIGEM, CONTADESTINO, ENTIDADEORIGEM, ENTIDADEDESTINO) VALUES (5, '2012-02-24', -5, 2, 20, 1, 2);
INSERT INTO TRANSFENTIDADE (CODIGO, DTLAN, VALOR, CONTAORIGEM, CONTADESTINO, ENTIDADEORIGEM, ENTIDADEDESTINO) VALUES (6, '2012-02-14', 350, 2, 30, 1, 3);
INSERT INTO TRANSFENTIDADE (CODIGO, DTLAN, VALOR, CONTAORIGEM, CONTADESTINO, ENTIDADEORIGEM, ENTIDADEDESTINO) VALUES (7, '2012-03-20', 1000, 2, 20, 1, 2);
INSERT INTO TRANSFENTIDADE (CODIGO, DTLAN, VALOR, CONTAORIGEM, CONTADESTINO, ENTIDADEORIGEM, ENTIDADEDESTINO) VALUES (8, '2011-01-20', 1000, 2, 20, 1, 2);
)";

// The fixture is loaded once for the whole suite into a static workspace. Every test here
// therefore reads the same data, and no test may change it.
class RevenueBankWriters : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ws_ = new test::WorkSpace(false);
        ws_->sql(kFixture);
    }
    static void TearDownTestSuite() { delete ws_; }
    // By default a run is the first bimester for court code 1234 with type 1, the fixture's
    // Prefeitura. The Câmara is 1235 with type 2.
    static test::WriterOutput run(std::string_view writer, int bimester = 1, std::string id = "1234",
                                  std::string tipo = "1") {
        return test::run_writer(*ws_, writer, test::values(bimester, id, tipo));
    }
    static test::WorkSpace* ws_;
};
// The static pointer needs its definition outside the class.
test::WorkSpace* RevenueBankWriters::ws_ = nullptr;

TEST_F(RevenueBankWriters, ContaBancaria) {
    // Only entity 1's accounts are written. The cash account and the account closed on 2011-12-31
    // are left out, while the account closed on 2012-01-01 stays. Bank '1' is zero-filled to 001,
    // the branch loses its check digit, and the last column follows the source's VINCULADO flag,
    // with N when the flag is null.
    auto out = run("AMMCONTABANCARIA");
    // Not cash, not closed before the year; the branch's city, else the municipality's.
    EXPECT_EQ(out.bytes, "0001234|001|0712   |12345-6       |" + pad("CURITIBA", 40) + "|PR|" +
                             pad("BANCO DO BRASIL - MOVIMENTO", 80) +
                             "|N\r\n"
                             "0001234|104|4321   |640-2         |" +
                             pad("VILA NOVA DO SUL", 40) + "|PR|" + pad("CAIXA ECON\xD4MICA - FUNDEB", 80) +
                             "|S\r\n"
                             "0001234|001|0712   |12345-7       |" +
                             pad("CURITIBA", 40) + "|PR|" + pad("APLICA\xC7\xC3O", 80) +
                             "|S\r\n"
                             "0001234|748|9001   |55121-6       |" +
                             pad("", 40) + "|  |" + pad("SICREDI", 80) +
                             "|N\r\n"
                             "0001234|748|       |55120-8       |" +
                             pad("VILA NOVA DO SUL", 40) + "|PR|" + pad("SICREDI SEM AG\xCANCIA", 80) +
                             "|S\r\n"
                             "0001234|001|0712   |77777-0       |" +
                             pad("CURITIBA", 40) + "|PR|" + pad("TIPO 26", 80) + "|N\r\n");
    // The hint ends with a space and a carriage return, which are carried into each log row.
    const std::string hint = "MÓDULO CONTAS - CADASTRO DE CONTA CORRENTE/PESQUISA DE AGÊNCIA \r";
    // The branch with an empty city and a blank UF gets blank fields and one log row per field;
    // there is no fallback to the municipality. The account with no branch gets a single row and
    // takes the municipality's city and state.
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "4|CAMPO CIDADE DA AGÊNCIA NÃO PODE SER VAZIO|" + hint + " (AGÊNCIA Nº 9001)",
                  "4|CAMPO UF DA AGÊNCIA NÃO PODE SER VAZIO|" + hint + " (AGÊNCIA Nº 9001)",
                  "5|CAMPO AGÊNCIA NÃO PODE SER VAZIO NO CADASTRO DA CONTA BANCÁRIA|" + hint +
                      " (CONTA Nº 55120-8, BANCO Nº 748)",
              }));
    // The records are still written, but the status is Errors because the log has rows. "08" is
    // the file's id.
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
    EXPECT_EQ(out.files.at(0).id, "08");
}

TEST_F(RevenueBankWriters, ContaBancariaXContaContabilTypesTheAccountByItsMask) {
    // Account 5 has an empty mask, which is written as thirteen zeros and logged; no prefix
    // matches it, so its type is 1. Bank and branch are kept as registered, so account 2's bank
    // stays "1" and its branch keeps "-3".
    auto out = run("ammContaBancariaXContaContabil2006");
    // Only accounts with a branch and open after the first day of the year, by their register code and
    // branch as kept; the first listed prefix gives the type, "1" when none does.
    EXPECT_EQ(out.bytes, "0001234|9 |001|0712-3 |4             |3911114010300|150\r\n"
                         "0001234|26|001|0712-3 |8             |3911114020500|000\r\n"
                         "0001234|1 |1  |0712-3 |2             |3010201000000|000\r\n"
                         "0001234|1 |748|9001-5 |5             |0000000000000|300\r\n");
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "4|CAMPO CONTA CONTÁBIL DA CONTA BANCÁRIA NÃO PODE SER VAZIO|MÓDULO CONTAS - "
                  "CADASTRO DE CONTA CORRENTE \r (CONTA Nº 5 AGÊNCIA Nº 9001-5)"}));
}

TEST_F(RevenueBankWriters, RealizacaoReceitaSplitsByPercentageAndChecksTheSource) {
    // Only the Prefeitura's non-extra revenue lines of January and February count. The IPTU
    // receipts 150.25, 49.75 and the 1000 of January 2011 add up to 1200, and the -20 is written
    // as a reversal of 20. The extra line, the Câmara's line and the March receipt are left out.
    auto out = run("AMMREALIZACAORECEITA");
    EXPECT_EQ(out.bytes,
              // Receipts of January of any year; a reversal of 20.
              "01|0001234|111202010000|000|0000000001200.00|0000000000020.00\r\n"
              // 100 split 60/40: the shares add up to the value, with no rest record.
              "01|0001234|172101020000|000|0000000000060.00|0000000000000.00\r\n"
              "01|0001234|172101020000|103|0000000000040.00|0000000000000.00\r\n"
              // A deduction: a receipt of -100 and a reversal of +10.
              "01|0001234|917210102000|103|0000000000100.00|0000000000010.00\r\n"
              // No court revenue code.
              "02|0001234|000000000000|000|0000000000012.00|0000000000000.00\r\n"
              // An agreement revenue on its own source and on one that does not fit.
              "02|0001234|172135010000|107|0000000000960.00|0000000000000.00\r\n"
              "02|0001234|172135010000|300|0000000000040.00|0000000000000.00\r\n"
              // A line without court source has no sums; its share is 0.
              "02|0001234|172201010000|150|0000000000000.00|0000000000000.00\r\n"
              // 75% registered: 150.0075 rounds to 150.01, the part left stays with the own source.
              "02|0001234|172201010000|150|0000000000150.01|0000000000000.00\r\n"
              "02|0001234|172201010000|103|0000000000050.00|0000000000000.00\r\n");
    // One log row reports an empty revenue code, and the receipt of 99 on the line whose code is
    // null appears in no record. Source 300 lies outside group A for the agreement code, so it is
    // written but logged. Source 999 has no court code and is logged.
    EXPECT_EQ(
        test::log_lines(out.log),
        (std::vector<std::string>{
            "4|CAMPO CÓDIGO DA RECEITA NÃO PODE SER VAZIO|MÓDULO TCE PR - RELACIONAMENTO DE FICHAS DE "
            "RECEITA.",
            "6|NÃO HÁ CONVÊNIOS VINCULADOS NA FONTE DO TCE 300 QUANDO À RECEBIMENTO NA RECEITA "
            "172135010000!!!|",
            "7|CAMPO VINCODIGO (FONTE DE RECURSO) NÃO PODE SER VAZIO|MÓDULO CONTAS - CADASTRO DE FICHAS "
            "DE RECEITA \r (RECEITA Nº 172201010000)",
        }));
    // The status is Errors even though every record was written.
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
}

// In the monthly balance the first amount holds the credits and the second the debits. In January,
// 3010201000000 has a credit of 20 and debits of 150.25; the 0.001 entry leaves the cents
// unchanged. In February, 4040101000000 sums 300 and 200.
TEST_F(RevenueBankWriters, BalancesTransfersAndDeposits) {
    // For account 12345-6, the bank availability takes 1000.50 from 31 January as the balance of
    // both months, because the March statement comes later. The investment account's 2500 of 20
    // February goes in the second amount.
    struct Case {
        const char* writer;
        const char* tipo;
        std::string bytes;
    } cases[] = {
        {"AMMSLDMENSALCONTACONTABIL", "1",
         // Opening entries, other entities and entries without court account are left out.
         "01|0001234|3010201000000|0000000000020.00|0000000000150.25\r\n"
         "01|0001234|4111202010000|0000000000150.25|0000000000020.00\r\n"
         "02|0001234|3020101000000|0000000000000.00|0000000000075.50\r\n"
         "02|0001234|3020401000000|0000000000015.00|0000000000000.00\r\n"
         "02|0001234|4040101000000|0000000000500.00|0000000000000.00\r\n"
         "02|0001234|4917210102000|0000000000000.00|0000000000015.00\r\n"},
        {"AMMDISPONIBBANCO", "1",
         // The last statement up to each month's end; investment accounts apart; no statement: 0.
         "01|0001234|001|0712   |12345-7       |0000000000000.00|0000000000000.00\r\n"
         "01|0001234|001|0712   |77777-0       |0000000000000.00|0000000000000.00\r\n"
         "01|0001234|001|0712   |12345-6       |0000000001000.50|0000000000000.00\r\n"
         "01|0001234|104|4321   |640-2         |0000000000000.00|0000000000000.00\r\n"
         "01|0001234|748|       |55120-8       |0000000000000.00|0000000000000.00\r\n"
         "01|0001234|748|9001   |55121-6       |0000000000000.00|0000000000000.00\r\n"
         "02|0001234|001|0712   |12345-7       |0000000000000.00|0000000002500.00\r\n"
         "02|0001234|001|0712   |77777-0       |0000000000000.00|0000000000000.00\r\n"
         "02|0001234|001|0712   |12345-6       |0000000001000.50|0000000000000.00\r\n"
         "02|0001234|104|4321   |640-2         |0000000000000.00|0000000000000.00\r\n"
         "02|0001234|748|       |55120-8       |0000000000000.00|0000000000000.00\r\n"
         "02|0001234|748|9001   |55121-6       |0000000000000.00|0000000000000.00\r\n"},
        {"AMMINTERFERENCIAFINANCEIRA", "1",
         // From the entity's accounts: per month, origin source and destination entity.
         "01|0001234|0001235|E|000|0000000001000.00|0000000000000.00\r\n"
         "01|0001234|0001235|E|150|0000000000500.50|0000000000000.00\r\n"
         "02|0001234|0001235|E|000|0000000001000.00|0000000000000.00\r\n"
         "02|0001234|0001237|E|000|0000000000350.00|0000000000000.00\r\n"
         "02|0001234|0001235|I|000|0000000000000.00|0000000000050.00\r\n"},
        {"AMMSLDMENSALCONTADEPOSITO", "1",
         "0001234|000|3020401000000|0000000006|2012-02-03|0000000000015.00|0000000000000.00\r\n"
         "0001234|000|3020101000000|0000000007|2012-02-09|0000000000000.00|0000000000075.50\r\n"
         "0001234|094|4040101000000|0000000008|2012-02-08|0000000000500.00|0000000000000.00\r\n"},
    };
    for (const auto& c : cases) {
        auto out = run(c.writer, 1, "1234", c.tipo);
        EXPECT_EQ(out.bytes, c.bytes) << c.writer;
        // None of these four writers may log anything on the fixture.
        EXPECT_TRUE(out.log.empty()) << c.writer;
    }
}

TEST_F(RevenueBankWriters, InterferenciaOfTheCamaraIsTheTransfersItReceived) {
    auto out = run("AMMINTERFERENCIAFINANCEIRA", 1, "1235", "2");
    EXPECT_EQ(out.bytes, "01|0001235|0001234|I|000|0000000001500.50|0000000000000.00\r\n"
                         "02|0001235|0001234|I|000|0000000001000.00|0000000000000.00\r\n"
                         "02|0001235|0001234|E|000|0000000000000.00|0000000000050.00\r\n");
}

TEST_F(RevenueBankWriters, JournalsNumberTheirDaysOnFromTheEarlierMonths) {
    // The history is the same fixed text in every record, padded to 500.
    const std::string hist = "|" + pad("LANCAMENTO CONTABIL", 500);
    // The treasury journal's 15-character field is blank in every record here.
    const std::string tes = "|" + pad("", 15) + "|";
    // These are the fields of the first IPTU receipts' taxpayer: the name padded to 50, the type
    // CPF, the document digits without punctuation zero-filled to 14, and the revenue title padded
    // to 255.
    const std::string maria = "|" +
                              pad("MARIA APARECIDA GON\xC7"
                                  "ALVES",
                                  50) +
                              "|CPF |00052998224725|" + pad("IPTU - PRINCIPAL", 255);
    // In bimester 1 the two credits of 10 January, 100.25 and 50, make one record of 150.25. 2
    // January holds only the opening entry and 25 January only the 0.001, so neither date gets a
    // number. The 9 February credit without a mask is not written.
    struct Case {
        const char* writer;
        int bimester;
        std::string bytes;
    } cases[] = {
        {"AMMDIARIOCONTABILIDADE", 1,
         // Per date and kind; a day without entries of value has no number.
         "0001234|000000000000001|2012-01-10|C|4111202010000|0000000000150.25" + hist +
             "\r\n"
             "0001234|000000000000001|2012-01-10|D|3010201000000|0000000000150.25" +
             hist +
             "\r\n"
             "0001234|000000000000002|2012-01-20|C|3010201000000|0000000000020.00" +
             hist +
             "\r\n"
             "0001234|000000000000002|2012-01-20|D|4111202010000|0000000000020.00" +
             hist +
             "\r\n"
             "0001234|000000000000003|2012-02-03|C|3020401000000|0000000000015.00" +
             hist +
             "\r\n"
             "0001234|000000000000003|2012-02-03|D|4917210102000|0000000000015.00" +
             hist +
             "\r\n"
             "0001234|000000000000004|2012-02-08|C|4040101000000|0000000000500.00" +
             hist +
             "\r\n"
             "0001234|000000000000005|2012-02-09|D|3020101000000|0000000000075.50" +
             hist + "\r\n"},
        // Eight journal dates before March, of any entity and year, the zero entry's included.
        {"AMMDIARIOCONTABILIDADE", 2,
         "0001234|000000000000009|2012-03-07|D|3010201000000|0000000000080.00" + hist +
             "\r\n"
             "0001234|000000000000010|2012-04-02|C|3020401000000|0000000000080.00" +
             hist + "\r\n"},
        {"AMMDIARIOCONTABILIDADE", 3,
         "0001234|000000000000011|2012-05-04|C|4111202010000|0000000000007.00" + hist +
             "\r\n"
             "0001234|000000000000011|2012-05-04|D|3010201000000|0000000000007.00" +
             hist + "\r\n"},
        // Kind first: the number goes up at every change of date.
        {"AMMDIARIOTESOURARIA", 1,
         "0001234|000000000000001|2012-01-20|C|3010201000000|0000000000020.00" + tes +
             pad("BANCOS CONTA MOVIMENTO", 50) +
             "\r\n"
             "0001234|000000000000002|2012-02-03|C|3020401000000|0000000000015.00" +
             tes +
             pad("APLICA\xC7\xD5"
                 "ES FINANCEIRAS",
                 50) +
             "\r\n"
             "0001234|000000000000003|2012-01-10|D|3010201000000|0000000000150.25" +
             tes + pad("BANCOS CONTA MOVIMENTO", 50) + "\r\n"},
        {"AMMDIARIOTESOURARIA", 2,
         "0001234|000000000000006|2012-04-02|C|3020401000000|0000000000080.00" + tes +
             pad("APLICA\xC7\xD5"
                 "ES FINANCEIRAS",
                 50) +
             "\r\n"
             "0001234|000000000000007|2012-03-07|D|3010201000000|0000000000080.00" +
             tes + pad("BANCOS CONTA MOVIMENTO", 50) + "\r\n"},
        {"ammDiarioArrecadaco", 1,
         "0001234|000000000000001|2012-01-10|C|111202010000|0000000000150.25" + maria +
             "\r\n"
             "0001234|000000000000002|2012-02-09|C|999000000000|0000000000075.50|" +
             pad("", 50) + "|    |00000000000000|" + pad("", 255) +
             "\r\n"
             "0001234|000000000000003|2012-01-20|D|111202010000|0000000000020.00" +
             maria +
             "\r\n"
             "0001234|000000000000004|2012-02-03|D|917210102000|0000000000015.00|" +
             pad("DIVERSOS", 50) + "|    |00000000000000|" + pad("DEDU\xC7\xC3O FUNDEB", 255) + "\r\n"},
        {"ammDiarioArrecadaco", 2, ""},
        {"ammDiarioArrecadaco", 3,
         "0001234|000000000000006|2012-05-04|C|111202010000|0000000000007.00|" + pad("", 50) +
             "|    |00000000000000|" + pad("IPTU - PRINCIPAL", 255) + "\r\n"},
    };
    // In bimester 2 the numbering continues after eight earlier dates, so 7 March is 9 and 2 April
    // is 10; in bimester 3, 4 May is 11. The treasury journal sorts by kind, so its third number
    // goes to the debit of 10 January after two credits. The revenue journal drops the class
    // digit. 9 February has no title and no taxpayer, so those fields are blank and the document
    // is zeros.
    for (const auto& c : cases) {
        auto out = run(c.writer, c.bimester);
        EXPECT_EQ(out.bytes, c.bytes) << c.writer << " " << c.bimester;
        // Every journal run must also leave the log empty.
        EXPECT_TRUE(out.log.empty()) << c.writer;
    }
}

TEST_F(RevenueBankWriters, OtherBimesterOrEntityGivesEmptyFiles) {
    for (const char* writer : {"AMMREALIZACAORECEITA", "AMMSLDMENSALCONTACONTABIL",
                               "AMMINTERFERENCIAFINANCEIRA", "AMMSLDMENSALCONTADEPOSITO"}) {
        // The fixture has nothing in July or August, so each of these writers gives an empty file
        // with status Empty.
        auto out = run(writer, 4);
        EXPECT_EQ(out.bytes, "") << writer;
        EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Empty) << writer;
    }
}

} // namespace

namespace {

// Two accounts of the Prefeitura (and its cash, never reconciled) with items pending at the ends of
// February and April, and the Câmara's account.
constexpr std::string_view kConciliacaoFixture = R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA', '1235', '2');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO) VALUES (1, 1, '001', '0712-3', '1-1', '311110000000');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO) VALUES (2, 1, '001', '0712-3', '12345-6', '311210000001');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO) VALUES (4, 1, '104', '1590', '640-2', '311410000001');
INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO) VALUES (20, 2, '001', '0712-3', '22222-0', '311210000001');
INSERT INTO CONCILIA_PENDENCIA (CODIGO, CONTA, GRUPO, DTLAN, NOME, DEBIT, CREDI, DTBAIXA) VALUES (1, 2, 1, '2012-01-28', 'DEPÓSITO EM TRÂNSITO', 0, 100, '2012-03-05');
INSERT INTO CONCILIA_PENDENCIA (CODIGO, CONTA, GRUPO, DTLAN, NOME, DEBIT, CREDI, DTBAIXA) VALUES (2, 2, 2, '2012-02-10', NULL, 50, NULL, NULL);
INSERT INTO CONCILIA_PENDENCIA (CODIGO, CONTA, GRUPO, DTLAN, NOME, DEBIT, CREDI, DTBAIXA) VALUES (3, 2, 3, '2012-04-10', 'TARIFA DE ABRIL', 7.5, 0, NULL);
INSERT INTO CONCILIA_PENDENCIA (CODIGO, CONTA, GRUPO, DTLAN, NOME, DEBIT, CREDI, DTBAIXA) VALUES (4, 2, 4, '2012-01-15', 'CRÉDITO NÃO CONTABILIZADO', 5, 20, NULL);
INSERT INTO CONCILIA_PENDENCIA (CODIGO, CONTA, GRUPO, DTLAN, NOME, DEBIT, CREDI, DTBAIXA) VALUES (5, 2, 5, '2012-01-15', 'OUTRA', 9, 0, NULL);
INSERT INTO CONCILIA_PENDENCIA (CODIGO, CONTA, GRUPO, DTLAN, NOME, DEBIT, CREDI, DTBAIXA) VALUES (6, 2, 2, '2012-02-11', 'ANULADO', 10, 10, NULL);
INSERT INTO CONCILIA_PENDENCIA (CODIGO, CONTA, GRUPO, DTLAN, NOME, DEBIT, CREDI, DTBAIXA) VALUES (7, 4, 2, '2012-02-01', 'CHEQUE 15', 30, 0, NULL);
INSERT INTO CONCILIA_PENDENCIA (CODIGO, CONTA, GRUPO, DTLAN, NOME, DEBIT, CREDI, DTBAIXA) VALUES (8, 4, 3, '2012-02-20', 'TARIFA', 1, 0, NULL);
INSERT INTO CONCILIA_PENDENCIA (CODIGO, CONTA, GRUPO, DTLAN, NOME, DEBIT, CREDI, DTBAIXA) VALUES (9, 4, 3, '2012-02-20', 'TARIFA', 2, 0, NULL);
INSERT INTO CONCILIA_PENDENCIA (CODIGO, CONTA, GRUPO, DTLAN, NOME, DEBIT, CREDI, DTBAIXA) VALUES (10, 1, 2, '2012-02-01', 'CAIXA', 30, 0, NULL);
INSERT INTO CONCILIA_PENDENCIA (CODIGO, CONTA, GRUPO, DTLAN, NOME, DEBIT, CREDI, DTBAIXA) VALUES (11, 20, 2, '2012-02-01', 'CÂMARA', 30, 0, NULL);
)";

// A record of the reconciliation file.
std::string item(std::string_view conta, std::string_view seq, std::string_view tipo, std::string_view data,
                 std::string_view valor, std::string_view descricao) {
    // Account 640-2 uses bank 104 and branch 1590; the other reconciled account uses 001 and 0712,
    // without the check digit. The branch is padded to 7.
    std::string banco = conta == "640-2" ? "104" : "001", agencia = conta == "640-2" ? "1590   " : "0712   ";
    std::string account = banco + "|" + agencia + "|" + pad(conta, 14);
    // Each record holds the account's bank, branch and number twice. Between them come the
    // sequence, type, date, a blank 15-character field, the value, the description padded to 100
    // and a fixed "O".
    return "0001234|" + account + "|" + std::string(seq) + "|" + std::string(tipo) + "|" + std::string(data) +
           "|" + pad("", 15) + "|" + std::string(valor) + "|" + pad(descricao, 100) + "|O|" + account +
           "\r\n";
}

// At the end of February, item 4's debit of 5 and credit of 20 net to 15. Item 1, settled only on
// 5 March, is still pending. The item with a null name gets a standard description. The fees of 1
// and 2 on 640-2 become one record of 3. Groups 1, 2, 3 and 4 are written as types 13, 10, 18 and
// 23. The annulled item nets to zero and is left out, as are the cash account, the Câmara and the
// April fee.
const std::string kBimestre1 =
    item("12345-6", "000001", "23", "2012-01-15", "0000000015.00",
         "CR\xC9"
         "DITO N\xC3O CONTABILIZADO") +
    item("12345-6", "000002", "13", "2012-01-28", "0000000100.00", "DEP\xD3SITO EM TR\xC2NSITO") +
    item("12345-6", "000003", "10", "2012-02-10", "0000000050.00", "CHEQUES EMITIDOS E N\xC3O COMPENSADOS") +
    item("640-2", "000004", "10", "2012-02-01", "0000000030.00", "CHEQUE 15") +
    item("640-2", "000005", "18", "2012-02-20", "0000000003.00", "TARIFA");

// At the end of April item 1 is settled and gone, the April fee of 7.50 comes in, and the
// numbering goes on from 6 after the first bimester's five items.
const std::string kBimestre2 =
    item("12345-6", "000006", "23", "2012-01-15", "0000000015.00",
         "CR\xC9"
         "DITO N\xC3O CONTABILIZADO") +
    item("12345-6", "000007", "10", "2012-02-10", "0000000050.00", "CHEQUES EMITIDOS E N\xC3O COMPENSADOS") +
    item("12345-6", "000008", "18", "2012-04-10", "0000000007.50", "TARIFA DE ABRIL") +
    item("640-2", "000009", "10", "2012-02-01", "0000000030.00", "CHEQUE 15") +
    item("640-2", "000010", "18", "2012-02-20", "0000000003.00", "TARIFA");

// Each test gets its own workspace, filled again in SetUp, because these runs store items in the
// database.
class ConciliacaoBancaria : public ::testing::Test {
  protected:
    void SetUp() override { ws_.sql(kConciliacaoFixture); }
    // Every run uses only the bimester value and the reconciliation writer.
    test::WriterOutput run(int bimester) {
        return test::run_writer(ws_, "AMMCONCILIACAOBANCARIA", test::values(bimester));
    }
    // The kept items as "BIM|SEQ|CONTA|TIPO|VALOR".
    std::vector<std::string> kept() {
        std::vector<std::string> rows;
        for (auto row :
             ws_.db().query("SELECT BIM, SEQ, CONTA, TIPO, VALOR FROM TCEPR_CONCILIACAO ORDER BY BIM, SEQ"))
            rows.push_back(row.text("BIM") + "|" + row.text("SEQ") + "|" + row.text("CONTA") + "|" +
                           row.text("TIPO") + "|" + row.text("VALOR"));
        return rows;
    }
    test::WorkSpace ws_{false};
};

TEST_F(ConciliacaoBancaria, ItemsAreNumberedOnFromTheEarlierBimestersAndReplacedOnEachRun) {
    auto first = run(1);
    EXPECT_EQ(first.bytes, kBimestre1);
    EXPECT_TRUE(first.log.empty());
    // The first run writes the file with status Generated under id "48".
    EXPECT_EQ(first.files.at(0).status, gen::FileStatus::Generated);
    EXPECT_EQ(first.files.at(0).id, "48");
    // Twice: one set of items for the bimester, numbered from the first bimester's highest.
    EXPECT_EQ(run(2).bytes, kBimestre2);
    EXPECT_EQ(run(2).bytes, kBimestre2);
    EXPECT_EQ(kept(), (std::vector<std::string>{"1|1|12345-6|23|15", "1|2|12345-6|13|100",
                                                "1|3|12345-6|10|50", "1|4|640-2|10|30", "1|5|640-2|18|3",
                                                "2|6|12345-6|23|15", "2|7|12345-6|10|50",
                                                "2|8|12345-6|18|7,5", "2|9|640-2|10|30", "2|10|640-2|18|3"}));
    // Nothing pending: the bimester's items are removed and the file is empty.
    ws_.sql("DELETE FROM CONCILIA_PENDENCIA;");
    auto none = run(2);
    EXPECT_EQ(none.bytes, "");
    EXPECT_EQ(none.files.at(0).status, gen::FileStatus::Empty);
    EXPECT_EQ(kept().size(), 5u);
}

TEST_F(ConciliacaoBancaria, ARefusedItemFailsTheFileAndKeepsTheEarlierItems) {
    run(1);
    // The refused item has a 120-character name, longer than the record's 100-character
    // description, and is dated in the first bimester.
    ws_.sql(
        "INSERT INTO CONCILIA_PENDENCIA (CODIGO, CONTA, GRUPO, DTLAN, NOME, DEBIT, CREDI) VALUES (12, 2, 2, "
        "'2012-01-03', '" +
        std::string(120, 'X') + "', 1, 0);");
    const auto before = kept();
    // The run must throw. The UTF-8 message says the bimester's items were not stored and the
    // earlier ones were kept.
    try {
        run(1);
        ADD_FAILURE() << "the refused item did not fail the file";
    } catch (const gen::RunError& e) {
        EXPECT_EQ(
            std::string(e.what()).rfind("Erro ao gerar o arquivo ammConciliacaoBancaria.TXT: os itens da "
                                        "concilia\xC3\xA7\xC3\xA3o banc\xC3\xA1ria do bimestre n\xC3\xA3o "
                                        "foram gravados e os anteriores foram mantidos.",
                                        0),
            0u)
            << e.what();
    }
    // The stored items are unchanged, so the failed run stored nothing of its own.
    EXPECT_EQ(kept(), before);
}

// Cancels the run as soon as the file starts on its records.
struct CancelOnStart : gen::RunObserver {
    // g must point to the running generator before the first progress report arrives.
    gen::Generator* g = nullptr;
    void file_progress(std::size_t, const gen::FileRow& row) override {
        if (row.done == 0) g->cancel();
    }
};

TEST_F(ConciliacaoBancaria, CancelLeavesTheItemsAsTheyWere) {
    run(1);
    // With item 1 deleted, a finished run would change the first bimester's items. Items left
    // unchanged therefore show that the cancelled run stored nothing.
    ws_.sql("DELETE FROM CONCILIA_PENDENCIA WHERE CODIGO = 1;");
    const auto before = kept();
    // The generator is driven directly so that an observer can be attached. prepare sets the
    // values and the output folder before the writer runs.
    gen::Generator g(ws_.dm());
    CancelOnStart cancel;
    cancel.g = &g;
    g.set_observer(&cancel);
    g.prepare(test::values(1), ws_.dir() / "out");
    g.run_writer(*gen::find_entry("AMMCONCILIACAOBANCARIA"));
    // The cancelled file is marked Cancelled.
    EXPECT_EQ(g.files().at(0).status, gen::FileStatus::Cancelled);
    EXPECT_EQ(kept(), before);
}

} // namespace

namespace {

// The large data set fills an empty database on its own (its own revenue lines when there are none)
// and the writers read it.
TEST(LargeRevenueBank, FillsAYearOfReceiptsJournalAndReconciliationThatTheWritersRead) {
    test::WorkSpace ws(false);
    ws.sql("INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO', '2012');"
           "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');"
           "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA', '1235', '2');");
    // The large data set is added to a base that has only the municipality and two entities.
    fill_large_revenue_bank(ws.db(), 1);
    // lines counts a writer's records by their newlines, for the second bimester.
    auto lines = [&](std::string_view writer) {
        auto bytes = test::run_writer(ws, writer, test::values(2)).bytes;
        return std::count(bytes.begin(), bytes.end(), '\n');
    };
    // These are lower bounds, except for the bank availability, whose count must be exact.
    EXPECT_GT(lines("AMMDIARIOCONTABILIDADE"), 800);
    EXPECT_GT(lines("AMMDIARIOTESOURARIA"), 400);
    EXPECT_GT(lines("ammDiarioArrecadaco"), 80);
    EXPECT_GT(lines("AMMREALIZACAORECEITA"), 50);
    EXPECT_GT(lines("AMMCONCILIACAOBANCARIA"), 60);
    EXPECT_EQ(lines("AMMDISPONIBBANCO"), 60);
    EXPECT_GT(lines("AMMSLDMENSALCONTADEPOSITO"), 100);
    EXPECT_GT(lines("AMMINTERFERENCIAFINANCEIRA"), 1);
}

} // namespace

namespace {

// A movement whose amounts are all null has no sum: the run ends naming the file, the row and the
// field, as with any amount that cannot be written.
TEST(RevenueBankNullAmount, EndsTheRunNamingFileRowAndField) {
    test::WorkSpace ws(false);
    // There are two journal rows for entity 1: January with amounts, and February with both
    // amounts null.
    ws.sql("INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO', '2012');"
           "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');"
           "INSERT INTO CONDIA_TCE (UG, DATAE, MASCARA, DEBIT, CREDI, IE) VALUES (1, '2012-01-10', "
           "'3010201000000', 10, 0, 2);"
           "INSERT INTO CONDIA_TCE (UG, DATAE, MASCARA, DEBIT, CREDI, IE) VALUES (1, '2012-02-10', "
           "'3010201000000', NULL, NULL, 2);");
    // The error must name the second record, February's, and its fourth field, the credit.
    try {
        test::run_writer(ws, "AMMSLDMENSALCONTACONTABIL", test::values(1));
        ADD_FAILURE() << "a null amount was written";
    } catch (const gen::RunError& e) {
        EXPECT_EQ(
            std::string(e.what()).rfind("Erro ao gerar o arquivo ammSldMensalContaContabil.TXT, linha 2, "
                                        "campo 4 (CREDI)",
                                        0),
            0u)
            << e.what();
    }
}

} // namespace
