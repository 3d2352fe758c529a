/*
 * Helpers shared by the licitation files build their queries here. SqlText collects SQL text
 * together with its bound values in order. in_list and licitation_filter produce conditions from
 * it, and licitation_filter takes its period from bimester_range. A caller reads MEXER once with
 * database_year and passes it in as `mexer`.
 */
#include "layouts/procurement/licitation_common.h"

#include "data/routines.h"

#include <charconv>

namespace korval::layouts {

namespace {
constexpr std::size_t kNumlicWidth = 7; // CADLIC.NUMLIC
} // namespace

SqlText& SqlText::add(std::string_view text, db::Params values) {
    sql += text;
    for (auto& v : values)
        params.push_back(std::move(v));
    return *this;
}

// Both the text and the values are appended at the end, so each value stays lined up with its
// placeholder.
SqlText& SqlText::add(const SqlText& other) {
    sql += other.sql;
    params.insert(params.end(), other.params.begin(), other.params.end());
    return *this;
}

SqlText in_list(std::string_view column, const std::vector<std::string>& values) {
    constexpr std::size_t kMaxInList = 1500;
    SqlText s;
    // "1 = 0" keeps the condition valid SQL and matches no row.
    if (values.empty()) return s.add("1 = 0");
    s.add("(");
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Every 1500th value closes the list and opens a new one after OR; for example, 3001
        // values give lists of 1500, 1500 and 1.
        if (i % kMaxInList == 0) {
            if (i > 0) s.add(") OR ");
            s.add(column).add(" IN (");
        } else {
            s.add(", ");
        }
        s.add("?", {values[i]});
    }
    return s.add("))");
}

std::pair<Date, Date> bimester_range(const gen::RunValues& run) {
    const int year = std::stoi(run.ano_exercicio);
    const int first = std::stoi(run.mes1), last = std::stoi(run.mes2);
    // In December the range rolls over to the next January; MES2 = 12 of 2024 gives after =
    // 2025-01-01.
    const Date after = last == 12 ? Date{year + 1, 1, 1} : Date{year, last + 1, 1};
    return {Date{year, first, 1}, after};
}

bool month_in_bimester(const gen::RunValues& run, const std::optional<Date>& d) {
    // Only the month is compared, so a date from another year in MES1 or MES2 still counts.
    return d && (d->month == std::stoi(run.mes1) || d->month == std::stoi(run.mes2));
}

int database_year(const gen::FileWriter& w) {
    auto rs = w.query("SELECT MEXER FROM CADCLI");
    // Only the first CADCLI row is read.
    if (rs.empty()) return 0;
    const std::string text = trimmed(rs.row(0).text("MEXER"));
    int year = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), year);
    // Text with anything after the digits, such as "2013a", gives 0, and licitation_filter treats
    // 0 as a year before 2013.
    return ec == std::errc() && end == text.data() + text.size() ? year : 0;
}

SqlText licitation_filter(const gen::FileWriter& w, Period period, std::string_view alias, int mexer) {
    const auto& run = w.run();
    const std::string a(alias);
    if (run.reenvio) {
        // A number longer than the key (VARCHAR(7)) is no licitation: it is left out rather than bound,
        // since the database refuses a parameter longer than the column it is compared with.
        std::vector<std::string> numbers;
        for (const auto& n : run.licitations)
            if (n.size() <= kNumlicWidth) numbers.push_back(n);
        return in_list(a + ".NUMLIC", numbers);
    }
    const auto [first, after] = bimester_range(run);
    SqlText s;
    switch (period) {
    case Period::OpenedOrClosed:
        // Each add brings the two values for its own two placeholders.
        s.add("((" + a + ".DATAE >= ? AND " + a + ".DATAE < ?)", {first, after})
            .add(" OR (" + a + ".DTENC >= ? AND " + a + ".DTENC < ? AND " + a + ".COMP IN (3, 4)))",
                 {first, after});
        break;
    case Period::ClosedHomologated:
        s.add("(" + a + ".DTENC >= ? AND " + a + ".DTENC < ? AND " + a + ".COMP = 3)", {first, after});
        break;
    case Period::Homologated:
        s.add("(" + a + ".DTHOM >= ? AND " + a + ".DTHOM < ? AND " + a + ".COMP = 3)", {first, after});
        break;
    }
    // The year is bound as the run's text.
    if (mexer < 2013) s.add(" AND " + a + ".ANO = ?", {run.ano_exercicio});
    return s;
}

std::string document_digits_sql(std::string_view column) {
    return "REPLACE(REPLACE(REPLACE(" + std::string(column) + ", '.', ''), '-', ''), '/', '')";
}

std::string document_type_sql(std::string_view codtip) {
    return "CASE WHEN " + std::string(codtip) + " = 2 THEN 'CPF' ELSE 'CNPJ' END";
}

std::string document_code_sql(std::string_view codtip) {
    return "CASE WHEN " + std::string(codtip) + " = 2 THEN '1' ELSE '2' END";
}

bool blank(std::string_view text) {
    return trimmed(text).empty();
}

} // namespace korval::layouts
