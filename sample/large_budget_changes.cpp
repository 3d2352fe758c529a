// The budget changes of the large data set: decrees spread over the year, most under the budget law
// and the rest under a few other laws, each changing a score of budget lines (additions covered by
// annulments, excess of revenue, surplus or credit operations, and the reductions that fund them).
#include "sample/work_folder.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace korval {

namespace {

// Returns the first column of the first row as an integer, or 0 when there are no rows or the
// value is null. MAX over an empty table thus yields 0.
std::int64_t max_of(const db::Connection& db, std::string_view sql) {
    auto rs = db.query(sql);
    return rs.empty() ? 0 : rs.integer(0, 0).value_or(0);
}

// Budgetary lines to change: those already there, or a plain set of the Prefeitura's own.
std::vector<std::int64_t> budget_lines(const db::Connection& db) {
    // Takes up to 5000 budget lines with EXTRA = 'N', in FICHA order. Only when there are none
    // does it insert 60 lines of its own and return their FICHAs, so the result is never empty.
    std::vector<std::int64_t> lines;
    for (const auto& row : db.query("SELECT FIRST 5000 FICHA FROM DESDIS WHERE EXTRA = 'N' ORDER BY FICHA"))
        lines.push_back(*row.integer("FICHA"));
    if (!lines.empty()) return lines;
    // Returns the first row's two text columns, or two null parameters when the query returns no
    // rows. In that case the fallback lines are stored with a null source and project.
    auto first = [&](std::string_view sql) {
        auto rs = db.query(sql);
        return rs.empty() ? db::Params{{}, {}} : db::Params{rs.row(0).text(0), rs.row(0).text(1)};
    };
    db::Params fonte = first("SELECT FIRST 1 VINGRUPO, VINCODIGO FROM VINCODIGO ORDER BY 1, 2");
    db::Params acao = first("SELECT FIRST 1 PROJATIV, NOME FROM TABPROJATIV ORDER BY 1");
    std::vector<db::Params> rows;
    std::int64_t ficha = max_of(db, "SELECT MAX(FICHA) FROM DESDIS");
    // FICHAs continue from the current maximum. Every third line (i % 3 == 0) gets the personnel
    // nature, every tenth (i % 10 == 0) gets credit type "ES", and the dotation is 10,000.00 + i ×
    // 123.45.
    for (int i = 0; i < 60; ++i) {
        lines.push_back(++ficha);
        rows.push_back({ficha, std::int64_t{1}, std::string("02"), std::string("001"), std::string("04"),
                        std::string("122"), std::string("0002"), acao[0],
                        std::string(i % 3 ? "3.3.90.39.00" : "3.1.90.11.00"), fonte[0], fonte[1],
                        Decimal::scaled(1000000 + i * 12345, 2), std::string(i % 10 ? "OR" : "ES")});
    }
    db.insert_many(
        "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC,"
        " VINGRUPO, VINCODIGO, DOTAC, CREDITO, EXTRA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')",
        rows);
    return lines;
}

} // namespace

void fill_large_budget_changes(const db::Connection& db, int scale) {
    if (scale <= 0) return;
    // The seed depends only on the scale, so the same scale always gives the same decrees.
    std::minstd_rand rnd(20120101u + static_cast<unsigned>(scale));
    auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };

    // Seeded only when the table is empty. Codes "1" and "2" are the only values the changes below
    // put in EXCECAO_JUST.
    if (max_of(db, "SELECT COUNT(*) FROM DESALD_EXCECAO_JUST") == 0)
        db.insert_many(
            "INSERT INTO DESALD_EXCECAO_JUST (CODJUST, TIPOEXCLU, EXCLULIM, TIPOLEI, ARTIGO, JUSTIFICATIVA,"
            " AUTPERC) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {{std::string("1"), std::int64_t{1}, std::string("N"), std::string("LOA"), std::string("ART. 6º"),
              std::string("CRÉDITO DENTRO DO LIMITE DA LEI ORÇAMENTÁRIA"), Decimal(20)},
             {std::string("2"), std::int64_t{2}, std::string("S"), std::string("LOA"),
              std::string("ART. 6º, § 1º"), std::string("REMANEJAMENTO DE DOTAÇÕES DE PESSOAL"),
              Decimal(10)}});

    const std::vector<std::int64_t> lines = budget_lines(db);
    auto law = db.query("SELECT FIRST 1 LEI FROM PARAMORC");
    // Falls back to "1500" when PARAMORC has no row or its law is empty.
    const std::string budget_law = law.empty() || law.row(0).text(0).empty() ? "1500" : law.row(0).text(0);

    std::int64_t decreto = max_of(db, "SELECT MAX(DECRETO) FROM CADDECRETO");
    std::int64_t nlanc = max_of(db, "SELECT MAX(NLANC) FROM DESALD");
    std::vector<db::Params> decrees, changes;
    const int count = 150 * scale;
    for (int i = 0; i < count; ++i) {
        ++decreto;
        // Spreads the decrees evenly over the year. At scale 1 (150 decrees), i from 0 to 12 falls
        // in January (12 × 12 / 150 = 0), i = 13 in February, and i = 149 in December.
        const int month = 1 + i * 12 / count;
        // Days stay between 1 and 28 so every month accepts them.
        const Date dtlan{2012, month, 1 + pick(28)};
        // About seven in ten decrees fall under the budget law, dated 2011-12-20. The others use a
        // law from 1601 to 1610, dated the first day of the decree's month.
        const bool under_budget_law = pick(10) < 7;
        const std::string lei = under_budget_law ? budget_law : std::to_string(1601 + pick(10));
        const Date dtlei = under_budget_law ? Date{2011, 12, 20} : Date{2012, month, 1};
        // Publication is the next day, capped at 28, so a decree of day 28 is published the same
        // day.
        const Date datapub{2012, month, std::min(28, dtlan.day + 1)};
        decrees.push_back({decreto, dtlan, datapub, lei, dtlei});
        // Additions, each with the reduction that funds it when covered by annulment.
        const int additions = 2 + pick(18);
        for (int k = 0; k < additions; ++k) {
            // The change type runs from "1" to "4". Only type "1", covered by annulment, gets a
            // second, negative change of the same value on a randomly picked line, which may be
            // the same line.
            const std::string ie = std::to_string(1 + pick(4));
            const Decimal valor = Decimal::scaled(10000 + pick(5000000), 2);
            // A justification is set only under the budget law and in 19 of 20 cases (pick(20)
            // nonzero), choosing code "1" or "2". Otherwise the value is null.
            const db::Param excecao =
                under_budget_law && pick(20) ? db::Param(std::to_string(1 + pick(2))) : db::Param();
            // The lines vector is never empty, so the pick always has a valid range.
            changes.push_back(
                {++nlanc, lines[pick(static_cast<int>(lines.size()))], decreto, dtlan, valor, ie, excecao});
            if (ie == "1")
                changes.push_back({++nlanc, lines[pick(static_cast<int>(lines.size()))], decreto, dtlan,
                                   -valor, ie, excecao});
        }
    }
    db.insert_many("INSERT INTO CADDECRETO (DECRETO, DTLAN, DATAPUB, LEI, DTLEI) VALUES (?, ?, ?, ?, ?)",
                   decrees);
    db.insert_many("INSERT INTO DESALD (NLANC, FICHA, DECRETO, DTLAN, VALOR, IE, EXCECAO_JUST)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?)",
                   changes);
}

} // namespace korval
