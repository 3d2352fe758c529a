#include "generator/field.h"

#include "data/date.h"
#include "data/decimal.h"
#include "data/win1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace korval {

ConversionError::ConversionError(std::string code, std::string value, int width)
    : std::runtime_error("'" + value + "' não é um valor válido para o tipo " + code + " (largura " +
                         std::to_string(width) + ")"),
      code_(std::move(code)), value_(std::move(value)), width_(width) {}

namespace {

// Characters whose code is at most 32 (blanks and control characters) are trimmed when a length is measured.
constexpr bool is_blank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}
constexpr bool is_continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where the trimmed text lies: blank bytes before and after it (blanks are one byte each) and its length in
// characters. An all-blank text has chars == 0 and all its bytes in `lead`.
struct Trimmed {
    std::size_t lead = 0;
    std::size_t trail = 0;
    std::size_t chars = 0;
};

// Measures `s` as if every character for which skip(c) holds had been removed from it.
template <class Skip> Trimmed measure(std::string_view s, Skip skip) {
    Trimmed m;
    std::size_t i = 0, n = s.size();
    for (; i < n; ++i) {
        if (skip(s[i])) continue;
        if (!is_blank(s[i])) break;
        ++m.lead;
    }
    if (i == n) return m;
    for (; n > i; --n) {
        if (skip(s[n - 1])) continue;
        if (!is_blank(s[n - 1])) break;
        ++m.trail;
    }
    for (; i < n; ++i)
        if (!skip(s[i]) && !is_continuation(s[i])) ++m.chars;
    return m;
}

Trimmed measure(std::string_view s) {
    return measure(s, [](char) { return false; });
}

std::size_t clamp_width(int width) {
    return width > 0 ? static_cast<std::size_t>(width) : 0;
}
bool shorter(std::size_t chars, int width) {
    return static_cast<long long>(chars) < width;
}

bool has_crlf(std::string_view s) {
    return s.find("\r\n") != std::string_view::npos;
}

// Common preparation, first half: t is the value without its CR LF pairs (one left-to-right pass, so a
// pair that only appears once another is removed stays). When the value has no pair, t is the value
// itself; otherwise t is built at the end of `out` and stays valid until `out` changes.
std::string_view without_crlf(std::string& out, std::string_view value, bool& in_out) {
    in_out = has_crlf(value);
    if (!in_out) return value;
    std::size_t base = out.size();
    out.reserve(base + value.size());
    std::size_t start = 0;
    for (std::size_t pos; (pos = value.find("\r\n", start)) != std::string_view::npos; start = pos + 2)
        out.append(value.substr(start, pos - start));
    out.append(value.substr(start));
    return std::string_view(out).substr(base);
}

// Common preparation, second half: how many bytes of t are kept. When the trimmed length is less than the
// width, t is cut to its first `width` characters, which is meant to drop only blanks beyond the width.
// A value with leading blanks would lose characters of its text that way (for example "   12,5" with
// width 5 would become "   12"), so the cut never goes inside the trimmed text.
std::size_t prepared_bytes(std::string_view t, int width) {
    Trimmed m = measure(t);
    if (!shorter(m.chars, width)) return t.size();
    std::size_t keep = clamp_width(width);
    if (m.chars > 0) keep = std::max(keep, m.lead + m.chars);
    return utf8_prefix_bytes(t, keep);
}

// Appends the characters of `value` for which skip(c) does not hold.
template <class Skip> void append_without(std::string& out, std::string_view value, Skip skip) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!skip(value[i])) continue;
        out.append(value.substr(start, i - start));
        start = i + 1;
    }
    out.append(value.substr(start));
}

// "N", "CPFSemPontos" (zeros in front) and "NDIR" (zeros at the end): the value as passed without the
// skipped characters; then, while its trimmed length is less than the width, one "0" more. A zero put
// next to blanks makes them part of the trimmed text, so the count of zeros follows from the blanks on
// that side.
template <class Skip>
void zero_fill(std::string& out, std::string_view value, int width, bool at_end, Skip skip) {
    Trimmed m = measure(value, skip);
    std::size_t zeros = 0;
    if (shorter(m.chars, width)) {
        if (m.chars == 0) {
            zeros = clamp_width(width);
        } else {
            long long side = static_cast<long long>(at_end ? m.trail : m.lead);
            zeros = static_cast<std::size_t>(std::max(1LL, width - side - static_cast<long long>(m.chars)));
        }
    }
    out.reserve(out.size() + zeros + value.size());
    if (!at_end) out.append(zeros, '0');
    append_without(out, value, skip);
    if (at_end) out.append(zeros, '0');
}

