#pragma once
// The lock date of the accounting database: CADCLI.TRAVAFINAL, the system locked up to and including
// that date; NULL means no lock. The lock window offers the months of the fiscal year and stores the
// last day of the chosen month.
#include "data/database.h"

#include <optional>
#include <span>
#include <string_view>

namespace korval::tools {

// The month list of the lock window: "Não Utiliza" then the twelve months (as written, blanks
// included); the first two characters of items 1 to 12 are the month number.
std::span<const std::string_view> lock_month_items();

// The item showing a lock date: its month number, or 0 ("Não Utiliza") when there is no lock.
int lock_item_for(const std::optional<Date>& lock);

// The lock date of an item in a fiscal year: the last day of that month; none for item 0 (and for an
// item out of range).
std::optional<Date> lock_date_for_item(int item, int fiscal_year);

// The fiscal year of the client record (MEXER); 0 when it is not a year.
int fiscal_year(const db::Connection& db);

// TRAVAFINAL of the client record.
std::optional<Date> read_lock(const db::Connection& db);

// Writes TRAVAFINAL (NULL when none) in one transaction. Throws db::Error when the database refuses it
// or there is no client record to write to (nothing changes then).
void write_lock(const db::Connection& db, const std::optional<Date>& lock);

inline constexpr std::string_view kTravaSalvo = "Salvo com sucesso";
inline constexpr std::string_view kTravaErro = "Erro ao tentar gravar";

} // namespace korval::tools
