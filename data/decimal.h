#pragma once
// Exact decimal numbers for money and quantities: a 128-bit integer and a count of decimal places.
// Rounding is to the nearest, a tie going to the even digit, as the court files require.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korval {

class Decimal {
  public:
    using Int = __int128;
    static constexpr int kMaxScale = 30;

    constexpr Decimal() = default;
    constexpr Decimal(std::int64_t units) : value_(units) {}
    static constexpr Decimal scaled(Int value, int scale) { return Decimal(value, scale); }

    // Reads a number written with `separator` as decimal separator: optional blanks around, an optional
    // sign, digits with at most one separator, an optional exponent (E+n). No thousands separators.
    static std::optional<Decimal> parse(std::string_view text, char separator = ',');
    // Exact value of a double's shortest text form with 15 significant digits (as the regional
    // float-to-text conversion writes it).
    static Decimal from_double(double value);

    Int raw() const { return value_; }
    int scale() const { return scale_; }
    bool negative() const { return value_ < 0; }
    bool is_zero() const { return value_ == 0; }

    // Rounded to `places` decimals, ties to even. Never increases the scale.
    Decimal round(int places) const;
    // The same value with exactly `places` decimals (rounding when fewer, zero-padding when more).
    Decimal rescale(int places) const;
    Decimal abs() const { return value_ < 0 ? Decimal(-value_, scale_) : *this; }
    Decimal operator-() const { return Decimal(-value_, scale_); }
    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const;
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    std::strong_ordering operator<=>(const Decimal& o) const;
    bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }

    // Fixed-point text with exactly `places` decimals (rounded ties to even), '-' for negatives.
    std::string fixed(int places, char separator = '.') const;
    // Shortest text: no trailing zeros in the fraction and no separator for whole values ("1234,5", "100").
    std::string text(char separator = ',') const;
    // Whole part, truncated towards zero.
    std::int64_t whole() const;

  private:
    constexpr Decimal(Int v, int s) : value_(v), scale_(s) {}
    Int value_ = 0;
    int scale_ = 0;
};


} // namespace korval
