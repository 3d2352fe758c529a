#pragma once
// Keys of section KORVAL2012 of orbe.ini that hold the folders where other systems leave their export
// files for this one.
#include <string_view>

namespace korval {

// The tax-collection system's export folder, where it writes ZUKEXP.XML.
inline constexpr std::string_view kPastaArrecadacao = "PASTA_ARRECADACAO";
inline constexpr std::string_view kTaxExportName = "ZUKEXP.XML";

} // namespace korval
