#pragma once
// `korval import-table KIND SPREADSHEET [--out FILE]`: converts one of the court's code-table
// spreadsheets into its XML table, by default in the court-tables folder of the INI.
#include <filesystem>
#include <ostream>
#include <string>

namespace korval::cli {

int import_table_command(const std::filesystem::path& ini, const std::string& kind,
                         const std::string& spreadsheet, const std::string& out, std::ostream& os,
                         std::ostream& err);

} // namespace korval::cli
