// The local registers: reading, editing, checking and saving the data packets the writers read.
#include "data/routines.h"
#include "registers/local_register.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace korval::reg {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// Every saved packet starts with these bytes. The round-trip test checks a file against them with
// rfind at position 0, which matches only a prefix.
const std::string kHead =
    R"(<?xml version="1.0" encoding="windows-1252" standalone="yes"?><DATAPACKET Version="2.0">)";

// IDPESSOA columns are found by their upper-cased name, so a definition can spell the name in any
// case. Those columns get the id values and the zero-fill checks instead of a sample value.
bool upper_ascii_id(const Column& c) {
    return upper_ascii(c.name) == "IDPESSOA";
}

// A value of the column's kind, with an accented letter in texts wide enough.
std::string sample_value(const Column& c) {
    // Each kind returns a value its column accepts, so the round trip can expect every set to
    // succeed. The empty return after the switch is reached only for a kind outside these cases.
    switch (c.kind) {
    case Kind::Text:
        // These two columns accept only listed values (CPF or CNPJ, and S or N in either case), so
        // a generic text would be refused.
        if (c.name == "TipoContrib") return "CNPJ";
        if (c.name == "INDICA_OCORR") return "s";
        // A text column of width 5 or more gets the accented sample, which the round trip later
        // looks for in its single-byte form. A narrower column is filled to its full width with
        // '1'; a width of 4 gives "1111".
        if (c.width >= 5) return "AÇÃO";
        return std::string(static_cast<std::size_t>(c.width), '1');
    case Kind::Integer:
        // A count of one keeps the cancellation register's wide name acceptable, because a name
        // together with more than one taxpayer is refused.
        if (c.name == "QtdeContrib") return "1";
        // An integer with a range takes its maximum, so a range of 1 to 2 gives "2" and tests that
        // the upper bound is inclusive. Without a range, "12" is used.
        return c.max > c.min ? std::to_string(c.max) : "12";
    case Kind::LargeInteger:
        return "12345678901234";
    case Kind::Currency:
        // Currency is typed with a decimal comma and must come back in that form, even though the
        // file stores it with ".".
        return "1234,5";
    case Kind::Date:
        // 29 February exists only in a leap year, so this value checks that 2012 is accepted as
        // one.
        return "29/02/2012";
    case Kind::DateTime:
        return "15/03/2009 00:00:00";
    }
    return {};
}

// A register whose file is absent opens with no rows and must not create the file.
TEST(LocalRegister, OpeningAMissingRegisterWritesNothing) {
    TempDir dir;
    LocalRegister r(lei_diarias(), dir.path());
    EXPECT_FALSE(r.exists());
    EXPECT_EQ(r.size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "LeiDiarias.xml"));
}

TEST(LocalRegister, DailyAllowanceLawIsWrittenInTheWritersShape) {
    TempDir dir;
    LocalRegister r(lei_diarias(), dir.path());
    const std::size_t row = r.append();
    // set returns nullopt when it accepts a value and the refusal message otherwise. Columns 0 to
    // 4 follow the field order of the saved metadata.
    for (auto [c, v] : {std::pair{0, "1520"}, {1, "2009"}, {2, "15/03/2009"}, {3, "45"}, {4, "2010"}})
        EXPECT_EQ(r.set(row, static_cast<std::size_t>(c), v), std::nullopt) << c;
    // An edit marks the register modified, and a successful save clears the flag.
    EXPECT_TRUE(r.modified());
    r.save();
    EXPECT_FALSE(r.modified());
    // The whole file is compared. The date becomes 20090315T00:00:00000, the dateTime field
    // carries no WIDTH, and the packet ends with CRLF.
    EXPECT_EQ(read_file(dir / "LeiDiarias.xml"),
              kHead +
                  R"(<METADATA><FIELDS><FIELD attrname="Lei" fieldtype="string" WIDTH="10"/>)"
                  R"(<FIELD attrname="AnoLei" fieldtype="string" WIDTH="4"/>)"
                  R"(<FIELD attrname="DataPubLei" fieldtype="dateTime"/>)"
                  R"(<FIELD attrname="NumeroAto" fieldtype="string" WIDTH="10"/>)"
                  R"(<FIELD attrname="AnoAto" fieldtype="string" WIDTH="4"/></FIELDS><PARAMS/></METADATA>)"
                  R"(<ROWDATA><ROW Lei="1520" AnoLei="2009" DataPubLei="20090315T00:00:00000" NumeroAto="45")"
                  R"( AnoAto="2010"/></ROWDATA></DATAPACKET>)"
                  "\r\n");
}

