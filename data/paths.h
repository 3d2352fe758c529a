#pragma once
// Working folders from the ORBE section of orbe.ini (CAMINHO_PASTA) and the folders and database path
// that the data module resolves before it connects. Every result is text in the Windows form the INI
// uses ("C:\ORBE_8\ARQ2012\", "SRV:/opt/orbe_8/ARQ2012/"); platform::local_path turns a workstation
// folder into a local path.
#include "data/ini.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace korval {

// The folder for a code, compared without regard to letter case:
//   "D"  data folder of the fiscal year, as this workstation sees it;
//   "B"  the same folder as the database server sees it (server name and ":" first when there is one);
//   "TD" court-tables folder, as this workstation sees it;
//   "TB" court-tables folder, as the database server sees it.
// Missing keys give partial paths; an unknown code gives the empty text. Nothing is created.
std::string caminho_pasta(std::string_view code, const IniFile& ini);
// The same, reading the INI file at `ini_path` again on every call, so that a changed file takes
// effect at once.
std::string caminho_pasta(std::string_view code, const std::filesystem::path& ini_path);

// The program's own folders as the data module sets them before connecting: the product's folder
// (Diretorio_Servidor, "C:\ORBE_8\" when the key is missing) followed by "KORVAL2012\". The default
// output folder starts equal to it.
struct DataModuleFolders {
    std::string local_servidor;
    std::string local_arquivos;
};
DataModuleFolders data_module_folders(const IniFile& ini);

// The database of the fiscal year: caminho_pasta("B") + "ORBE" + Ano + ".FDB".
std::string database_path(const IniFile& ini);

} // namespace korval
