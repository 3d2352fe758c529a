/*
 * Converts field values between the program's regional text form and the packet file's form,
 * choosing the conversion by the Kind that kind_of derives from the field's type string. normalize
 * handles values set by the program, from_file handles attribute text read from a file, and
 * to_file goes the other way for writing. Parsing helpers return std::nullopt on malformed or
 * out-of-range input, which normalize and from_file report as false. Dates, times and decimals are
 * built and printed through Date, TimeOfDay and Decimal.
 */
#include "data/datapacket_values.h"

#include "data/date.h"
#include "data/decimal.h"
#include "data/win1252.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace korval::datapacket {
namespace {

// Every byte up to 32 (space and control characters) counts as blank; the unsigned cast keeps
// bytes of UTF-8 sequences from being trimmed.
std::string_view trim(std::string_view t) {
    while (!t.empty() && static_cast<unsigned char>(t.front()) <= 32)
        t.remove_prefix(1);
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= 32)
        t.remove_suffix(1);
    return t;
}

// An empty string is not all digits, so empty parts of times and dates are rejected.
bool all_digits(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// Callers pass at most four digits, so the result stays well inside int.
int digits_value(std::string_view t) {
    int v = 0;
    for (char c : t)
        v = v * 10 + (c - '0');
    return v;
}

struct Range {
    std::int64_t min, max;
};

// Unknown types, and i8, get the full 64-bit range.
Range integer_range(std::string_view type) {
    if (type == "i1") return {-128, 127};
    if (type == "ui1") return {0, 255};
    if (type == "i2") return {-32768, 32767};
    if (type == "ui2") return {0, 65535};
    if (type == "i4")
        return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    if (type == "ui4") return {0, std::numeric_limits<std::uint32_t>::max()};
    return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
}

std::optional<std::string> integer_text(std::string_view type, std::string_view t) {
    // std::from_chars does not accept a leading '+', so it is stripped here; a '+' followed by
    // nothing or by another sign is refused, e.g. "+" and "+-3".
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (t.empty() || t.front() < '0' || t.front() > '9') return std::nullopt;
    }
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be consumed, so "12a" or "1 2" fail; values beyond int64 give an error
    // code.
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    Range r = integer_range(type);
    if (v < r.min || v > r.max) return std::nullopt;
    // Re-printing drops leading zeros and the plus sign, e.g. "+0042" becomes "42" and "-0"
    // becomes "0".
    return std::to_string(v);
}

std::optional<std::string> number_text(std::string_view t, char separator) {
    auto d = Decimal::parse(t, separator);
    if (!d) return std::nullopt;
    return d->text(',');
}

// "H:M" or "H:M:S" with one or two digits each (the regional form).
std::optional<TimeOfDay> regional_time(std::string_view t) {
    int parts[3] = {0, 0, 0};
    int k = 0;
    while (true) {
        std::size_t colon = t.find(':');
        std::string_view part = t.substr(0, colon);
        // Each piece up to the next colon must be one or two digits; a fourth piece, an empty
        // piece as in "10::30", or a trailing colon fails.
        if (k > 2 || !all_digits(part) || part.size() > 2) return std::nullopt;
        parts[k++] = digits_value(part);
        if (colon == std::string_view::npos) break;
        t.remove_prefix(colon + 1);
    }
    // Hour and minute are required and seconds default to 0, e.g. "7:5" gives 7, 5, 0.
    if (k < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    return TimeOfDay{parts[0], parts[1], parts[2], 0};
}

// "HH:MM:SS" followed by up to three digits of milliseconds (the file form, "10:20:30000").
std::optional<TimeOfDay> file_time(std::string_view t) {
    // Lengths 8 to 11 allow zero to three millisecond digits, which follow the seconds with no
    // separator.
    if (t.size() < 8 || t.size() > 11 || t[2] != ':' || t[5] != ':') return std::nullopt;
    std::string_view h = t.substr(0, 2), m = t.substr(3, 2), s = t.substr(6, 2), ms = t.substr(8);
    if (!all_digits(h) || !all_digits(m) || !all_digits(s) || (!ms.empty() && !all_digits(ms)))
        return std::nullopt;
    TimeOfDay tod{digits_value(h), digits_value(m), digits_value(s), ms.empty() ? 0 : digits_value(ms)};
    if (tod.hour > 23 || tod.minute > 59 || tod.second > 59) return std::nullopt;
    return tod;
}

// YYYYMMDD.
std::optional<Date> file_date(std::string_view t) {
    if (t.size() != 8 || !all_digits(t)) return std::nullopt;
    Date d{digits_value(t.substr(0, 4)), digits_value(t.substr(4, 2)), digits_value(t.substr(6, 2))};
    // Rejects dates whose digits are well formed but that do not exist in the calendar.
    if (!Date::valid(d.year, d.month, d.day)) return std::nullopt;
    return d;
}

std::string date_time_text(const Date& d, const TimeOfDay& t) {
    return d.text() + " " + t.text();
}

std::optional<std::string> regional_date_time(std::string_view t) {
    // The date is the text before the first blank; with no blank the time is the all-zero
    // TimeOfDay, i.e. midnight.
    std::size_t blank = t.find(' ');
    auto d = Date::parse(t.substr(0, blank));
    if (!d) return std::nullopt;
    TimeOfDay tod{};
    if (blank != std::string_view::npos) {
        // trim lets extra blanks between date and time pass.
        auto parsed = regional_time(trim(t.substr(blank + 1)));
        if (!parsed) return std::nullopt;
        tod = *parsed;
    }
    return date_time_text(*d, tod);
}

std::optional<std::string> boolean_text(std::string_view t) {
    std::string lower;
    for (char c : t)
        lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    // Lowercases ASCII only, so "TRUE", "t" and "1" all give "True".
    if (lower == "true" || lower == "t" || lower == "1") return "True";
    if (lower == "false" || lower == "f" || lower == "0") return "False";
    return std::nullopt;
}

// Regional form of a trimmed, non-empty value of a field that is not text.
std::optional<std::string> regional_form(const FieldDef& field, Kind kind, std::string_view t) {
    switch (kind) {
    case Kind::integer:
        return integer_text(field.type, t);
    case Kind::number:
        return number_text(t, ',');
    case Kind::date:
        if (auto d = Date::parse(t)) return d->text();
        return std::nullopt;
    case Kind::time:
        if (auto tod = regional_time(t)) return tod->text();
        return std::nullopt;
    case Kind::date_time:
        return regional_date_time(t);
    case Kind::boolean:
        return boolean_text(t);
    case Kind::text:
        break;
    }
    // Reached only for Kind::text, returning the trimmed text unchanged.
    return std::string(t);
}

} // namespace

