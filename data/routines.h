#pragma once
// Small text and number routines shared by the windows, the data module and the file writers.
#include "data/decimal.h"

#include <string>
#include <string_view>

namespace korval {

// The text without any carriage return or line feed (REMOVE_QUEBRAS).
std::string remove_quebras(std::string_view text);

// Only the digits "0" to "9" of the text, in order (SO_NUMEROS).
std::string so_numeros(std::string_view text);

// Last day of a month as two digits (ULTIMO_DIA_MES): "31", "30", or for February "29"/"28" by the
// Gregorian leap-year rule. Month and year are whole numbers written as text ("2" and "02" alike).
// A month outside 1-12 gives the empty text. Throws std::invalid_argument when month or year is not a
// whole number.
std::string ultimo_dia_mes(std::string_view month, std::string_view year);

// SQL condition for a search box (MONTA_FILTRO): the search text is split at ";" into words, the first
// matched as a prefix and the others anywhere, all upper-cased, joined by AND:
//   monta_filtro("NOME", "joao;silva") ==
//   " (Upper(NOME) like 'JOAO%') AND  (Upper(NOME) like '%SILVA%')"
// Apostrophes in the words are doubled, so the search text stays inside its SQL string literal.
// `column` is program text, never user input.
std::string monta_filtro(std::string_view column, std::string_view search);

// The text followed by `fill` repeated (length - characters of text) times when the text is shorter
// than `length`; otherwise the text unchanged (COMPLETA_DIREITA).
std::string completa_direita(std::string_view text, std::string_view fill, int length);

// Number of levels of an edit mask: the count of "." plus one (CONTA_NIVEIS).
int conta_niveis(std::string_view mask);

// The value rounded to `decimals` places (0 to 18), a tie going to the even digit (ARREDONDAR).
Decimal arredondar(int decimals, const Decimal& value);

// The program's version, "major.minor.release.build" (VERSAO_EXE).
std::string versao_exe();

// Starts a command line as a new process without waiting for it; returns whether it started
// (EXECUTA_PROGRAMA).
bool executa_programa(const std::string& command_line);

// The text without the blanks and control characters (codes up to 32) at both ends.
std::string trimmed(std::string_view text);
// A text as the database compares it: without its trailing blanks.
std::string_view without_trailing_blanks(std::string_view text);

// Upper-cases the letters a to z only; every other character, accented letters included, is kept.
std::string upper_ascii(std::string_view text);

} // namespace korval
