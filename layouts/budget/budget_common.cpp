/*
 * Builds the 18-character functional code by appending six "N" fields of fixed widths to one
 * string. It also fills a record's twelve month columns, naming each by its month, with the
 * caller's value for months within the run's bimester and "0" for the others.
 */
#include "layouts/budget/budget_common.h"

#include "generator/field.h"

#include <array>

namespace korval::layouts::budget {

namespace {
// Field names of the months: month m uses kMonths[m - 1].
constexpr std::array<std::string_view, 12> kMonths = {"JANEIRO",  "FEVEREIRO", "MARCO",    "ABRIL",
                                                      "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                                                      "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};
} // namespace

std::string funcional(std::string_view orgao, std::string_view unidade, std::string_view funcao,
                      std::string_view subfuncao, std::string_view programa, std::string_view projativ) {
    std::string code;
    // The widths add up to 2 + 3 + 2 + 3 + 4 + 4 = 18 characters.
    code.reserve(18);
    formata_campo_into(code, "N", orgao, 2);
    formata_campo_into(code, "N", unidade, 3);
    formata_campo_into(code, "N", funcao, 2);
    formata_campo_into(code, "N", subfuncao, 3);
    formata_campo_into(code, "N", programa, 4);
    formata_campo_into(code, "N", projativ, 4);
    return code;
}

std::string funcional(const db::Row& row) {
    return funcional(row.text("ORGAO"), row.text("UNIDADE"), row.text("FUNCAO"), row.text("SUBFUNCAO"),
                     row.text("PROGRAMA"), row.text("PROJATIV"));
}

bool in_reach(const gen::RunValues& run, int month) {
    // Bimester 3 reaches months 1 to 6. A month of 0 or less is never in reach.
    return month >= 1 && month <= run.bimester * 2;
}

void month_fields(gen::Record& r, const gen::RunValues& run, const std::function<std::string(int)>& value) {
    for (int m = 1; m <= 12; ++m)
        r.named(kMonths[m - 1]).field("V", in_reach(run, m) ? value(m) : std::string("0"), 16);
}

void month_fields(gen::Record& r, const gen::RunValues& run, std::string_view value) {
    // The same value in every month within reach: formatted once. A value that does not convert
    // goes through the field by field path, so the failure names its month.
    std::string formatted, zero;
    try {
        formatted = formata_campo("V", value, 16);
        zero = formata_campo("V", "0", 16);
    } catch (const ConversionError&) {
        for (int m = 1; m <= 12; ++m)
            r.named(kMonths[m - 1]).field("V", in_reach(run, m) ? value : "0", 16);
        return;
    }
    // Each month gets the ready-made text, so the value is converted once instead of twelve times.
    for (int m = 1; m <= 12; ++m)
        r.named(kMonths[m - 1]).text(in_reach(run, m) ? formatted : zero);
}

} // namespace korval::layouts::budget