// A tax register in the shape its writer reads: currency as a Money field with "." in the file,
// every IDPESSOA of seven digits, a field left empty absent from its row.
TEST(LocalRegister, CancellationsAreWrittenInTheWritersShape) {
    TempDir dir;
    // Index 6 of the tax registers is the cancellation register whose file name and fields are
    // compared below.
    LocalRegister r(lrf_registers()[6], dir.path());
    const std::size_t row = r.append();
    // Column 4, the name, is never set, so its attribute must be absent from the saved row.
    for (auto [c, v] :
         {std::pair{0, "1234"}, {1, "5"}, {2, "2012"}, {3, "3"}, {5, "1234,56"}, {6, "PRESCRIÇÃO"}, {7, "1"}})
        EXPECT_EQ(r.set(row, static_cast<std::size_t>(c), v), std::nullopt) << c;
    r.save();
    // "1234" is saved as "0001234", "1234,56" as "1234.56", and the accented description as
    // single-byte Windows-1252 characters.
    EXPECT_EQ(
        read_file(dir / "SIMAM_LRF_CancTributos.xml"),
        kHead + R"(<METADATA><FIELDS><FIELD attrname="IDPESSOA" fieldtype="string" WIDTH="7"/>)"
                R"(<FIELD attrname="CodTrib" fieldtype="i4"/>)"
                R"(<FIELD attrname="Exercicio" fieldtype="string" WIDTH="4"/>)"
                R"(<FIELD attrname="QtdeContrib" fieldtype="i4"/>)"
                R"(<FIELD attrname="NomeContrib" fieldtype="string" WIDTH="100"/>)"
                R"(<FIELD attrname="ValorLanc" fieldtype="r8" SUBTYPE="Money"/>)"
                R"(<FIELD attrname="Descricao" fieldtype="string" WIDTH="250"/>)"
                R"(<FIELD attrname="TipoCanc" fieldtype="i4"/></FIELDS><PARAMS/></METADATA><ROWDATA>)"
                R"(<ROW IDPESSOA="0001234" CodTrib="5" Exercicio="2012" QtdeContrib="3" ValorLanc="1234.56")"
                " Descricao=\"PRESCRI\xC7\xC3O\" TipoCanc=\"1\"/></ROWDATA></DATAPACKET>\r\n");
}

// Every register: each field filled with a value of its kind is saved in Windows-1252 and read
// back the same; every row's IDPESSOA is zero-filled to seven digits, whichever row was current.
TEST(LocalRegister, EveryRegisterRoundTrips) {
    // The two standalone registers and every tax register go through the same loop.
    std::vector<const RegisterDef*> defs{&lei_diarias(), &audiencia_publica()};
    for (const auto& d : lrf_registers())
        defs.push_back(&d);
    for (const RegisterDef* def : defs) {
        TempDir dir;
        LocalRegister r(*def, dir.path());
        // The three ids cover five digits, exactly seven digits, and digits with surrounding
        // spaces. The last must be saved as "0000077".
        for (const char* id : {"12345", "0001234", " 77 "}) {
            const std::size_t row = r.append();
            for (std::size_t c = 0; c < r.columns(); ++c) {
                const Column& col = def->columns[c];
                const std::string v = upper_ascii_id(col) ? std::string(id) : sample_value(col);
                // The message names the file and the column, so a refused sample shows which
                // definition failed.
                EXPECT_EQ(r.set(row, c, v), std::nullopt) << def->file << " " << col.name;
            }
        }
        r.save();
        const std::string bytes = read_file(dir / std::string(def->file));
        // The saved file must begin with the standard header.
        EXPECT_EQ(bytes.rfind(kHead, 0), 0u) << def->file;
        // The accented sample is used only for text columns of width 5 or more other than
        // TipoContrib and IDPESSOA. Only registers with such a column are searched for its bytes.
        const bool wide_text = std::any_of(def->columns.begin(), def->columns.end(), [](const Column& c) {
            return c.kind == Kind::Text && c.width >= 5 && c.name != "TipoContrib" && !upper_ascii_id(c);
        });
        if (wide_text) EXPECT_NE(bytes.find("A\xC7\xC3O"), std::string::npos) << def->file;
        // A second register on the same folder reads the saved file back.
        LocalRegister back(*def, dir.path());
        // The checks below read rows 0 to 2, so a wrong row count stops this definition here.
        ASSERT_EQ(back.size(), 3u) << def->file;
        for (std::size_t c = 0; c < back.columns(); ++c) {
            const Column& col = def->columns[c];
            if (upper_ascii_id(col)) {
                // Each row's id is zero-filled to seven digits, whichever row it was typed in.
                EXPECT_EQ(back.value(0, c), "0012345");
                EXPECT_EQ(back.value(1, c), "0001234");
                EXPECT_EQ(back.value(2, c), "0000077");
            } else {
                // All rows got the same sample values, so only the last row is compared. Currency
                // comes back with its decimal comma.
                std::string expected = sample_value(col);
                if (col.kind == Kind::Currency) expected = "1234,5";
                EXPECT_EQ(back.value(2, c), expected) << def->file << " " << col.name;
            }
        }
        // The packet carries the fields under the names the writers read.
        const DataPacket p = DataPacket::load(dir / std::string(def->file));
        ASSERT_EQ(p.fields().size(), def->columns.size());
        for (std::size_t c = 0; c < def->columns.size(); ++c)
            EXPECT_EQ(p.fields()[c].name, def->columns[c].name);
    }
}

