/*
 * Checks the CPF/CNPJ validator and the writers of the commitment, annulment, liquidation,
 * reversal, RAP and fiscal-document files against exact bytes and log lines. The CommitmentWriters
 * suite builds one WorkSpace in SetUpTestSuite, shared by all its tests and deleted in
 * TearDownTestSuite. Its run helper passes a writer name with default values to test::run_writer,
 * whose result holds the file bytes, the log and a status per file. Because the workspace is
 * shared, a test that inserts rows deletes them again, as EmpenhoWithoutValueIsLogged does. The
 * later tests seed their own WorkSpace so that each isolates one rule: a large generated data set,
 * annulment balances, and which documents and types a liquidation gives.
 */
#include "layouts/budget/cpf_cnpj.h"
#include "sample/work_folder.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace korval;

namespace {

// The bytes of a text field of `width` (Windows-1252 text, one byte a character).
std::string pad(std::string_view text, std::size_t width) {
    // Cuts the text to width and fills the rest with spaces, so pad("AB", 3) gives "AB " and every
    // fixed field of the expected lines keeps its length.
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

TEST(ValidaCpfCnpj, ChecksDigitsOfCpfAndCnpjWithOrWithoutPunctuation) {
    struct Case {
        const char* document;
        bool valid;
    } cases[] = {
        // CPF: 11 digits, plain or punctuated.
        {"52998224725", true},
        {"529.982.247-25", true},
        {" 529.982.247-25 ", true},
        {"12345678909", true},
        {"123.456.789-09", true},
        {"11144477735", true},
        {"12345678900", false}, // second check digit wrong
        {"12345678919", false}, // first check digit wrong
        {"529.982.247-2", false},
        {"5299822472", false},  // too short
        {"00000000000", false}, // one repeated digit passes the arithmetic but is never issued
        {"11111111111", false},
        {"5299822472a", false},
        {"529 982 247 25", false},
        // CNPJ: 14 digits, plain or punctuated.
        {"11222333000181", true},
        {"11.222.333/0001-81", true},
        {"76.123.456/0001-90", false},
        {"11.222.333/0001-82", false},
        {"11222333000191", false},
        {"1122233300018", false}, // 13 digits: neither a CPF nor a CNPJ
        {"112223330001810", false},
        {"00000000000000", false},
        {"11.222.333/0001-8X", false},
        // Nothing to check.
        {"", false},
        {"   ", false},
        {"./-", false},
    };
    // Blanks around a document are accepted but blanks between its groups are not, and any letter
    // makes the document invalid.
    for (const auto& c : cases)
        EXPECT_EQ(layouts::valida_cpf_cnpj(c.document), c.valid) << c.document;
}

// One municipality with commitments, annulments, liquidations, reversals, RAP and fiscal documents
// of January and February 2012, and rows outside the bimester, the entity and the budget lines.
class CommitmentWriters : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Entity 1 has CODAUDESP 1234. Appropriations 4 and 6 are extra-budgetary and 5 belongs to
        // entity 2, and the liquidation, note and document rows point at the PKEMP keys of the
        // commitments.
        ws_ = new test::WorkSpace(false);
        ws_->sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA', '1235', '2');

INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2, VINCULADO) VALUES ('1', '001', '110101', 'N');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2, VINCULADO) VALUES ('1', '107', '11107', 'S');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2, VINCULADO) VALUES ('1', '108', '110107', 'S');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2, VINCULADO) VALUES ('1', '305', '110305', 'S');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE2, VINCULADO) VALUES ('1', '700', '110700', 'S');

INSERT INTO CONPLA_TCE (BALCO) VALUES ('3339039000000');
INSERT INTO CONPLA_TCE (BALCO) VALUES ('3335041000000');
INSERT INTO CONPLA_TCE (BALCO) VALUES ('3334041000000');
INSERT INTO CONPLA_TCE (BALCO) VALUES ('3469071000000');
INSERT INTO CONPLA_TCE (BALCO) VALUES ('3329021000000');

INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, DOTAC, CREDITO, EXTRA, BALCO)
VALUES (1, 1, '02', '001', '04', '122', '0002', '2005', 100000, NULL, 'N', NULL);
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, DOTAC, CREDITO, EXTRA, BALCO)
VALUES (2, 1, '05', '002', '12', '361', '0010', '2040', 0, 'ES', 'N', NULL);
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, DOTAC, CREDITO, EXTRA, BALCO)
VALUES (3, 1, '08', '001', '10', '301', '0020', '1015', 0, 'EX', 'N', NULL);
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, DOTAC, CREDITO, EXTRA, BALCO)
VALUES (4, 1, '02', '001', '04', '122', '0002', '2005', 0, NULL, 'S', '3211000000000');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, DOTAC, CREDITO, EXTRA, BALCO)
VALUES (5, 2, '01', '001', '01', '031', '0001', '2001', 50000, NULL, 'N', NULL);
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, DOTAC, CREDITO, EXTRA, BALCO)
VALUES (6, 1, '02', '001', '04', '122', '0002', '2005', 0, NULL, 'S', '2188100000000');

INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR) VALUES (1, 1, '2012-01-20', 5000);
INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR) VALUES (2, 1, '2012-03-05', 7000);
INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR) VALUES (3, 2, '2012-01-05', 1000);

INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (1, 1, '11.222.333/0001-81', 'COMERCIAL IGUAÇU DE MATERIAIS LTDA');
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (2, 2, '123.456.789-00', 'JOSÉ DA SILVA');
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (3, 2, '529.982.247-25', 'MARIA APARECIDA GONÇALVES');
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (4, 3, NULL, 'ASSOCIAÇÃO DE PAIS E AMIGOS');

INSERT INTO CADCONV (CONVENIO, ANO) VALUES ('0032012', '2012');
INSERT INTO CADCONV (CONVENIO, ANO) VALUES ('0042012', '2011');

INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SATUA, TPEM, ELEMENTO, BALCO_TCE, CATEC, CODIF, LICIT,
                    NUMLICMOD, CONTRATO, PRODU, VINGRUPO, VINCODIGO, CONVENIO, CODDIVIDA_FUNDADA)
VALUES (1, 1, 1, '2012-01-10', 1500, 500, 'GL', '39', '33390390000', '3.3.90.39.00', 1, 'PREGÃO PRESENCIAL',
        '0012/12', '00452012', 'AQUISIÇÃO DE MATERIAL' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'DE LIMPEZA', '1', '001',
        NULL, NULL);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SATUA, TPEM, ELEMENTO, BALCO_TCE, CATEC, CODIF, LICIT,
                    NUMLICMOD, CONTRATO, PRODU, VINGRUPO, VINCODIGO, CONVENIO, CODDIVIDA_FUNDADA)
VALUES (2, 1, 1, '2012-01-10', 250, NULL, 'GL', '39', '33390390000', '3.3.90.39.00', 1, 'PREGÃO PRESENCIAL',
        '0012/12', '00452012', 'AQUISIÇÃO DE MATERIAL' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'DE LIMPEZA', '1', '001',
        NULL, NULL);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SATUA, TPEM, ELEMENTO, BALCO_TCE, CATEC, CODIF, LICIT,
                    NUMLICMOD, CONTRATO, PRODU, VINGRUPO, VINCODIGO, CONVENIO, CODDIVIDA_FUNDADA)
VALUES (3, 2, 2, '2012-02-03', 1300, NULL, 'ES', '30', '33390300000', '3.3.90.30.00', 2, 'DISPENSA DE LICITAÇÃO',
        '0003/12', NULL, 'MATERIAL DE CONSUMO', '1', '305', '0012011', NULL);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SATUA, TPEM, ELEMENTO, BALCO_TCE, CATEC, CODIF, LICIT,
                    NUMLICMOD, CONTRATO, PRODU, VINGRUPO, VINCODIGO, CONVENIO, CODDIVIDA_FUNDADA)
VALUES (4, 3, 3, '2012-02-10', 48000, 0, 'OR', '41', '33350410000', '3.3.50.41.00', 3, NULL,
        NULL, NULL, 'REPASSE À APAE', '1', '700', '0032012', NULL);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SATUA, TPEM, ELEMENTO, BALCO_TCE, CATEC, CODIF, LICIT,
                    NUMLICMOD, CONTRATO, PRODU, VINGRUPO, VINCODIGO, CONVENIO, CODDIVIDA_FUNDADA)
VALUES (5, 4, 1, '2012-01-20', 900, NULL, 'GL', '41', '33340410000', '3.3.40.41.00', 4, 'CONVITE',
        '0007/11', NULL, 'SUBVENÇÃO SOCIAL', '1', '107', '0042012', NULL);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SATUA, TPEM, ELEMENTO, BALCO_TCE, CATEC, CODIF, LICIT,
                    NUMLICMOD, CONTRATO, PRODU, VINGRUPO, VINCODIGO, CONVENIO, CODDIVIDA_FUNDADA)
VALUES (6, 5, 1, '2012-02-27', 12345.67, NULL, 'OR', '71', '34690710000', '4.6.90.71.00', 1, 'INEXIGIBILIDADE',
        '0002/12', NULL, 'AMORTIZAÇÃO DA DÍVIDA', '1', '108', '0052012', NULL);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SATUA, TPEM, ELEMENTO, BALCO_TCE, CATEC, CODIF, LICIT,
                    NUMLICMOD, CONTRATO, PRODU, VINGRUPO, VINCODIGO, CONVENIO, CODDIVIDA_FUNDADA)
VALUES (7, 6, 1, '2012-01-31', 2000, NULL, 'GL', '21', '33290210000', '3.2.90.21.00', NULL, 'TOMADA DE PREÇOS',
        '0001/12', NULL, 'JUROS DA DÍVIDA', NULL, NULL, NULL, '123');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SATUA, TPEM, ELEMENTO, BALCO_TCE, CATEC, CODIF, LICIT,
                    NUMLICMOD, CONTRATO, PRODU, VINGRUPO, VINCODIGO, CONVENIO, CODDIVIDA_FUNDADA)
VALUES (12, 7, 3, '2012-02-12', 100, NULL, 'OR', '39', '33390390000', '3.3.90.39.00', 3, 'Dispensa por valor',
        '0009/12', NULL, 'PEQUENO REPARO', '1', '001', NULL, NULL);

