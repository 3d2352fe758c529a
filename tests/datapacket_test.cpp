/*
 * Tests for DataPacket, an XML dataset of typed fields, parameters and rows. Values are held in
 * regional form, with day/month dates and decimal commas, and saved in a fixed canonical form in
 * Windows-1252. The tests cover the exact saved bytes, a save-and-load round trip and reading
 * files in several encodings. They also cover error messages prefixed by the file path, saving
 * through a temporary file, the conversion of each field type, and lookups by field and row. The
 * helper mixed_packet feeds the round-trip and save tests, and message_of turns a thrown
 * DataPacketError into comparable text.
 */
#include "data/datapacket.h"
#include "data/win1252.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using korval::DataPacket;
using korval::DataPacketError;
using korval::FieldDef;

namespace {

// Accented letters, the euro sign and curly quotes: characters that must survive conversion to
// single-byte Windows-1252 on save and back on load.
const std::string kAccents = "AÇÃO São João € “x”";

// Builds one field of each kind of type, an LCID parameter and two rows. The first row fills every
// field, including a multi-line text with XML special characters. The second row uses row state 4,
// passed as the second argument of add_row.
DataPacket mixed_packet() {
    DataPacket p({{.name = "NOME", .type = "string", .width = 40},
                  {.name = "CODIGO", .type = "i4"},
                  {.name = "DATA", .type = "date"},
                  {.name = "TAXA", .type = "r8"},
                  {.name = "VALOR", .type = "fixed", .width = 18, .decimals = 2},
                  {.name = "OBS", .type = "bin.hex", .subtype = "Text"}});
    p.params().emplace_back("LCID", "1046");
    p.add_row({kAccents, "12", "05/03/2012", "1234,5", "-0,05", "linha 1\r\nlinha 2 <&> \"aspas\""});
    // Empty strings and nullopt sit in the same row, so the round trip can show that NULL and
    // empty stay distinct.
    p.add_row({"", std::nullopt, std::nullopt, "0", std::nullopt, ""}, 4);
    return p;
}

// Returns what() of a DataPacketError, or the sentinel "(no error)" when nothing is thrown, so
// EXPECT_EQ prints a readable mismatch. Other exception types propagate and fail the test.
std::string message_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const DataPacketError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

// The whole packet goes on one line followed by a single CRLF. WIDTH and SUBTYPE appear only when
// set, and an empty parameter list is still written as <PARAMS/>. In the file, dates become
// yyyymmdd, decimal commas become points and CR LF become character references.
TEST(DataPacket, SavesExactBytesInWindows1252OnOneLine) {
    korval::test::TempDir dir;
    DataPacket p({{.name = "NOME", .type = "string", .width = 20},
                  {.name = "DATA", .type = "date"},
                  {.name = "VALOR", .type = "r8"},
                  {.name = "OBS", .type = "bin.hex", .subtype = "Text"}});
    p.add_row({"São € “x”", "05/03/2012", "1234,5", "a\r\nb"});
    // In the expected second ROW, RowState comes before the fields, NOME="" is kept as an empty
    // value, and the NULL fields DATA and OBS are left out.
    p.add_row({"", std::nullopt, "-0,25", std::nullopt}, 4);
    p.save(dir / "T.xml");
    EXPECT_EQ(korval::test::read_file(dir / "T.xml"),
              "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>"
              "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
              "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"20\"/>"
              "<FIELD attrname=\"DATA\" fieldtype=\"date\"/>"
              "<FIELD attrname=\"VALOR\" fieldtype=\"r8\"/>"
              "<FIELD attrname=\"OBS\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
              "</FIELDS><PARAMS/></METADATA><ROWDATA>"
              "<ROW NOME=\"S\xE3o \x80 \x93x\x94\" DATA=\"20120305\" VALOR=\"1234.5\" OBS=\"a&#13;&#10;b\"/>"
              "<ROW RowState=\"4\" NOME=\"\" VALOR=\"-0.25\"/>"
              "</ROWDATA></DATAPACKET>\r\n");
}

TEST(DataPacket, RoundTripKeepsFieldsValuesNullsParamsAndRowState) {
    korval::test::TempDir dir;
    DataPacket original = mixed_packet();
    original.save(dir / "REG.XML");
    DataPacket p = DataPacket::load(dir / "REG.XML");

    // Field metadata, including the width and decimals of the fixed field, is rebuilt from the
    // file.
    ASSERT_EQ(p.fields().size(), 6u);
    EXPECT_EQ(p.fields()[0].width, 40);
    EXPECT_EQ(p.fields()[4].type, "fixed");
    EXPECT_EQ(p.fields()[4].decimals, 2);
    EXPECT_EQ(p.fields()[4].width, 18);
    EXPECT_EQ(p.fields()[5].subtype, "Text");
    EXPECT_EQ(p.params(), original.params());
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p.rows()[0].values, original.rows()[0].values);
    EXPECT_EQ(p.rows()[1].values, original.rows()[1].values);

