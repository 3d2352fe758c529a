/*
 * Turns a free-text licitation modality into its code 1–8, either in C++ (modality_code) or as SQL
 * text built from the same table. Because both forms walk one array, they try the patterns in the
 * same order.
 */
#include "layouts/procurement/modality.h"

#include <array>

namespace korval::layouts {
namespace {

// Entry i holds code i + 1. licitation_modality relies on this to index by code - 1, and the array
// order is the order in which patterns are tried.
constexpr std::array<LicitationModality, 8> kModalities = {{
    {1, "CONVITE", "O CONVITE Nº "},
    {2, "TOMADA", "A TOMADA Nº "},
    {3, "CONCORR", "A CONCORRENCIA Nº "},
    {4, "CONCURSO", "O CONCURSO Nº "},
    {5, "LEILÃO", "O LEILÃO Nº "},
    {6, "PREGÃO", "O PREGÃO Nº "},
    {7, "DISPEN", "A DISPENSA Nº "},
    {8, "INEXIGIB", "O INEXIGIBILIDADE Nº "},
}};

std::string operand(std::string_view column, bool upper) {
    return upper ? "UPPER(" + std::string(column) + ")" : std::string(column);
}

} // namespace

std::span<const LicitationModality> licitation_modalities() {
    return kModalities;
}

const LicitationModality* licitation_modality(int code) {
    if (code < 1 || code > static_cast<int>(kModalities.size())) return nullptr;
    return &kModalities[code - 1];
}

std::optional<int> modality_code(std::string_view licit) {
    // The earliest entry wins. "MAT / SERV - CONVITE" stops at CONVITE and gives 1, and a text
    // holding both CONVITE and DISPEN also gives 1.
    for (const auto& m : kModalities)
        if (licit.find(m.pattern) != std::string_view::npos) return m.code;
    return std::nullopt;
}

std::string modality_when(std::string_view column, int first, int last, bool upper) {
    std::string sql;
    const std::string col = operand(column, upper);
    for (const auto& m : kModalities)
        if (m.code >= first && m.code <= last)
            sql += " WHEN " + col + " LIKE '%" + std::string(m.pattern) + "%' THEN " + std::to_string(m.code);
    return sql;
}

std::string modality_sql(std::string_view column, bool upper) {
    return "CASE" + modality_when(column, 1, 8, upper) + " END";
}

std::string modality_like(std::string_view column, int code) {
    const auto* m = licitation_modality(code);
    // A code outside 1–8 yields a condition that no row meets.
    if (!m) return "1 = 0";
    return std::string(column) + " LIKE '%" + std::string(m->pattern) + "%'";
}

} // namespace korval::layouts