-- Outside the file: March, another entity, an extra-budgetary line, the previous year.
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, BALCO_TCE) VALUES (8, 8, 1, '2012-03-01', 10, 'GL', '33390390000');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, BALCO_TCE) VALUES (9, 9, 5, '2012-01-10', 10, 'GL', '33390390000');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, BALCO_TCE) VALUES (10, 10, 6, '2012-01-10', 10, 'GL', '33390390000');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, BALCO_TCE) VALUES (11, 11, 1, '2011-01-15', 100, 'GL', '33390390000');

-- Annulments.
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM, TPEM, ESTORNOSEQ_ORDCRONOL, PRODU)
VALUES (20, 1, 1, 1, '2012-02-10', -200, 'AN', 7, 'ANULAÇÃO PARCIAL DO EMPENHO');
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM, TPEM, ESTORNOSEQ_ORDCRONOL, PRODU)
VALUES (21, 3, 2, 2, '2012-02-15', -300, 'DA', 3, 'CANCELAMENTO');
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM, TPEM, ESTORNOSEQ_ORDCRONOL, PRODU)
VALUES (22, 1, 1, 1, '2012-03-10', -50, 'AN', 9, 'FORA DO BIMESTRE');

-- RAP commitments of previous years.
INSERT INTO DESPES (PKEMP, NEMPG, NEMPG_XML, FICHA, DATAE, VADEM, TPEM, ELEMENTO, CATEC, ANO_RESTO)
VALUES (30, 150, '2011/150', 4, '2011-06-10', 800, 'OR', '36', '3.3.90.36.00', '2011');
INSERT INTO DESPES (PKEMP, NEMPG, NEMPG_XML, FICHA, DATAE, VADEM, TPEM, ELEMENTO, CATEC, ANO_RESTO)
VALUES (31, 151, NULL, 4, '2010-11-03', 1200, 'GL', '30', '3.3.90.30.00', '2010');

-- Liquidations and reversals.
INSERT INTO VIEWLIQ VALUES (1, 1, NULL, '2012-01-15', 1000, 10, 'NOTA FISCAL 4587');
INSERT INTO VIEWLIQ VALUES (1, 2, NULL, '2012-02-05', 500, 12, 'RECIBO DE PAGAMENTO');
INSERT INTO VIEWLIQ VALUES (4, 1, NULL, '2012-02-20', 3000, 11, 'diária de viagem');
INSERT INTO VIEWLIQ VALUES (1, 3, 1, '2012-02-25', -100, 13, 'ESTORNO');
INSERT INTO VIEWLIQ VALUES (4, 2, 1, '2012-02-28', -50, NULL, 'ESTORNO DE DIÁRIA');
INSERT INTO VIEWLIQ VALUES (6, 1, NULL, '2012-02-27', 12345.67, 8, 'NF 77');
INSERT INTO VIEWLIQ VALUES (7, 1, NULL, '2012-01-31', 2000, 9, 'CONTRATO 12/2012');
INSERT INTO VIEWLIQ VALUES (6, 2, NULL, '2012-03-02', 100, 20, 'MARÇO');
INSERT INTO VIEWLIQ VALUES (30, 1, NULL, '2012-01-20', 800, 14, 'FOLHA DE PAGAMENTO');
INSERT INTO VIEWLIQ VALUES (31, 1, NULL, '2012-02-03', 1200, 15, 'NF 991');
INSERT INTO VIEWLIQ VALUES (31, 2, 1, '2012-02-10', -200, 16, 'ESTORNO');

INSERT INTO NOTA VALUES (1, 1, 4587, 'UNICA-X', 1000, '2012-01-14 10:30:00');
INSERT INTO NOTA VALUES (1, 3, 4587, NULL, -100, '2012-02-25 08:00:00');
INSERT INTO NOTA VALUES (6, 1, 77, '', 12345.67, '2012-02-27 00:00:00');
INSERT INTO NOTA VALUES (31, 1, 991, '1', 1200, '2012-02-01 00:00:00');
INSERT INTO NOTA VALUES (31, 2, 991, '1', -200, '2012-02-10 00:00:00');

INSERT INTO VIEWLIQ_DOCFISCAL VALUES (1, 1, '4587', 1, '2012-01-14', 1000);
INSERT INTO VIEWLIQ_DOCFISCAL VALUES (1, 2, 'RPA-77', 25, NULL, 500);
INSERT INTO VIEWLIQ_DOCFISCAL VALUES (4, 2, 'DV-9', 23, '2012-02-28', -50);
)");
    }
    // Deleting the workspace after the suite's last test releases its database.
    static void TearDownTestSuite() { delete ws_; }

    // Every writer here runs with the test::values() defaults;
    // OtherBimesterOrEntityGivesEmptyFiles passes its own values.
    static test::WriterOutput run(std::string_view writer) {
        return test::run_writer(*ws_, writer, test::values());
    }
    static test::WorkSpace* ws_;
};
// The static pointer is defined once outside the class and stays null until SetUpTestSuite runs.
test::WorkSpace* CommitmentWriters::ws_ = nullptr;

