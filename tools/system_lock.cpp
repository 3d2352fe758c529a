/*
 * Reads and writes the lock date in the client record and converts between that date and the lock
 * window's month list. The list index is the month number, and a chosen month becomes the last day
 * of that month in the fiscal year read from MEXER.
 */
#include "tools/system_lock.h"

#include "data/routines.h"

#include <array>
#include <charconv>

namespace korval::tools {

std::span<const std::string_view> lock_month_items() {
    static constexpr std::array<std::string_view, 13> kItems = {
        "Não Utiliza",   "01 - Janeiro",   "02 - Fevereiro", "03 - Março ",  "04 - Abril",
        "05 - Maio ",    "06 - Junho",     "07 - Julho ",    "08 -  Agosto", "09 - Setembro ",
        "10 - Outubro ", "11 - Novembro ", "12 - Dezembro"};
    return kItems;
}

// Item 0 is "Não Utiliza" and items 1 to 12 follow the months in order, so the month number is
// also the item index.
int lock_item_for(const std::optional<Date>& lock) {
    return lock ? lock->month : 0;
}

std::optional<Date> lock_date_for_item(int item, int fiscal_year) {
    if (item < 1 || item > 12 || fiscal_year < 1) return std::nullopt;
    // The date is made from its numbers, never by reading a regional text.
    return Date{fiscal_year, item, Date::days_in_month(fiscal_year, item)};
}

int fiscal_year(const db::Connection& db) {
    auto rs = db.query("SELECT MEXER FROM CADCLI");
    if (rs.empty()) return 0;
    std::string text = trimmed(rs.text(0, 0));
    int year = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), year);
    // The whole trimmed text must be digits, so an empty text, "2024x" or " " all give 0.
    if (ec != std::errc() || p != text.data() + text.size()) return 0;
    return year;
}

std::optional<Date> read_lock(const db::Connection& db) {
    auto rs = db.query("SELECT TRAVAFINAL FROM CADCLI");
    if (rs.empty()) return std::nullopt;
    return rs.date(0, 0);
}

void write_lock(const db::Connection& db, const std::optional<Date>& lock) {
    db::Param value = lock ? db::Param(*lock) : db::Param(std::monostate{});
    // Zero affected rows means CADCLI has no row at all, so there is nothing to keep the lock in.
    if (db.execute("UPDATE CADCLI SET TRAVAFINAL = ?", {value}) == 0)
        throw db::Error("CADCLI: nenhum registro do cliente para gravar a trava");
}

} // namespace korval::tools
