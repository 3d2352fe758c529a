// The funded debt of the large data set: for each scale unit a score of debts (financings, instalment
// agreements, a few signed during the year) with their opening balances, monthly amortisations,
// interest and corrections in the journal, a few entries on debt accounts without a registered debt;
// and the travel allowances of some of the year's liquidations.
#include "sample/work_folder.h"

#include <random>
#include <string>
#include <vector>

namespace korval {

namespace {

// Seeds the funded-debt register and its journal for the large data set, then adds travel
// allowances to existing liquidations. fill_large_debt registers 20 debts per scale unit, builds
// each debt's opening, amortisation and interest entries in the same pass, and adds 2 unregistered
// debt accounts per scale unit before inserting both batches. The trips are derived afterwards
// from VIEWLIQ rows read back by a query. max_of continues existing codes, returning 0 on an empty
// table or null value, and digits zero-pads. A fixed seed plus scale makes the draws repeatable.
std::int64_t max_of(const db::Connection& db, std::string_view sql) {
    auto rs = db.query(sql);
    return rs.empty() ? 0 : rs.integer(0, 0).value_or(0);
}

// Left-pads the decimal text with zeros, e.g. digits(42, 5) gives "00042"; longer values come back
// unchanged.
std::string digits(long long value, int width) {
    std::string s = std::to_string(value);
    return s.size() >= static_cast<std::size_t>(width) ? s : std::string(width - s.size(), '0') + s;
}

} // namespace

void fill_large_debt(const db::Connection& db, int scale) {
    if (scale <= 0) return;
    std::minstd_rand rnd(20120502u + static_cast<unsigned>(scale));
    auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };

    static constexpr const char* kKinds[] = {"FINANCIAMENTO CAIXA ECONÔMICA FEDERAL - PAVIMENTAÇÃO",
                                             "FINANCIAMENTO BNDES PROVIAS - MÁQUINAS RODOVIÁRIAS",
                                             "PARCELAMENTO DE CONTRIBUIÇÕES PREVIDENCIÁRIAS - INSS",
                                             "PARCELAMENTO DE DÉBITOS COM O PASEP",
                                             "FINANCIAMENTO BADEP - SANEAMENTO"};
    // Indexed by kind in step with kKinds; the first and last kinds share group 6021.
    static constexpr const char* kGroups[] = {"6021", "6022", "6031", "6032", "6021"};
    std::int64_t code = max_of(db, "SELECT MAX(CODIGO) FROM CADDIVIDA_FUNDADA");
    std::vector<db::Params> debts, entries;
    const int count = 20 * scale;
    for (int i = 0; i < count; ++i) {
        const int kind = i % 5;
        // A mask of its own for each debt, apart from the demo's.
        const std::string mask = std::string(kGroups[kind]) + digits(500000000LL + i, 9);
        // Debts with i % 7 == 3 are signed during 2012, so they have no paid instalments and no
        // opening entry; the others date from 2003 to 2011.
        const bool new_debt = i % 7 == 3;
        const Date signed_on = new_debt ? Date{2012, 1 + pick(12), 1 + pick(28)}
                                        : Date{2003 + pick(9), 1 + pick(12), 1 + pick(28)};
        // From 24 to 132 instalments, in steps of 12.
        const int instalments = 24 + 12 * pick(10);
        // Only the two financing kinds carry an STN code and date. DTLEI is the first day of the
        // signing month.
        debts.push_back({++code, mask, std::to_string(100 + i), std::string(kKinds[kind]),
                         std::int64_t{instalments}, std::int64_t{new_debt ? 0 : pick(instalments)},
                         kind < 2 ? db::Param("STN-" + digits(code, 5)) : db::Param(),
                         kind < 2 ? db::Param(signed_on) : db::Param(), signed_on,
                         std::to_string(1000 + pick(800)) + "/" + std::to_string(signed_on.year),
                         Date{signed_on.year, signed_on.month, 1}});
        // From 5000000 to 904990000 in steps of 10000, before scaling by two decimal places.
        const std::int64_t balance = 5000000 + static_cast<std::int64_t>(pick(90000)) * 10000;
        if (!new_debt)
            entries.push_back({Date{2012, 1, 1}, "2" + mask, mask, Decimal(0), Decimal::scaled(balance, 2),
                               std::int64_t{1}});
        // A new debt gets nothing before its signing month and its whole balance as a credit on
        // the signing date. Every later month gets an amortisation debit of balance / instalments
        // on the 10th. About one month in three adds a credit near balance / 400 on the 28th under
        // IE 7.
        for (int month = 1; month <= 12; ++month) {
            if (new_debt && month < signed_on.month) continue;
            if (new_debt && month == signed_on.month) {
                entries.push_back(
                    {signed_on, "2" + mask, mask, Decimal(0), Decimal::scaled(balance, 2), std::int64_t{5}});
                continue;
            }
            const Date day{2012, month, 10};
            entries.push_back({day, "2" + mask, mask, Decimal::scaled(balance / instalments, 2), Decimal(0),
                               std::int64_t{5}});
            if (pick(3) == 0)
                entries.push_back({Date{2012, month, 28}, "2" + mask, mask, Decimal(0),
                                   Decimal::scaled(balance / 400 + pick(10000), 2), std::int64_t{7}});
        }
    }
    // Entries on debt accounts that have no debt registered.
    for (int i = 0; i < 2 * scale; ++i) {
        // Group 6011 is absent from kGroups, so these masks never match a registered debt's.
        const std::string mask = "6011" + digits(900000000LL + i, 9);
        entries.push_back({Date{2012, 1 + pick(12), 1 + pick(28)}, "2" + mask, mask, Decimal(0),
                           Decimal::scaled(100000 + pick(1000000), 2), std::int64_t{5}});
    }
    db.insert_many(
        "INSERT INTO CADDIVIDA_FUNDADA (CODIGO, EMPRESA, BALCO_TCE, BALCO_TIPO, NUMDOC, DESCR, QTDEPARC,"
        " PARCPAGASATEJAN, STN, DATA_STN, DTASSI, LEI, DTLEI) VALUES (?, 1, ?, 'P', ?, ?, ?, ?, ?, ?,"
        " ?, ?, ?)",
        debts);
    db.insert_many(
        "INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE) VALUES (1, ?, ?, ?, ?, ?, ?)",
        entries);