TEST_F(CommitmentWriters, Empenho) {
    auto out = run("ammEmpenho");
    // This run of fields follows the two flag digits on every line below, so it is written once.
    const std::string tail = "|N|       |   |";
    // Commitment 1 joins PKEMP 1 and 2 of the same NEMPG, 1500 + 250 = 1750.00. Amounts are
    // written as 13 integer digits, a point and two decimals, and numbers as 15 digits.
    std::string expected =
        // Two rows of one commitment are summed; the history loses its line break.
        "2012|000000000000001|0001234|2012-01-10|0000000001750.00|G|C|R|3390390000|020010412200022005|N|     "
        "    |"
        "CNPJ  |11222333000181 |" +
        pad("COMERCIAL IGUA\xC7U DE MATERIAIS LTDA", 80) +
        "|000000000000000|0045     |06|2012|12        |0101|N|" +
        pad("AQUISI\xC7\xC3O DE MATERIALDE LIMPEZA", 1000) + "|1|1" + tail +
        "1|2012|N|0000000002250.00|       ||\r\n"
        // Invalid CPF: no document. Dispensa: no procurement. Source 305 with an agreement, unknown code.
        "2012|000000000000002|0001234|2012-02-03|0000000001300.00|E|C|S|3390300000|050021236100102040|S|"
        "0012011  |"
        "NENHUM|               |" +
        pad("JOS\xC9 DA SILVA", 80) + "|000000000000000|         ||||0305|N|" +
        pad("MATERIAL DE CONSUMO", 1000) + "|1|1" + tail +
        "2|2012|N|0000000001300.00|       ||\r\n"
        // Transfer of element 41, modality 50: the agreement and its year.
        "2012|000000000000003|0001234|2012-02-10|0000000048000.00|O|E|X|3350410000|080011030100201015|S|"
        "0032012  |"
        "CPF   |52998224725    |" +
        pad("MARIA APARECIDA GON\xC7"
            "ALVES",
            80) +
        "|000000000000000|         ||||0700|N|" + pad("REPASSE \xC0 APAE", 1000) + "|1|1" + tail +
        "2|2012|N|0000000048000.00|       |0032012 |2012\r\n"
        // Modality 40: no agreement fields; source text "107" is not checked.
        "2012|000000000000004|0001234|2012-01-20|0000000000900.00|G|E|R|3340410000|020010412200022005|S|"
        "0042012  |"
        "NENHUM|               |" +
        pad("ASSOCIA\xC7\xC3O DE PAIS E AMIGOS", 80) +
        "|000000000000000|         |01|2011|7         |107|N|" + pad("SUBVEN\xC7\xC3O SOCIAL", 1000) +
        "|1|1" + tail +
        "1|2012|N|0000000000900.00|       ||\r\n"
        // Element 71 without the funded debt code; source "0107" is checked.
        "2012|000000000000005|0001234|2012-02-27|0000000012345.67|O|E|R|4690710000|020010412200022005|S|"
        "0052012  |"
        "CNPJ  |11222333000181 |" +
        pad("COMERCIAL IGUA\xC7U DE MATERIAIS LTDA", 80) + "|000000000000000|         ||||0107|N|" +
        pad("AMORTIZA\xC7\xC3O DA D\xCDVIDA", 1000) + "|1|1" + tail +
        "2|2012|N|0000000012345.67|       ||\r\n"
        // No creditor and no fund source; group 2 carries the debt code.
        "2012|000000000000006|0001234|2012-01-31|0000000002000.00|G|E|R|3290210000|020010412200022005|N|     "
        "    |"
        "NENHUM|               |" +
        pad("", 80) + "|000000000000000|         |02|2012|1         |000|N|" +
        pad("JUROS DA D\xCDVIDA", 1000) + "|0|0" + tail +
        "1|2012|N|0000000002000.00|123    ||\r\n"
        // The modality comes from the upper-cased text; the number and year stay unless the text as
        // typed names a dispensa.
        "2012|000000000000007|0001234|2012-02-12|0000000000100.00|O|C|X|3390390000|080011030100201015|N|     "
        "    |"
        "CPF   |52998224725    |" +
        pad("MARIA APARECIDA GON\xC7"
            "ALVES",
            80) +
        "|000000000000000|         |07|2012|9         |0101|N|" + pad("PEQUENO REPARO", 1000) + "|1|1" +
        tail + "2|2012|N|0000000000100.00|       ||\r\n";
    EXPECT_EQ(out.bytes, expected);
    const std::string fonte =
        "Quando Há indicação de vínculo no empenho, o código da Fonte deve estar no intervalo : "
        "(=> 110 e =< 299; => 310 e =<494; => 700).";
    // Each log line gives the commitment number, the message and the place. Sources 0305 and 0107
    // fall outside the ranges the message states, since 305 lies between 299 and 310 and 107 is
    // below 110.
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "2|" + fonte + "|MÓDULO CONTAS - EMPENHOS \r (EMPENHO Nº 2 COM CÓDIGO DE FONTE Nº 0305)",
                  "2|CÓDIGO DA DESPESA INVÁLIDO, DEVE EXISTIR NO PLANO DE CONTAS DA DESPESA \rALTERE O VALOR "
                  "EXISTENTE NO EMPENHO!|MÓDULO CONTAS - EMPENHOS\r (EMPENHO Nº 2 E FICHA Nº 2)",
                  "5|" + fonte + "|MÓDULO CONTAS - EMPENHOS \r (EMPENHO Nº 5 COM CÓDIGO DE FONTE Nº 0107)",
                  "5|Deve ser informado o Código da Divida Fundada para empenhos com elemento 21 e 71.|"
                  "MÓDULO CONTAS - EMPENHO Nº 5",
              }));
    // The logged problems mark the file as generated with errors.
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
    EXPECT_EQ(out.files.at(0).id, "15");
}

