#pragma once
// Pieces shared by the licitation files. Which licitations a file reads: those of the run's period,
// or, in a licitation resend, those the user chose. Queries are built as text with "?" placeholders and the
// values that go with them, so that run values and the chosen numbers reach the database only as bound
// parameters.
#include "generator/file_writer.h"

#include <string>
#include <string_view>
#include <vector>

namespace korval::layouts {

// A piece of SQL and the values of its placeholders, in order.
struct SqlText {
    std::string sql;
    db::Params params;

    SqlText& add(std::string_view text, db::Params values = {});
    SqlText& add(const SqlText& other);
};

// "<column> IN (?, ?, ...)" with one parameter per value. Firebird takes at most 1500 values in one
// IN list, so longer lists are split into several joined by OR, the whole in parentheses. An empty
// list matches nothing.
SqlText in_list(std::string_view column, const std::vector<std::string>& values);

// The three periods a licitation file selects by, on the licitation table's alias:
enum class Period {
    OpenedOrClosed,    // opened in the bimester, or closed in it (COMP 3 or 4)
    ClosedHomologated, // closed and homologated (COMP 3) in the bimester
    Homologated,       // homologated (DTHOM, COMP 3) in the bimester
};

// The first day of MES1 and the first day after MES2 of the run's year: a date d is in the bimester
// when first <= d < after (timestamps of the last day included).
std::pair<Date, Date> bimester_range(const gen::RunValues& run);
// Whether a date's month is MES1 or MES2 (any year).
bool month_in_bimester(const gen::RunValues& run, const std::optional<Date>& d);

// MEXER of the client record: the fiscal year of the database, 0 when it is missing or not a number.
int database_year(const gen::FileWriter& w);

// The condition of a licitation file on the licitation table `alias` (without WHERE or AND):
// - in a resend, "<alias>.NUMLIC IN (...)" over the chosen licitations;
// - otherwise the period, followed by "AND <alias>.ANO = <year>" when the database is of 2012 or
//   earlier (`mexer` < 2013).
SqlText licitation_filter(const gen::FileWriter& w, Period period, std::string_view alias, int mexer);

// The digits of a supplier's document in SQL: <column> without ".", "-" and "/".
std::string document_digits_sql(std::string_view column);
// The supplier's document type in SQL from its CODTIP column (2 = natural person): "CPF" or "CNPJ".
std::string document_type_sql(std::string_view codtip);
// The same as a number: '1' for a CPF, '2' for a CNPJ.
std::string document_code_sql(std::string_view codtip);

// Whether a text is empty or only blanks and control characters.
bool blank(std::string_view text);

} // namespace korval::layouts
