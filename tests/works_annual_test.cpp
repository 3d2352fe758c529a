// The public works, statistics and annual files: exact records and log rows of each works writer
// and of the judicial sentence files, and the status of the files written empty.
#include "data/win1252.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace korval;

namespace {

// A text field of `width` characters.
std::string pad(std::string_view text, std::size_t width) {
    // Pads with spaces until the UTF-8 character count, not the byte count, reaches width. "JOÃO"
    // has 4 characters and 5 bytes, so padding it to 100 adds 96 spaces. Longer text is returned
    // whole, never cut.
    std::string s(text);
    while (utf8_length(s) < width)
        s += ' ';
    return s;
}
// Blank fields shared by several expected records, built once.
const std::string kBlank10 = pad("", 10), kBlank250 = pad("", 250), kBlank255 = pad("", 255);

// Four works of January and February 2012 (built with own funds, under an agreement, on credit and
// from another source), one of March and one of the Câmara; their inspectors and measurements; and
// the judicial sentences of the budget and of restos a pagar, with commitments that are not sentences.
// Work 2 has the number "1": an inspector of the work with sequence 1 is not its inspector.
class WorksAnnualWriters : public ::testing::Test {
  protected:
    // Runs once for the whole suite, so every test reads this same workspace. The tests only run
    // writers over it.
    static void SetUpTestSuite() {
        ws_ = std::make_unique<test::WorkSpace>(false);
        // Work 4 has no address, unit or coordinates, work 5 is dated in March, and work 6 belongs
        // to company 2. Inspector 2 is linked to work 3 twice, and work 2's measurement has a
        // blank CPF. Commitments 10 and 11 (allocation 1) and restos 20 and 22 carry element 91,
        // while commitment 12 and rest 21 carry 39. Commitment 13 belongs to company 2.
        ws_->sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CÂMARA', '1235', '2');

INSERT INTO CADOBRA (SEQUENCIAL, NUMERO, EMPRESA, DESCRICAO, LOCALIZACAO, BAIRRO, CEP, TIPO, DATA, COD_TCE, JUSTIFICATIVA, QUANT, VALOR, DATAINI, PRAZO, FONTE, CODLO, UNIDADE, REG_EXEC, LAT_INICIAL, LONG_INICIAL)
VALUES (1, '001/2012', 1, 'ESCOLA', 'RUA A, 1', 'CENTRO', '85890000', '01 - Edificação', '2012-01-12', '1234-005', 'AMPLIAÇÃO', 420.5, 385000, '2012-02-01', 180, 'RECURSO PROPRIO', '020401', '01 - M2', 'execução indireta', '25263150', '53295520');
INSERT INTO CADOBRA (SEQUENCIAL, NUMERO, EMPRESA, DESCRICAO, LOCALIZACAO, BAIRRO, CEP, TIPO, DATA, COD_TCE, JUSTIFICATIVA, QUANT, VALOR, DATAINI, PRAZO, FONTE, CODLO, UNIDADE, REG_EXEC, LAT_INICIAL, LONG_INICIAL)
VALUES (2, '1', 1, 'PAVIMENTAÇÃO', 'RUA B', 'VILA NOVA', '85890000', '03 - PAVIMENTAÇÃO', '2012-02-08', '77-012', 'ASFALTO', 3200, 612000, NULL, 120, 'CONVENIO SEDU', '020301', '02 - M', 'DIRETA', '2527', NULL);
INSERT INTO CADOBRA (SEQUENCIAL, NUMERO, EMPRESA, DESCRICAO, LOCALIZACAO, BAIRRO, CEP, TIPO, DATA, COD_TCE, JUSTIFICATIVA, QUANT, VALOR, DATAINI, PRAZO, FONTE, CODLO, UNIDADE, REG_EXEC, LAT_INICIAL, LONG_INICIAL)
VALUES (3, '003/2012', 1, 'POSTO DE SAÚDE', 'AV. BRASIL', 'SÃO JOSÉ', '85890000', '01 - edificio de saúde', '2012-02-22', '1236-001', 'POSTO', 180, 290000, '2012-03-01', 240, 'OPERACAO DE CREDITO', '020501', '01 - M2', 'INDIRETA', '25255000', '53310000');
INSERT INTO CADOBRA (SEQUENCIAL, NUMERO, EMPRESA, DESCRICAO, DATA, COD_TCE, QUANT, VALOR, FONTE, REG_EXEC)
VALUES (4, '004/2012', 1, 'PRAÇA', '2012-02-25', '1237', 0, 1000, 'OUTROS', NULL);
INSERT INTO CADOBRA (SEQUENCIAL, NUMERO, EMPRESA, DESCRICAO, DATA, COD_TCE, VALOR) VALUES (5, '005/2012', 1, 'MARÇO', '2012-03-14', '1238-002', 1);
INSERT INTO CADOBRA (SEQUENCIAL, NUMERO, EMPRESA, DESCRICAO, DATA, COD_TCE, VALOR) VALUES (6, '001/2012', 2, 'CÂMARA', '2012-01-15', '1239-001', 1);

INSERT INTO CADFISCAL (CODIGO, CPF, NOME, CREA) VALUES (1, '52998224725', 'CARLOS', 'PR-45812/D');
INSERT INTO CADFISCAL (CODIGO, CPF, NOME, CREA) VALUES (2, '11144477735', 'MARIANA', 'PR-60221/D');
INSERT INTO CADOBRAFISCAL (NUMFISCAL, NUMOBRA, ART) VALUES (2, 1, 'ART-A');
INSERT INTO CADOBRAFISCAL (NUMFISCAL, NUMOBRA, ART) VALUES (1, 1, 'ART-B');
INSERT INTO CADOBRAFISCAL (NUMFISCAL, NUMOBRA, ART) VALUES (2, 3, 'ART-C');
INSERT INTO CADOBRAFISCAL (NUMFISCAL, NUMOBRA, ART) VALUES (2, 3, 'ART-C');
INSERT INTO CADOBRAFISCAL (NUMFISCAL, NUMOBRA, ART) VALUES (1, 5, 'ART-D');
INSERT INTO CADOBRAFISCAL (NUMFISCAL, NUMOBRA, ART) VALUES (1, 6, 'ART-E');

INSERT INTO CADOBRAMEDICAO (NUMOBRA, DTMED, CPF, NOME, OBS, PERCMED, TIPOMED)
VALUES (1, '2012-02-28', '52998224725', 'CARLOS', 'MEDIÇÃO 1' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'BOLETIM', 12.5, 'P');
INSERT INTO CADOBRAMEDICAO (NUMOBRA, DTMED, CPF, NOME, OBS, PERCMED, TIPOMED) VALUES (2, '2012-02-29', ' ', 'ENG', NULL, NULL, 'F');
INSERT INTO CADOBRAMEDICAO (NUMOBRA, DTMED, CPF, NOME, OBS, PERCMED, TIPOMED) VALUES (1, '2012-03-30', '52998224725', 'CARLOS', 'MARÇO', 20, 'P');
INSERT INTO CADOBRAMEDICAO (NUMOBRA, DTMED, CPF, NOME, OBS, PERCMED, TIPOMED) VALUES (6, '2012-01-20', '11144477735', 'MARIANA', NULL, 5, 'P');

INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, EXTRA)
VALUES (1, 1, '03', '001', '02', '062', '0002', '2002', '3', '3', '90', '91', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, EXTRA)
VALUES (2, 1, '03', '001', '02', '062', '0002', '2002', '3', '3', '90', '39', 'N');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (3, 1, 'S', '3211101000000');
INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, EXTRA)
VALUES (4, 2, '01', '001', '01', '031', '0001', '2001', '3', '3', '90', '91', 'N');

INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (1, 2, '123.456.789-09', 'JOÃO');
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (2, 1, '11.222.333/0001-81', 'RODOSUL LTDA');

INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (10, 73, 1, 1, '2012-01-18', 24000);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (11, 74, 1, 2, '2012-04-02', 3150.75);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (12, 75, 2, 2, '2012-01-20', 500);
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (13, 1, 4, 2, '2012-01-20', 700);
INSERT INTO DESPES (PKEMP, NEMPG, NEMPG_XML, FICHA, CODIF, DATAE, VADEM, ANO_RESTO, CODLO_ANT, CFPRO_ANT, CATEC_ANT)
VALUES (20, 1890, '18902011', 3, 1, '2011-09-12', 15800, '2011', '020301', '02.061.0002.2002', '3.3.90.91');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, ANO_RESTO, CODLO_ANT, CFPRO_ANT, CATEC_ANT)
VALUES (21, 1895, 3, 1, '2011-09-12', 800, '2011', '020301', '02.061.0002.2002', '3.3.90.39');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, ANO_RESTO, CODLO_ANT, CFPRO_ANT, CATEC_ANT)
VALUES (22, 1900, 3, 2, '2010-05-05', 100, '2010', '020501', '10.301.0004.1010', '3.3.90.91');

