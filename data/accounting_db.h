#pragma once
// Creating an accounting database of the shape the program reads: the schema of db/schema and,
// optionally, the demo data of db/demo. Used by the demo command and the tests.
#include "data/database.h"

namespace korval {

// Creates the database file named by `settings` (embedded path or server:path), runs every schema
// script and, when `demo_data` is set, every demo script. Returns the open connection.
db::Connection create_accounting_database(const db::Settings& settings, bool demo_data);

} // namespace korval