// A commitment without value is not silently left out: it is logged (and written when another row of
// it has a value).
TEST_F(CommitmentWriters, EmpenhoWithoutValueIsLogged) {
    // PKEMP 901 has a NULL value and an empty LICIT.
    ws_->sql(R"(
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SATUA, TPEM, ELEMENTO, BALCO_TCE, CATEC, CODIF, LICIT,
                    NUMLICMOD, CONTRATO, PRODU, VINGRUPO, VINCODIGO, CONVENIO, CODDIVIDA_FUNDADA)
VALUES (901, 901, 1, '2012-01-12', NULL, NULL, 'GL', '39', '33390390000', '3.3.90.39.00', 1, '', NULL, NULL,
        'SEM VALOR', '1', '001', NULL, NULL);
)");
    auto with_null = run("ammEmpenho");
    // The row is deleted before the second run, which also gives the shared workspace back its
    // data for the later tests.
    ws_->sql("DELETE FROM DESPES WHERE PKEMP = 901;");
    auto without = run("ammEmpenho");
    // Equal bytes show that the row adds no line of its own and changes no other line.
    EXPECT_EQ(with_null.bytes, without.bytes);
    auto lines = test::log_lines(with_null.log);
    auto before = test::log_lines(without.log);
    ASSERT_EQ(lines.size(), before.size() + 1);
    // The last row of the result (the highest commitment number).
    bool found = false;
    // Every line is searched, because the position of the new line among the others is not
    // asserted.
    for (const auto& l : lines)
        found |= l.ends_with(
            "|CAMPO VALOR DO EMPENHO NÃO PODE SER VAZIO|MÓDULO CONTAS - EMPENHOS \r (EMPENHO Nº 901 E "
            "FICHA Nº 1)");
    EXPECT_TRUE(found);
}

TEST_F(CommitmentWriters, EstornoEmpenhoCarriesTheLineBalanceOrTheValueWhenItIsZero) {
    auto out = run("AMMESTORNOEMPENHO");
    EXPECT_EQ(out.bytes,
              // Line 2 on 15/02: 0 + 1000 of changes - (1300 - 300) of commitments = 0.
              "2012|000000000000002|000000000000003|0001234|2012-02-15|0000000000300.00|" +
                  pad("CANCELAMENTO", 250) +
                  "|0000000000300.00\r\n"
                  // Line 1 on 10/02: 100000 + 5000 - (1500 + 250 + 900 + 2000 + 100 - 200).
                  "2012|000000000000001|000000000000007|0001234|2012-02-10|0000000000200.00|" +
                  pad("ANULA\xC7\xC3O PARCIAL DO EMPENHO", 250) + "|0000000100450.00\r\n");
    // No annulment here has a problem, so the log is empty and the file status is Generated.
    EXPECT_TRUE(out.log.empty());
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Generated);
    // The same balances as the data module's single-line routine.
    EXPECT_EQ(ws_->dm().saldo_na_data("1", "10/02/2012"), *Decimal::parse("100450"));
    EXPECT_TRUE(ws_->dm().saldo_na_data("2", "15/02/2012").is_zero());
}

TEST_F(CommitmentWriters, Liquidacao) {
    // Lines are ordered by the liquidation's chronological number, 8 to 12, and the fourth field
    // is its commitment's NEMPG, so liquidation 8 belongs to PKEMP 6, NEMPG 5. The March
    // liquidation, the negative reversals and the RAP liquidations are left out.
    auto out = run("AMMLIQUIDACAO");
    EXPECT_EQ(out.bytes, "2012|000000000000008|0001234|000000000000005|2012-02-27|0000000012345.67\r\n"
                         "2012|000000000000009|0001234|000000000000006|2012-01-31|0000000002000.00\r\n"
                         "2012|000000000000010|0001234|000000000000001|2012-01-15|0000000001000.00\r\n"
                         "2012|000000000000011|0001234|000000000000003|2012-02-20|0000000003000.00\r\n"
                         "2012|000000000000012|0001234|000000000000001|2012-02-05|0000000000500.00\r\n");
    EXPECT_TRUE(out.log.empty());
}

TEST_F(CommitmentWriters, EstornoLiquidacao) {
    // The first field is the number of the reversed liquidation and the second is the reversal's
    // own, so the reversal of PKEMP 1's liquidation 10 is 13. Negative values are written as
    // positive.
    auto out = run("AMMESTORNOLIQUIDACAO");
    // A reversal without its chronological number is written as it comes.
    EXPECT_EQ(out.bytes, "2012|000000000000011|000000000000000|0001234|2012-02-28|0000000000050.00\r\n"
                         "2012|000000000000010|000000000000013|0001234|2012-02-25|0000000000100.00\r\n");
    EXPECT_TRUE(out.log.empty());
}

