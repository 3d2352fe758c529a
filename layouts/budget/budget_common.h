#pragma once
// Pieces shared by the budget file writers: the functional code of a budget line and the month
// columns that a bimester reaches.
#include "data/database.h"
#include "generator/generator.h"
#include "generator/record.h"

#include <functional>
#include <string>
#include <string_view>

namespace korval::layouts::budget {

// The 18-character functional code: organ (2), unit (3), function (2), subfunction (3), programme (4)
// and project/activity (4), each formatted "N" and joined without separator.
std::string funcional(std::string_view orgao, std::string_view unidade, std::string_view funcao,
                      std::string_view subfuncao, std::string_view programa, std::string_view projativ);
// The same from the columns ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA and PROJATIV of a row.
std::string funcional(const db::Row& row);

// Whether month 1 to 12 is within the reach of the run's bimester (not later than MES2).
bool in_reach(const gen::RunValues& run, int month);

// Twelve month fields, January to December, each "V" 16: the month's value within the reach of the
// bimester, the text "0" outside it.
void month_fields(gen::Record& r, const gen::RunValues& run, const std::function<std::string(int)>& value);
// The same with one value for every month within reach.
void month_fields(gen::Record& r, const gen::RunValues& run, std::string_view value);

} // namespace korval::layouts::budget
