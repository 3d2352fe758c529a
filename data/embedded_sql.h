#pragma once
// The SQL scripts of the accounting database's schema (db/schema/) and of the demo data (db/demo/),
// built into the program.
#include <string>
#include <vector>

namespace korval {

struct EmbeddedScript {
    std::string name; // "schema/10_core.sql", "demo/10_core.sql"
    std::string text;
};

// All scripts, schema first, each folder in name order.
const std::vector<EmbeddedScript>& embedded_scripts();

} // namespace korval
