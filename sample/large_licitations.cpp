// The procurement of the large data set: for each scale unit about 120 licitations spread over the
// year in every modality, each with its invited suppliers and their certificates, the items each
// supplier quoted with the winner of each item, the budget lines of the items, and the commissions
// that judged them with their members; the partners of the suppliers.
#include "sample/work_folder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace korval {

namespace {

// Returns the first column of the first row as an integer, or 0 when the query yields no row or a
// null value (as MAX does on an empty table). Callers add 1 to the result, so numbering in an
// empty table starts at 1.
std::int64_t max_of(const db::Connection& db, std::string_view sql) {
    auto rs = db.query(sql);
    return rs.empty() ? 0 : rs.integer(0, 0).value_or(0);
}

// Zero-pads to at least `width` digits, so digits(7, 5) gives "00007". A longer value is kept
// whole, not cut, and the 32-byte buffer holds any long long.
std::string digits(long long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    return buf;
}

// Modality texts with their share (in percent) of the licitations of a year, and the court modality
// whose numbering they follow (both kinds of pregão share one).
struct ModalityShare {
    const char* licit;
    // The nine shares add up to 100 (30+10+25+10+8+5+10+1+1), so a roll of pick(100) always lands
    // on one entry.
    int percent;
    // Index into the per-modality counter `numbers`. Values run from 1 to 8, so slot 0 of that
    // array stays unused.
    int modality;
};
constexpr std::array<ModalityShare, 9> kModalities = {{
    {"PREGÃO PRESENCIAL", 30, 6},
    {"PREGÃO ELETRÔNICO", 10, 6},
    {"DISPENSA", 25, 7},
    {"MAT / SERV - CONVITE", 10, 1},
    {"MAT / SERV - TOMADA", 8, 2},
    {"OBRA CONCORRENCIA", 5, 3},
    {"INEXIGIBILIDADE", 10, 8},
    {"LEILÃO", 1, 5},
    {"CONCURSO", 1, 4},
}};

// Serves as the description of the generated products and as the object (DISCR) of each
// licitation.
constexpr std::array<const char*, 6> kObjects = {
    "AQUISIÇÃO DE MATERIAL DE EXPEDIENTE PARA AS SECRETARIAS MUNICIPAIS",
    "AQUISIÇÃO DE MEDICAMENTOS PARA A FARMÁCIA BÁSICA MUNICIPAL",
    "CONTRATAÇÃO DE SERVIÇOS DE TRANSPORTE ESCOLAR NA ZONA RURAL",
    "FORNECIMENTO DE GÊNEROS ALIMENTÍCIOS PARA A MERENDA ESCOLAR",
    "EXECUÇÃO DE PAVIMENTAÇÃO ASFÁLTICA EM VIAS URBANAS",
    "AQUISIÇÃO DE PEÇAS E SERVIÇOS DE MANUTENÇÃO DA FROTA MUNICIPAL",
};

// `day` counts from 0 for January 1st. For example, day 40 of 2012: 40 >= 31 gives day 9 and
// February, 9 < 29 stops the loop, so the result is February 10. Callers pass at most 364, or 365
// for the leap year 2012, which keeps the month within the year.
Date day_of_year(int year, int day) {
    Date d{year, 1, 1};
    while (day >= Date::days_in_month(year, d.month))
        day -= Date::days_in_month(year, d.month++);
    d.day = 1 + day;
    return d;
}

// The date `days` after `d`; none when it falls after the year.
std::optional<Date> later(const Date& d, int days) {
    // Rolls whole months off the day count. For example, December 25 plus 10 gives day 35 > 31,
    // then day 4 of month 13, so the result is none. Every later step in the chain then stays none
    // as well.
    Date r = d;
    r.day += days;
    while (r.day > Date::days_in_month(r.year, r.month)) {
        r.day -= Date::days_in_month(r.year, r.month);
        if (++r.month > 12) return std::nullopt;
    }
    return r;
}

// An empty Param stores the column as null, so dates past year end are written as null instead of
// being moved into the next year.
db::Param date_or_null(const std::optional<Date>& d) {
    return d ? db::Param(*d) : db::Param();
}

} // namespace

