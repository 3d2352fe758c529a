/*
 * Builds a database from the embedded scripts, picking each by its name prefix and running them in
 * the order embedded_scripts() returns them.
 */
#include "data/accounting_db.h"

#include "data/embedded_sql.h"

namespace korval {

db::Connection create_accounting_database(const db::Settings& settings, bool demo_data) {
    auto conn = db::Connection::create(settings);
    for (const auto& script : embedded_scripts()) {
        bool schema = script.name.rfind("schema/", 0) == 0;
        bool demo = script.name.rfind("demo/", 0) == 0;
        if (!schema && !(demo && demo_data)) continue;
        try {
            conn.run_script(script.text);
        } catch (const db::Error& e) {
            // The script name is put before the client's text, so the message says which script
            // failed.
            throw db::Error(script.name + ": " + e.what());
        }
    }
    return conn;
}

} // namespace korval
