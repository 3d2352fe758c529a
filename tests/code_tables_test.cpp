// The court code-table converters on small spreadsheets: the records stored, the header row left out,
// and every fault (empty row, row without code, long value, damaged file) reported without a file.
#include "imports/code_tables.h"
#include "support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace korval;
using namespace korval::imports;

namespace {

// Fixtures live in the code_tables folder under the directory that the build passes in the
// KORVAL_FIXTURES_DIR macro.
std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(KORVAL_FIXTURES_DIR) / "code_tables" / name;
}

// Renders each row as one value per field joined by |, with a null value as <null> and each row
// ending in \n, so an expected table can be written as a single string.
std::string rows_text(const DataPacket& p) {
    std::string out;
    for (std::size_t r = 0; r < p.size(); ++r) {
        for (std::size_t f = 0; f < p.fields().size(); ++f) {
            const auto& v = p.rows()[r].values[f];
            out += (f ? "|" : "") + (v ? *v : std::string("<null>"));
        }
        out += "\n";
    }
    return out;
}

} // namespace

TEST(CodeTables, ConvertsEachKind) {
    struct Case {
        CodeTable table;
        const char* file;
        const char* rows;
    } cases[] = {
        {CodeTable::Receitas, "receitas.xlsx",
         "1000000000|RECEITAS CORRENTES|1|N\n"
         "1112020000|IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA|5|N\n"},
        {CodeTable::Despesas, "despesas.xlsx",
         "3|0|00|00|00|00|DESPESAS CORRENTES|1|N|3000000000\n"
         "3|1|90|11|01|00|VENCIMENTOS E SALÁRIOS|5|S|3190110100\n"},
        {CodeTable::Fontes, "fontes.xlsx",
         "011|0|1|0001|2012|RECURSOS ORDINÁRIOS (LIVRES)|S|LIVRE|<null>\n"
         "01102|0|1|102|2012|EDUCAÇÃO|N||<null>\n"},
        {CodeTable::PlanoContabil, "plano.xlsx",
         "2012|100000000|ATIVO – NO 1 0 AREA S|D|S|<null>|<null>|<null>|N|S|N|N\n"
         "2012|110000000|CIRCULANTE||A|<null>|<null>|<null>|N|S|N|N\n"
         "2012|111000000|CAIXA|C|A|<null>|<null>|<null>|N|S|N|N\n"
         "2012|111100000|BANCOS||S|<null>|<null>|<null>|N|S|N|N\n"},
        {CodeTable::ReceitasFontes, "receitas_fontes.xlsx", "0001|1112020000\n0102|1721010000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempDir dir;
        auto out = dir / "TABELA.XML";
        std::size_t progress_calls = 0;
        // The progress callback must run once per stored row, and the count returned must match
        // the packet read back from the output file.
        std::size_t stored = import_code_table(c.table, fixture(c.file), out,
                                               [&](std::size_t, std::size_t) { ++progress_calls; });
        DataPacket packet = DataPacket::load(out);
        EXPECT_EQ(rows_text(packet), c.rows);
        EXPECT_EQ(stored, packet.size());
        EXPECT_EQ(progress_calls, packet.size());
        ASSERT_EQ(packet.fields().size(), code_table_fields(c.table).size());
    }
}

TEST(CodeTables, FaultsEndTheConversionWithoutAFile) {
    // The long-value case builds a cell of 101 X's, one more than the 100 characters that the NOME
    // field takes.
    struct Case {
        CodeTable table;
        const char* file;
        std::string message;
    } cases[] = {
        {CodeTable::Receitas, "receitas_vazia.xlsx",
         "ERRO.1--\nA linha 2 da planilha está vazia, mas há linhas preenchidas depois dela."},
        {CodeTable::Fontes, "fontes_vazia.xlsx",
         "ERRO.1--\nA linha 2 da planilha está vazia, mas há linhas preenchidas depois dela."},
        {CodeTable::ReceitasFontes, "receitas_fontes_vazia.xlsx",
         "ERRO.2--\nA linha 3 da planilha está vazia, mas há linhas preenchidas depois dela."},
        {CodeTable::Despesas, "despesas_sem_codigo.xlsx", "ERRO.1--\nA linha 2 da planilha não tem código."},
        {CodeTable::Fontes, "fontes_texto.xlsx",
         "ERRO.1--\nLinha 2, coluna B: \"um\" não é um número inteiro."},
        {CodeTable::Receitas, "receitas_longa.xlsx",
         "ERRO.0--\nA linha 1 da planilha, coluna H: o valor \"" + std::string(101, 'X') +
             "\" tem 101 caracteres e o campo NOME aceita 100."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempDir dir;
        auto out = dir / "TABELA.XML";
        // The output is filled with a known text first, so the test can see that a failed
        // conversion leaves an existing file as it was rather than truncating or replacing it.
        std::ofstream(out) << "anterior";
        try {
            import_code_table(c.table, fixture(c.file), out);
            ADD_FAILURE() << "converted";
        } catch (const ConversionError& e) {
            EXPECT_EQ(error_message(e), c.message);
        }
        std::ifstream in(out);
        std::stringstream kept;
        kept << in.rdbuf();
        EXPECT_EQ(kept.str(), "anterior");
    }
}

// The same sheets saved as .xls (numbers stored as doubles, a second sheet that is not read) and as
// .ods give the same tables as the .xlsx, byte for byte, and the same faults.
TEST(CodeTables, XlsAndOdsGiveTheSameTables) {
    struct Case {
        CodeTable table;
        const char* name;
    } cases[] = {{CodeTable::Receitas, "receitas"},
                 {CodeTable::Despesas, "despesas"},
                 {CodeTable::Fontes, "fontes"},
                 {CodeTable::PlanoContabil, "plano"},
                 {CodeTable::ReceitasFontes, "receitas_fontes"}};
    for (std::string ext : {".xls", ".ods"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + ext);
            std::string base = c.name;
            const auto other = convert_sheet(c.table, Sheet::read(fixture(base + ext)));
            const auto xlsx = convert_sheet(c.table, Sheet::read(fixture(base + ".xlsx")));
            // A non-empty result guards against two empty tables comparing equal.
            EXPECT_GT(other.size(), 0u);
            // serialize is compared byte for byte, so number cells read from .xls must give the
            // same text they give in .xlsx.
            EXPECT_EQ(other.serialize(), xlsx.serialize());
        }
        try {
            // The temporary TempDir lives until the end of the full expression, which is long
            // enough for the conversion to fail inside it.
            import_code_table(CodeTable::Fontes, fixture("fontes_vazia" + ext), test::TempDir() / "F.XML");
            ADD_FAILURE() << "converted " << ext;
        } catch (const ConversionError& e) {
            EXPECT_EQ(error_message(e),
                      "ERRO.1--\nA linha 2 da planilha está vazia, mas há linhas preenchidas depois dela.");
        }
        try {
            import_code_table(CodeTable::Receitas, fixture("receitas_longa" + ext),
                              test::TempDir() / "R.XML");
            ADD_FAILURE() << "converted " << ext;
        } catch (const ConversionError& e) {
            EXPECT_NE(e.detail().find("tem 101 caracteres e o campo NOME aceita 100."), std::string::npos);
        }
    }
}

TEST(CodeTables, UnreadableSpreadsheetsAreNamed) {
    // A damaged file of each format, a missing file and a script that is no spreadsheet must each
    // fail with zero rows read and with a detail that names the full path.
    for (const char* name : {"danificada.xlsx", "danificada.xls", "nao_existe.xlsx", "make_fixtures.py"}) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        try {
            import_code_table(CodeTable::Receitas, fixture(name), dir / "T.XML");
            ADD_FAILURE() << "converted";
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.rows_read(), 0u);
            EXPECT_NE(e.detail().find(fixture(name).string()), std::string::npos) << e.detail();
            EXPECT_EQ(e.detail().find(": )"), std::string::npos) << e.detail(); // no empty reason
        }
        // A spreadsheet that could not be read leaves no output file behind.
        EXPECT_FALSE(std::filesystem::exists(dir / "T.XML"));
    }
}