    // Field names match without regard to case: "nome" finds NOME.
    EXPECT_EQ(p.value(0, "nome"), kAccents);
    EXPECT_EQ(p.value(0, "CODIGO"), "12");
    // Values read back in regional form even though the file holds 20120305 and 1234.5.
    EXPECT_EQ(p.value(0, "DATA"), "05/03/2012");
    EXPECT_EQ(p.value(0, "TAXA"), "1234,5");
    EXPECT_EQ(p.value(0, "VALOR"), "-0,05");
    EXPECT_EQ(p.value(0, "OBS"), "linha 1\r\nlinha 2 <&> \"aspas\"");
    // NULL and empty stay apart.
    EXPECT_FALSE(p.is_null(1, "NOME"));
    EXPECT_EQ(p.value(1, "NOME"), "");
    EXPECT_TRUE(p.is_null(1, "CODIGO"));
    // value() gives "" for NULL just as for an empty string, so only is_null tells them apart.
    EXPECT_EQ(p.value(1, "CODIGO"), "");
    EXPECT_TRUE(p.is_null(1, "DATA"));
    EXPECT_FALSE(p.is_null(1, "OBS"));
    EXPECT_EQ(p.row_state(0), 0);
    EXPECT_EQ(p.row_state(1), 4);
    // Serializing the loaded packet gives the same bytes as the original, so the file form and the
    // regional form convert both ways without drift.
    EXPECT_EQ(p.serialize(), original.serialize());
}

TEST(DataPacket, ReadsWindows1252AndUtf8FilesAlike) {
    // The product's own form: attributes with entity and character references for line breaks.
    const std::string body = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                             "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"100\"/>"
                             "<FIELD attrname=\"DATA\" fieldtype=\"date\"/>"
                             "<FIELD attrname=\"HORA\" fieldtype=\"time\"/>"
                             "<FIELD attrname=\"QUANDO\" fieldtype=\"dateTime\"/>"
                             "<FIELD attrname=\"ATIVO\" fieldtype=\"boolean\"/>"
                             "</FIELDS><PARAMS/></METADATA><ROWDATA>"
                             "<ROW DESCRICAO=\"" +
                             kAccents +
                             "&#13;&#10;&amp;&lt;&quot;\" DATA=\"20121231\" HORA=\"10:20:30000\""
                             " QUANDO=\"20120305T10:20:30000\" ATIVO=\"TRUE\" EXTRA=\"ignorado\"/>"
                             "</ROWDATA></DATAPACKET>\r\n";
    // The Windows-1252 bytes of body; the UTF-8 cases use body unchanged.
    const std::string latin = korval::to_win1252(body);
    // The same content under different prologs: declared and undeclared 1252, UTF-8 with and
    // without a BOM, and 1252 bytes labelled UTF-8. Every case is expected to read identically, so
    // the declared label alone does not decide the decoding.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>  " + latin},
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + latin},
        {"1252 undeclared", "<?xml version=\"1.0\" standalone=\"yes\"?>" + latin},
        {"UTF-8", "<?xml version='1.0' encoding='UTF-8'?>\n" + body},
        {"UTF-8 undeclared", body},
        {"UTF-8 with BOM", "\xEF\xBB\xBF<?xml version=\"1.0\"?>" + body},
        {"1252 labelled UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + latin},
    };
    for (const auto& c : cases) {
        // The second argument is the name used in error messages.
        DataPacket p = DataPacket::parse(c.bytes, "T.XML");
        ASSERT_EQ(p.size(), 1u) << c.what;
        // The references &#13;&#10; decode to CR LF, and &amp;, &lt; and &quot; decode to their
        // characters.
        EXPECT_EQ(p.value(0, "DESCRICAO"), kAccents + "\r\n&<\"") << c.what;
        EXPECT_EQ(p.value(0, "DATA"), "31/12/2012") << c.what;
        // The file time carries extra digits after the seconds ("10:20:30000"); the regional form
        // drops them.
        EXPECT_EQ(p.value(0, "HORA"), "10:20:30") << c.what;
        EXPECT_EQ(p.value(0, "QUANDO"), "05/03/2012 10:20:30") << c.what;
        // TRUE reads as "True", and the EXTRA attribute, which matches no field, is ignored
        // without an error.
        EXPECT_EQ(p.value(0, "ATIVO"), "True") << c.what;
    }
}

