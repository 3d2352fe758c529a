/*
 * Handles calendar dates and times of day: it checks dates against the Gregorian calendar, reads
 * the regional D/M/YYYY form, reads the local clock and writes dates in several fixed layouts.
 * parse and valid both rely on days_in_month, which relies on leap. The writers only format the
 * stored fields; only parse validates them.
 */
#include "data/date.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace korval {

// Gregorian rule: 1900 is not a leap year, but 2000 is.
bool Date::leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int Date::days_in_month(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returning 0 for a bad month makes valid reject every day in it.
    if (m < 1 || m > 12) return 0;
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

bool Date::valid(int y, int m, int d) {
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= days_in_month(y, m);
}

std::optional<Date> Date::parse(std::string_view t) {
    std::size_t i = 0, n = t.size();
    // Only spaces are trimmed; a tab makes the parse fail.
    while (i < n && t[i] == ' ')
        ++i;
    while (n > i && t[n - 1] == ' ')
        --n;
    int parts[3] = {0, 0, 0};
    int widths[3] = {0, 0, 0};
    int k = 0;
    for (; i < n; ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            // Any part longer than 4 digits fails at once, which keeps the int from overflowing.
            if (++widths[k] > 4) return std::nullopt;
            parts[k] = parts[k] * 10 + (c - '0');
        } else if (c == '/' && k < 2 && widths[k] > 0) {
            ++k;
        } else {
            return std::nullopt;
        }
    }
    // A trailing '/' leaves the year with width 0 and fails here. An empty text leaves k at 0 and
    // fails too.
    if (k != 2 || widths[0] > 2 || widths[1] > 2 || (widths[2] != 2 && widths[2] != 4)) return std::nullopt;
    int y = parts[2];
    // For example, "7/3/99" becomes 1999-03-07 and "7/3/49" becomes 2049-03-07.
    if (widths[2] == 2) y += y < 50 ? 2000 : 1900;
    if (!valid(y, parts[1], parts[0])) return std::nullopt;
    return Date{y, parts[1], parts[0]};
}

Date Date::today() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    // The reentrant local-time call differs per platform. The fields are then shifted: tm_year
    // counts from 1900 and tm_mon from 0.
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string Date::text() const {
    // DD/MM/YYYY; dates reach here for every row of most files, so without printf.
    if (day < 0 || day > 99 || month < 0 || month > 99 || year < 0 || year > 9999) {
        char b[40];
        std::snprintf(b, sizeof b, "%02d/%02d/%04d", day, month, year);
        return b;
    }
    std::string t = "00/00/0000";
    t[0] = static_cast<char>('0' + day / 10);
    t[1] = static_cast<char>('0' + day % 10);
    t[3] = static_cast<char>('0' + month / 10);
    t[4] = static_cast<char>('0' + month % 10);
    // Writes the year's four digits from the right. For example, day 5, month 3 and year 987 give
    // "05/03/0987".
    for (int i = 9, y = year; i >= 6; --i, y /= 10)
        t[i] = static_cast<char>('0' + y % 10);
    return t;
}
std::string Date::iso() const {
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", year, month, day);
    return b;
}
std::string Date::compact() const {
    char b[16];
    std::snprintf(b, sizeof b, "%02d%02d%04d", day, month, year);
    return b;
}
std::string Date::sql_us() const {
    char b[16];
    // Month before day.
    std::snprintf(b, sizeof b, "%02d/%02d/%04d", month, day, year);
    return b;
}
std::string Date::sql_dots() const {
    char b[16];
    std::snprintf(b, sizeof b, "%02d.%02d.%04d", day, month, year);
    return b;
}

TimeOfDay TimeOfDay::now() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    // The milliseconds come from the same time point as the seconds.
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return TimeOfDay{tm.tm_hour, tm.tm_min, tm.tm_sec, ms};
}

std::string TimeOfDay::text() const {
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", hour, minute, second);
    return b;
}

} // namespace korval
