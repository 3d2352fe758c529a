// The contract files: exact records and log rows of each writer over a small municipality.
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
    // Counts UTF-8 characters, not bytes, so an accented text such as "SAÚDE" fills the same
    // number of columns as the fixed-width field the writer prints. A text already at or over
    // `width` comes back unchanged and is never cut.
    std::string s(text);
    while (utf8_length(s) < width)
        s += ' ';
    return s;
}
// kZero is a zero amount in the writers' money form: 13 integer digits, a point and 2 decimals, 16
// characters in all. In the same form, 1500.5 prints as 0000000001500.50.
const std::string kBlank11 = pad("", 11), kBlank250 = pad("", 250), kZero = "0000000000000.00";

// Contracts of January and February 2012: a work after a convite, a natural person by dispensa, two
// typed carelessly, with their budget lines, signatories and amendment terms of every type; a contract
// of March, one of the Câmara and an annulled one of 2011 with an amendment in the bimester.
class ContractWriters : public ::testing::Test {
  protected:
    // Built once and shared by every test of the suite, then destroyed in TearDownTestSuite.
    static void SetUpTestSuite() {
        ws_ = std::make_unique<test::WorkSpace>(false);
        // Under the default values the first bimester takes the January and February 2012 rows of
        // entity 1, code 1234. Several rows are there only to be left out: the March contract 0005
        // with its budget line, signatory and amendment, and contract 0006 of entity 2. Others are
        // there to be written once: the signatory and the amendment that are typed twice.
        ws_->sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA', '1235', '2');
INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('02', '05', 'SECRETARIA DE SAÚDE');
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (1, 1, '11.222.333/0001-81', 'CONSTRUTORA IGUAÇU LTDA');
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (2, 2, '529.982.247-25', 'JOSÉ DA SILVA');
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (3, 1, '61.585.865/0001-51', 'LIMPEZA LTDA');
INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, LICIT) VALUES (1, 12, '2012', 'CONVITE');
INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, LICIT) VALUES (2, 3, '2012', 'PREGÃO PRESENCIAL');
INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, LICIT) VALUES (3, 99, '2011', 'PREGÃO PRESENCIAL');

-- A work after a convite, with two budget lines and two signatories.
INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, EMPRESA, CODIF, ANO, DTASSI, DTPUBL, VEICPUB, GARANT, ATAREGPRECO, TIPOCO, OBJETO, VIGENI, VIGENF, REGEXE, VALCON, MULTA_RESCISORIA, MULTA_INADIMPLENCIA, FORPAG, SUBCON, NUMLIC, MODALI, FLEGAL, NUMLICMOD)
VALUES ('0001/2012', '001/2012', 1, 1, '2012', '2012-01-10', '2012-01-13', 'DIÁRIO OFICIAL', '1', 'N', '1', 'OBRA' || ASCII_CHAR(10) || 'NOVA', '2012-01-10', '2012-12-31', '1', 1500.5,
        'MULTA 10%', 'MULTA 0,5%', 'MENSAL', 'S', 1, 'CONVITE', 'LEI 8.666', '0012/12');