TEST(LocalRegister, UnreadableRegistersAreReportedAndNeverReplaced) {
    struct Case {
        const char* bytes;
        const char* fault;
    };
    // The cases are a truncated document, an unsupported encoding declaration, and a packet that
    // lacks four of the five fields. The missing fields are listed in definition order.
    const Case cases[] = {
        {"<DATAPACKET Version=\"2.0\"><METADATA>", "arquivo XML inválido"},
        {"<?xml version=\"1.0\" encoding=\"koi8-r\"?><DATAPACKET/>",
         "codificação de caracteres não suportada"},
        {"<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
         "<FIELD attrname=\"Lei\" fieldtype=\"string\" WIDTH=\"10\"/></FIELDS><PARAMS/></METADATA><ROWDATA/>"
         "</DATAPACKET>",
         "campos não encontrados no arquivo: AnoLei, DataPubLei, NumeroAto, AnoAto"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto path = dir / "LeiDiarias.xml";
        write_file(path, c.bytes);
        // The constructor must throw; reaching ADD_FAILURE means the bad file was read.
        try {
            LocalRegister r(lei_diarias(), dir.path());
            ADD_FAILURE() << "read: " << c.bytes;
        } catch (const RegisterError& e) {
            const std::string m = e.what();
            // The message starts with the file's path and then names the fault.
            EXPECT_EQ(m.rfind(path.string(), 0), 0u) << m;
            EXPECT_NE(m.find(c.fault), std::string::npos) << m;
        }
        // A refused file is left byte for byte as it was.
        EXPECT_EQ(read_file(path), c.bytes);
    }
}

TEST(LocalRegister, AFileNamedInAnotherCaseIsTheSameRegister) {
    TempDir dir;
    LocalRegister first(audiencia_publica(), dir.path());
    // Column 2 gets a one-digit value, so the saved file holds one row.
    first.set(first.append(), 2, "1");
    first.save();
    // Renaming the file to an upper-case name checks that the register finds its file regardless
    // of case.
    std::filesystem::rename(dir / "SIMAM_Audiencia_Publica.xml", dir / "SIMAM_AUDIENCIA_PUBLICA.XML");
    LocalRegister again(audiencia_publica(), dir.path());
    EXPECT_EQ(again.size(), 1u);
    // path() reports the name found on disk, not the definition's spelling.
    EXPECT_EQ(again.path(), dir / "SIMAM_AUDIENCIA_PUBLICA.XML");
}

// A save whose temporary file cannot be made (its name is too long for the file system) fails with
// the file's name and leaves the register as it was.
TEST(LocalRegister, AFailedWriteLeavesTheOldFileIntact) {
    TempDir dir;
    // 245 letters plus ".xml" make a 249-character name. This name can still be created directly,
    // as the first block does.
    const std::string name = std::string(245, 'L') + ".xml";
    // The definition reuses the daily-allowance columns under the long file name.
    const RegisterDef def{"TFrmTeste", "Teste", "Teste", name, lei_diarias().columns};
    {
        LocalRegister r(def, dir.path());
        r.set(r.append(), 0, "1");
        // the first save has the same problem; write the old register directly
        DataPacket p = r.packet();
        write_file(dir / name, p.serialize());
    }
    const std::string before = read_file(dir / name);
    LocalRegister r(def, dir.path());
    // The changed value must survive the failed save in memory.
    r.set(0, 0, "2");
    EXPECT_THROW(r.save(), RegisterError);
    // After the failure the register is still modified and keeps the edit, while the file keeps
    // its old bytes.
    EXPECT_TRUE(r.modified());
    EXPECT_EQ(r.value(0, 0), "2");
    EXPECT_EQ(read_file(dir / name), before);
    // Only the register file is left in the folder, so no temporary file remains.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename(), name);
}

TEST(LocalRegister, FieldChecksRefuseWithTheirMessages) {
    TempDir dir;
    const auto& lrf = lrf_registers();
    struct Case {
        const RegisterDef* def;
        const char* column;
        const char* value;
        const char* refusal; // nullptr: accepted
    };
    // Lower case is accepted for S/N but not for CPF/CNPJ. The other cases cover a range of 1 to
    // 2, a non-number, an impossible date, and five characters in a field of four.
    const Case cases[] = {
        {&audiencia_publica(), "INDICA_OCORR", "n", nullptr},
        {&audiencia_publica(), "INDICA_OCORR", "X", "O valores válidos são 'S' para Sim e 'N' para Não"},
        {&lrf[5], "TipoContrib", "CPF", nullptr},
        {&lrf[5], "TipoContrib", "cpf", "Valores válidos são CPF ou CNPJ."},
        {&lrf[2], "TipoDoc", "3", "O campo Tipo Documento aceita valores de 1 a 2."},
        {&lrf[2], "TipoDoc", "2", nullptr},
        {&lrf[2], "NumEdital", "doze", "Valor inválido para o campo Nº Edital: 'doze'"},
        {&lrf[4], "DataEdital", "31/02/2012", "Valor inválido para o campo Data do Edital: '31/02/2012'"},
        {&lei_diarias(), "AnoLei", "20120", "O campo Ano da Lei aceita no máximo 4 caracteres."},
    };
    for (const auto& c : cases) {
        LocalRegister r(*c.def, dir.path());
        const std::size_t row = r.append();
        std::size_t col = 0;
        // Columns are located by name, so the cases do not depend on column order.
        while (c.def->columns[col].name != c.column)
            ++col;
        auto refusal = r.set(row, col, c.value);
        // value_or turns an accepted set into "(aceito)", so a single comparison covers both
        // outcomes.
        EXPECT_EQ(refusal.value_or("(aceito)"), c.refusal ? c.refusal : "(aceito)") << c.column << c.value;
        // A refused value is not stored: the cell stays empty.
        EXPECT_EQ(r.value(row, col), c.refusal ? "" : c.value);
    }
}

// Three taxpayers and an empty name is accepted; a name with more than one taxpayer is refused
// whichever of the two fields is typed last.
TEST(LocalRegister, CancellationsWithManyTaxpayersHaveNoName) {
    TempDir dir;
    LocalRegister r(lrf_registers()[6], dir.path());
    const std::size_t row = r.append();
    // Column 3 is the taxpayer count and column 4 the name.
    EXPECT_EQ(r.set(row, 3, "3"), std::nullopt);
    // With three taxpayers a name is refused, and the name cell stays empty.
    EXPECT_EQ(r.set(row, 4, "JOSÉ").value_or(""), kNomeComQuantidade);
    EXPECT_EQ(r.value(row, 4), "");
    // Lowering the count to one lets the same name in.
    EXPECT_EQ(r.set(row, 3, "1"), std::nullopt);
    EXPECT_EQ(r.set(row, 4, "JOSÉ"), std::nullopt);
    // With the name set, raising the count is refused and the count keeps its old value. The check
    // therefore runs from either field.
    EXPECT_EQ(r.set(row, 3, "2").value_or(""), kNomeComQuantidade);
    EXPECT_EQ(r.value(row, 3), "1");
}

// A save with a refused row names it, writes nothing and keeps every edit.
TEST(LocalRegister, ASaveWithARefusedRowWritesNothing) {
    TempDir dir;
    LocalRegister r(audiencia_publica(), dir.path());
    // Column 2 is the Entidade TCE field. The second row's value contains a letter.
    r.set(r.append(), 2, "1234");
    r.set(r.append(), 2, "12A");
    // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the exception.
    // Rows in the message are counted from 1.
    EXPECT_THROW(
        {
            try {
                r.save();
            } catch (const RegisterError& e) {
                EXPECT_STREQ(e.what(), "Registro 2: o campo Entidade TCE deve ter de 1 a 7 dígitos.");
                throw;
            }
        },
        RegisterError);
    // Nothing is written when any row is refused, and the edits stay in memory.
    EXPECT_FALSE(std::filesystem::exists(dir / "SIMAM_Audiencia_Publica.xml"));
    EXPECT_EQ(r.value(0, 2), "1234");
    EXPECT_TRUE(r.modified());
    // Once the bad row is corrected the save succeeds, and the field is read back zero-filled to
    // seven digits.
    r.set(1, 2, "7");
    r.save();
    EXPECT_EQ(LocalRegister(audiencia_publica(), dir.path()).value(1, 2), "0000007");
}

TEST(LocalRegister, ReloadDropsUnsavedChanges) {
    TempDir dir;
    LocalRegister r(lei_diarias(), dir.path());
    r.set(r.append(), 0, "1");
    r.save();
    r.set(r.append(), 0, "2");
    r.remove(0);
    // reload reads the file again. It drops both the appended row and the removal, and clears the
    // modified flag.
    r.reload();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r.value(0, 0), "1");
    EXPECT_FALSE(r.modified());
}

} // namespace
} // namespace korval::reg
