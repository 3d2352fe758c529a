#pragma once
// The folders where other systems leave their export files, kept in section KORVAL2012 of orbe.ini.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace korval::imports {

struct ExportFolderKey {
    std::string_view key;   // INI key
    std::string_view label; // label of its box
};

inline constexpr std::size_t kExportFolderCount = 4;
using ExportFolders = std::array<std::string, kExportFolderCount>;

// The four keys in the order of the boxes: payroll, tax collection, assets, stock.
const std::array<ExportFolderKey, kExportFolderCount>& export_folder_keys();

// The values of the four keys ("" when missing).
ExportFolders load_export_folders(const std::filesystem::path& ini);
// Writes the four keys, each a folder ending in "\" (one is added to a non-empty value without it).
// Throws on a failed save or a value that cannot be one INI line.
void save_export_folders(const std::filesystem::path& ini, const ExportFolders& folders);

// A local folder in the form the INI keeps: "\" as separator, ending in "\".
std::string ini_folder_text(std::string_view folder);

} // namespace korval::imports