-- A natural person by dispensa, under a price-registration minute.
INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, EMPRESA, CODIF, ANO, DTASSI, DTPUBL, VEICPUB, GARANT, ATAREGPRECO, TIPOCO, OBJETO, VIGENI, VIGENF, REGEXE, VALCON, SUBCON, MODALI, FLEGAL, NUMLICMOD)
VALUES ('0002/2012', '002/2012', 1, 2, '2012', '2012-02-01', '2012-02-03', 'JORNAL', '4', 'S', '3', 'ASSESSORIA', '2012-02-01', NULL, '9', 700, 'N', 'DISPENSA DE LICITAÇÃO', 'ART. 24 - DISPENSA', '0002/12');
-- No signatory, no budget line, no guarantee, no validity start, signed and published the same day,
-- a pregão that is not registered (the registered one is of 2011).
INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, EMPRESA, CODIF, ANO, DTASSI, DTPUBL, GARANT, TIPOCO, OBJETO, VALCON, MODALI, NUMLICMOD)
VALUES ('0123/2012', '123/2012', 1, 3, '2012', '2012-02-15', '2012-02-15', ' ', '2', 'COLETA', 96000, 'PREGÃO PRESENCIAL', '0099/12');
-- No number, a modality text that names none, no publication date, no contractor.
INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, EMPRESA, CODIF, ANO, DTASSI, GARANT, TIPOCO, OBJETO, VIGENI, VALCON, MODALI, NUMLICMOD)
VALUES ('0004', ' ', 1, NULL, '2012', '2012-01-25', '2', NULL, 'COMBUSTÍVEL', '2012-01-25', 54000, 'OUTROS', '0005/12');
-- Outside: March, the Câmara.
INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, EMPRESA, CODIF, ANO, DTASSI, DTPUBL, GARANT, TIPOCO, VALCON, MODALI)
VALUES ('0005/2012', '005/2012', 1, 1, '2012', '2012-03-02', '2012-03-05', '1', '2', 8000, 'CONVITE');
INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, EMPRESA, CODIF, ANO, DTASSI, DTPUBL, GARANT, TIPOCO, VALCON, MODALI)
VALUES ('0006/2012', '006/2012', 2, 1, '2012', '2012-01-12', '2012-01-16', '1', '2', 12000, 'CONVITE');
-- An annulled contract of 2011 amended in this bimester.
INSERT INTO CONTRATOS (CODIGO, CONTRATONUM, EMPRESA, CODIF, ANO, DTASSI, DTPUBL, GARANT, TIPOCO, VALCON, MODALI, TIPOANU)
VALUES ('0007/2011', '007/2011', 1, 1, '2011', '2011-06-01', '2011-06-03', '1', '1', 320000, 'TOMADA DE PREÇOS', 'S');

INSERT INTO CONTRATOS_DOTACAO (CONTRATO, CODLO, CFPRO, CATEC) VALUES ('0001/2012', '020501', '10.301.0004.1010', '4.4.90.52');
INSERT INTO CONTRATOS_DOTACAO (CONTRATO, CODLO, CFPRO, CATEC) VALUES ('0001/2012', '020501', '10.301.0004.1010', '4.4.90.51');
INSERT INTO CONTRATOS_DOTACAO (CONTRATO, CODLO, CFPRO, CATEC) VALUES ('0002/2012', '029901', '15.451.0005.2030', '3.3.90.36');
INSERT INTO CONTRATOS_DOTACAO (CONTRATO, CODLO, CFPRO, CATEC) VALUES ('0004', '020501', '04.122.0002.2002', '3.3.90.30');
INSERT INTO CONTRATOS_DOTACAO (CONTRATO, CODLO, CFPRO, CATEC) VALUES ('0005/2012', '020501', '04.122.0002.2002', '3.3.90.30');

INSERT INTO CPFCONTRATOS (CONTRATO, CPF) VALUES ('0001/2012', '529.982.247-25');
INSERT INTO CPFCONTRATOS (CONTRATO, CPF) VALUES ('0001/2012', '123.456.789-09');
INSERT INTO CPFCONTRATOS (CONTRATO, CPF) VALUES ('0001/2012', '123.456.789-09');
INSERT INTO CPFCONTRATOS (CONTRATO, CPF) VALUES ('0004', ' . - ');
INSERT INTO CPFCONTRATOS (CONTRATO, CPF) VALUES ('0005/2012', '111.444.777-35');