TEST_F(CommitmentWriters, LiquidacaoDeRap) {
    // NEMPG_XML is written when present (2011/150) and NEMPG otherwise (151); the third field is
    // the chronological number and the fourth ANO_RESTO.
    auto out = run("AMMLIQUIDACAODERAP");
    EXPECT_EQ(out.bytes, "0001234|2012|000000000000014|2011|2011/150       |2012-01-20|0000000000800.00\r\n"
                         "0001234|2012|000000000000015|2010|151            |2012-02-03|0000000001200.00\r\n");
    EXPECT_TRUE(out.log.empty());
}

TEST_F(CommitmentWriters, EstornoLiquidacaoDeRap) {
    auto out = run("AMMESTORNOLIQUIDACAODERAP");
    // Only PKEMP 31's reversal of 200 belongs here, and its ANO_RESTO closes the line.
    EXPECT_EQ(out.bytes, "0001234|2012|000000000000015|000000000000016|2012-02-10|0000000000200.00|2010\r\n");
    EXPECT_TRUE(out.log.empty());
}

TEST_F(CommitmentWriters, LiquidacaoXDocumentoFiscal) {
    auto out = run("AMMLIQUIDACAOXDOCUMENTOFISCAL");
    // Document numbers fill 15 characters with zeros in front, even before letters, as in
    // 000000000RPA-77; an empty or missing series is written as NINF.
    EXPECT_EQ(out.bytes,
              // Invoice without series.
              "0001234|000000000000008|01|000000000000077|0000000012345.67|NINF |2012-02-27\r\n"
              // No document: the liquidation itself, typed by its description.
              "0001234|000000000000009|14|000000000000006|0000000002000.00|     |2012-01-31\r\n"
              // Invoice and a document of type 1: the invoice only, its series cut to five characters.
              "0001234|000000000000010|01|000000000004587|0000000001000.00|UNICA|2012-01-14\r\n"
              "0001234|000000000000011|23|000000000000003|0000000003000.00|     |2012-02-20\r\n"
              // Another document, without its date.
              "0001234|000000000000012|25|000000000RPA-77|0000000000500.00|     |          \r\n");
    // The log line belongs to the date-less document of commitment 1, which is still written, with
    // a blank date.
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "5|CAMPO DATA DA NOTA NÃO PODE SER VAZIO|MÓDULO CONTAS - LIQUIDAÇÃO \r (EMPENHO Nº 1)"}));
}

TEST_F(CommitmentWriters, EstornoLiquidacaoXDocumentoFiscal) {
    auto out = run("AMMESTORNOLIQUIDACAOXDOCUMENTOFISCAL");
    // The invoice reversal of -100 is written as 100.00 with NINF for its missing series. The
    // type-23 reversal has no chronological number, so zeros are written and the log asks for the
    // number, which marks the file with errors.
    EXPECT_EQ(out.bytes,
              "0001234|000000000000010|000000000000013|01|000000000004587|0000000000100.00|NINF \r\n"
              "0001234|000000000000011|000000000000000|23|00000000000DV-9|0000000000050.00|     \r\n");
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{"2|SEQUENCIAL DO ESTORNO NÃO PODE SER VAZIO!!!|ENTRE NO MENU "
                                        "\"CONFIGURAÇÕES > ATU.SEQUENCIAS\" E EFETUE O LANÇAMENTO PARA O "
                                        "BIMESTRE DE REFERÊNCIA"}));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
}

TEST_F(CommitmentWriters, LiquidacaoDeRapXDocumentoFiscal) {
    auto out = run("AMMLIQUIDACAODERAPXDOCUMENTOFISCAL");
    // In this file the chronological number is left-aligned in 15 characters and the type in 2.
    // PKEMP 30 has no document, so its NEMPG_XML serves as the number; PKEMP 31 takes invoice 991
    // with the invoice's date.
    EXPECT_EQ(out.bytes,
              "0001234|2012|14             |9 |2011/150       |0000000000800.00|     |2011|2012-01-20\r\n"
              "0001234|2012|15             |01|991            |0000000001200.00|1    |2010|2012-02-01\r\n");
    EXPECT_TRUE(out.log.empty());
}

TEST_F(CommitmentWriters, EstornoLiquidacaoDeRapXDocumentoFiscalHasNineFields) {
    auto out = run("AMMESTORNOLIQUIDACAODERAPXDOCUMENTOFISCAL");
    // The nine fields end with ANO_RESTO, and the invoice number is padded with zeros to 10
    // digits, not to the 15 used in the other document files.
    EXPECT_EQ(out.bytes,
              "0001234|2012|000000000000015|000000000000016|01|0000000991|0000000000200.00|1    |2010\r\n");
    EXPECT_TRUE(out.log.empty());
}

TEST_F(CommitmentWriters, OtherBimesterOrEntityGivesEmptyFiles) {
    for (const char* writer :
         {"ammEmpenho", "AMMESTORNOEMPENHO", "AMMLIQUIDACAO", "AMMLIQUIDACAODERAPXDOCUMENTOFISCAL"}) {
        // These values name another bimester and the second entity, whose CODAUDESP is 1235, so no
        // row is selected and each file must be empty with status Empty.
        auto out = test::run_writer(*ws_, writer, test::values(3, "1235", "2"));
        EXPECT_EQ(out.bytes, "") << writer;
        EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Empty) << writer;
    }
}

} // namespace

