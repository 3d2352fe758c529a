// The fixed assets of the large data set: for each scale unit about four thousand assets acquired in
// earlier years and eight hundred acquired over this year (most of them linked to the commitments of
// assets, elements 51, 52 and 61, of their month), with the transfers, revaluations and write-offs of
// the year. One type, write-off type and account in twenty has no court code, one asset in fifty no
// account and one in a hundred an acquisition of real estate without its act, as a real asset module
// holds them.
#include "data/date.h"
#include "data/decimal.h"
#include "sample/work_folder.h"

#include <array>
#include <random>
#include <string>
#include <vector>

namespace korval {

namespace {

// Returns the first column of the first row, or 0 when there is no row or its value is NULL.
std::int64_t max_of(const db::Connection& db, std::string_view sql) {
    auto rs = db.query(sql);
    return rs.empty() ? 0 : rs.integer(0, 0).value_or(0);
}

// Cycled by i % 10 for the descriptions of the assets.
constexpr std::array<const char*, 10> kItems = {
    "MESA DE ESCRITÓRIO",    "CADEIRA GIRATÓRIA", "ARMÁRIO DE AÇO",
    "MICROCOMPUTADOR",       "IMPRESSORA LASER",  "AR CONDICIONADO",
    "AUTOMÓVEL DE PASSEIO",  "MACA HOSPITALAR",   "ROÇADEIRA COSTAL A GASOLINA",
    "ESTANTE DE BIBLIOTECA",
};

// tipo becomes CODIGO_TCE in CONPLA_TCE; NULL leaves the account without a court code.
struct Account {
    const char* balco;
    const char* titco;
    const char* tipo; // court account type, nullptr for none
};
// The third account is the only one whose code starts with "1232" and so counts as real estate.
// The fourth has no court code.
constexpr std::array<Account, 4> kAccounts = {{
    {"1231191010000", "BENS MÓVEIS EM GERAL", "1"},
    {"1231191030000", "VEÍCULOS E EQUIPAMENTOS", "1"},
    {"1232191010000", "BENS IMÓVEIS EM GERAL", "2"},
    {"1231191090000", "BENS MÓVEIS A CLASSIFICAR", nullptr},
}};

} // namespace

void fill_large_assets(const db::Connection& db, int scale) {
    // The seed is fixed and does not depend on scale; only the number of rows grows with scale.
    std::mt19937 rnd(5505);
    auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
    using P = db::Params;
    // Turns a null pointer into a NULL parameter.
    auto text_or_null = [](const char* s) { return s ? db::Param(std::string(s)) : db::Param(); };

    // UPDATE OR INSERT keyed on BALCO leaves one row per account when this runs again.
    for (const auto& a : kAccounts)
        db.execute("UPDATE OR INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, CODIGO_TCE)"
                   " VALUES (?, ?, 'A', 'D', 'P', ?) MATCHING (BALCO)",
                   {std::string(a.balco), std::string(a.titco), text_or_null(a.tipo)});

    // Types and write-off types of the large set, numbered after those already there.
    const std::int64_t first_tip = max_of(db, "SELECT MAX(CODIGO_TIP) FROM PT_CADTIP") + 1;
    // 40 types; those with i % 20 == 19, that is i = 19 and i = 39, get no court code.
    const int types = 40;
    std::vector<P> rows;
    for (int i = 0; i < types; ++i)
        rows.push_back({first_tip + i, "TIPO DE BEM Nº " + std::to_string(i + 1),
                        i % 20 == 19 ? db::Param() : db::Param(std::to_string(101 + i))});
    db.insert_many("INSERT INTO PT_CADTIP (CODIGO_TIP, DESCRICAO_TIP, CODIGO_TCE_TIP) VALUES (?, ?, ?)",
                   rows);
    const std::int64_t first_bai = max_of(db, "SELECT MAX(CODIGO_BAI) FROM PT_CADBAI") + 1;
    // Only i = 19 lacks a court code. The others cycle through codes 3 to 9.
    const int write_off_types = 20;
    rows.clear();
    for (int i = 0; i < write_off_types; ++i)
        rows.push_back({first_bai + i, "BAIXA Nº " + std::to_string(i + 1),
                        i % 20 == 19 ? db::Param() : db::Param(std::to_string(3 + i % 7))});
    db.insert_many("INSERT INTO PT_CADBAI (CODIGO_BAI, DESCRICAO_BAI, CODIGO_TCE_BAI) VALUES (?, ?, ?)",
                   rows);
    // The four movement kinds are upserted by code, so each exists once.
    db.execute("UPDATE OR INSERT INTO PT_TIPOMOV (CODIGO_TMV, DESCRICAO_TMV) VALUES ('A', 'AQUISIÇÃO') "
               "MATCHING (CODIGO_TMV)");
    db.execute("UPDATE OR INSERT INTO PT_TIPOMOV (CODIGO_TMV, DESCRICAO_TMV) VALUES ('T', 'TRANSFERÊNCIA') "
               "MATCHING (CODIGO_TMV)");
    db.execute("UPDATE OR INSERT INTO PT_TIPOMOV (CODIGO_TMV, DESCRICAO_TMV) VALUES ('R', 'REAVALIAÇÃO') "
               "MATCHING (CODIGO_TMV)");
    db.execute("UPDATE OR INSERT INTO PT_TIPOMOV (CODIGO_TMV, DESCRICAO_TMV) VALUES ('B', 'BAIXA') MATCHING "
               "(CODIGO_TMV)");

    // The commitments of assets of the year by month, to link this year's acquisitions to.
    std::array<std::vector<std::pair<std::int64_t, std::int64_t>>, 13> commitments; // (PKEMP, NEMPG)
    // The array is indexed by month from 1 to 12, and slot 0 stays empty. A NULL NEMPG is stored
    // as 0.
    for (const auto& row : db.query("SELECT PKEMP, NEMPG, EXTRACT(MONTH FROM DATAE) AS MES FROM DESPES"
                                    " WHERE ELEMENTO IN ('51', '52', '61') AND VADEM > 0"
                                    " AND EXTRACT(YEAR FROM DATAE) = 2012"))
        commitments[static_cast<std::size_t>(*row.integer("MES"))].emplace_back(
            *row.integer("PKEMP"), row.integer("NEMPG").value_or(0));

    // Asset codes start at 100001 or more, above any asset already stored.
    const std::int64_t first_pat =
        std::max<std::int64_t>(max_of(db, "SELECT MAX(CODIGO_PAT) FROM PT_CADPAT"), 100000) + 1;
    std::int64_t mov = max_of(db, "SELECT MAX(CODIGO_MOV) FROM PT_MOVBEM");
    std::int64_t pte = max_of(db, "SELECT MAX(CODIGO_PTE) FROM PT_CADPAT_EMPEN");
    // The first 4000 * scale assets are older; the remaining ones are acquired this year.
    const int old_assets = 4000 * scale, new_assets = 800 * scale;
    std::vector<P> assets, movements, links;
    // Rows are built in memory and written by three bulk inserts at the end.
    for (int i = 0; i < old_assets + new_assets; ++i) {
        const std::int64_t codigo = first_pat + i;
        const bool this_year = i >= old_assets;
        // Nine times in ten one of the first two movable accounts is picked; otherwise one of the
        // last two is, so each of those takes about one asset in twenty.
        const Account& account = kAccounts[static_cast<std::size_t>(pick(100) < 90 ? pick(2) : 2 + pick(2))];
        const bool real_estate = std::string(account.balco).rfind("1232", 0) == 0;
        // Older assets are acquired between 1995 and 2011.
        const Date acquired = this_year ? Date{2012, 1 + pick(12), 1 + pick(28)}
                                        : Date{1995 + pick(17), 1 + pick(12), 1 + pick(28)};
        // One real-estate asset in a hundred gets neither a law date nor a law number.
        const bool with_act = real_estate && pick(100) != 0;
        // Values are in hundredths: real estate from 50,000.00 up, other assets from 50.00 up.
        const std::int64_t cents = real_estate ? 5000000 + pick(50000000) : 5000 + pick(2000000);
        // The asset tag is its own code. One asset in fifty has no account, and one in thirty has
        // ENVIATCE "N".
        assets.push_back(
            {codigo,
             std::string(kItems[static_cast<std::size_t>(i % kItems.size())]) + " - PATRIMÔNIO " +
                 std::to_string(codigo),
             std::to_string(codigo), first_tip + pick(types),
             pick(50) == 0 ? db::Param() : db::Param(std::string(account.balco)),
             with_act ? db::Param(acquired) : db::Param(),
             with_act ? db::Param(std::to_string(1000 + pick(900)) + "/" + std::to_string(acquired.year))
                      : db::Param(),
             pick(30) == 0 ? db::Param(std::string("N")) : db::Param(std::string("S")), acquired});
        // Every asset gets an acquisition movement carrying its value on its acquisition date.
        movements.push_back({++mov, codigo, std::string("A"), db::Param(), Decimal::scaled(cents, 2),
                             acquired, db::Param(), db::Param(), db::Param()});
        if (this_year) {
            // The asset is linked to a random commitment of its acquisition month. If that month
            // has none, or one time in ten, it stays unlinked.
            const auto& month = commitments[static_cast<std::size_t>(acquired.month)];
            if (!month.empty() && pick(10) != 0) {
                const auto& [pkemp, nempg] =
                    month[static_cast<std::size_t>(pick(static_cast<int>(month.size())))];
                links.push_back({++pte, codigo, pkemp, std::to_string(nempg), std::string("2012")});
            }
            // Assets acquired this year get no further movements.
            continue;
        }
        // An older asset is moved in the year now and then.
        const int kind = pick(100);
        // Seventy in a hundred older assets have no movement this year. Of those that do, 0 to 14
        // are transfers, 15 to 21 revaluations and 22 to 29 write-offs.
        if (kind >= 30) continue;
        // The document is dated the same day as the movement.
        const Date when{2012, 1 + pick(12), 1 + pick(28)};
        const std::string doc = "PORTARIA " + std::to_string(1 + pick(300)) + "/2012";
        // A transfer has value 0, and its INCORPORA_MOV is "S" or "N" at random.
        if (kind < 15)
            movements.push_back({++mov, codigo, std::string("T"), std::string(pick(2) ? "S" : "N"),
                                 Decimal::scaled(0, 2), when, db::Param(), when, doc});
        else if (kind < 22)
            movements.push_back({++mov, codigo, std::string("R"), db::Param(),
                                 Decimal::scaled((pick(3) == 0 ? -1 : 1) * (1000 + pick(100000)), 2), when,
                                 db::Param(), when, doc});
        else
            movements.push_back({++mov, codigo, std::string("B"), db::Param(), Decimal::scaled(cents, 2),
                                 when, first_bai + pick(write_off_types), when, doc});
    }
    // The column order matches the order of the values built for each asset.
    db.insert_many("INSERT INTO PT_CADPAT (CODIGO_PAT, DISCR_PAT, CHAPA_PAT, CODIGO_TIP_PAT, CODIGO_CPL_PAT,"
                   " DATA_LEI_PAT, LEI_PAT, ENVIATCE_PAT, DATAE_PAT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   assets);
    db.insert_many(
        "INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, INCORPORA_MOV, VALOR_MOV,"
        " DATA_MOV, CODIGO_BAI_MOV, DTDOCUM_MOV, DOCUMENTO_MOV) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        movements);
    // Each link stores the commitment number as text and the year "2012".
    db.insert_many(
        "INSERT INTO PT_CADPAT_EMPEN (CODIGO_PTE, CODIGO_PAT_PTE, PKEMP_PTE, NEMPG_PTE, ANOEMP_PTE)"
        " VALUES (?, ?, ?, ?, ?)",
        links);
}

} // namespace korval