-- Amendments: value only (typed twice), term extension, extension with value, other, an amendment of
-- no known type, one of the annulled contract, one of March.
INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, TIPOHIST, VALOR, DATAENCERRAMENTO, DTLAN, DTPUBLICACAO, DESCRICAO)
VALUES ('0001/2012', '1/2012', 'ACRÉSCIMO', 500, NULL, '2012-02-10', '2012-02-12', 'ACRÉSCIMO');
INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, TIPOHIST, VALOR, DATAENCERRAMENTO, DTLAN, DTPUBLICACAO, DESCRICAO)
VALUES ('0001/2012', '1/2012', 'ACRÉSCIMO', 500, NULL, '2012-02-10', '2012-02-12', 'ACRÉSCIMO');
INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, TIPOHIST, VALOR, DATAENCERRAMENTO, DTLAN, DTPUBLICACAO, DESCRICAO)
VALUES ('0001/2012', '2/2012', 'PRAZO', NULL, '2013-06-30', '2012-02-20', NULL, 'PRORROGAÇÃO');
INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, TIPOHIST, VALOR, DATAENCERRAMENTO, DTLAN, DTPUBLICACAO, DESCRICAO)
VALUES ('0001/2012', '3', 'PRAZO E VALOR', 250.25, '2013-12-31', '2012-02-27', NULL, 'REAJUSTE');
INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, TIPOHIST, VALOR, DATAENCERRAMENTO, DTLAN, DTPUBLICACAO, DESCRICAO)
VALUES ('0002/2012', '1/2012', 'Outros', NULL, NULL, '2012-02-15', NULL,
        'LINHA 1' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'LINHA 2' || ASCII_CHAR(10) || 'LINHA 3' || ASCII_CHAR(13) || 'FIM');
INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, TIPOHIST, VALOR, DATAENCERRAMENTO, DTLAN, DTPUBLICACAO, DESCRICAO)
VALUES ('0002/2012', '2/2012', 'SUPRESSÃO', -300, NULL, '2012-02-25', NULL, NULL);
INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, TIPOHIST, VALOR, DATAENCERRAMENTO, DTLAN, DTPUBLICACAO, DESCRICAO)
VALUES ('0007/2011', '3/2011', 'ACRÉSCIMO', 1000, NULL, '2012-01-20', NULL, ' ');
INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, TIPOHIST, VALOR, DATAENCERRAMENTO, DTLAN, DTPUBLICACAO, DESCRICAO)
VALUES ('0001/2012', '4/2012', 'ACRÉSCIMO', 800, NULL, '2012-03-10', '2012-03-12', 'MARÇO');
)");
    }
    static void TearDownTestSuite() { ws_.reset(); }

    // Runs the named writer over the shared workspace with the standard values for `bimester`.
    // Bimester 1 is the January–February window; bimester 2 picks up the March rows.
    static test::WriterOutput run(std::string_view writer, int bimester = 1) {
        return test::run_writer(*ws_, writer, test::values(bimester));
    }
    // Decodes the written Windows-1252 bytes so the expectations can be written as ordinary
    // accented literals.
    static std::string text(const test::WriterOutput& out) { return from_win1252(out.bytes); }
    static std::unique_ptr<test::WorkSpace> ws_;
};
// The static member must be defined outside the class; it stays empty until SetUpTestSuite runs.
std::unique_ptr<test::WorkSpace> ContractWriters::ws_;