namespace {

// The large data set fills an empty database on its own (its own budget lines when there are none)
// and the writers read it.
TEST(LargeCommitments, FillsAYearOfExecutionThatTheWritersRead) {
    test::WorkSpace ws(false);
    ws.sql("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');");
    fill_large_commitments(ws.db(), 1);
    // Counts line feeds, which is one per written line since every line ends in CR LF.
    auto lines = [](const std::string& bytes) { return std::count(bytes.begin(), bytes.end(), '\n'); };
    auto empenhos = test::run_writer(ws, "ammEmpenho", test::values(2));
    // The counts are ranges rather than exact values, so they fail only when the generated volume
    // drifts far or a writer drops its rows.
    EXPECT_GT(lines(empenhos.bytes), 600);
    EXPECT_LT(lines(empenhos.bytes), 1100);
    EXPECT_GT(lines(test::run_writer(ws, "AMMLIQUIDACAO", test::values(2)).bytes), 600);
    EXPECT_GT(lines(test::run_writer(ws, "AMMLIQUIDACAOXDOCUMENTOFISCAL", test::values(2)).bytes), 600);
    EXPECT_GT(lines(test::run_writer(ws, "AMMLIQUIDACAODERAP", test::values(2)).bytes), 20);
}

// Each annulment of a line carries the line's balance on its own day: the changes and commitments up
// to that day (the day's own included), none after it.
TEST(AnnulmentBalance, EachAnnulmentTakesItsLinesMovementUpToItsOwnDay) {
    test::WorkSpace ws(false);
    // One line with DOTAC 1000, two changes, three commitments and two annulments on different
    // days isolates the balance rule.
    ws.sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC, EXTRA) VALUES (1, 1, 1000, 'N');
INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR) VALUES (1, 1, '2012-01-05', 500);
INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR) VALUES (2, 1, '2012-02-20', 100);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (1, 1, 1, '2012-01-10', 300, 'GL');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (2, 2, 1, '2012-02-10', 200, 'GL');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (5, 5, 1, '2012-02-28', 400, 'GL');
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM, TPEM, ESTORNOSEQ_ORDCRONOL, PRODU)
VALUES (3, 1, 1, 1, '2012-02-10', -50, 'AN', 1, 'PRIMEIRA');
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM, TPEM, ESTORNOSEQ_ORDCRONOL, PRODU)
VALUES (4, 2, 2, 1, '2012-02-25', -30, 'AN', 2, 'SEGUNDA');
)");
    // PKEMP 5 of 28/02 comes after both annulments, and the change of 20/02 comes only before the
    // second, which gives balances of 1050 and 1180.
    auto out = test::run_writer(ws, "AMMESTORNOEMPENHO", test::values(1));
    EXPECT_EQ(out.bytes,
              // 10/02: 1000 + 500 - (300 + 200 - 50).
              "2012|000000000000001|000000000000001|0001234|2012-02-10|0000000000050.00|" +
                  pad("PRIMEIRA", 250) +
                  "|0000000001050.00\r\n"
                  // 25/02: 1000 + 500 + 100 - (300 + 200 - 50 - 30); the commitment of 28/02 is later.
                  "2012|000000000000002|000000000000002|0001234|2012-02-25|0000000000030.00|" +
                  pad("SEGUNDA", 250) + "|0000000001180.00\r\n");
    EXPECT_TRUE(out.log.empty());
}

// Which rows a liquidation gives in the fiscal documents file, source by source.
TEST(LiquidationDocuments, EachLiquidationGivesItsInvoicesItsDocumentsOrItself) {
    test::WorkSpace ws(false);
    // Commitment 41 of 9000 carries seven liquidations, each set up to test one source of document
    // rows.
    ws.sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 1, 'N');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, ELEMENTO, CATEC) VALUES (1, 41, 1, '2012-01-02', 9000, 'OR', '30', '3.3.90.30');
