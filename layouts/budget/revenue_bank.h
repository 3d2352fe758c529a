#pragma once
// Shared pieces of the revenue, bank and accounting writers (revenue_bank.cpp, journals.cpp,
// reconciliation.cpp).
#include "data/date.h"
#include "data/decimal.h"
#include "generator/file_writer.h"

#include <string>
#include <string_view>
#include <vector>

namespace korval::layouts {

// VALIDA_FONTE_RECEITA: whether a court fund source fits a 12-digit court revenue code. Codes of
// transfers and agreements fit only their ranges of sources (A = 110 to 299, B = 310 to 500,
// C = 700 and above; the longest listed prefix decides); any other code fits every source outside
// those ranges.
bool valida_fonte_receita(std::string_view receita, long fonte);

// The shares of a value split by percentages: each share rounded to cents (ties to even). When the
// percentages make up the whole value (100 or more) the last share takes the rounding rest, so the
// shares always add up to the value. When they make up less, the part they leave is the rest, for the
// value's own source; a rest of the opposite sign (rounding alone) goes on the last share instead.
struct Split {
    std::vector<Decimal> shares;
    Decimal rest;
};
Split split_by_percent(const Decimal& value, const std::vector<Decimal>& percents);

// The entity's journal entries and their court day numbers (journals.cpp).
void AMMDIARIOCONTABILIDADE(gen::FileWriter& w);
void AMMDIARIOTESOURARIA(gen::FileWriter& w);
void ammDiarioArrecadaco(gen::FileWriter& w);

// The bank reconciliation items of the bimester, kept in TCEPR_CONCILIACAO (reconciliation.cpp).
void AMMCONCILIACAOBANCARIA(gen::FileWriter& w);

// The parameters of a query made of two selections with the same parameters.
db::Params twice(const db::Params& params);

// The last day of a month of the run's year.
Date month_end(const gen::RunValues& run, int month);

} // namespace korval::layouts
