/*
 * Tests the tax writers of the LRF files. Each test saves a register as a data packet in the
 * year's data folder or the tax export folder, runs one writer through run_writer without the
 * category table, and then checks the exact bytes, the log lines and the file-list status. One
 * schema-only workspace with entity 1234 is shared by the whole suite. Each register file is
 * therefore removed after its run, and the export folder key is put back after it is changed.
 * Expected records are pipe-separated, zero-padded and end in CR LF.
 */
#include "data/datapacket.h"
#include "data/ini.h"
#include "data/win1252.h"
#include "generator/generator.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace korval;

namespace {

// A text field of `width` as the file holds it (Windows-1252, one byte a character).
std::string pad(std::string_view utf8, std::size_t width) {
    // Converting first makes the width count bytes. "JOÃO BATISTA" is 12 characters and 12
    // Windows-1252 bytes, so 88 spaces follow at width 100. Padded as UTF-8, the Ã would take two
    // bytes and only 87 spaces would follow.
    std::string s = to_win1252(utf8).substr(0, width);
    s.resize(width, ' ');
    return s;
}

FieldDef field(const char* name, const char* type, int width = 0) {
    FieldDef d;
    d.name = name;
    d.type = type;
    d.width = width;
    // "money" is shorthand for an r8 field with the Money subtype, used by the ValorLanc columns
    // below.
    if (d.type == "money") {
        d.type = "r8";
        d.subtype = "Money";
    }
    return d;
}

// The registers as their windows save them: rows of two entities (1234, and 1235 of the Câmara),
// the entity code typed with or without its leading zeros.
DataPacket ocorr_exerc() {
    // In the run for 1234 the third row still counts, although its code is typed without zeros.
    // Its empty DeducaoTotal is written as 0000000. The 0001235 row is left out.
    DataPacket p({field("IDPESSOA", "string", 7), field("CodTributo", "i4"), field("LancExerc", "i4"),
                  field("ArrecPagtoTotal", "i4"), field("DeducaoTotal", "i4"),
                  field("InscDividaAtiva", "i4")});
    p.add_row({"0001234", "1", "4820", "1210", "35", "0"});
    p.add_row({"0001235", "1", "9", "9", "9", "9"});
    p.add_row({"1234", "12", "312", "298", std::nullopt, "1"});
    return p;
}

// Only the 0001234 row, tributo 3, appears in the expected record for entity 1234.
DataPacket ocorr_divida() {
    DataPacket p({field("IDPessoa", "string", 7), field("CodTrib", "i4"), field("InscDividaExerc", "i4"),
                  field("IncluiJurosAtual", "i4"), field("IncluiRecebPagtoTotal", "i4"),
                  field("IncluiCobranADM", "i4"), field("IncluiCobranJud", "i4"), field("IncluiCanc", "i4")});
    p.add_row({"0001235", "1", "1", "1", "1", "1", "1", "1"});
    p.add_row({"0001234", "3", "0", "210", "18", "7", "2", "0"});
    return p;
}

// The tax system's export: notices of December, January, the last day of February and March.
DataPacket export_zuk() {
    // For bimester 1, LRFINSCRICAOTRIBUTOMUNICIPAL keeps notices 146 (01/01/2012) and 148
    // (29/02/2012). It drops 145 (31/12/2011), 149 (01/03/2012) and 147, which belongs to 1235.
    // LRFINSCRICAOSALDODIVIDAATIVA keeps all four rows of 1234 whatever their date.
    DataPacket p({field("IDPESSOA", "string", 7), field("CodDivida", "i4"), field("CodTrib", "i4"),
                  field("NumEdital", "i4"), field("ExercDivida", "string", 4),
                  field("ExercInscricaoDivida", "string", 4), field("TipoDoc", "i4"), field("Doc", "i8"),
                  field("NomeContrib", "string", 100), field("DataEdital", "date"),
                  field("ValorLanc", "money")});
    // Amounts use a decimal comma: "412,8" is written as 0000000000412.80 and "2350,555" as
    // 0000000002350.56. The Doc 11144477735 is zero-filled to the 14 digits 00011144477735.
    p.add_row({"0001234", "145", "1", "1", "2011", "2012", "1", "52998224725", "JOÃO BATISTA", "31/12/2011",
               "412,8"});
    p.add_row({"0001234", "146", "3", "0", "2011", "2012", "2", "11222333000181", "OFICINA IGUAÇU LTDA",
               "01/01/2012", "1890"});
    p.add_row({"0001235", "147", "1", "5", "2010", "2011", "1", "11144477735", "OUTRA ENTIDADE", "15/01/2012",
               "10"});
    p.add_row({"0001234", "148", "4", "2", "2012", "2012", "1", "11144477735", "MARIA DOS SANTOS",
               "29/02/2012", "2350,555"});
    p.add_row({"0001234", "149", "4", "3", "2012", "2012", "1", "39053344705", "ANTÔNIO RIBEIRO",
               "01/03/2012", "96,4"});
    return p;
}

// For bimester 1 this keeps notices 1 (25/01) and 3 (29/02), in register order. Notice 2 (01/03)
// falls after the period, notice 4 has no date and notice 5 belongs to 1235.
DataPacket edital() {
    DataPacket p({field("IDPESSOA", "string", 7), field("Edital", "i4"), field("DataEdital", "date"),
                  field("Objeto", "string", 255)});
    p.add_row({"0001234", "1", "25/01/2012", "PAVIMENTAÇÃO DA RUA DAS ARAUCÁRIAS"});
    p.add_row({"0001234", "2", "01/03/2012", "CALÇADAS DA RUA DOS PIONEIROS"});
    p.add_row({"0001234", "3", "29/02/2012", "MEIO-FIO DA RUA XV"});
    p.add_row({"0001234", "4", std::nullopt, "SEM DATA"});
    p.add_row({"0001235", "5", "10/01/2012", "OUTRA ENTIDADE"});
    return p;
}

// The 2011 deduction falls outside fiscal year 2012 and is left out. TipoContrib "CPF" is padded
// to four characters as "CPF ".
DataPacket deducoes() {
    DataPacket p({field("IDPESSOA", "string", 7), field("CodTrib", "i4"), field("Ded", "i4"),
                  field("ValorLanc", "money"), field("Descricao", "string", 150),
                  field("Exercicio", "string", 4), field("TipoContrib", "string", 4), field("Doc", "i8"),
                  field("NomeContrib", "string", 100)});
    p.add_row(
        {"0001234", "1", "1", "1250,4", "ISENÇÃO DE IPTU", "2012", "CPF", "52998224725", "JOÃO BATISTA"});
    p.add_row({"0001234", "1", "1", "990", "ISENÇÃO DE 2011", "2011", "CPF", "11144477735", "MARIA"});
    p.add_row({"0001234", "3", "2", "380", "DESCONTO DE ISS", "2012", "CNPJ", "11222333000181", "OFICINA"});
    p.add_row({"0001235", "3", "2", "1", "OUTRA ENTIDADE", "2012", "CNPJ", "11222333000181", "OFICINA"});
    return p;
}

// The 2011 row is left out. `empty_count` leaves the third row's QtdeContrib empty to test the
// logged zero. The empty name is written as 100 spaces, and a count of 3 as 000003.000.
DataPacket cancelamentos(bool empty_count = false) {
    DataPacket p({field("IDPESSOA", "string", 7), field("CodTrib", "i4"), field("Exercicio", "string", 4),
                  field("QtdeContrib", "i4"), field("NomeContrib", "string", 100),
                  field("ValorLanc", "money"), field("Descricao", "string", 250), field("TipoCanc", "i4")});
    p.add_row({"0001234", "1", "2012", "1", "JOSÉ PEREIRA", "842,15", "DUPLICIDADE", "1"});
    p.add_row({"0001234", "5", "2011", "2", "", "1", "DE 2011", "2"});
    p.add_row({"0001234", "5", "2012", empty_count ? std::nullopt : DataPacket::Value("3"), std::nullopt,
               "126,9", "IMÓVEIS DEMOLIDOS", "2"});
    return p;
}

class TaxWriters : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Shared by every test of the suite. It holds the schema only, plus company 1 with code
        // 1234 and type "1", matching the defaults of test::values.
        ws_ = new test::WorkSpace(false);
        ws_->sql(R"(
INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICÍPIO DE TESTE', '2012');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA', '1234', '1');
)");
    }
    static void TearDownTestSuite() {
        // Deleting the workspace removes its temporary folder.
        delete ws_;
        ws_ = nullptr;
    }
    static test::WriterOutput run(std::string_view writer, int bimester = 1) {
        // Passing false skips loading TABDEF's nature table, which these writers are run without.
        return test::run_writer(*ws_, writer, test::values(bimester), false);
    }
    // The tax system's export folder as the work folder's INI names it.
    static std::filesystem::path export_dir() { return ws_->dir() / "ARRECADACAO"; }
    static std::filesystem::path folder_of(std::string_view name) {
        // ZUKEXP.XML is read from the export folder. Every other register is read from the year's
        // data folder.
        return name == "ZUKEXP.XML" ? export_dir() : ws_->data_dir();
    }
    // Runs a writer with its register in place, removed afterwards.
    static test::WriterOutput run_with(std::string_view writer, std::string_view name, const DataPacket& reg,
                                       int bimester = 1) {
        // The register is saved just before the run and removed right after, so later tests see it
        // as missing.
        const auto path = folder_of(name) / std::string(name);
        reg.save(path);
        auto out = run(writer, bimester);
        std::filesystem::remove(path);
        return out;
    }
    // The INI is saved to disk. The tests below expect the next writer run to see the new value.
    static void set_export_folder(const std::string& value) {
        IniFile ini(ws_->ini());
        ini.set("KORVAL2012", "PASTA_ARRECADACAO", value);
        ini.save();
    }
    static test::WorkSpace* ws_;
};
test::WorkSpace* TaxWriters::ws_ = nullptr;