INSERT INTO DESSUB (PKEMP, NUMSUB) VALUES (10, 1);
INSERT INTO DESSUB (PKEMP, NUMSUB) VALUES (10, 2);
INSERT INTO DESSUB (PKEMP, NUMSUB) VALUES (10, 3);
INSERT INTO DESSUB (PKEMP, NUMSUB) VALUES (11, 1);
)");
    }
    // Drops the shared workspace after the last test of the suite.
    static void TearDownTestSuite() { ws_.reset(); }

    // Runs a writer with the default values for the given bimester; bimester 1 covers January and
    // February.
    static test::WriterOutput run(std::string_view writer, int bimester = 1) {
        return test::run_writer(*ws_, writer, test::values(bimester));
    }
    // The writers emit Windows-1252, and decoding back to UTF-8 lets the expected strings keep
    // their accents.
    static std::string text(const test::WriterOutput& out) { return from_win1252(out.bytes); }
    static std::unique_ptr<test::WorkSpace> ws_;
};
// Definition of the static member, which TearDownTestSuite resets.
std::unique_ptr<test::WorkSpace> WorksAnnualWriters::ws_;

// Writes one record per work of company 1 dated in the bimester, so the March work and the
// Câmara's work are absent. Missing address parts become blanks and a missing CEP becomes eight
// zeros.
TEST_F(WorksAnnualWriters, Localidade) {
    auto out = run("AMMLOCALIDADE");
    auto line = [](std::string_view descricao, std::string_view local, std::string_view bairro,
                   std::string_view cep, char especie) {
        // The first field is the company code 1234 zero-padded to seven. Fields the works table
        // does not fill stay blank at widths 20, 50 and 80, and each record ends in CRLF.
        return "0001234|" + pad(descricao, 100) + "|" + pad(local, 100) + "|" + pad("", 20) + "|" +
               pad(bairro, 50) + "|" + std::string(cep) + "|" + pad("", 50) + "|" + pad("", 80) + "|P|" +
               especie + "\r\n";
    };
    // A type that contains EDIFI in any case is a building.
    EXPECT_EQ(text(out), line("ESCOLA", "RUA A, 1", "CENTRO", "85890000", 'E') +
                             line("PAVIMENTAÇÃO", "RUA B", "VILA NOVA", "85890000", 'D') +
                             line("POSTO DE SAÚDE", "AV. BRASIL", "SÃO JOSÉ", "85890000", 'E') +
                             line("PRAÇA", "", "", "00000000", 'D'));
    // A clean run logs nothing and lists the file as generated under the works type.
    EXPECT_TRUE(out.log.empty());
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Generated);
    EXPECT_EQ(out.files.at(0).tipo, "Obras Públicas");
}