void fill_large_licitations(const db::Connection& db, int scale) {
    if (scale <= 0) return;
    // The seed depends only on `scale`, so runs with the same scale produce the same data.
    std::minstd_rand rnd(20120401u + static_cast<unsigned>(scale));
    // Yields 0..n-1 by taking the remainder; n must be positive.
    auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };

    // Suppliers: the legal and natural persons of the supplier register; natural persons are also
    // the partners of legal ones.
    std::vector<std::int64_t> companies, people;
    // CODTIP 2 rows go to `people`; every other row (the query allows only 1) goes to `companies`.
    // Ordering by CODIF keeps the draw order repeatable.
    for (const auto& row : db.query("SELECT FIRST 4000 CODIF, CODTIP FROM DESFOR WHERE CODTIP IN (1, 2) "
                                    "AND INSMF IS NOT NULL ORDER BY CODIF"))
        (row.integer("CODTIP") == 2 ? people : companies).push_back(*row.integer("CODIF"));
    std::vector<std::int64_t> fichas;
    for (const auto& row : db.query("SELECT FIRST 2000 FICHA FROM DESDIS WHERE EXTRA = 'N' AND EMPRESA = 1 "
                                    "ORDER BY FICHA"))
        fichas.push_back(*row.integer("FICHA"));
    // Later code takes remainders by these sizes and calls pick() with them, so an empty list
    // would mean a division by zero.
    if (companies.empty() || people.empty() || fichas.empty()) return;
    // Gives a third of the legal persons without one a state registration built from the code,
    // e.g. CODIF 12 gives "12-2".
    db.execute("UPDATE DESFOR SET INEST = CODIF || '-' || MOD(CODIF, 10), UF = 'PR' "
               "WHERE CODTIP = 1 AND INEST IS NULL AND MOD(CODIF, 3) = 0");

    // Partners of most companies; one in twenty without the role.
    std::set<std::pair<std::int64_t, std::int64_t>> partners;
    // Pairs already stored are loaded first, so the emplace check below skips both those and
    // repeats within this run.
    for (const auto& row : db.query("SELECT CODIF, CODIF_SOCIO FROM DESFOR_SOCIOS"))
        partners.emplace(*row.integer("CODIF"), *row.integer("CODIF_SOCIO"));
    std::vector<db::Params> rows;
    for (std::size_t i = 0; i < companies.size(); ++i) {
        // Every tenth company (index 9, 19, …) gets no partners.
        if (i % 10 == 9) continue;
        // One to three partners per company. The person index (i*3 + k) wraps around `people`, so
        // with few people several companies share partners.
        for (int k = 0, n = 1 + pick(3); k < n; ++k) {
            const std::int64_t partner = people[(i * 3 + static_cast<std::size_t>(k)) % people.size()];
            if (!partners.emplace(companies[i], partner).second) continue;
            // Registration date falls between 2000 and 2011, the registry number has 11 digits and
            // the register type is "1". The role is a two-digit code 01..09, or null when pick(20)
            // is 0.
            rows.push_back({companies[i], partner, day_of_year(2000 + pick(12), pick(365)),
                            digits(41200000000LL + pick(999999), 11), std::string("1"),
                            pick(20) ? db::Param(digits(1 + pick(9), 2)) : db::Param()});
        }
    }
    db.insert_many("INSERT INTO DESFOR_SOCIOS (CODIF, CODIF_SOCIO, DT_JUNTACOMER, NUMREGISTRO, TIPOREGISTRO,"
                   " CARGOSOCIO) VALUES (?, ?, ?, ?, ?, ?)",
                   rows);

    // Products.
    const int products = 500;
    rows.clear();
    for (int i = 0; i < products; ++i)
        rows.push_back({"9" + digits(i, 5).insert(2, "."),
                        std::string(kObjects[static_cast<std::size_t>(i) % kObjects.size()]).substr(0, 40) +
                            " - ITEM " + std::to_string(i + 1)});
    db.insert_many("INSERT INTO CADEST (CADPRO, DISC1) VALUES (?, ?)", rows);

    // Commissions of the year, a few members each.
    const std::int64_t first_commission = max_of(db, "SELECT MAX(CODCOMISS) FROM COMISSAO") + 1;
    const int commissions = 4 * scale;
    std::vector<db::Params> members;
    rows.clear();
    static constexpr std::array<const char*, 4> kRoles = {"PRESIDENTE", "MEMBRO", "SECRETÁRIO", "PREGOEIRO"};
    for (int i = 0; i < commissions; ++i) {
        const Date named = day_of_year(2012, pick(360));
        // Each commission is named on a day within the first 360 days of 2012 and its period runs
        // from that day to December 31. TIPO alternates: "G" for even i, "P" for odd i.
        rows.push_back({first_commission + i, std::to_string(100 + i), named, std::string(i % 2 ? "P" : "G"),
                        named, Date{2012, 12, 31}});
        // Three to five members each. Since k < 5, i*5 + k is distinct for every member, so each
        // gets its own 11-digit number and name. Roles cycle through kRoles by k.
        for (int k = 0, n = 3 + pick(3); k < n; ++k)
            members.push_back({first_commission + i, digits(10000000000LL + 7919LL * (i * 5 + k), 11),
                               "SERVIDOR DA COMISSÃO Nº " + std::to_string(i * 5 + k + 1),
                               std::string(kRoles[static_cast<std::size_t>(k) % kRoles.size()]),
                               std::string("SERVIDOR EFETIVO")});
    }
    db.insert_many("INSERT INTO COMISSAO (CODCOMISS, PORTARIA, DATA, TIPO, DT_INI_PI, DT_FIM_PI) VALUES "
                   "(?, ?, ?, ?, ?, ?)",
                   rows);
    db.insert_many("INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO, CARGOTP) VALUES (?, ?, ?, ?, ?)",
                   members);

    // Certificates: one FGTS and one INSS certificate per company.
    const std::int64_t first_certificate = max_of(db, "SELECT MAX(CODCRC) FROM DESFORCRC") + 1;
    // Certificates are numbered in pairs, first_certificate + 2i and + 2i + 1, for company index
    // i. For example, index 3 gets first+6 ("CRF", valid 30 days) and first+7 ("CND", valid 180
    // days). The end date is null when it falls past the year.
    rows.clear();
    for (std::size_t i = 0; i < companies.size(); ++i) {
        const Date issued = day_of_year(2012, pick(300));
        for (int k = 0; k < 2; ++k)
            rows.push_back({first_certificate + static_cast<std::int64_t>(i * 2 + k), companies[i],
                            std::string(k ? "CND " : "CRF ") + digits(pick(99999999), 8), issued,
                            date_or_null(later(issued, k ? 180 : 30))});
    }
    db.insert_many(
        "INSERT INTO DESFORCRC (CODCRC, CODIF, DOCNUMCRC, DATAEMICRC, DATAFIM) VALUES (?, ?, ?, ?, ?)", rows);
    // Depends on the pairing above: fgts(c) is the k = 0 certificate of company c and fgts(c) + 1
    // is its k = 1 twin.
    auto fgts = [&](std::size_t company) {
        return first_certificate + static_cast<std::int64_t>(company * 2);
    };

    // Licitations, numbered within each modality in date order.
    const int licitations = 120 * scale;
    std::vector<int> days;
    for (int i = 0; i < licitations; ++i)
        days.push_back(pick(366));
    // Sorting the days makes licitation i's date grow with i. Because `numbers` is incremented in
    // loop order, each modality is then numbered in date order.
    std::sort(days.begin(), days.end());
    std::array<int, 9> numbers{}; // the last number of each court modality
    std::vector<db::Params> cadlic, prolic, cadpro, cadprolic, licitcomiss;
    for (int i = 0; i < licitations; ++i) {
        // Walks the cumulative shares. For example, roll 47 ≥ 30 leaves 17 (m=1), 17 ≥ 10 leaves 7
        // (m=2), and 7 < 25 picks DISPENSA. The m + 1 bound keeps m inside the array.
        int roll = pick(100), m = 0;
        while (roll >= kModalities[static_cast<std::size_t>(m)].percent &&
               m + 1 < static_cast<int>(kModalities.size()))
            roll -= kModalities[static_cast<std::size_t>(m++)].percent;
        // For example, i = 5 gives "20005" + "12" = "2000512".
        const std::string numlic = digits(20000 + i, 5) + "12";
        const Date opened = day_of_year(2012, days[static_cast<std::size_t>(i)]);
        // Sent 10-19 days after opening, closed 3-12 days after that, homologated 1-5 days after
        // closing. Once a step leaves the year, it and every later step are none.
        const auto sent = later(opened, 10 + pick(10));
        const auto closed = sent ? later(*sent, 3 + pick(10)) : std::nullopt;
        const auto homologated = closed ? later(*closed, 1 + pick(5)) : std::nullopt;
        // State 1 when homologation did not happen within the year. Otherwise 3 in 19 of 20 cases
        // and 4 in the rest. DTHOM is written only for state 3.
        const int state = !homologated ? 1 : (pick(20) ? 3 : 4);
        const std::int64_t cents = 100000 + pick(1000) * pick(10000);
        // Fifteen values for the fifteen placeholders of the CADLIC insert, in column order.
        // NUMPRO is the next number of the court modality, DTPUB is the day after opening,
        // ESPECIETCE is 1..4, PRAZOEX is 30..329 as text, and PARECERDT is the opening date.
        cadlic.push_back(
            {numlic,
             std::int64_t{
                 ++numbers[static_cast<std::size_t>(kModalities[static_cast<std::size_t>(m)].modality)]},
             std::string("2012"), std::string(kModalities[static_cast<std::size_t>(m)].licit), opened,
             date_or_null(later(opened, 1)), date_or_null(sent), date_or_null(closed),
             state == 3 ? date_or_null(homologated) : db::Param(), std::int64_t{state},
             std::string(kObjects[static_cast<std::size_t>(pick(kObjects.size()))]),
             Decimal::scaled(cents, 2), std::int64_t{1 + pick(4)}, std::to_string(30 + pick(300)), opened});
        const int suppliers = 3 + pick(4), items = 2 + pick(12);
        // The suppliers are consecutive companies starting at a random index and wrapping around
        // the list.
        const std::size_t first = static_cast<std::size_t>(pick(static_cast<int>(companies.size())));
        for (int s = 0; s < suppliers; ++s) {
            const std::size_t c = (first + static_cast<std::size_t>(s)) % companies.size();
            // Each of the two certificates is linked 9 times in 10; otherwise the column is null.
            prolic.push_back({numlic, companies[c], pick(10) ? db::Param(fgts(c)) : db::Param(),
                              pick(10) ? db::Param(fgts(c) + 1) : db::Param()});
        }
        for (int item = 1; item <= items; ++item) {
            const std::string product = "9" + digits(pick(products), 5).insert(2, ".");
            const int winner = pick(suppliers);
            for (int s = 0; s < suppliers; ++s) {
                const std::int64_t unit = 100 + pick(50000);
                const std::int64_t quantity = 1 + pick(500);
                // Every supplier quotes every item, and VATO1 is unit times quantity in cents
                // (unit 1234 and quantity 3 give 3702, i.e. 37.02). SUBEM is 1 for the winner and
                // 2 + s for the others. For example, with four suppliers and winner 2: s=0→2,
                // s=1→3, s=2→1, s=3→5.
                cadpro.push_back({numlic, companies[(first + static_cast<std::size_t>(s)) % companies.size()],
                                  std::int64_t{item}, product, Decimal::scaled(unit, 2), Decimal(quantity),
                                  Decimal::scaled(unit * quantity, 2),
                                  std::int64_t{s == winner ? 1 : 2 + s}});
            }
            // Each item is charged to one budget line drawn from the loaded fichas.
            cadprolic.push_back(
                {numlic, std::int64_t{item},
                 db::Param(fichas[static_cast<std::size_t>(pick(static_cast<int>(fichas.size())))])});
        }
        licitcomiss.push_back({numlic, first_commission + pick(commissions)});
    }
    // Rows are written only after all are built: licitations first, then the tables that refer to
    // their NUMLIC.
    db.insert_many(
        "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, LICIT, DATAE, DTPUB, DTENV, DTENC, DTHOM, COMP, DISCR,"
        " VALOR, ESPECIETCE, PRAZOEX, PRAZOEXTP, NOMPUBL, DISCR7, DISCR9, PARECERRESP,"
        " PARECERRESPTPDOC, PARECERRESPDOC, PARECERDT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
        " ?, 'D', 'DIÁRIO OFICIAL DOS MUNICÍPIOS DO PARANÁ', 'MENOR PRECO', 'EM 30 DIAS',"
        " 'PROCURADORIA JURÍDICA DO MUNICÍPIO', 'O', '23456', ?)",
        cadlic);
    db.insert_many("INSERT INTO PROLIC (NUMLIC, CODIF, CODCRC_FGTS, CODCRC_INSS) VALUES (?, ?, ?, ?)",
                   prolic);
    db.insert_many("INSERT INTO CADPRO (NUMLIC, CODIF, ITEM, CADPRO, VAUN1, QUAN1, VATO1, SUBEM) VALUES "
                   "(?, ?, ?, ?, ?, ?, ?, ?)",
                   cadpro);
    db.insert_many("INSERT INTO CADPROLIC (NUMLIC, ITEM, FICHA) VALUES (?, ?, ?)", cadprolic);
    db.insert_many("INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (?, ?)", licitcomiss);
}

} // namespace korval