// `reg` is a factory, so each case builds a fresh packet.
struct RegisterCase {
    const char* writer;
    const char* name;
    DataPacket (*reg)();
    std::string expected;
};

std::vector<RegisterCase> register_cases() {
    return {
        {"LRFOCORRENCIASTRIBUTOEXERCICIO", "SIMAM_LRF_OcorrTributosExerc.xml", &ocorr_exerc,
         "0001234|001|0004820|0001210|0000035|0000000\r\n"
         "0001234|012|0000312|0000298|0000000|0000001\r\n"},
        {"LRFOCORRENCIASTRIBUTODIVIDAATIVA", "SIMAM_LRF_OcorrTributosDividaAtiva.xml", &ocorr_divida,
         "0001234|003|0000000|0000210|0000018|0000007|0000002|0000000\r\n"},
        {"LRFINSCRICAOTRIBUTOMUNICIPAL", "ZUKEXP.XML", &export_zuk,
         "0001234|000000000000146|003|0000000|2|11222333000181|" + pad("OFICINA IGUAÇU LTDA", 100) +
             "|2012-01-01|0000000001890.00\r\n"
             "0001234|000000000000148|004|0000002|1|00011144477735|" +
             pad("MARIA DOS SANTOS", 100) + "|2012-02-29|0000000002350.56\r\n"},
        {"LRFINSCRICAOSALDODIVIDAATIVA", "ZUKEXP.XML", &export_zuk,
         "0001234|000000000000145|001|2011|2012|1|00052998224725|" + pad("JOÃO BATISTA", 100) +
             "|0000000000412.80\r\n"
             "0001234|000000000000146|003|2011|2012|2|11222333000181|" +
             pad("OFICINA IGUAÇU LTDA", 100) +
             "|0000000001890.00\r\n"
             "0001234|000000000000148|004|2012|2012|1|00011144477735|" +
             pad("MARIA DOS SANTOS", 100) +
             "|0000000002350.56\r\n"
             "0001234|000000000000149|004|2012|2012|1|00039053344705|" +
             pad("ANTÔNIO RIBEIRO", 100) + "|0000000000096.40\r\n"},
        {"LRFEDITALCONTRIBUICAOMELHORIA", "SIMAM_LRF_EditalMelhoria.xml", &edital,
         "0001234|0000001|2012-01-25|" + pad("PAVIMENTAÇÃO DA RUA DAS ARAUCÁRIAS", 255) +
             "\r\n"
             "0001234|0000003|2012-02-29|" +
             pad("MEIO-FIO DA RUA XV", 255) + "\r\n"},
        {"LRFDEDUCOESTRIBUTO", "SIMAM_LRF_DeducoesTributos.xml", &deducoes,
         "0001234|001|01|0000000001250.40|" + pad("ISENÇÃO DE IPTU", 150) + "|2012|CPF |00052998224725|" +
             pad("JOÃO BATISTA", 100) +
             "\r\n"
             "0001234|003|02|0000000000380.00|" +
             pad("DESCONTO DE ISS", 150) + "|2012|CNPJ|11222333000181|" + pad("OFICINA", 100) + "\r\n"},
        {"LRFCANCELAMENTOSTRIBUTO", "SIMAM_LRF_CancTributos.xml", [] { return cancelamentos(); },
         "0001234|001|2012|000001.000|" + pad("JOSÉ PEREIRA", 100) + "|0000000000842.15|" +
             pad("DUPLICIDADE", 250) +
             "|0001\r\n"
             "0001234|005|2012|000003.000|" +
             pad("", 100) + "|0000000000126.90|" + pad("IMÓVEIS DEMOLIDOS", 250) + "|0002\r\n"},
    };
}

