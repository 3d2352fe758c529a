#pragma once
// `korval log`: the last run's error log as text grouped by file, row and problem, or as a PDF.
#include <filesystem>
#include <ostream>
#include <string>

namespace korval::cli {

int log_command(const std::filesystem::path& ini, const std::string& pdf, std::ostream& out,
                std::ostream& err);

} // namespace korval::cli
