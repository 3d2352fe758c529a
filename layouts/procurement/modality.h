#pragma once
// The modality of a licitation (MODALI) as the court codes it. The purchasing module keeps the modality
// as a free text (CADLIC.LICIT, "PREGÃO PRESENCIAL", "MAT / SERV - CONVITE", ...); its code is the
// first of eight patterns the text contains, tried in a fixed order:
//   1 CONVITE, 2 TOMADA, 3 CONCORR, 4 CONCURSO, 5 LEILÃO, 6 PREGÃO, 7 DISPEN, 8 INEXIGIB;
// a text that contains none has no modality (null in SQL, none here).
//
// Every file that writes a modality code derives it with these functions, so that the licitation,
// contract and agreement files agree on it. The SQL forms are fixed program text: nothing from the
// user goes into them.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korval::layouts {

struct LicitationModality {
    int code;                 // MODALI
    std::string_view pattern; // the text the modality text contains
    std::string_view label;   // how the sequence check names a procedure of it ("O CONVITE Nº ")
};

// The eight modalities in the order their patterns are tried (code 1 to 8).
std::span<const LicitationModality> licitation_modalities();
// The modality of a code, or null for a code outside 1-8.
const LicitationModality* licitation_modality(int code);

// The code of a modality text: the first pattern it contains, compared as stored (case-sensitive, as
// SQL's LIKE compares it); none when it contains no pattern.
std::optional<int> modality_code(std::string_view licit);

// The SQL expression of the code over a text column:
//   CASE WHEN <column> LIKE '%CONVITE%' THEN 1 WHEN ... THEN 8 END
// null when no pattern matches. With `upper` the column is compared upper-cased (UPPER(<column>)).
std::string modality_sql(std::string_view column, bool upper = false);
// Only the WHEN branches of codes `first` to `last`, for an expression that reads some modalities from
// one column and the others from another:
//   "CASE " + modality_when("A.MODALI", 1, 6) + modality_when("A.FLEGAL", 7, 8) + " END"
std::string modality_when(std::string_view column, int first, int last, bool upper = false);
// The condition that a column's text contains the pattern of a code: "<column> LIKE '%CONVITE%'".
std::string modality_like(std::string_view column, int code);

} // namespace korval::layouts
