#pragma once
// The revenue percentages by fund source (TCEPR_PERCENTUAL): the budget revenues with their vínculos,
// the percentages of a revenue, and the add and delete of the percentage window with their checks.
#include "data/database.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korval::reg {

struct RevenueVinculo {
    std::string codre;   // court revenue code without its class digit
    std::string titulo;  // its title in the court's chart
    std::string vinculo; // group-code
    std::string vinculo_nome;
    std::string fonte_tce; // court fund code of the vínculo
};

struct Percentual {
    std::string balco, vingrupo, vincodigo, percentual;
};

struct Vinculo {
    std::string grupo, codigo, nome;
};

// The budget revenues (not extra-budgetary) with their vínculos, ordered by revenue code.
std::vector<RevenueVinculo> revenue_vinculos(const db::Connection& db);
// The percentages of a revenue, ordered by vínculo.
std::vector<Percentual> percentuais(const db::Connection& db, std::string_view balco);
// Every vínculo, for the search window; `search` narrows them by name or code (plain text).
std::vector<Vinculo> vinculos(const db::Connection& db, std::string_view search = {});

// A refused add or delete: the message, and the box to return to (0 group, 1 code, 2 percentage,
// -1 none).
struct Refusal {
    std::string message;
    int box = -1;
    bool database = false; // the database refused: `message` is its own
};

// Adds the percentage of a vínculo to a revenue after the checks, in order: group, code, percentage
// (a whole number from 1 to 100; "0" and "00" are both zero), the vínculo exists, no percentage yet
// for that vínculo and revenue. A database refusal is returned with its message; nothing is saved then.
std::optional<Refusal> add_percentual(const db::Connection& db, std::string_view balco,
                                      std::string_view grupo, std::string_view codigo,
                                      std::string_view percentual);
// Deletes the percentage of a vínculo of a revenue.
std::optional<Refusal> delete_percentual(const db::Connection& db, const std::optional<Percentual>& row);

} // namespace korval::reg
