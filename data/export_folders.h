#pragma once
// Keys of section KORVAL2012 of orbe.ini that hold the folders where other systems leave their export
// files for this one.
#include <string_view>

namespace korval {

// The payroll system's export folder.
inline constexpr std::string_view kPastaFolha = "FOLHA";
// The tax-collection system's export folder, where it writes ZUKEXP.XML.
inline constexpr std::string_view kPastaArrecadacao = "PASTA_ARRECADACAO";
// The asset and the stock control systems' export folders.
inline constexpr std::string_view kPastaPatrimonio = "PASTA_PATRIMONIO";
inline constexpr std::string_view kPastaAlmoxarifado = "PASTA_ALMOXARIFADO";
inline constexpr std::string_view kTaxExportName = "ZUKEXP.XML";

} // namespace korval