TEST_F(ContractWriters, Contrato) {
    auto out = run("AMMCONTRATO");
    // Every contract in this data carries two zero amounts between the repeated contract value and
    // the penalty texts.
    const std::string contract_tail = "|" + kZero + "|" + kZero + "|";
    // Rows follow the sequence taken from CODIGO, not the signing date. 0001/2012, 0002/2012, 0004
    // and 0123/2012 give 000000001, 000000002, 000000004 and 000000123, even though 0004 was
    // signed before 0002. The licitation number 12 is left-aligned in 10 columns.
    EXPECT_EQ(text(out),
              // The sequence before the entity code; the organ of the first budget line; the first
              // signatory; the licitation found in the register; the object's line feed dropped.
              "000000001|0001234|1|1|2012|001/2012 |05|" + pad("SECRETARIA DE SAÚDE", 80) +
                  "|2|11222333000181|12345678909|01|2012|12        |" + pad("OBRANOVA", 250) +
                  "|2012-01-10|2012-12-31|1 |S| |0000000001500.50|" + pad("MENSAL", 250) +
                  "|0000000001500.50" + contract_tail + pad("MULTA 10%", 250) + "|" + pad("MULTA 0,5%", 250) +
                  "|1 |2012-01-10|" + kBlank11 + "|" + kZero + "|" + pad("DIÁRIO OFICIAL", 50) +
                  "|2012-01-13\r\n"
                  // A natural person: no responsible CPF; a dispensa: the licitation fields blank as
                  // 10, 2 and 4; price-registration minute; contract type 3 carries "N"; no regime.
                  "000000002|0001234|2|3|2012|002/2012 |99|" +
                  pad("", 80) + "|1|52998224725   |" + kBlank11 + "|          |  |    |" +
                  pad("ASSESSORIA", 250) + "|2012-02-01|          |  |N|N|0000000000700.00|" + kBlank250 +
                  "|0000000000700.00" + contract_tail + kBlank250 + "|" + kBlank250 + "|4 |2012-02-01|" +
                  kBlank11 + "|" + kZero + "|" + pad("JORNAL", 50) +
                  "|2012-02-03\r\n"
                  // No number, no contract type, no contractor, a modality text that names none.
                  "000000004|0001234|1|0|2012|         |05|" +
                  pad("SECRETARIA DE SAÚDE", 80) + "|2|              |" + kBlank11 + "|00|2012|5         |" +
                  pad("COMBUSTÍVEL", 250) + "|2012-01-25|          |  |N| |0000000054000.00|" + kBlank250 +
                  "|0000000054000.00" + contract_tail + kBlank250 + "|" + kBlank250 + "|2 |2012-01-25|" +
                  kBlank11 + "|" + kZero + "|" + pad("", 50) +
                  "|          \r\n"
                  // No budget line, no signatory, a blank guarantee, no validity.
                  "000000123|0001234|1|2|2012|123/2012 |  |" +
                  pad("", 80) + "|2|61585865000151|" + kBlank11 + "|06|2012|99        |" +
                  pad("COLETA", 250) + "|          |          |  |N| |0000000096000.00|" + kBlank250 +
                  "|0000000096000.00" + contract_tail + kBlank250 + "|" + kBlank250 + "|  |2012-02-15|" +
                  kBlank11 + "|" + kZero + "|" + pad("", 50) + "|2012-02-15\r\n");
    // Logged only for rows 3 and 4. Contract 0004's only signatory has no digits, and contract
    // 0123 has no signatory at all.
    const std::string cpf =
        "CAMPO CPF DO RESPONSÁVEL NÃO PODE SER VAZIO\r EM CASO DE CONTRATADO DO TIPO PESSOA "
        "JURÍDICA É OBRIGATÓRIO INFORMAR O CPF DO RESPONSÁVEL ";
    // Logged when the number and year in NUMLICMOD match no CADLIC row. Contract 0004 points at 5
    // of 2012, and 0123 at 99 of 2012, while CADLIC holds 99 only for 2011.
    const std::string licitacao = "A LICITAÇÃO INFORMADA NO CONTRATO NÃO EXISTE NO CADASTRO DE LICITAÇÕES, "
                                  "INFORME UM NÚMERO DE EXISTENTE!";
    // The hint for the contract with a blank number leaves nothing after "Nº:". The next hint is
    // for contract 123/2012.
    const std::string w1_4 = "MÓDULO CONTAS - CADASTRO DE CONTRATOS \r (CONTRATO Nº:  )";
    const std::string w2_123 = "MÓDULO CONTAS - CADASTRO DE CONTRATOS \r (CONTRATO Nº 123/2012)";
    // Each message starts with the position of the output row it concerns: 3 for contract 0004 and
    // 4 for 0123. All messages of one row come together, and rows 1 and 2 log nothing.
    EXPECT_EQ(
        test::log_lines(out.log),
        (std::vector<std::string>{
            "3|" + cpf + "|MÓDULO CONTAS - CADASTRO DE CONTRATOS - ASSINANTES \r (CONTRATO Nº:  )",
            "3|CAMPO NÚMERO DO CONTRATO NÃO PODE SER VAZIO|" + w1_4,
            "3|CAMPO MODALIDADE DA LICITAÇÃO DO CONTRATO NÃO PODE SER VAZIO|" + w1_4,
            "3|" + licitacao +
                "|MÓDULO CONTAS - CADASTRO DE CONTRATOS \r(CONTRATO Nº 0004    LICITAÇÃO: 5 / ANO: 2012 / "
                "MODALIDADE: )",
            "3|CAMPO DATA DE PUBLICAÇÃO NÃO PODE SER VAZIO|" + w1_4,
            "4|" + cpf + "|MÓDULO CONTAS - CADASTRO DE CONTRATOS - ASSINANTES \r (CONTRATO Nº: 123/2012)",
            "4|" + licitacao +
                "|MÓDULO CONTAS - CADASTRO DE CONTRATOS \r(CONTRATO Nº 0123    LICITAÇÃO: 99 / ANO: 2012 / "
                "MODALIDADE: 6)",
            "4|CAMPO DATA DE PUBLICAÇÃO DEVE SER MAIOR QUE A DATA DE ASSINATURA DO CONTRATO |" + w2_123,
            "4|ANO DE INICIO DE VIGÊNCIA NÃO PODE SER MENOR QUE O ANO DO CONTRATO |" + w2_123,
            "4|GARANTIA DO CONTRATO NÃO INFORMADA |" + w2_123,
            "4|NÃO FOI INFORMADO DOTAÇÃO PARA O CONTRATO |" + w2_123,
        }));
    // Any logged message marks the file Errors, even though every row was still written. "00" is
    // this writer's file id.
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
    EXPECT_EQ(out.files.at(0).id, "00");
}