TEST(DataPacket, MalformedOrMissingFileNamesTheFile) {
    korval::test::TempDir dir;
    // A single date field D. The last case puts an impossible month in it, and the message counts
    // records from 1.
    const std::string fields =
        "<METADATA><FIELDS><FIELD attrname=\"D\" fieldtype=\"date\"/></FIELDS></METADATA>";
    struct Case {
        std::string bytes;
        std::string message;
    } cases[] = {
        {"", "arquivo vazio"},
        {"isto não é XML", "elemento DATAPACKET não encontrado"},
        {"<DATAPACKET><METADATA>", "arquivo XML inválido"},
        {"<?xml version=\"1.0\"?><OUTRO/>", "elemento DATAPACKET não encontrado"},
        {"<?xml version=\"1.0\" encoding=\"EBCDIC\"?><DATAPACKET/>",
         "codificação de caracteres não suportada: ebcdic"},
        {"<DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>", "elemento METADATA não encontrado"},
        {"<DATAPACKET><METADATA><PARAMS/></METADATA></DATAPACKET>", "elemento FIELDS não encontrado"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD fieldtype=\"i4\"/></FIELDS></METADATA></DATAPACKET>",
         "campo sem o atributo attrname"},
        {"<DATAPACKET>" + fields + "<ROWDATA><ROW D=\"20121301\"/></ROWDATA></DATAPACKET>",
         "valor inválido no campo D (date) do registro 1: '20121301'"},
    };
    // Every message starts with the file path and ": ". Only that prefix plus the case's text is
    // compared, so a message may carry more detail after it. The encoding name appears lowercased
    // ("ebcdic").
    for (const auto& c : cases) {
        korval::test::write_file(dir / "ERROLOG.XML", c.bytes);
        std::string expected = (dir / "ERROLOG.XML").string() + ": " + c.message;
        EXPECT_EQ(message_of([&] { DataPacket::load(dir / "ERROLOG.XML"); }).substr(0, expected.size()),
                  expected)
            << c.bytes;
    }
    // A missing file gives exactly this message, compared whole.
    EXPECT_EQ(message_of([&] { DataPacket::load(dir / "NADA.XML"); }),
              (dir / "NADA.XML").string() + ": arquivo não encontrado");
}

TEST(DataPacket, SaveReplacesThroughATemporaryFileAndLeavesNoneBehind) {
    korval::test::TempDir dir;
    mixed_packet().save(dir / "REG.XML");
    DataPacket p = DataPacket::load(dir / "REG.XML");
    // Loads, drops a row and saves over the existing file. The reload shows one row left.
    p.remove_row(0);
    p.save(dir / "REG.XML");
    EXPECT_EQ(DataPacket::load(dir / "REG.XML").size(), 1u);

    // A save that cannot rename into place (the name is taken by a folder) fails, keeps what was
    // there and removes its temporary file.
    std::filesystem::create_directories(dir / "PASTA.XML" / "dentro");
    // The name PASTA.XML is taken by a folder, so the save must fail and its message must name the
    // target.
    EXPECT_NE(message_of([&] { p.save(dir / "PASTA.XML"); }).find("PASTA.XML"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "PASTA.XML" / "dentro"));
    // A save into a folder that does not exist also fails with a message naming the file.
    EXPECT_NE(message_of([&] { p.save(dir / "SEM" / "REG.XML"); }).find("REG.XML"), std::string::npos);

    // After two successful saves and two failed ones, only the two target names remain, so no
    // temporary file is left behind.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"PASTA.XML", "REG.XML"}));
}