// Work 1 has inspectors 2 and 1, and its record takes code 1.
TEST_F(WorksAnnualWriters, IntervencaoTakesTheFirstInspectorOfTheWorksSequence) {
    auto out = run("AMMINTERVENCAO");
    // `none` holds the blank CPF, name and CREA fields written when a work has no inspector.
    // `empties` holds the two blank fields that come before the inspector in every record.
    const std::string none = "|" + pad("", 14) + "|" + pad("", 100) + "|" + pad("", 10) + "|";
    const std::string empties = "|" + pad("", 14) + "|" + pad("", 100);
    // The second field is the part of COD_TCE before the hyphen, zero-padded to seven: "77-012"
    // gives 0000077, and "1237" with no hyphen gives 0001237. QUANT 420.5 prints as 420.50, VALOR
    // 385000 as sixteen characters with two decimals, and PRAZO 180 as 0180. A missing DATAINI
    // gives ten blanks, and CODLO 020401 splits into 04 and 01.
    EXPECT_EQ(text(out),
              // Own funds, indirect execution, the inspector with the lowest code.
              "0001234|0001234|" + pad("ESCOLA", 100) + "|01|" + pad("AMPLIAÇÃO", 250) +
                  "|420.50|001|0000000385000.00|2012-01-12|2012-02-01|0180|P|04|01|I" + empties + "|" +
                  pad("52998224725", 14) + "|" + pad("CARLOS", 100) + "|PR-45812/D|" + pad("RUA A, 1", 250) +
                  "\r\n"
                  // An agreement; its number "1" is not the sequence of the first work: no inspector.
                  "0001234|0000077|" +
                  pad("PAVIMENTAÇÃO", 100) + "|03|" + pad("ASFALTO", 250) +
                  "|3200.00|002|0000000612000.00|2012-02-08|" + kBlank10 + "|0120|C|03|01|D" + empties +
                  none + pad("RUA B", 250) +
                  "\r\n"
                  // Credit.
                  "0001234|0001236|" +
                  pad("POSTO DE SAÚDE", 100) + "|01|" + pad("POSTO", 250) +
                  "|180.00|001|0000000290000.00|2012-02-22|2012-03-01|0240|O|05|01|I" + empties + "|" +
                  pad("11144477735", 14) + "|" + pad("MARIANA", 100) + "|PR-60221/D|" +
                  pad("AV. BRASIL", 250) +
                  "\r\n"
                  // No hyphen in the court code, another source, nothing else typed.
                  "0001234|0001237|" +
                  pad("PRAÇA", 100) + "|00|" + kBlank250 + "|000.00|000|0000000001000.00|2012-02-25|" +
                  kBlank10 + "|0000| |00|00|D" + empties + none + kBlank250 + "\r\n");
    EXPECT_TRUE(out.log.empty());
}