TEST(CodeTables, CellTextsOfNumbers) {
    // Whole doubles lose their decimals and a fraction uses a comma, so 1.5 gives 1,5.
    EXPECT_EQ(number_text(12.0), "12");
    EXPECT_EQ(number_text(-3.0), "-3");
    EXPECT_EQ(number_text(0.0), "0");
    EXPECT_EQ(number_text(1.5), "1,5");
    // Rows are numbered from 1 and columns from 0. Row 1, {"", "x"}, is not empty and holds x at
    // cell(1, 1), a row of only blanks counts as empty, and a cell out of range reads as empty
    // text.
    Sheet sheet({{"", "x"}, {}, {" "}});
    EXPECT_FALSE(sheet.row_empty(1));
    EXPECT_TRUE(sheet.row_empty(2));
    EXPECT_TRUE(sheet.row_empty(3));
    EXPECT_EQ(sheet.cell(1, 1), "x");
    EXPECT_EQ(sheet.cell(9, 9), "");
}

TEST(CodeTables, DefaultOutputOnlyInAWritableCourtTablesFolder) {
    test::TempDir dir;
    // Caminho_Base_Dados points at the temporary folder and ends with a slash.
    auto ini = IniFile::from_bytes("[ORBE]\r\nCaminho_Base_Dados=" + dir.path().string() + "/\r\n");
    // default_output gives no path until a TABDEF folder exists inside that folder.
    EXPECT_FALSE(default_output(CodeTable::Fontes, ini).has_value()); // TABDEF not there yet
    std::filesystem::create_directories(dir / "TABDEF");
    auto out = default_output(CodeTable::Fontes, ini);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->filename(), "PR_FONTESRECURSOS.XML");
    // equivalent compares the folders on disk, so the slash that the ini adds does not matter.
    EXPECT_TRUE(std::filesystem::equivalent(out->parent_path(), dir / "TABDEF"));
    EXPECT_FALSE(folder_writable(dir / "nao_existe"));
}
