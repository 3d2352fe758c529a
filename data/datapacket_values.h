#pragma once
// Value forms of the XML data packet's field types. Inside the program a value is text in the
// regional form (dates DD/MM/YYYY, "," as decimal separator); in the file it has the packet's form
// (dates YYYYMMDD, "." as decimal separator, booleans TRUE/FALSE).
#include "data/datapacket.h"

#include <optional>
#include <string>
#include <string_view>

namespace korval::datapacket {

enum class Kind { text, integer, number, date, time, date_time, boolean };

// How values of a field are read and written; unknown field types are kept as text.
Kind kind_of(const FieldDef& field);

// Brings a value set by the program to the field's regional form: blanks trimmed, dates and times
// with two-digit parts, numbers in their shortest form, strings cut to the field's width. An empty
// value of a field that is not text becomes NULL. Returns false when the text does not fit the type.
bool normalize(const FieldDef& field, std::optional<std::string>& value);

// Regional form of a value as the file writes it (an empty text of a field that is not text is NULL).
// Returns false when the text does not fit the type.
bool from_file(const FieldDef& field, std::string_view file_text, std::optional<std::string>& value);

// File form of a value already in the field's regional form.
std::string to_file(const FieldDef& field, const std::string& regional);

} // namespace korval::datapacket