    // Travel allowances: one or two trips for one in thirty of the year's liquidations.
    static constexpr const char* kCities[] = {"CURITIBA - PR", "LONDRINA - PR", "MARINGÁ - PR",
                                              "BRASÍLIA - DF", "CASCAVEL - PR"};
    static constexpr const char* kPurposes[] = {
        "CAPACITAÇÃO NO TRIBUNAL DE CONTAS DO ESTADO", "REUNIÃO NA SECRETARIA DE ESTADO DA SAÚDE",
        "ENTREGA DE DOCUMENTOS DE CONVÊNIO", "ACOMPANHAMENTO DE PACIENTE EM TRATAMENTO"};
    std::vector<db::Params> trips;
    // The query keeps dated, positive liquidations on non-extra lines of company 1 that have no
    // trip yet. ORDER BY fixes the row order, so the same rows meet the same draws.
    for (const auto& row :
         db.query("SELECT L.PKEMP, L.NUMSUB, L.DATAE FROM VIEWLIQ L JOIN DESPES D ON D.PKEMP ="
                  " L.PKEMP JOIN DESDIS E ON E.FICHA = D.FICHA WHERE E.EMPRESA = 1 AND"
                  " E.EXTRA = 'N' AND L.VADEM > 0 AND L.DATAE IS NOT NULL AND NOT EXISTS"
                  " (SELECT 1 FROM TCMCE_DIARIA T WHERE T.PKEMP = L.PKEMP) ORDER BY 1, 2")) {
        if (pick(30) != 0) continue;
        const Date liq = *row.date("DATAE");
        for (int k = 0, n = 1 + pick(2); k < n; ++k) {
            const int days = 1 + pick(4);
            // The trip ends before the liquidation day: a liquidation on March 20 with 3 days
            // starts on day 1 to 17 and ends two days later. When the day is not above days, max
            // starts the trip on day 1, ending on day days, at most the 4th.
            const Date out{liq.year, liq.month, 1 + pick(std::max(1, liq.day - days))};
            Date back = out;
            back.day += days - 1;
            // The total is days times 150.00 to 349.99.
            trips.push_back({*row.integer("PKEMP"), *row.integer("NUMSUB"), out, back, std::int64_t{days},
                             Decimal::scaled(days * (15000 + pick(20000)), 2), std::string(kCities[pick(5)]),
                             std::string(kPurposes[pick(4)])});
        }
    }
    db.insert_many(
        "INSERT INTO TCMCE_DIARIA (PKEMP, NUMSUB, DT_SAIDA, DT_CHEGADA, QTD, VLR_TOTAL, CIDADE, MOTIVO)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        trips);
}

} // namespace korval