TEST_F(ContractWriters, FuncionalProgramaticaWritesEachBudgetLineOnce) {
    auto out = run("AMMFUNCIONALPROGRAMATICA");
    EXPECT_EQ(text(out), "0001234|01|050011030100041010449051\r\n"
                         "0001234|01|050011030100041010449052\r\n"
                         "0001234|02|990011545100052030339036\r\n"
                         "0001234|04|050010412200022002339030\r\n");
    EXPECT_TRUE(out.log.empty());
    // Rows written with no messages give the status Generated.
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Generated);
}

// Contract 0001 lists one CPF twice, and it is written once. The rows are ordered by their digits,
// with the punctuation removed. Contract 0004's ' . - ' leaves no digits and gives no row, and
// contracts 0002 and 0123 have no signatory rows.
TEST_F(ContractWriters, AssinaturaSkipsRepeatedAndEmptyDocuments) {
    auto out = run("AMMASSINATURACONTRATO");
    EXPECT_EQ(text(out), "0001234|01|12345678909\r\n"
                         "0001234|01|52998224725\r\n");
    EXPECT_TRUE(out.log.empty());
}

TEST_F(ContractWriters, AtoContratualCoversEveryAmendmentType) {
    auto out = run("AMMATOCONTRATUAL");
    // The contractor part of contract 0001's rows: type 2 and the CNPJ digits without punctuation,
    // then empty fields of 11 and 80 columns.
    const std::string construtora =
        "|2|11222333000181|" + pad("CONSTRUTORA IGUAÇU LTDA", 80) + "|" + kBlank11 + "|" + pad("", 80) + "|";
    // The natural person of contract 0002: type 1, with the 11 CPF digits left-aligned in the same
    // 14 columns the CNPJ fills.
    const std::string jose =
        "|1|52998224725   |" + pad("JOSÉ DA SILVA", 80) + "|" + kBlank11 + "|" + pad("", 80) + "|";
    // The value after an amendment is the contract value plus that amendment's own value, not a
    // running total. For contract 0001 that gives 1500.50 + 500 = 2000.50, then 1500.50 + 0 for
    // the term extension, then 1500.50 + 250.25 = 1750.75. Contract 0002 gives 700 - 300 = 400,
    // and the annulled contract 320000 + 1000 = 321000, with NA in place of AD. Terms '3' and
    // '3/2011' both become 0000000003.
    EXPECT_EQ(
        text(out),
        // Value only of a contract in force (typed twice, written once): no publication nor closing.
        "0001234|000000001|AD|0000000001|VA|S|2012-02-10||0000000000500.00|0000000002000.50|" + construtora +
            pad("ACRÉSCIMO", 255) +
            "\r\n"
            // Term extension (a missing value is 0).
            "0001234|000000001|AD|0000000002|PR|S|2012-02-20||0000000000000.00|0000000001500.50|" +
            construtora + pad("PRORROGAÇÃO", 255) +
            "\r\n"
            // Extension with value; a term number without a slash.
            "0001234|000000001|AD|0000000003|PV|S|2012-02-27||0000000000250.25|0000000001750.75|" +
            construtora + pad("REAJUSTE", 255) +
            "\r\n"
            // "Outros": publication and closing dates required; the text's line breaks dropped.
            "0001234|000000002|AD|0000000001|OU|N|2012-02-15|          |0000000000000.00|0000000000700.00|"
            "          " +
            jose + pad("LINHA 1LINHA 2LINHA 3FIM", 255) +
            "\r\n"
            // Of no known type: written "OU" but not checked as one.
            "0001234|000000002|AD|0000000002|OU|N|2012-02-25||-000000000300.00|0000000000400.00|" +
            jose + pad("", 255) +
            "\r\n"
            // Of an annulled contract: the publication date required.
            "0001234|000000007|NA|0000000003|VA|N|2012-01-20|          |0000000001000.00|0000000321000.00|" +
            construtora + pad("", 255) + "\r\n");
    const std::string hint2 =
        "MÓDULO CONTAS - CADASTRO DE CONTRATOS \\ ABA ADITAMENTOS \r (CONTRATO Nº: 002/2012 "
        "SEQUÊNCIA: 0002/2012)";
    const std::string hint7 =
        "MÓDULO CONTAS - CADASTRO DE CONTRATOS \\ ABA ADITAMENTOS \r (CONTRATO Nº: 007/2011 "
        "SEQUÊNCIA: 0007/2011)";
    // The prefixes are output row positions again. Row 4 is the "Outros" amendment, which lacks
    // both dates. Row 5 is the SUPRESSÃO amendment with a NULL description; it gets no date
    // messages. Row 6 is the annulled contract's amendment, whose description of a single space
    // also counts as missing.
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "4|CAMPO DATA DE ENCERRAMENTO DO TERMO NÃO PODE SER VAZIO|" + hint2,
                  "4|CAMPO DATA DE PUBLICAÇÃO DO TERMO NÃO PODE SER VAZIO|" + hint2,
                  "5|MOTIVO DO ADITIVO DE CONTRATO NÃO INFORMADO |" + hint2,
                  "6|CAMPO DATA DE PUBLICAÇÃO DO TERMO NÃO PODE SER VAZIO|" + hint7,
                  "6|MOTIVO DO ADITIVO DE CONTRATO NÃO INFORMADO |" + hint7,
              }));
    // The file is marked Errors, like the contract file, because messages were logged.
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
}

