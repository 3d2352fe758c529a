#pragma once
// The files of db/ built into the program: the accounting database's schema (schema/*.sql), the demo
// data (demo/*.sql), sample court code tables (tabdef/*) and sample local registers (registers/*).
#include <string>
#include <vector>

namespace korval {

struct EmbeddedScript {
    std::string name; // "schema/10_core.sql", "tabdef/PR_NATUREZADESPESA.XML", ...
    std::string text;
};

// All files: schema, demo, then the others; each folder in name order.
const std::vector<EmbeddedScript>& embedded_scripts();

} // namespace korval