// Each file takes the entity's rows in register order (the code typed with or without its leading
// zeros), the notices of the bimester up to its last day and the deductions and cancellations of the
// fiscal year; a register holds no check, so nothing is logged.
TEST_F(TaxWriters, RegistersWriteTheEntitysRowsOfTheirFilter) {
    // Each case's register file exists only during its own run, so every case reads only its own
    // packet.
    for (const auto& c : register_cases()) {
        auto out = run_with(c.writer, c.name, c.reg());
        EXPECT_EQ(out.bytes, c.expected) << c.writer;
        EXPECT_TRUE(out.log.empty()) << c.writer;
        // The file-list row has the status Generated when records were written and nothing was
        // logged.
        EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Generated) << c.writer;
    }
}

TEST_F(TaxWriters, AnotherEntityOrBimesterTakesOnlyItsOwnRows) {
    // Runs as entity 1235 with type "2" in bimester 1, saving and removing the register as
    // run_with does.
    auto camara = [&](std::string_view writer, std::string_view name, const DataPacket& reg) {
        const auto path = folder_of(name) / std::string(name);
        reg.save(path);
        auto out = test::run_writer(*ws_, writer, test::values(1, "1235", "2"), false);
        std::filesystem::remove(path);
        return out;
    };
    // Only the 0001235 row of ocorr_exerc is written for this entity.
    EXPECT_EQ(
        camara("LRFOCORRENCIASTRIBUTOEXERCICIO", "SIMAM_LRF_OcorrTributosExerc.xml", ocorr_exerc()).bytes,
        "0001235|001|0000009|0000009|0000009|0000009\r\n");
    EXPECT_EQ(camara("LRFEDITALCONTRIBUICAOMELHORIA", "SIMAM_LRF_EditalMelhoria.xml", edital()).bytes,
              "0001235|0000005|2012-01-10|" + pad("OUTRA ENTIDADE", 255) + "\r\n");
    // The second bimester starts on 1 March.
    auto out = run_with("LRFINSCRICAOTRIBUTOMUNICIPAL", "ZUKEXP.XML", export_zuk(), 2);
    // Bimester 2 keeps only notice 149, dated 01/03/2012. Notices 146 and 148 fall in bimester 1.
    EXPECT_EQ(out.bytes, "0001234|000000000000149|004|0000003|1|00039053344705|" +
                             pad("ANTÔNIO RIBEIRO", 100) + "|2012-03-01|0000000000096.40\r\n");
    // A register without rows of the entity (or of the period) closes without records.
    out = run_with("LRFEDITALCONTRIBUICAOMELHORIA", "SIMAM_LRF_EditalMelhoria.xml", edital(), 6);
    EXPECT_EQ(out.bytes, "");
    EXPECT_TRUE(out.log.empty());
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Empty);
}

