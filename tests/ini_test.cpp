/*
 * Tests IniFile. Lookups ignore the case of sections and keys, trim values, skip ';' comment lines
 * and fall back to a caller's default. Saving rewrites only the keys that were set and keeps
 * comments, blank lines and order. It keeps the file's encoding, its byte-order mark and its line
 * ends, and merges in keys another program wrote after the file was loaded. set refuses text that
 * would change the file's structure.
 */
#include "data/ini.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <stdexcept>

using korval::IniFile;
using korval::test::read_file;
using korval::test::TempDir;
using korval::test::write_file;

TEST(IniFile, ReadsSectionsAndKeysWithoutRegardToCaseAndTrimsValues) {
    // Both ';' lines are ignored, so neither Ano=1999 nor Servidor=COMENTADO counts. "[orbe]"
    // later in the text repeats "[Orbe]", yet lookups still give the first section's 2012 rather
    // than 2000. The spaces and tab around "2012" are trimmed.
    auto ini = IniFile::from_bytes("; Ano=1999\r\n"
                                   "[Orbe]\r\n"
                                   "  ano =  2012 \t\r\n"
                                   "Servidor=\r\n"
                                   ";Servidor=COMENTADO\r\n"
                                   "Cidade=S\xE3o Jos\xE9\r\n"
                                   "[KORVAL2012]\r\n"
                                   "BLOCO_NOTAS=C:\\Windows\\notepad.exe\r\n"
                                   "[orbe]\r\n"
                                   "Ano=2000\r\n");
    EXPECT_EQ(ini.get("ORBE", "ANO"), "2012");
    EXPECT_EQ(ini.get("orbe", "Ano", "x"), "2012");
    // A key written with an empty value exists, so its empty text is returned instead of the
    // default, and has() is true.
    EXPECT_EQ(ini.get("ORBE", "Servidor", "padrão"), "");
    EXPECT_TRUE(ini.has("ORBE", "servidor"));
    EXPECT_EQ(ini.get("ORBE", "DLL", "fbclient.dll"), "fbclient.dll");
    // The value is read from single bytes and compared with UTF-8 text, which is why the encoding
    // below is reported as Win1252.
    EXPECT_EQ(ini.get("ORBE", "Cidade"), "São José");
    EXPECT_EQ(ini.get("korval2012", "bloco_notas"), "C:\\Windows\\notepad.exe");
    // A key is found only in its own section, so KORVAL2012 has no Ano even though ORBE has one.
    EXPECT_EQ(ini.get("KORVAL2012", "Ano", "nada"), "nada");
    EXPECT_EQ(ini.get("OUTRA", "Ano", "nada"), "nada");
    EXPECT_EQ(ini.encoding(), IniFile::Encoding::Win1252);
}

TEST(IniFile, MissingFileReadsEmpty) {
    TempDir dir;
    // Building from an absent path does not throw, and every lookup reads as missing.
    IniFile ini(dir / "orbe.ini");
    EXPECT_EQ(ini.get("ORBE", "Ano", "2012"), "2012");
    EXPECT_FALSE(ini.has("ORBE", "Ano"));
}

TEST(IniFile, SaveRewritesOnlyTheKeysSetAndKeepsEverythingElse) {
    TempDir dir;
    const auto path = dir / "orbe.ini";
    write_file(path, "; arquivo do ORBE\r\n"
                     "[ORBE]\r\n"
                     "Ano = 2011\r\n"
                     "Cidade=S\xE3o Paulo\r\n"
                     "\r\n"
                     "[KORVAL2012]\r\n"
                     "PASTAAUTOMATICA=S\r\n"
                     "; pasta escolhida\r\n"
                     "\r\n"
                     "[OUTRO]\r\n"
                     "x=1");
    IniFile ini(path);
    // These calls match the existing section and key without regard to case. The saved line keeps
    // its own spelling and the spaces around '=': "Ano = 2012".
    ini.set("orbe", "ANO", "2012");
    ini.set("korval2012", "pastaautomatica", "N");
    // A new key in an existing section goes right after the section's last key line and before the
    // section's trailing comment and blank line, as the expected text shows.
    ini.set("KORVAL2012", "PASTACAMINHO", "C:\\Saída\\");
    // The source ends with "x=1" and no line end, so the save adds CR LF after it before appending
    // y=2.
    ini.set("OUTRO", "y", "2");
    // An unknown section is appended at the end of the file, with its keys below it.
    ini.set("NOVA", "Chave", "Ação");
    EXPECT_EQ(ini.get("ORBE", "Ano"), "2012");
    ini.save();
    EXPECT_EQ(read_file(path), "; arquivo do ORBE\r\n"
                               "[ORBE]\r\n"
                               "Ano = 2012\r\n"
                               "Cidade=S\xE3o Paulo\r\n"
                               "\r\n"
                               "[KORVAL2012]\r\n"
                               "PASTAAUTOMATICA=N\r\n"
                               "PASTACAMINHO=C:\\Sa\xED"
                               "da\\\r\n"
                               "; pasta escolhida\r\n"
                               "\r\n"
                               "[OUTRO]\r\n"
                               "x=1\r\n"
                               "y=2\r\n"
                               "[NOVA]\r\n"
                               "Chave=A\xE7\xE3o\r\n");
    // Only the INI is left in the folder: the temporary file was renamed into place.
    int files = 0;
    // Counts directory entries; any temporary file left beside the INI would make the count 2.
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
    // A fresh reader turns the stored single-byte text back into the same UTF-8 value.
    EXPECT_EQ(IniFile(path).get("KORVAL2012", "PASTACAMINHO"), "C:\\Saída\\");
}