// The ART file repeats the code before the hyphen and adds the three digits after it: "1234-005"
// gives 0001234 and 005. Inspector 2's duplicate link to work 3 yields one record.
TEST_F(WorksAnnualWriters, ArtAndCoordinates) {
    auto art = run("AMMINTERVENCAOART");
    // Each record once; the inspectors of March and of the Câmara's work left out.
    EXPECT_EQ(text(art), "0001234|0001234|005|" + pad("ART-A", 20) + "\r\n0001234|0001234|005|" +
                             pad("ART-B", 20) + "\r\n0001234|0001236|001|" + pad("ART-C", 20) + "\r\n");
    EXPECT_TRUE(art.log.empty());
    EXPECT_EQ(art.files.at(0).arquivo, "ammIntervencaoART.TXT");

    // Each coordinate text splits into two, two and four digits: 25263150 gives 25|26|3150. The
    // short 2527 is filled on the right to 25|27|0000, and a missing coordinate is all zeros.
    auto coordenadas = run("AMMCOORDENADASGEOGRAFICAS");
    EXPECT_EQ(text(coordenadas), "0001234|0001234|25|26|3150|53|29|5520\r\n"
                                 "0001234|0000077|25|27|0000|00|00|0000\r\n"
                                 "0001234|0001236|25|25|5000|53|31|0000\r\n"
                                 "0001234|0001237|00|00|0000|00|00|0000\r\n");
    EXPECT_TRUE(coordenadas.log.empty());
}

// Bimester 1 picks the February measurements of works 1 and 2. Work 6's January measurement
// belongs to the Câmara and is left out.
TEST_F(WorksAnnualWriters, AcompanhamentoLogsTheMissingCertifier) {
    auto out = run("AMMACOMPANHAMENTO");
    const std::string blanks = "|" + pad("", 9) + "|" + pad("", 10) + "|";
    // CR and LF are removed from OBS, so "MEDIÇÃO 1" + CRLF + "BOLETIM" becomes "MEDIÇÃO
    // 1BOLETIM". PERCMED 12.5 prints as 012.50 and a missing one as 000.00. The blank CPF is still
    // written as "00000000000 ".
    EXPECT_EQ(text(out), "0001234|0001234|005|2012-02-28|P" + blanks + "52998224725|" + pad("CARLOS", 100) +
                             "|012.50|" + pad("MEDIÇÃO 1BOLETIM", 250) +
                             "\r\n0001234|0000077|012|2012-02-29|F" + blanks + "00000000000 |" +
                             pad("ENG", 100) + "|000.00|" + kBlank250 + "\r\n");
    // One log row with bar-separated fields, naming the work by its NUMERO "1" rather than its
    // sequence. Its presence turns the file status to Errors.
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{"2|CAMPO CPF DO ATESTADOR NÃO PODE SER VAZIO|MÓDULO CONTAS - "
                                        "CADASTRO DE MEDIÇÃO DE OBRAS \r (OBRA Nº 1)"}));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
    // March and April: the second measurement of the first work.
    auto second = run("AMMACOMPANHAMENTO", 2);
    EXPECT_EQ(text(second), "0001234|0001234|005|2012-03-30|P" + blanks + "52998224725|" +
                                pad("CARLOS", 100) + "|020.00|" + pad("MARÇO", 250) + "\r\n");
}