// A count left empty is no number: the cancellation is written with zero taxpayers and logged.
TEST_F(TaxWriters, EmptyTaxpayerCountIsLoggedAndWrittenAsZero) {
    // The file is still written in full, with 000000.000 as the count of the row for tributo 5 in
    // 2012.
    auto out = run_with("LRFCANCELAMENTOSTRIBUTO", "SIMAM_LRF_CancTributos.xml", cancelamentos(true));
    EXPECT_EQ(out.bytes, "0001234|001|2012|000001.000|" + pad("JOSÉ PEREIRA", 100) + "|0000000000842.15|" +
                             pad("DUPLICIDADE", 250) + "|0001\r\n0001234|005|2012|000000.000|" +
                             pad("", 100) + "|0000000000126.90|" + pad("IMÓVEIS DEMOLIDOS", 250) +
                             "|0002\r\n");
    EXPECT_EQ(
        test::log_lines(out.log),
        (std::vector<std::string>{
            "2|NÚMERO DE CONTRIBUINTES NÃO INFORMADO NO ARQUIVO SIMAM_LRF_CancTributos.xml (TRIBUTO 5, "
            "EXERCÍCIO 2012): GRAVADO COMO ZERO|MÓDULO TCE/PR - CADASTROS > LRF > 8 - CANCELAMENTOS DOS "
            "TRIBUTOS (O CADASTRO GRAVA O ARQUIVO SIMAM_LRF_CancTributos.xml NA PASTA DE DADOS DO "
            "EXERCÍCIO)"}));
    // A single logged row is enough to mark the file Errors, even though all its records were
    // written.
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Errors);
}

