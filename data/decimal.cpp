#include "data/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace korval {
namespace {

using Int = Decimal::Int;

Int pow10(int n) {
    Int p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Divides by 10^n rounding to the nearest, ties to even.
Int div_round_even(Int v, int n) {
    if (n <= 0) return v;
    Int p = pow10(n);
    Int q = v / p;
    Int r = v % p;
    Int twice = (r < 0 ? -r : r) * 2;
    if (twice > p || (twice == p && (q % 2 != 0))) q += (v < 0 ? -1 : 1);
    return q;
}

void align(const Decimal& a, const Decimal& b, Int& x, Int& y, int& scale) {
    scale = std::max(a.scale(), b.scale());
    x = a.raw() * pow10(scale - a.scale());
    y = b.raw() * pow10(scale - b.scale());
}

std::string digits_of(Int v) {
    // Amounts fit 64 bits: their digits without 128-bit divisions (a library call each).
    if (v >= 0 && v <= static_cast<Int>(std::numeric_limits<std::uint64_t>::max())) {
        char b[24];
        auto end = std::to_chars(b, b + sizeof b, static_cast<std::uint64_t>(v)).ptr;
        return std::string(b, end);
    }
    if (v == 0) return "0";
    std::string s;
    while (v > 0) {
        s.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    return {s.rbegin(), s.rend()};
}

} // namespace

std::optional<Decimal> Decimal::parse(std::string_view t, char separator) {
    std::size_t i = 0, n = t.size();
    while (i < n && static_cast<unsigned char>(t[i]) <= 32)
        ++i;
    while (n > i && static_cast<unsigned char>(t[n - 1]) <= 32)
        --n;
    if (i == n) return std::nullopt;
    bool neg = false;
    if (t[i] == '-' || t[i] == '+') {
        neg = t[i] == '-';
        ++i;
    }
    Int v = 0;
    int scale = 0, digits = 0, significant = 0;
    bool seen_sep = false;
    bool dropped = false; // a non-zero digit after the separator beyond the 36 kept
    for (; i < n; ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            ++digits;
            if (significant > 0 || c != '0') ++significant;
            if (significant > 36) {
                // Beyond what the value can hold: digits after the separator are dropped, before it fail.
                if (!seen_sep) return std::nullopt;
                dropped = dropped || c != '0';
                continue;
            }
            v = v * 10 + (c - '0');
            if (seen_sep) ++scale;
        } else if (c == separator && !seen_sep) {
            seen_sep = true;
        } else if ((c == 'E' || c == 'e') && digits > 0) {
            ++i;
            bool eneg = false;
            if (i < n && (t[i] == '-' || t[i] == '+')) eneg = t[i++] == '-';
            if (i == n) return std::nullopt;
            int e = 0;
            for (; i < n; ++i) {
                if (t[i] < '0' || t[i] > '9' || e > 100) return std::nullopt;
                e = e * 10 + (t[i] - '0');
            }
            scale += eneg ? e : -e;
            break;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    if (scale < 0) {
        if (-scale > 36 - significant) return std::nullopt;
        v *= pow10(-scale);
        scale = 0;
    }
    if (dropped) {
        // Keep the dropped digits as a last digit 1, so that no later rounding takes the value for a tie.
        v = v * 10 + 1;
        ++scale;
    }
    if (scale > kMaxScale) {
        // Rounded to odd: truncated, and made odd when anything was cut off. Unlike rounding to nearest,
        // this keeps every later rounding to at most 29 decimals exact (no double rounding).
        Int p = pow10(scale - kMaxScale);
        Int q = v / p;
        if (v % p != 0 && q % 2 == 0) ++q;
        v = q;
        scale = kMaxScale;
    }
    return Decimal(neg ? -v : v, scale);
}

Decimal Decimal::from_double(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    auto d = parse(buf, '.');
    return d ? *d : Decimal();
}

Decimal Decimal::round(int places) const {
    if (places >= scale_) return *this;
    return Decimal(div_round_even(value_, scale_ - places), places);
}

Decimal Decimal::rescale(int places) const {
    if (places <= scale_) return round(places);
    return Decimal(value_ * pow10(places - scale_), places);
}

Decimal Decimal::operator+(const Decimal& o) const {
    Int x, y;
    int s;
    align(*this, o, x, y, s);
    return Decimal(x + y, s);
}

Decimal Decimal::operator-(const Decimal& o) const {
    Int x, y;
    int s;
    align(*this, o, x, y, s);
    return Decimal(x - y, s);
}

Decimal Decimal::operator*(const Decimal& o) const {
    Int v = value_ * o.value_;
    int s = scale_ + o.scale_;
    if (s > kMaxScale) {
        v = div_round_even(v, s - kMaxScale);
        s = kMaxScale;
    }
    return Decimal(v, s);
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
    Int x, y;
    int s;
    align(*this, o, x, y, s);
    return x <=> y;
}

std::string Decimal::fixed(int places, char separator) const {
    // A negative amount keeps its sign even when it rounds to zero ("-0.00").
    Int v = rescale(places).value_;
    bool neg = value_ < 0;
    if (v < 0) v = -v;
    std::string d = digits_of(v);
    if (places > 0) {
        if (static_cast<int>(d.size()) <= places) d.insert(0, places + 1 - d.size(), '0');
        d.insert(d.size() - places, 1, separator);
    }
    return neg ? "-" + d : d;
}

std::string Decimal::text(char separator) const {
    Int v = value_;
    int s = scale_;
    if (v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max()) {
        auto n = static_cast<std::int64_t>(v);
        while (s > 0 && n % 10 == 0) {
            n /= 10;
            --s;
        }
        v = n;
    } else {
        while (s > 0 && v % 10 == 0) {
            v /= 10;
            --s;
        }
    }
    return Decimal(v, s).fixed(s, separator);
}

std::int64_t Decimal::whole() const {
    return static_cast<std::int64_t>(value_ / pow10(scale_));
}

} // namespace korval
