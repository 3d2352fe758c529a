#include "data/paths.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using korval::caminho_pasta;
using korval::IniFile;

namespace {

IniFile orbe(const std::string& keys) {
    return IniFile::from_bytes("[ORBE]\r\n" + keys);
}

} // namespace

TEST(CaminhoPasta, ResolvesEveryCodeFromTheIni) {
    struct Case {
        const char* keys;
        std::vector<std::pair<const char*, const char*>> folders; // code, folder
    } cases[] = {
        // A Windows server; the code is compared without regard to case.
        {R"(Ano=2012
Servidor=SRV
Caminho_Base_Dados=C:\ORBE_8\dados\
Diretorio_Servidor=\\SRV\ORBE_8\
)",
         {{"D", R"(\\SRV\ORBE_8\ARQ2012\)"},
          {"d", R"(\\SRV\ORBE_8\ARQ2012\)"},
          {"B", R"(SRV:C:\ORBE_8\dados\ARQ2012\)"},
          {"td", R"(\\SRV\ORBE_8\TABDEF\)"},
          {"Tb", R"(SRV:C:\ORBE_8\TABDEF\)"},
          {"X", ""},
          {"", ""}}},
        // The install base stops at the marker, found in any case and written upper case.
        {R"(Ano=2012
Servidor=SRV
Diretorio_Servidor=\\SRV\orbe_8\dados\
)",
         {{"TD", R"(\\SRV\ORBE_8\TABDEF\)"}, {"D", R"(\\SRV\orbe_8\dados\ARQ2012\)"}}},
        // A folder without the marker is its own install base.
        {"Servidor=SRV\nDiretorio_Servidor=\\\\SRV\\CONTAB\n", {{"TD", R"(\\SRV\CONTAB\TABDEF\)"}}},
        {"Servidor=SRV\nDiretorio_Servidor=\\\\SRV\\CONTAB\\\n", {{"TD", R"(\\SRV\CONTAB\TABDEF\)"}}},
        // A Linux server: only the server-side paths use "/".
        {R"(Ano=2012
Servidor=srv
SO_Servidor=LINUX
Caminho_Base_Dados=/opt/orbe_8/
Diretorio_Servidor=\\srv\orbe_8\
)",
         {{"B", "srv:/opt/orbe_8/ARQ2012/"},
          {"TB", "srv:/opt/ORBE_8/TABDEF/"},
          {"D", R"(\\srv\orbe_8\ARQ2012\)"}}},
        // Only "LINUX" exactly switches the separator.
        {"Ano=2012\nServidor=srv\nSO_Servidor=linux\nCaminho_Base_Dados=/opt/orbe_8/\n",
         {{"B", R"(srv:/opt/orbe_8/ARQ2012\)"}, {"TB", R"(srv:/opt/ORBE_8\TABDEF\)"}}},
        // Own keys for the court tables.
        {R"(Servidor=SRV
ServidorTABDEF=TAB
Caminho_Base_Dados_TABDEF=D:\TAB\
Diretorio_Servidor=\\SRV\ORBE_8\
Diretorio_Servidor_TABDEF=\\TAB\ORBE_8\
)",
         {{"TB", R"(TAB:D:\TAB\TABDEF\)"}, {"TD", R"(\\TAB\ORBE_8\TABDEF\)"}}},
        {"Servidor=SRV\nSO_Servidor=LINUX\nCaminho_Base_Dados_TABDEF=/tab\n", {{"TB", "SRV:/tab/TABDEF/"}}},
        // Without a server "D" and "B" are the same, and so are "TD" and "TB".
        {R"(Ano=2012
Caminho_Base_Dados=C:\ORBE_8\
Diretorio_Servidor=\\OUTRO\PASTA\
SO_Servidor=LINUX
)",
         {{"D", R"(C:\ORBE_8\ARQ2012\)"},
          {"B", R"(C:\ORBE_8\ARQ2012\)"},
          {"TD", R"(C:\ORBE_8\TABDEF\)"},
          {"TB", R"(C:\ORBE_8\TABDEF\)"}}},
        // Missing keys give partial paths.
        {"", {{"D", R"(ARQ\)"}, {"B", R"(ARQ\)"}, {"TD", R"(\TABDEF\)"}, {"TB", R"(\TABDEF\)"}}},
        {"Ano=2012\nServidor=SRV\n",
         {{"D", R"(ARQ2012\)"}, {"B", R"(SRV:ARQ2012\)"}, {"TD", R"(\TABDEF\)"}, {"TB", R"(SRV:\TABDEF\)"}}},
    };
    for (const auto& c : cases) {
        const IniFile ini = orbe(c.keys);
        for (const auto& [code, folder] : c.folders)
            EXPECT_EQ(caminho_pasta(code, ini), folder) << "code " << code << " with\n" << c.keys;
    }
}

TEST(CaminhoPasta, ReadsTheIniFileOnEveryCall) {
    korval::test::TempDir dir;
    const auto path = dir / "orbe.ini";
    korval::test::write_file(path, "[ORBE]\r\nAno=2012\r\nCaminho_Base_Dados=C:\\ORBE_8\\\r\n");
    EXPECT_EQ(caminho_pasta("D", path), "C:\\ORBE_8\\ARQ2012\\");
    korval::test::write_file(path, "[ORBE]\r\nAno=2013\r\nCaminho_Base_Dados=C:\\ORBE_8\\\r\n");
    EXPECT_EQ(caminho_pasta("D", path), "C:\\ORBE_8\\ARQ2013\\");
    EXPECT_EQ(caminho_pasta("D", dir / "ausente.ini"), "ARQ\\");
}

TEST(DataModule, DatabasePathAndOwnFolders) {
    EXPECT_EQ(korval::database_path(orbe("Ano=2012\r\nCaminho_Base_Dados=C:\\ORBE_8\\\r\n")),
              "C:\\ORBE_8\\ARQ2012\\ORBE2012.FDB");
    EXPECT_EQ(korval::database_path(orbe("Ano=2012\r\nServidor=srv\r\nSO_Servidor=LINUX\r\n"
                                         "Caminho_Base_Dados=/dados/orbe_8/\r\n")),
              "srv:/dados/orbe_8/ARQ2012/ORBE2012.FDB");

    auto missing = korval::data_module_folders(orbe("Ano=2012\r\n"));
    EXPECT_EQ(missing.local_servidor, "C:\\ORBE_8\\KORVAL2012\\");
    EXPECT_EQ(missing.local_arquivos, "C:\\ORBE_8\\KORVAL2012\\");
    auto set = korval::data_module_folders(orbe("Diretorio_Servidor=\\\\SRV\\ORBE_8\\\r\n"));
    EXPECT_EQ(set.local_servidor, "\\\\SRV\\ORBE_8\\KORVAL2012\\");
    EXPECT_EQ(set.local_arquivos, set.local_servidor);
}