// Sentences come from the whole year whatever the bimester, so April's commitment 11 appears in
// bimester 1. Only element 91 counts, which leaves out commitment 12 and rest 21 (element 39). The
// Câmara's commitment 13 is also absent under the default values.
TEST_F(WorksAnnualWriters, SentencesOfTheWholeYearWhateverTheBimester) {
    // The classification concatenates the allocation's codes: 03, 001, 02, 062, 0002, 2002, 3, 3,
    // 90 and 91 give 030010206200022002339091. Restos use their CODLO_ANT, CFPRO_ANT and CATEC_ANT
    // instead. The instalment counts come from the DESSUB rows of each commitment.
    const std::string sentencas =
        // Three instalments: "S", 3 and the date; one instalment: "N", 1 and ten blanks.
        "0001234|10|" + pad("JOÃO", 100) + "|N|0|2012|030010206200022002339091|18/01/2012|" + kBlank250 +
        "|03|0000000024000.00|0000000024000.00|S|003|18/01/2012|" + kBlank255 + "\r\n0001234|11|" +
        pad("RODOSUL LTDA", 100) + "|N|0|2012|030010206200022002339091|02/04/2012|" + kBlank250 +
        "|03|0000000003150.75|0000000003150.75|N|001|" + kBlank10 + "|" + kBlank255 +
        "\r\n"
        // Restos a pagar: the classification of their own year.
        "0001234|20|" +
        pad("JOÃO", 100) + "|N|0|2011|030010206100022002339091|12/09/2011|" + kBlank250 +
        "|03|0000000015800.00|0000000015800.00|N|000|" + kBlank10 + "|" + kBlank255 + "\r\n0001234|22|" +
        pad("RODOSUL LTDA", 100) + "|N|0|2010|050011030100041010339091|05/05/2010|" + kBlank250 +
        "|03|0000000000100.00|0000000000100.00|N|000|" + kBlank10 + "|" + kBlank255 + "\r\n";
    struct Case {
        const char* writer;
        const char* arquivo;
        std::string bytes;
    } cases[] = {
        {"PCMSENTENCAS", "pcmSentencas.TXT", sentencas},
        {"PCMEMPENHOSENTENCA", "pcmEmpenhoSentenca.TXT",
         "0001234|10|000000000000073\r\n0001234|11|000000000000074\r\n"},
        // The number the court knows, or the commitment's own.
        {"PCMRESTOAPAGARSENTENCA", "pcmRestoAPagarSentenca.TXT",
         "0001234|20|000000018902011|2011\r\n0001234|22|000000000001900|2010\r\n"},
    };
    // Each writer runs for bimesters 1 and 4 and must give identical bytes, no log, and the same
    // file name and type.
    for (const auto& c : cases)
        for (int bimester : {1, 4}) {
            auto out = run(c.writer, bimester);
            EXPECT_EQ(text(out), c.bytes) << c.writer << " " << bimester;
            EXPECT_TRUE(out.log.empty()) << c.writer;
            EXPECT_EQ(out.files.at(0).arquivo, c.arquivo) << c.writer;
            EXPECT_EQ(out.files.at(0).tipo, "Informações Anuais") << c.writer;
        }
    // The Câmara's sentence.
    EXPECT_EQ(text(test::run_writer(*ws_, "PCMEMPENHOSENTENCA", test::values(1, "1235", "2"))),
              "0001235|13|000000000000001\r\n");
}