TEST(DataPacket, ValuesTakeTheRegionalFormOfTheirFieldType) {
    // Each case gives an input, the stored regional value (nullptr means NULL) and the file
    // attribute (nullptr means none). For example, i4 " 007 " is trimmed to 7, and r8 "1234,50"
    // becomes 1234,5 and 1234.5 in the file. Date "5/3/2012" is padded to 05/03/2012 and written
    // 20120305, and a dateTime without a time gets 00:00:00. A string of width 4 keeps four
    // characters, not bytes, and "" stays empty rather than NULL.
    struct Case {
        FieldDef field;
        const char* input;
        const char* stored; // nullptr: NULL
        const char* file;
    } cases[] = {
        {{.name = "F", .type = "i4"}, " 007 ", "7", "7"},
        {{.name = "F", .type = "i4"}, "-2147483648", "-2147483648", "-2147483648"},
        {{.name = "F", .type = "i2"}, "", nullptr, nullptr},
        {{.name = "F", .type = "i8"}, "9000000000", "9000000000", "9000000000"},
        {{.name = "F", .type = "r8"}, "1234,50", "1234,5", "1234.5"},
        {{.name = "F", .type = "fixed", .width = 18, .decimals = 2}, "-0,05", "-0,05", "-0.05"},
        {{.name = "F", .type = "date"}, "5/3/2012", "05/03/2012", "20120305"},
        {{.name = "F", .type = "time"}, "9:05", "09:05:00", "09:05:00000"},
        {{.name = "F", .type = "dateTime"},
         "05/03/2012 10:20:30",
         "05/03/2012 10:20:30",
         "20120305T10:20:30000"},
        {{.name = "F", .type = "dateTime"}, "05/03/2012", "05/03/2012 00:00:00", "20120305T00:00:00000"},
        {{.name = "F", .type = "boolean"}, "false", "False", "FALSE"},
        {{.name = "F", .type = "string", .width = 4}, "AÇÃOZ", "AÇÃO", "A\xC7\xC3O"},
        {{.name = "F", .type = "string", .width = 4}, "", "", ""},
        {{.name = "F", .type = "string.uni"}, " ç ", " ç ", " \xE7 "},
    };
    for (const auto& c : cases) {
        DataPacket p({c.field});
        // add_row() with no values gives a row that set then fills through the field's conversion.
        p.add_row();
        p.set(0, "F", c.input);
        std::string label = c.field.type + " '" + c.input + "'";
        if (c.stored) {
            EXPECT_EQ(p.get(0, "F"), std::optional<std::string>(c.stored)) << label;
        } else {
            EXPECT_TRUE(p.is_null(0, "F")) << label;
        }
        std::string bytes = p.serialize();
        // Adding 9, the length of "<ROWDATA>", leaves only the row and the closing tags to
        // compare.
        std::string row = bytes.substr(bytes.find("<ROWDATA>") + 9);
        EXPECT_EQ(row, c.file ? "<ROW F=\"" + std::string(c.file) + "\"/></ROWDATA></DATAPACKET>\r\n"
                              : std::string("<ROW/></ROWDATA></DATAPACKET>\r\n"))
            << label;
        // Parsing the bytes back gives the stored values, so each file form maps to the same
        // regional form.
        EXPECT_EQ(DataPacket::parse(bytes, "T").rows()[0].values, p.rows()[0].values) << label;
    }

    // Rejected inputs: a comma in an integer, 40000 outside i2, a trailing letter, a point where
    // r8 wants a comma, two commas, 31 February, hour 25 and an unknown boolean word.
    struct Bad {
        const char* type;
        const char* input;
    } bad[] = {{"i4", "1,5"},      {"i2", "40000"},        {"i4", "12a"},     {"r8", "1.5"},
               {"fixed", "1,2,3"}, {"date", "31/02/2012"}, {"time", "25:00"}, {"boolean", "talvez"}};
    for (const auto& b : bad) {
        DataPacket p(std::vector<FieldDef>{{.name = "F", .type = b.type}});
        p.add_row();
        // The message of set names the field and type but carries no file path or record number.
        EXPECT_EQ(message_of([&] { p.set(0, "F", b.input); }),
                  std::string("valor inválido para o campo F (") + b.type + "): '" + b.input + "'");
        // After a rejected set the value is still NULL.
        EXPECT_TRUE(p.is_null(0, "F"));
    }
}

TEST(DataPacket, FindsFieldsAndRows) {
    DataPacket p(
        {{.name = "CATEC", .type = "string", .width = 20}, {.name = "NOME", .type = "string", .width = 100}});
    p.add_row({"3390", "A"});
    p.add_row({"4490", "B"});
    p.add_row({"3390", "C"});
    p.add_row({std::nullopt, "D"});
    // Lookups ignore case and give -1 for an unknown field.
    EXPECT_EQ(p.field_index("catec"), 0);
    EXPECT_EQ(p.field_index("Nome"), 1);
    EXPECT_EQ(p.field_index("OUTRO"), -1);
    // Each distinct non-NULL value maps to its first row. "3390" is in rows 0 and 2 and maps to 0,
    // and the NULL in row 3 is left out, so there are 2 entries.
    auto index = p.index_on("CATEC");
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(index.at("3390"), 0u);
    EXPECT_EQ(index.at("4490"), 1u);
    // find returns the first row holding the value, or nullopt when no row does.
    EXPECT_EQ(p.find("NOME", "C"), std::optional<std::size_t>(2));
    EXPECT_EQ(p.find("NOME", "Z"), std::nullopt);
    EXPECT_EQ(message_of([&] { p.value(0, "OUTRO"); }), "campo 'OUTRO' não encontrado");
    // A new field whose name differs from an existing one only in case is rejected.
    EXPECT_EQ(message_of([&] { p.add_field({.name = "nome", .type = "i4"}); }), "campo 'nome' repetido");

    // Removing row 1 moves row 2 to index 1. The field added afterwards starts as NULL in the
    // existing rows.
    p.remove_row(1);
    p.add_field({.name = "QTD", .type = "i4"});
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p.value(1, "NOME"), "C");
    EXPECT_TRUE(p.is_null(1, "QTD"));
}