-- 1: only a document of type 1: the liquidation itself.
INSERT INTO VIEWLIQ VALUES (1, 1, NULL, '2012-01-10', 100, 1, 'RECIBO');
INSERT INTO VIEWLIQ_DOCFISCAL VALUES (1, 1, '55', 1, '2012-01-10', 100);
-- 2: an invoice without value: nothing (it has an invoice).
INSERT INTO VIEWLIQ VALUES (1, 2, NULL, '2012-01-11', 200, 2, 'NF');
INSERT INTO NOTA VALUES (1, 2, 7, 'A', 0, '2012-01-11 00:00:00');
-- 3: another document without value: nothing.
INSERT INTO VIEWLIQ VALUES (1, 3, NULL, '2012-01-12', 300, 3, 'RPA');
INSERT INTO VIEWLIQ_DOCFISCAL VALUES (1, 3, 'RPA-1', 25, '2012-01-12', 0);
-- 4: the same invoice twice: one row.
INSERT INTO VIEWLIQ VALUES (1, 4, NULL, '2012-01-13', 400, 4, 'NF');
INSERT INTO NOTA VALUES (1, 4, 8, 'B', 400, '2012-01-13 00:00:00');
INSERT INTO NOTA VALUES (1, 4, 8, 'B', 400, '2012-01-13 00:00:00');
-- 5: no document and no value: nothing.
INSERT INTO VIEWLIQ VALUES (1, 5, NULL, '2012-01-14', 0, 5, 'NADA');
-- 6: a document of type 1 and one of type 23 with value: the type 23 only.
INSERT INTO VIEWLIQ VALUES (1, 6, NULL, '2012-01-15', 600, 6, 'DIÁRIA');
INSERT INTO VIEWLIQ_DOCFISCAL VALUES (1, 6, '66', 1, '2012-01-15', 600);
INSERT INTO VIEWLIQ_DOCFISCAL VALUES (1, 6, 'DV-6', 23, '2012-01-15', 600);
-- 7: an invoice and another document, both with value: both, the document type orders them.
INSERT INTO VIEWLIQ VALUES (1, 7, NULL, '2012-01-16', 700, 7, 'NF');
INSERT INTO NOTA VALUES (1, 7, 9, NULL, 500, '2012-01-16 00:00:00');
INSERT INTO VIEWLIQ_DOCFISCAL VALUES (1, 7, 'DV-7', 23, '2012-01-16', 200);
)");
    // Liquidation 1, with only a type-1 document, is written as itself: its commitment's NEMPG 41
    // is the document number and type 25 comes from its description. Liquidations 2, 3 and 5 give
    // no line.
    auto out = test::run_writer(ws, "AMMLIQUIDACAOXDOCUMENTOFISCAL", test::values());
    EXPECT_EQ(out.bytes, "0001234|000000000000001|25|000000000000041|0000000000100.00|     |2012-01-10\r\n"
                         "0001234|000000000000004|01|000000000000008|0000000000400.00|B    |2012-01-13\r\n"
                         "0001234|000000000000006|23|00000000000DV-6|0000000000600.00|     |2012-01-15\r\n"
                         "0001234|000000000000007|01|000000000000009|0000000000500.00|NINF |2012-01-16\r\n"
                         "0001234|000000000000007|23|00000000000DV-7|0000000000200.00|     |2012-01-16\r\n");
    EXPECT_TRUE(out.log.empty());
}

// The type of a liquidation sent as its own document: by its commitment's type, element and expense
// code, then by words of its description in any case (accents count), first match wins.
TEST(LiquidationDocuments, OwnDocumentTypeByCommitmentThenDescription) {
    struct Case {
        const char* tpem;
        const char* elemento;
        const char* catec;
        const char* doc; // NULL: none
        // contrato e recibo gives 25, not 14, so recibo is tried before contrato. DIÁRIA with its
        // accent gives 23 while DIARIA without it gives 25.
        const char* type;
    } cases[] = {
        {"AD", "14", "3.1.90.11", "RECIBO", "16"},
        {"OR", "14", "3.1.90.11", "RECIBO", "23"},
        {"OR", "30", "3.1.90.11", "RECIBO", "09"},
        {"OR", "30", "3.3.90.30", "recibo de aluguel", "25"},
        {"OR", "30", "3.3.90.30", "Pagamento de diária", "23"},
        {"OR", "30", "3.3.90.30", "PAGAMENTO DE DIARIA", "25"},
        {"OR", "30", "3.3.90.30", "contrato 12/2012", "14"},
        {"OR", "30", "3.3.90.30", "Folha de Pagamento", "09"},
        {"OR", "30", "3.3.90.30", "bilhete passagem", "08"},
        {"OR", "30", "3.3.90.30", "contrato e recibo", "25"},
        {"OR", "30", "3.3.90.30", "ƒ diária", "23"},
        {nullptr, nullptr, nullptr, nullptr, "25"},
    };
    test::WorkSpace ws(false);
    std::string sql =
        "INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2012');\n"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');\n"
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 1, 'N');\n";
    // Turns a case value into a quoted SQL literal or NULL; no case text holds a quote, so nothing
    // needs escaping.
    auto text = [](const char* s) { return s ? "'" + std::string(s) + "'" : std::string("NULL"); };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        // Case n gets commitment n and one liquidation with chronological number n, so the file's
        // lines come in case order.
        sql += "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, ELEMENTO, CATEC) VALUES (" +
               std::to_string(n) + ", " + std::to_string(n) + ", 1, '2012-01-02', 100, " + text(c.tpem) +
               ", " + text(c.elemento) + ", " + text(c.catec) + ");\n";
        sql += "INSERT INTO VIEWLIQ VALUES (" + std::to_string(n) + ", 1, NULL, '2012-01-10', 100, " +
               std::to_string(n) + ", " + text(c.doc) + ");\n";
    }
    // All cases go in one batch, so a single writer run covers them.
    ws.sql(sql);
    auto out = test::run_writer(ws, "AMMLIQUIDACAOXDOCUMENTOFISCAL", test::values());
    // getline splits on \n, so each line keeps its trailing \r, which the substr below does not
    // reach.
    std::istringstream lines(out.bytes);
    std::size_t i = 0;
    for (std::string line; std::getline(lines, line); ++i) {
        // The assertion stops the loop before it indexes past the cases if the writer gives extra
        // lines.
        ASSERT_LT(i, std::size(cases));
        // The type starts at offset 24: 7 characters of code, a bar, 15 characters of number and
        // another bar.
        EXPECT_EQ(line.substr(24, 2), cases[i].type) << (cases[i].doc ? cases[i].doc : "(none)");
    }
    // The count check catches a liquidation that gives no line.
    EXPECT_EQ(i, std::size(cases));
}

} // namespace
