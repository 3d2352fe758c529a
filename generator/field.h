#pragma once
// FORMATA_CAMPO: the text of one field of a SIM-AM record, made from a type code, the value as text
// (UTF-8, in the regional forms: "," as decimal separator, dates D/M/YYYY) and a width in characters.
//
// Known codes: "S", "N", "NDIR", "V", "Q", "D", "DTRACO", "DSBarra", "CPFSemPontos" (compared exactly,
// case-sensitive). Any other code passes the value through with only the common preparation.
#include <stdexcept>
#include <string>
#include <string_view>

namespace korval {

// A value that cannot be read as its type code demands: an amount ("V", "Q") that is not a number, or a
// date ("D", "DSBarra", non-empty "DTRACO") that is not a valid date.
class ConversionError : public std::runtime_error {
  public:
    ConversionError(std::string code, std::string value, int width);

    const std::string& code() const noexcept { return code_; }
    const std::string& value() const noexcept { return value_; }
    int width() const noexcept { return width_; }

  private:
    std::string code_;
    std::string value_;
    int width_;
};

// The field text. Throws ConversionError.
std::string formata_campo(std::string_view code, std::string_view value, int width);

// Appends the field text to `out`; the only allocation is `out` growing. On a ConversionError `out` is left
// as it was.
void formata_campo_into(std::string& out, std::string_view code, std::string_view value, int width);

} // namespace korval