Kind kind_of(const FieldDef& field) {
    const std::string& t = field.type;
    // Signed and unsigned integer types share one Kind; integer_text tells their ranges apart by
    // field.type.
    if (t == "i1" || t == "i2" || t == "i4" || t == "i8" || t == "ui1" || t == "ui2" || t == "ui4")
        return Kind::integer;
    if (t == "r8" || t == "r4" || t == "fixed" || t == "fixedFMT") return Kind::number;
    if (t == "date") return Kind::date;
    if (t == "time") return Kind::time;
    if (t == "dateTime" || t == "SQLdateTime") return Kind::date_time;
    if (t == "boolean") return Kind::boolean;
    // Everything else, "string.uni" and "bin.hex" included, is kept as text.
    return Kind::text;
}

bool normalize(const FieldDef& field, std::optional<std::string>& value) {
    // NULL needs no conversion and always fits.
    if (!value) return true;
    Kind kind = kind_of(field);
    if (kind == Kind::text) {
        // A string field holds at most WIDTH characters; longer texts are cut when stored.
        if (field.type == "string" && field.width > 0)
            value->resize(utf8_prefix_bytes(*value, static_cast<std::size_t>(field.width)));
        return true;
    }
    // Only non-text values are trimmed; text keeps its leading and trailing blanks.
    std::string_view t = trim(*value);
    if (t.empty()) {
        value.reset();
        return true;
    }
    auto r = regional_form(field, kind, t);
    // On failure the caller's value is left unchanged.
    if (!r) return false;
    value = std::move(r);
    return true;
}

bool from_file(const FieldDef& field, std::string_view file_text, std::optional<std::string>& value) {
    Kind kind = kind_of(field);
    if (kind == Kind::text) {
        // File text is kept whole, neither trimmed nor cut to WIDTH.
        value = std::string(file_text);
        return true;
    }
    std::string_view t = trim(file_text);
    if (t.empty()) {
        value.reset();
        return true;
    }
    std::optional<std::string> r;
    switch (kind) {
    case Kind::integer:
        r = integer_text(field.type, t);
        break;
    case Kind::number:
        // The file uses '.' as decimal separator; number_text prints the result with ','.
        r = number_text(t, '.');
        break;
    case Kind::date:
        if (auto d = file_date(t)) r = d->text();
        break;
    case Kind::time:
        if (auto tod = file_time(t)) r = tod->text();
        break;
    case Kind::date_time: {
        // A file date-time is eight date digits, optionally followed by 'T' and a file time, e.g.
        // "YYYYMMDDT10:20:30000"; anything else after the date fails.
        auto d = file_date(t.substr(0, 8));
        if (!d) break;
        TimeOfDay tod{};
        if (t.size() > 8) {
            auto parsed = t[8] == 'T' ? file_time(t.substr(9)) : std::nullopt;
            if (!parsed) break;
            tod = *parsed;
        }
        r = date_time_text(*d, tod);
        break;
    }
    case Kind::boolean:
        r = boolean_text(t);
        break;
    case Kind::text:
        break;
    }
    if (!r) return false;
    value = std::move(r);
    return true;
}

std::string to_file(const FieldDef& field, const std::string& regional) {
    std::string_view t = regional;
    switch (kind_of(field)) {
    case Kind::text:
    case Kind::integer:
        // Whole numbers are plain digits in both forms.
        return regional;
    case Kind::number:
        if (auto d = Decimal::parse(t, ',')) return d->text('.');
        // A stored value that does not parse is written as it stands; the same holds for the other
        // kinds below.
        return regional;
    case Kind::date:
        if (auto d = Date::parse(t)) {
            char b[16];
            std::snprintf(b, sizeof b, "%04d%02d%02d", d->year, d->month, d->day);
            return b;
        }
        return regional;
    case Kind::time:
        // Appends three zero milliseconds to match the file's time form.
        if (auto tod = regional_time(t)) return tod->text() + "000";
        return regional;
    case Kind::date_time: {
        std::size_t blank = t.find(' ');
        auto d = Date::parse(t.substr(0, blank));
        auto tod = blank == std::string_view::npos ? std::optional<TimeOfDay>(TimeOfDay{})
                                                   : regional_time(t.substr(blank + 1));
        if (!d || !tod) return regional;
        char b[32];
        std::snprintf(b, sizeof b, "%04d%02d%02dT%s000", d->year, d->month, d->day, tod->text().c_str());
        return b;
    }
    case Kind::boolean:
        // Any value other than exactly "True" is written as FALSE.
        return regional == "True" ? "TRUE" : "FALSE";
    }
    return regional;
}

} // namespace korval::datapacket
