#pragma once
// `korval web-commitments`: the web commitments file ammEmpenhoweb.TXT of one entity and date range;
// a clean file moves the system lock to the final date.
#include <filesystem>
#include <ostream>
#include <string>

namespace korval::cli {

struct WebCommitmentsOptions {
    std::string ini;
    int entity = 0;   // EMPRESA
    std::string from; // DD/MM/YYYY
    std::string to;   // DD/MM/YYYY
    std::string out;  // folder of the file
};

// 0 clean file (lock moved), 1 file with errors (log saved), 2 refused or failed.
int web_commitments_command(const std::filesystem::path& ini, const WebCommitmentsOptions& o,
                            std::ostream& out, std::ostream& err);

} // namespace korval::cli