// None of these writers finds data in this workspace. Each must still create its file empty, with
// its id and type, status Empty and a line count of "0".
TEST_F(WorksAnnualWriters, EmptyFilesAreListedWithoutRecords) {
    struct Case {
        const char* writer;
        const char* arquivo;
        const char* id;
        const char* tipo;
    } cases[] = {
        {"AMMINTERVENCAOMATRICULAINSS", "ammIntervencaoMatriculaINSS.TXT", "04", "Obras Públicas"},
        {"AMMACOMPANHAMENTOCONTRATO", "ammAcompanhamentoContrato.TXT", "07", "Obras Públicas"},
        {"AMMACOMPANHAMENTOCONVENIO", "ammAcompanhamentoConvenio.TXT", "08", "Obras Públicas"},
        {"AMMACOMPANHAMENTOLICITACAO", "ammAcompanhamentoLicitacao.TXT", "09", "Obras Públicas"},
        {"AMMACOMPANHAMENTOOPERCREDITO", "ammAcompanhamentoOperCredito.TXT", "10", "Obras Públicas"},
        {"AMMLOCALIDADEXBEMPATRIMONIAL", "ammLocalidadexBemPatrimonial.TXT", "11", "Obras Públicas"},
        {"AMMESTSERVIDOR", "ammESTServidor.TXT", "01", "Estatísticas"},
        {"AMMESTENSINO", "ammESTEnsino.TXT", "03", "Estatísticas"},
        {"AMMESTREDEAMBULATORIAL", "ammESTRedeAmbulatorial.TXT", "04", "Estatísticas"},
        {"AMMESTREDEHOSPITALAR", "ammESTRedeHospitalar.TXT", "05", "Estatísticas"},
        {"AMMESTTRANSPORTEESCOLAR", "ammESTTransporteEscolar.TXT", "06", "Estatísticas"},
        {"AMMESTGENERICA", "ammESTGenerica.TXT", "07", "Estatísticas"},
        {"PCMSERVIDORES", "pcmServidores.TXT", "01", "Informações Anuais"},
        {"PCMCARGOSERVIDOR", "pcmCargoServidor.TXT", "02", "Informações Anuais"},
        {"PCMUNIDADEESCOLAR", "pcmUnidadeEscolar.TXT", "03", "Informações Anuais"},
        {"PCMREMUNERACAOSERVFUNDEF60", "pcmRemuneracaoServFUNDEF60.TXT", "04", "Informações Anuais"},
        {"PCMCONCILIACAOBANCARIA2008", "pcmConciliacaoBancaria2008.TXT", "08", "Informações Anuais"},
        {"PCMAGENTESPOLITICOS", "pcmAgentesPoliticos.TXT", "09", "Informações Anuais"},
        {"PCMATOS", "pcmAtos.TXT", "10", "Informações Anuais"},
        {"PCMHISTORICOATOS", "pcmHistoricoAtos.TXT", "11", "Informações Anuais"},
        {"PCMREMUNERACAOAGENTESPOLITICOS", "pcmRemuneracaoAgentesPoliticos.TXT", "12", "Informações Anuais"},
        {"pcmSldMensalDevidosPrevidencia", "pcmSldMensalDevidosPrevidencia.TXT", "13", "Informações Anuais"},
        {"PCMRECOLHIDOSPREVIDENCIA", "pcmRecolhidosPrevidencia.TXT", "14", "Informações Anuais"},
        {"PCMTRANSFERENCIASCONSORCIO", "pcmTransferenciasConsorcio.TXT", "15", "Informações Anuais"},
        {"PCMNOTASEXPLICATIVAS", "pcmNotasExplicativas.TXT", "16", "Informações Anuais"},
    };
    for (const auto& c : cases) {
        auto out = run(c.writer);
        // Zero bytes, yet file_exists must hold: the file is created rather than skipped.
        EXPECT_EQ(out.bytes, "") << c.writer;
        EXPECT_TRUE(out.file_exists) << c.writer;
        EXPECT_TRUE(out.log.empty()) << c.writer;
        ASSERT_EQ(out.files.size(), 1u) << c.writer;
        EXPECT_EQ(out.files[0].arquivo, c.arquivo) << c.writer;
        EXPECT_EQ(out.files[0].id, c.id) << c.writer;
        EXPECT_EQ(out.files[0].tipo, c.tipo) << c.writer;
        // Created without records, not "not generated".
        EXPECT_EQ(out.files[0].status, gen::FileStatus::Empty) << c.writer;
        EXPECT_EQ(out.files[0].linhas, "0") << c.writer;
    }
}

} // namespace
