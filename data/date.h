#pragma once
// Calendar dates and the regional (Brazilian) text forms the program reads and writes.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace korval {

struct Date {
    int year = 0, month = 0, day = 0;

    static bool valid(int y, int m, int d);
    static bool leap(int year);
    static int days_in_month(int year, int month);
    // Regional short date: D/M/YYYY (one or two digits for day and month, two or four for the year;
    // a two-digit year falls in 1950..2049). Blanks around are allowed.
    static std::optional<Date> parse(std::string_view text);
    static Date today();

    std::string text() const;     // DD/MM/YYYY
    std::string iso() const;      // YYYY-MM-DD
    std::string compact() const;  // DDMMYYYY
    std::string sql_us() const;   // MM/DD/YYYY, for SQL literals
    std::string sql_dots() const; // DD.MM.YYYY, for SQL literals
    auto operator<=>(const Date&) const = default;
};

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0, millis = 0;
    static TimeOfDay now();
    std::string text() const; // HH:MM:SS
    auto operator<=>(const TimeOfDay&) const = default;
};

} // namespace korval