// Builds the resolver text naming the register window that saves the missing file. `menu` is the
// window's menu entry.
std::string register_hint(std::string_view menu, std::string_view name) {
    return "MÓDULO TCE/PR - CADASTROS > LRF > " + std::string(menu) + " (O CADASTRO GRAVA O ARQUIVO " +
           std::string(name) + " NA PASTA DE DADOS DO EXERCÍCIO)";
}
// The resolver text used for the two writers that read the tax export.
const char* kExportHint = "SISTEMA DE ARRECADAÇÃO - EXPORTE O ARQUIVO ZUKEXP.XML PARA A PASTA DA CHAVE "
                          "PASTA_ARRECADACAO DA SEÇÃO KORVAL2012 DO ORBE.INI";

// A register or export that is not there gives an empty file and a row naming the file and the
// folder, never a failed run.
TEST_F(TaxWriters, MissingRegisterOrExportGivesAnEmptyFileAndALogRow) {
    struct Case {
        const char* writer;
        const char* name;
        // A null `menu` marks the export cases. These expect the export folder and kExportHint
        // instead of the data folder and a register hint.
        const char* menu;
    } cases[] = {
        {"LRFOCORRENCIASTRIBUTOEXERCICIO", "SIMAM_LRF_OcorrTributosExerc.xml",
         "1 - QUANTIDADE DE OCORRÊNCIAS NOS TRIBUTOS MUNICIPAIS DO EXERCÍCIO"},
        {"LRFOCORRENCIASTRIBUTODIVIDAATIVA", "SIMAM_LRF_OcorrTributosDividaAtiva.xml",
         "2 - QUANTIDADE DE OCORRÊNCIAS NOS TRIBUTOS MUNICIPAIS EM DIVIDA ATIVA"},
        {"LRFINSCRICAOTRIBUTOMUNICIPAL", "ZUKEXP.XML", nullptr},
        {"LRFINSCRICAOSALDODIVIDAATIVA", "ZUKEXP.XML", nullptr},
        {"LRFEDITALCONTRIBUICAOMELHORIA", "SIMAM_LRF_EditalMelhoria.xml",
         "5 - EDITAL DE CONTRIBUIÇÃO DE MELHORIA"},
        {"LRFDEDUCOESTRIBUTO", "SIMAM_LRF_DeducoesTributos.xml", "7 - DEDUÇÕES DOS TRIBUTOS"},
        {"LRFCANCELAMENTOSTRIBUTO", "SIMAM_LRF_CancTributos.xml", "8 - CANCELAMENTOS DOS TRIBUTOS"},
    };
    // The folder text is read exactly as the INI holds it, since the log row repeats it unchanged.
    const std::string export_folder = IniFile(ws_->ini()).get("KORVAL2012", "PASTA_ARRECADACAO");
    for (const auto& c : cases) {
        // No register is saved here, and every earlier run removed its own, so each writer finds
        // its file missing.
        auto out = run(c.writer);
        EXPECT_TRUE(out.file_exists) << c.writer;
        EXPECT_EQ(out.bytes, "") << c.writer;
        const std::string folder = c.menu ? ws_->dm().caminho_pasta("D") : export_folder;
        const std::string hint = c.menu ? register_hint(c.menu, c.name) : kExportHint;
        // The row for a missing file has LINHA 0, since no register line is involved.
        EXPECT_EQ(test::log_lines(out.log),
                  (std::vector<std::string>{"0|ARQUIVO " + std::string(c.name) + " NÃO ENCONTRADO NA PASTA " +
                                            folder + "|" + hint}))
            << c.writer;
        // A missing register gives status Empty, not Errors, although a row is logged.
        EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Empty) << c.writer;
    }
}