TEST(IniFile, Utf8FileWithLineFeedsStaysUtf8WithLineFeeds) {
    TempDir dir;
    const auto path = dir / "orbe.ini";
    // No byte-order mark, LF line ends and UTF-8 bytes make the file read as Utf8. The save keeps
    // LF, writes new keys as UTF-8 and ends the last line.
    write_file(path, "[ORBE]\nCidade=São Paulo\nAno=2011");
    IniFile ini(path);
    EXPECT_EQ(ini.encoding(), IniFile::Encoding::Utf8);
    EXPECT_EQ(ini.get("ORBE", "Cidade"), "São Paulo");
    ini.set("ORBE", "Ano", "2012");
    ini.set("ORBE", "Município", "Maringá");
    ini.save();
    EXPECT_EQ(read_file(path), "[ORBE]\nCidade=São Paulo\nAno=2012\nMunicípio=Maringá\n");

    // A UTF-8 byte-order mark and CR LF line ends both survive the save unchanged.
    write_file(path, "\xEF\xBB\xBF[ORBE]\r\nAno=2011\r\n");
    IniFile bom(path);
    bom.set("ORBE", "Ano", "2012");
    bom.save();
    EXPECT_EQ(read_file(path), "\xEF\xBB\xBF[ORBE]\r\nAno=2012\r\n");
}

TEST(IniFile, NewFileIsWindows1252WithCrLf) {
    TempDir dir;
    const auto path = dir / "orbe.ini";
    // With no file to copy, the save uses Windows-1252 bytes and CR LF.
    IniFile ini(path);
    ini.set("KORVAL2012", "PASTACAMINHO", "C:\\Exportação\\");
    ini.set("KORVAL2012", "PASTAAUTOMATICA", "N");
    ini.save();
    EXPECT_EQ(read_file(path),
              "[KORVAL2012]\r\nPASTACAMINHO=C:\\Exporta\xE7\xE3o\\\r\nPASTAAUTOMATICA=N\r\n");
}

TEST(IniFile, SaveKeepsKeysAnotherProgramWroteMeanwhile) {
    TempDir dir;
    const auto path = dir / "orbe.ini";
    write_file(path, "[ORBE]\r\nAno=2011\r\n[KORVAL2012]\r\nPASTAAUTOMATICA=S\r\n");
    IniFile ini(path);
    // The file is changed on disk after it was loaded. The save must reread it and apply only the
    // key that was set, so Ano=2013 and DLL survive, and the in-memory copy then sees DLL as well.
    write_file(path, "[ORBE]\r\nAno=2013\r\nDLL=fb.dll\r\n[KORVAL2012]\r\nPASTAAUTOMATICA=S\r\n");
    ini.set("KORVAL2012", "PASTAAUTOMATICA", "N");
    ini.save();
    EXPECT_EQ(read_file(path), "[ORBE]\r\nAno=2013\r\nDLL=fb.dll\r\n[KORVAL2012]\r\nPASTAAUTOMATICA=N\r\n");
    EXPECT_EQ(ini.get("ORBE", "DLL"), "fb.dll");
}

TEST(IniFile, RefusesTextThatWouldBreakTheFile) {
    IniFile ini;
    // A CR LF in a value could start a new "[X]" section. In the same way, '=' in a key or ']' in
    // a section name would split or end the name, and an empty section name is refused.
    EXPECT_THROW(ini.set("ORBE", "Ano", "2012\r\n[X]"), std::invalid_argument);
    EXPECT_THROW(ini.set("ORBE", "A=B", "1"), std::invalid_argument);
    EXPECT_THROW(ini.set("OR]BE", "Ano", "1"), std::invalid_argument);
    EXPECT_THROW(ini.set("", "Ano", "1"), std::invalid_argument);
    // None of the refused calls stored anything.
    EXPECT_FALSE(ini.has("ORBE", "Ano"));
    ini.set("ORBE", "Ano", "2012");
    // A default-constructed IniFile has no path, so it keeps values in memory but cannot save
    // them.
    EXPECT_THROW(ini.save(), std::runtime_error); // no path to write to
}
