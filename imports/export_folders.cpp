/*
 * Loads and saves the four export-folder keys of section KORVAL2012, in the fixed order of
 * export_folder_keys. Each value is normalised before it is written.
 */
#include "imports/export_folders.h"

#include "data/export_folders.h"
#include "data/ini.h"
#include "data/routines.h"

namespace korval::imports {
namespace {
constexpr std::string_view kSection = "KORVAL2012";
}

const std::array<ExportFolderKey, kExportFolderCount>& export_folder_keys() {
    // Built once, on the first call. The index of each key here is the index of its value in
    // ExportFolders.
    static const std::array<ExportFolderKey, kExportFolderCount> keys{{
        {kPastaFolha, "Folha"},
        {kPastaArrecadacao, "Arrecadação"},
        {kPastaPatrimonio, "Patrimônio"},
        {kPastaAlmoxarifado, "Almoxarifado"},
    }};
    return keys;
}

ExportFolders load_export_folders(const std::filesystem::path& ini_path) {
    IniFile ini(ini_path);
    ExportFolders out;
    for (std::size_t i = 0; i < kExportFolderCount; ++i)
        out[i] = ini.get(kSection, export_folder_keys()[i].key);
    return out;
}

std::string ini_folder_text(std::string_view folder) {
    std::string s = trimmed(folder);
    for (auto& c : s)
        if (c == '/') c = '\\';
    // For example, " C:/Dados/Folha " becomes "C:\Dados\Folha\", while an empty or all-blank value
    // stays empty.
    if (!s.empty() && s.back() != '\\') s += '\\';
    return s;
}

void save_export_folders(const std::filesystem::path& ini_path, const ExportFolders& folders) {
    IniFile ini(ini_path);
    for (std::size_t i = 0; i < kExportFolderCount; ++i)
        ini.set(kSection, export_folder_keys()[i].key, ini_folder_text(folders[i]));
    ini.save();
}

} // namespace korval::imports