// ----- Amounts ("V", "Q") -----

constexpr int kFastDigits = 18;
constexpr auto kPow10 = [] {
    std::array<std::uint64_t, kFastDigits + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= kFastDigits; ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// Divides by 10^n rounding to the nearest, a tie going to the even quotient.
std::uint64_t div_round_even(std::uint64_t v, int n) {
    std::uint64_t p = kPow10[n], q = v / p, r = v % p;
    if (2 * r > p || (2 * r == p && (q & 1) != 0)) ++q;
    return q;
}

// An amount rounded for output: units of 10^-scale, scale <= the decimals wanted.
template <class U> struct Rounded {
    bool negative = false; // the value read was below zero (even when it rounds to zero)
    U units = 0;
    int scale = 0;
};

// The common case without Decimal: up to 18 significant digits and 18 decimals, no exponent. Any other
// text (including texts that are not numbers) is left to Decimal, which reads it or refuses it; both
// give the same results.
std::optional<Rounded<std::uint64_t>> fast_amount(std::string_view t, int places) {
    std::size_t i = 0, n = t.size();
    while (i < n && is_blank(t[i]))
        ++i;
    while (n > i && is_blank(t[n - 1]))
        --n;
    bool neg = false;
    if (i < n && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
    std::uint64_t units = 0;
    int scale = 0, significant = 0;
    bool digits = false, separator = false;
    for (; i < n; ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (units != 0 || c != '0') {
                if (++significant > kFastDigits) return std::nullopt;
                units = units * 10 + static_cast<unsigned>(c - '0');
            }
            if (separator) ++scale;
        } else if (c == ',' && !separator) {
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits || scale > kFastDigits) return std::nullopt;
    Rounded<std::uint64_t> r{neg && units != 0, units, scale};
    // The money value: four decimals; then the decimals of the text.
    if (r.scale > 4) r.units = div_round_even(r.units, r.scale - 4), r.scale = 4;
    if (r.scale > places) r.units = div_round_even(r.units, r.scale - places), r.scale = places;
    return r;
}

Rounded<unsigned __int128> decimal_amount(const Decimal& x, bool negative, int places) {
    Decimal c = x.round(4).round(places);
    Decimal::Int v = c.raw();
    return {negative, static_cast<unsigned __int128>(v < 0 ? -v : v), c.scale()};
}

// Magnitude text with exactly `places` decimals, "." as separator and at least one whole digit,
// written backwards from the end of buf; returns where it starts.
template <class U> std::size_t magnitude_text(char (&buf)[64], const Rounded<U>& a, int places) {
    std::size_t pos = sizeof buf;
    int written = 0;
    auto put = [&](char c) {
        buf[--pos] = c;
        if (++written == places) buf[--pos] = '.';
    };
    for (int k = a.scale; k < places; ++k)
        put('0');
    U u = a.units;
    do {
        put(static_cast<char>('0' + static_cast<int>(u % 10)));
        u /= 10;
    } while (u != 0);
    while (written <= places)
        put('0');
    return pos;
}

// The magnitude zero-filled on the left to the width; a negative amount gets "-" in the first position,
// in place of the first filling zero. A negative amount whose digits already fill the width has no
// filling zero to give up: it is written whole with the sign in front ("-12345.00" for width 8), one
// character longer than the width, so that neither the sign nor a digit is lost.
template <class U> void append_amount(std::string& out, const Rounded<U>& a, int places, int width) {
    char buf[64];
    std::size_t start = magnitude_text(buf, a, places);
    std::string_view digits(buf + start, sizeof buf - start);
    std::size_t w = clamp_width(width);
    std::size_t fill = w > digits.size() ? w - digits.size() : 0;
    if (a.negative && fill > 0) --fill;
    out.reserve(out.size() + (a.negative ? 1 : 0) + fill + digits.size());
    if (a.negative) out.push_back('-');
    out.append(fill, '0');
    out.append(digits);
}

// Whether the number written in t is below zero: a minus sign and a digit other than zero before any
// exponent. Read from the text so that no digit of it is lost to the limits of Decimal.
bool written_negative(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && is_blank(t[i]))
        ++i;
    if (i == t.size() || t[i] != '-') return false;
    for (++i; i < t.size() && t[i] != 'E' && t[i] != 'e'; ++i)
        if (t[i] >= '1' && t[i] <= '9') return true;
    return false;
}

void format_amount(std::string& out, std::string_view code, std::string_view value, int width, int places) {
    bool in_out;
    std::size_t base = out.size();
    std::string_view t = without_crlf(out, value, in_out);
    // The common preparation's cut only drops trailing blanks here, which reading a number ignores.
    if (auto fast = fast_amount(t, places)) {
        if (in_out) out.resize(base);
        append_amount(out, *fast, places, width);
        return;
    }
    std::optional<Decimal> x = Decimal::parse(t, ',');
    bool negative = x && written_negative(t);
    if (in_out) out.resize(base);
    if (!x) throw ConversionError(std::string(code), std::string(value), width);
    append_amount(out, decimal_amount(*x, negative, places), places, width);
}

// ----- Dates -----

enum class DateForm { Regional, Iso, Compact };

void put2(char* p, int v) {
    p[0] = static_cast<char>('0' + v / 10);
    p[1] = static_cast<char>('0' + v % 10);
}

void format_date(std::string& out, std::string_view code, std::string_view value, int width, DateForm form) {
    std::optional<Date> d = Date::parse(value);
    if (!d) throw ConversionError(std::string(code), std::string(value), width);
    char b[10];
    std::size_t n = 10;
    auto put_year = [&b, &d](std::size_t at) {
        put2(b + at, d->year / 100);
        put2(b + at + 2, d->year % 100);
    };
    switch (form) {
    case DateForm::Regional: // DD/MM/YYYY
        put2(b, d->day);
        b[2] = '/';
        put2(b + 3, d->month);
        b[5] = '/';
        put_year(6);
        break;
    case DateForm::Iso: // YYYY-MM-DD
        put_year(0);
        b[4] = '-';
        put2(b + 5, d->month);
        b[7] = '-';
        put2(b + 8, d->day);
        break;
    case DateForm::Compact: // DDMMYYYY
        put2(b, d->day);
        put2(b + 2, d->month);
        put_year(4);
        n = 8;
        break;
    }
    out.append(b, n);
}

// ----- Texts -----

// "S": the first `width` characters of t, blank-filled to exactly the width.
void format_text(std::string& out, std::string_view value, int width) {
    bool in_out;
    std::size_t base = out.size();
    std::string_view t = without_crlf(out, value, in_out);
    std::size_t w = clamp_width(width);
    std::size_t bytes = utf8_prefix_bytes(t, w);
    std::size_t blanks = w - utf8_length(t.substr(0, bytes));
    if (in_out) {
        out.resize(base + bytes);
    } else {
        out.reserve(out.size() + bytes + blanks);
        out.append(t.substr(0, bytes));
    }
    out.append(blanks, ' ');
}

// Unrecognised code: t as the common preparation leaves it.
void format_other(std::string& out, std::string_view value, int width) {
    bool in_out;
    std::size_t base = out.size();
    std::string_view t = without_crlf(out, value, in_out);
    std::size_t bytes = prepared_bytes(t, width);
    if (in_out)
        out.resize(base + bytes);
    else
        out.append(t.substr(0, bytes));
}

constexpr auto kNumberPunctuation = [](char c) { return c == '.' || c == ','; };
constexpr auto kDocumentPunctuation = [](char c) { return c == '.' || c == '-' || c == '/' || c == ','; };
constexpr std::string_view kTenBlanks = "          ";

} // namespace

void formata_campo_into(std::string& out, std::string_view code, std::string_view value, int width) {
    if (code == "N") {
        zero_fill(out, value, width, false, kNumberPunctuation);
    } else if (code == "V") {
        format_amount(out, code, value, width, 2);
    } else if (code == "S") {
        format_text(out, value, width);
    } else if (code == "DTRACO") {
        // The width is not used; a blank value is a missing date.
        if (measure(value).chars == 0)
            out.append(kTenBlanks);
        else
            format_date(out, code, value, width, DateForm::Iso);
    } else if (code == "Q") {
        format_amount(out, code, value, width, 3);
    } else if (code == "NDIR") {
        zero_fill(out, value, width, true, kNumberPunctuation);
    } else if (code == "D") {
        format_date(out, code, value, width, DateForm::Regional);
    } else if (code == "DSBarra") {
        format_date(out, code, value, width, DateForm::Compact);
    } else if (code == "CPFSemPontos") {
        zero_fill(out, value, width, false, kDocumentPunctuation);
    } else {
        format_other(out, value, width);
    }
}

std::string formata_campo(std::string_view code, std::string_view value, int width) {
    std::string out;
    formata_campo_into(out, code, value, width);
    return out;
}

} // namespace korval