// The export folder is joined to the file name as a path: a value without the closing separator finds
// the file; an empty value is logged.
TEST_F(TaxWriters, ExportFolderWithoutSeparatorOrNotSet) {
    const std::string saved = IniFile(ws_->ini()).get("KORVAL2012", "PASTA_ARRECADACAO");
    ASSERT_FALSE(saved.empty());
    // This drops the final character. Under the test's premise that the value ends in its
    // separator, the folder is then given without one.
    set_export_folder(saved.substr(0, saved.size() - 1));
    auto out = run_with("LRFINSCRICAOSALDODIVIDAATIVA", "ZUKEXP.XML", export_zuk());
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Generated);
    EXPECT_TRUE(out.log.empty());
    // The first 24 bytes hold entity 1234 and debt code 145, the first record for bimester 1.
    EXPECT_EQ(out.bytes.substr(0, 24), "0001234|000000000000145|");

    set_export_folder("");
    out = run_with("LRFINSCRICAOTRIBUTOMUNICIPAL", "ZUKEXP.XML", export_zuk());
    // The original value is put back right after the run, so later tests of the shared workspace
    // find the export.
    set_export_folder(saved);
    EXPECT_EQ(out.bytes, "");
    EXPECT_EQ(test::log_lines(out.log),
              (std::vector<std::string>{
                  "0|ARQUIVO ZUKEXP.XML NÃO ENCONTRADO: A PASTA DO SISTEMA DE ARRECADAÇÃO NÃO "
                  "ESTÁ INFORMADA (CHAVE PASTA_ARRECADACAO DA SEÇÃO KORVAL2012 DO "
                  "ORBE.INI)|" +
                  std::string(kExportHint)}));
    EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Empty);
}

TEST_F(TaxWriters, FilesWithoutDataCloseWithoutRecords) {
    // These writers read no register. Each closes its file with no records and no log rows.
    for (const char* writer : {"LRFTRIBUTOMUNICIPAL", "LRFOPERACAOCREDITO", "LRFSALDOOPERACAOCREDITO"}) {
        auto out = run(writer);
        EXPECT_TRUE(out.file_exists) << writer;
        EXPECT_EQ(out.bytes, "") << writer;
        EXPECT_TRUE(out.log.empty()) << writer;
        EXPECT_EQ(out.files.at(0).status, gen::FileStatus::Empty) << writer;
    }
    // The file-list row also carries the file's id and its file name.
    EXPECT_EQ(run("LRFOPERACAOCREDITO").files.at(0).id, "20");
    EXPECT_EQ(run("LRFSALDOOPERACAOCREDITO").files.at(0).arquivo, "lrfSaldoOperacaoCredito.TXT");
}

} // namespace