// None of these writers finds source rows in this data. Each still leaves an empty file on disk
// with no messages, reported NotGenerated under its own id.
TEST_F(ContractWriters, EmptyFilesAreNotGenerated) {
    struct Case {
        const char* writer;
        const char* id;
    } cases[] = {{"AMMCONVENIOAUXILIO_AMMCONTRATO", "03"},    {"AMMLOTEITEMCONTRATO", "04"},
                 {"AMMCODIGOCONTABILCONTRATO", "05"},         {"AMMEFEITOINEXECUCAO", "09"},
                 {"ammResponsabilidadeAdministrativa", "10"}, {"AMMALTERACAORAZAOSOCIAL", "11"}};
    for (const auto& c : cases) {
        auto out = run(c.writer);
        // Streaming c.writer names the failing writer, since one loop checks all six.
        EXPECT_EQ(out.bytes, "") << c.writer;
        EXPECT_TRUE(out.file_exists) << c.writer;
        EXPECT_TRUE(out.log.empty()) << c.writer;
        EXPECT_EQ(out.files.at(0).status, gen::FileStatus::NotGenerated) << c.writer;
        EXPECT_EQ(out.files.at(0).id, c.id) << c.writer;
    }
}

TEST_F(ContractWriters, OtherBimesterGivesTheMarchRows) {
    // With bimester 2 only March rows come out: contract 0005's budget line and its single
    // signatory.
    EXPECT_EQ(text(run("AMMFUNCIONALPROGRAMATICA", 2)), "0001234|05|050010412200022002339030\r\n");
    EXPECT_EQ(text(run("AMMASSINATURACONTRATO", 2)), "0001234|05|11144477735\r\n");
    // The fourth amendment of contract 0001 is valued at 1500.50 + 800 = 2300.50.
    auto atos = run("AMMATOCONTRATUAL", 2);
    EXPECT_EQ(text(atos),
              "0001234|000000001|AD|0000000004|VA|S|2012-03-10||0000000000800.00|0000000002300.50|"
              "|2|11222333000181|" +
                  pad("CONSTRUTORA IGUAÇU LTDA", 80) + "|" + kBlank11 + "|" + pad("", 80) + "|" +
                  pad("MARÇO", 255) + "\r\n");
    // Another entity: only its own contracts.
    auto camara = test::run_writer(*ws_, "AMMCONTRATO", test::values(1, "1235", "2"));
    // Entity code 1235 of type 2 selects only contract 0006. Its sequence and code open the text,
    // and the single line feed counted below shows it is the only row.
    EXPECT_EQ(text(camara).substr(0, 18), "000000006|0001235|");
    EXPECT_EQ(std::count(camara.bytes.begin(), camara.bytes.end(), '\n'), 1);
    // Entity 2 has no amendments, and this file reports Empty rather than the NotGenerated of the
    // writers above.
    EXPECT_EQ(test::run_writer(*ws_, "AMMATOCONTRATUAL", test::values(1, "1235", "2")).files.at(0).status,
              gen::FileStatus::Empty);
}

} // namespace

namespace {

// The counts are lower bounds only. They show that each writer finds rows in the second bimester
// of the generated data.
TEST(LargeContracts, FillsAYearOfContractsThatTheWritersRead) {
    test::WorkSpace ws(false);
    ws.sql("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');");
    fill_large_contracts(ws.db(), 1);
    // Every written row ends in "\r\n", so counting line feeds counts rows.
    auto lines = [](const std::string& bytes) { return std::count(bytes.begin(), bytes.end(), '\n'); };
    EXPECT_GT(lines(test::run_writer(ws, "AMMCONTRATO", test::values(2)).bytes), 40);
    EXPECT_GT(lines(test::run_writer(ws, "AMMFUNCIONALPROGRAMATICA", test::values(2)).bytes), 40);
    EXPECT_GT(lines(test::run_writer(ws, "AMMASSINATURACONTRATO", test::values(2)).bytes), 40);
    EXPECT_GT(lines(test::run_writer(ws, "AMMATOCONTRATUAL", test::values(2)).bytes), 10);
}

} // namespace
