// The fleet of the large data set: for each scale unit about 60 vehicles and machines with their
// cost centres, the fuel and parts of the stock with an entry every fortnight and the requisitions of
// the year (several a week per vehicle, with their meter readings, and small quantities used in the
// workshop), and fuel commitments of the year and of restos a pagar liquidated month by month.
#include "sample/work_folder.h"

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace korval {

namespace {

// Seeds the fleet module for the large data set: stock products, vehicles with cost centres, a
// year of stock requisitions, and fuel commitments with their liquidations. fill_large_fleet works
// in stages that start from current maximum keys through max_of, so repeated calls continue
// existing sequences. Each stage collects rows in memory and writes them with insert_many.
// Vehicles from the second stage carry a running meter that the requisition stage advances, and
// the commitments link to a budget line and a supplier inserted just before them. All draws come
// from one stream seeded with a fixed value plus scale, so the order of pick calls fixes every
// value.
std::int64_t max_of(const db::Connection& db, std::string_view sql) {
    auto rs = db.query(sql);
    return rs.empty() ? 0 : rs.integer(0, 0).value_or(0);
}

// Pads with zeros to width; wider values are printed in full.
std::string digits(long long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    return buf;
}

// per_week sets how often a model takes fuel, litres the base quantity, and km the mean meter
// advance per delivery; hours selects the hour meter and a small starting reading.
struct Model {
    const char* name;
    int tipo;     // CODIGO_TIPO_VEI
    char fuel;    // COMBUSTIVEL
    bool hours;   // an hour meter
    int per_week; // fuel deliveries a week
    int litres;   // litres a delivery
    int km;       // kilometres (or hours) between deliveries
};

// Only the two machines use an hour meter, advancing by hours instead of kilometres.
constexpr std::array<Model, 8> kModels = {{
    {"GOL 1.0 FLEX", 1, 'F', false, 1, 35, 450},
    {"SAVEIRO 1.6", 1, 'G', false, 1, 45, 420},
    {"AMBULÂNCIA DUCATO", 2, 'D', false, 2, 60, 500},
    {"CAMINHÃO BASCULANTE 24.280", 4, 'D', false, 3, 180, 600},
    {"ÔNIBUS ESCOLAR VOLARE", 5, 'D', false, 3, 120, 550},
    {"RETROESCAVADEIRA 580N", 6, 'D', true, 2, 90, 12},
    {"MOTONIVELADORA 120K", 8, 'D', true, 2, 150, 10},
    {"MOTOCICLETA CG 125", 3, 'G', false, 1, 10, 300},
}};

// PRÓPRIO appears twice, so about half the vehicles draw it.
constexpr std::array<const char*, 4> kVinculos = {"PRÓPRIO", "PRÓPRIO", "CEDIDO", "LOCADO"};
// ORGAO and UNIDADE pairs for the cost centres; PODER is fixed at '02' in the insert.
constexpr std::array<std::array<const char*, 2>, 5> kUnits = {
    {{"02", "001"}, {"03", "001"}, {"04", "001"}, {"05", "001"}, {"07", "001"}}};

} // namespace

// Does nothing for a scale of zero or less; pick(n) needs n > 0.
void fill_large_fleet(const db::Connection& db, int scale) {
    if (scale <= 0) return;
    std::minstd_rand rnd(20120701u + static_cast<unsigned>(scale));
    auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
    // A zero-based day maps to a Date by subtracting month lengths, e.g. 59 is February 29 of
    // 2012. Arguments here stay within 0..365.
    auto day_of_year = [](int year, int day) {
        Date d{year, 1, 1};
        while (day >= Date::days_in_month(year, d.month))
            day -= Date::days_in_month(year, d.month++);
        d.day = 1 + day;
        return d;
    };

    // Products: fuels (two petrol products, as many stocks keep) and parts.
    const std::string base =
        digits(71 + max_of(db, "SELECT COUNT(*) FROM CADEST WHERE CADPRO LIKE '07_.%'"), 3);
    struct Product {
        std::string code;
        char fuel; // 0 for a part
    };
    // Order matters: fuel_product takes indices 0–1 for petrol, 2–3 for diesel and 4 for ethanol.
    // The requisitions take parts from 5–7, and kNames is matched by position.
    const std::vector<Product> products = {{base + ".001.001", 'G'}, {base + ".001.002", 'G'},
                                           {base + ".001.003", 'D'}, {base + ".001.004", 'D'},
                                           {base + ".001.005", 'A'}, {base + ".002.001", 0},
                                           {base + ".002.002", 0},   {base + ".002.003", 0}};
    static constexpr std::array<const char*, 8> kNames = {
        "GASOLINA COMUM",   "GASOLINA ADITIVADA", "ÓLEO DIESEL S-10", "ÓLEO DIESEL S-500",
        "ETANOL HIDRATADO", "PNEU 275/80 R22.5",  "FILTRO DE ÓLEO",   "PASTILHA DE FREIO"};
    std::vector<db::Params> rows;
    // Fuels are typed "C" with their fuel letter; parts are typed "M" with no fuel.
    for (std::size_t i = 0; i < products.size(); ++i)
        rows.push_back({products[i].code, std::string(kNames[i]), std::string(products[i].fuel ? "C" : "M"),
                        products[i].fuel ? db::Param(std::string(1, products[i].fuel)) : db::Param()});
    db.insert_many("INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO, TIPOCOMB) VALUES (?, ?, ?, ?)", rows);
    // Returns a reference into products, which lives for the whole call. 'F' and 'G' both fall
    // through to one of the two petrol products.
    auto fuel_product = [&](char fuel) -> const std::string& {
        if (fuel == 'D') return products[2 + pick(2)].code;
        if (fuel == 'A') return products[4].code;
        return products[pick(2)].code; // petrol and flex cars take petrol
    };

    // Vehicles and their cost centres.
    const std::int64_t first = max_of(db, "SELECT MAX(SEQUENCIA) FROM VEICULO") + 1;
    const int vehicles = 60 * scale;
    // km is the running meter reading, advanced at each delivery and written into the requisition
    // items.
    struct Vehicle {
        std::string plate;
        const Model* model;
        int km;
        bool written_off;
    };
    std::vector<Vehicle> fleet;
    std::vector<db::Params> centres;
    rows.clear();
    for (int i = 0; i < vehicles; ++i) {
        const Model& m = kModels[static_cast<std::size_t>(pick(kModels.size()))];
        const std::int64_t seq = first + i;
        // Two letters come from i around a fixed L, followed by the sequence's last four digits; i
        // = 27 with sequence 1028 gives "BLB-1028".
        const std::string plate = std::string(1, static_cast<char>('A' + i % 26)) + "L" +
                                  static_cast<char>('A' + (i / 26) % 26) + "-" + digits(seq % 10000, 4);
        // About 15% were registered in 2012, the rest between 2003 and 2011.
        const bool recent = pick(100) < 15;
        const Date registered =
            recent ? day_of_year(2012, pick(360)) : day_of_year(2003 + pick(9), pick(360));
        const int km = m.hours ? pick(3000) : pick(150000);
        const bool written_off = pick(100) < 4;
        // About 3% lack a FIPE code, model year and RENAVAM. Elements of the braced list below are
        // evaluated left to right, so a draw skipped for a careless vehicle shifts every later
        // value.
        const bool careless = pick(100) < 3;
        fleet.push_back({plate, &m, km, written_off});
        // The model year is up to two years before registration. About 2% miss the acquisition
        // date, and the same share miss the meter installation date. Written-off vehicles get a
        // 2012 date, a type from 1 to 5 and an auction note.
        rows.push_back(
            {seq, std::string(m.name), std::string(kVinculos[static_cast<std::size_t>(pick(4))]),
             std::int64_t{m.tipo}, digits(1000 + i, 7),
             careless ? db::Param() : db::Param(digits(500000 + pick(400000), 6) + "-" + digits(pick(10), 1)),
             careless ? db::Param() : db::Param(std::to_string(registered.year - pick(3))),
             std::string(1, m.fuel), plate,
             careless ? db::Param() : db::Param(digits(10000000000LL + seq * 7919, 11)), registered,
             pick(100) < 2 ? db::Param() : db::Param(registered), std::int64_t{km},
             pick(100) < 2 ? db::Param() : db::Param(registered), std::string(m.hours ? "S" : "N"),
             std::string(written_off ? "S" : "N"),
             written_off ? db::Param(day_of_year(2012, pick(360))) : db::Param(),
             written_off ? db::Param(std::to_string(1 + pick(5))) : db::Param(),
             written_off ? db::Param(std::string("BAIXA POR ALIENAÇÃO EM LEILÃO - PROCESSO ") +
                                     std::to_string(pick(900) + 1))
                         : db::Param()});
        // About 5% of vehicles get no cost centre.
        if (pick(100) < 95) {
            const auto& unit = kUnits[static_cast<std::size_t>(pick(kUnits.size()))];
            centres.push_back({plate, std::string(unit[0]), std::string(unit[1])});
        }
    }
    db.insert_many("INSERT INTO VEICULO (SEQUENCIA, MODELO, VINCULO, CODIGO_TIPO_VEI, CODIGO_BEM_PAR,"
                   " FIPE_CODMODELO, ANO, COMBUSTIVEL, PLACA, RENAVAM, DTCADASTRO, AQUISICAO, KMINICIAL,"
                   " DTINSTH, HORIMETRO, BAIXADO, DTBAIXA, TPBAIXA, NOTAEXPBAIXA)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   rows);
    db.insert_many("INSERT INTO CENTROCUSTO (PLACA, PODER, ORGAO, UNIDADE) VALUES (?, '02', ?, ?)", centres);

    // Requisitions: an entry of each product every fortnight, one issue a day with the vehicles that
    // take fuel that day, some parts and the workshop's small quantities; a transfer now and then.
    std::int64_t requi = max_of(db, "SELECT MAX(REQUI) FROM REQUI");
    std::vector<db::Params> requis, items;
    for (int day = 0; day < 366; ++day) {
        const Date date = day_of_year(2012, day);
        // Every fourteenth day from January 1, an entry requisition receives every product, with
        // three decimals: fuels get 400 per scale unit plus up to 100, parts get 20.
        if (day % 14 == 0) {
            requis.push_back({++requi, date, std::string("E"), db::Param()});
            int item = 0;
            for (const Product& p : products)
                items.push_back({requi, ++item, db::Param(), p.code,
                                 Decimal::scaled(p.fuel ? 400000 * scale + pick(100000) : 20000, 3),
                                 db::Param()});
        }
        // One day in seven (day % 7 == 6) has no issue requisition. Entry days are multiples of
        // 14, so they never fall on one.
        if (day % 7 == 6) continue; // Sundays
        // About 3% of issue requisitions are marked COMP "T".
        requis.push_back(
            {++requi, date, std::string("S"), pick(100) < 3 ? db::Param(std::string("T")) : db::Param()});
        // Item numbers restart with each requisition.
        int item = 0;
        for (Vehicle& v : fleet) {
            // A vehicle takes fuel on an issue day with chance per_week / 6. With six issue days a
            // week this averages per_week deliveries, e.g. the tipper truck fills on half of them.
            if (pick(6) >= v.model->per_week) continue;
            // The meter advances between km / 2 and km / 2 + km - 1, about km on average; the Gol,
            // with 450, moves 225 to 674.
            v.km += v.model->km / 2 + pick(v.model->km);
            // The quantity is litres plus up to 19.999, with three decimals. About 2% of readings
            // are left null.
            items.push_back({requi, ++item, v.plate, fuel_product(v.model->fuel),
                             Decimal::scaled(v.model->litres * 1000 + pick(20000), 3),
                             pick(100) < 2 ? db::Param() : db::Param(std::int64_t{v.km})});
            // About 3% of deliveries add one part at the same reading.
            if (pick(100) < 3)
                items.push_back({requi, ++item, v.plate, products[5 + pick(3)].code, Decimal::scaled(1000, 3),
                                 db::Param(std::int64_t{v.km})});
        }
        // One issue day in five adds a small diesel quantity with no reading; the plate is sent as
        // null or as an empty string with equal odds.
        if (pick(100) < 20)
            items.push_back({requi, ++item, pick(2) ? db::Param() : db::Param(std::string()),
                             fuel_product('D'), Decimal::scaled(500 + pick(5000), 3), db::Param()});
    }
    db.insert_many("INSERT INTO REQUI (REQUI, DTPAG, SAID, COMP) VALUES (?, ?, ?, ?)", requis);
    db.insert_many("INSERT INTO ICADREQ (REQUI, ITEM, PLACA, CADPRO, QUAN2, KM) VALUES (?, ?, ?, ?, ?, ?)",
                   items);

    // Fuel commitments: one a month per fuel on the year's budget, and restos a pagar of 2011, each
    // liquidated in two or three parts with their items, now and then reversed in part.
    std::int64_t ficha = max_of(db, "SELECT MAX(FICHA) FROM DESDIS");
    // year_line carries the year's dotation and classification for the monthly commitments.
    // rap_line is extra-budget, with an account in BALCO and no dotation, for the restos a pagar.
    const std::int64_t year_line = ++ficha, rap_line = ++ficha;
    db.insert_many("INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA,"
                   " PROJATIV, CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, VINGRUPO, VINCODIGO, DOTAC,"
                   " CREDITO, EXTRA, BALCO) VALUES (?, 1, '02', '03', '001', '04', '122', '0002', '2002', ?,"
                   " ?, ?, ?, ?, '001', '000', ?, ?, ?, ?)",
                   {{year_line, std::string("3.3.90.30.00"), std::string("3"), std::string("3"),
                     std::string("90"), std::string("30"), Decimal::scaled(90000000LL * scale, 2),
                     std::string("OR"), std::string("N"), db::Param()},
                    {rap_line, db::Param(), db::Param(), db::Param(), db::Param(), db::Param(), Decimal(0),
                     db::Param(), std::string("S"), std::string("3211101000000")}});
    // One supplier serves every fuel commitment; its CODIF is spliced into each DESPES row below.
    const std::int64_t codif = max_of(db, "SELECT MAX(CODIF) FROM DESFOR") + 1;
    db.insert_many("INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (?, 1, '11.444.777/0001-61', ?)",
                   {{codif, std::string("AUTO POSTO DA FROTA LTDA")}});

    std::int64_t pkemp = max_of(db, "SELECT MAX(PKEMP) FROM DESPES");
    std::int64_t nempg = max_of(db, "SELECT MAX(NEMPG) FROM DESPES");
    std::int64_t seq = max_of(db, "SELECT MAX(LIQSEQ_ORDCRONOL) FROM VIEWLIQ");
    std::vector<db::Params> despes, viewliq, liq_items;
    // numsuba is 0 for a plain part and the reversed part's number for a reversal. litres drives
    // the item rows, and cents is negative for reversals.
    struct Liq {
        std::int64_t pkemp, numsub, numsuba;
        Date date;
        std::int64_t cents, litres;
    };
    std::vector<Liq> liqs;
    // Splits cents into 2 or 3 parts by integer division, dropping the remainder: 2400000 in 3
    // parts gives 800000 each and 1333 litres. About one part in twenty gets a reversal of a
    // tenth, numbered after all parts so numbers don't clash. It is dated the 28th or 29th, which
    // every month of 2012 has.
    auto liquidate = [&](std::int64_t pk, int month, std::int64_t cents) {
        const int parts = 2 + pick(2);
        for (int k = 0; k < parts; ++k) {
            const Date date{2012, month, 1 + pick(28)};
            const std::int64_t part = cents / parts;
            liqs.push_back({pk, k + 1, 0, date, part, part / 600});
            if (pick(100) < 5)
                liqs.push_back({pk, parts + k + 1, k + 1, Date{2012, month, 28 + pick(2)}, -part / 10, 0});
        }
    };
    static constexpr std::array<const char*, 3> kSub = {"01", "02", "03"}; // petrol, diesel, ethanol
    for (int month = 1; month <= 12; ++month)
        for (int f = 0; f < 3; ++f) {
            // From 2000000 to 2999999 times scale, before two decimal places, for each month and
            // fuel. Each commitment is dated the 2nd and liquidated within its own month.
            const std::int64_t cents = (2000000 + pick(1000000)) * scale;
            despes.push_back({++pkemp, ++nempg, db::Param(), year_line, Date{2012, month, 2},
                              Decimal::scaled(cents, 2),
                              "333903001" + std::string(kSub[static_cast<std::size_t>(f)]), db::Param(),
                              std::string("FORNECIMENTO DE COMBUSTÍVEL - ") + digits(month, 2) + "/2012"});
            liquidate(pkemp, month, cents);
        }
    // Six restos a pagar per scale unit, dated late October to late December 2011 on rap_line.
    // They carry NEMPG from 5000, a matching NEMPG_XML and ANO_RESTO 2011, and are liquidated
    // between January and April.
    for (int i = 0; i < 6 * scale; ++i) {
        const std::int64_t cents = 500000 + pick(1000000);
        despes.push_back({++pkemp, std::int64_t{5000 + i}, db::Param("2011/" + std::to_string(5000 + i)),
                          rap_line, day_of_year(2011, 300 + pick(60)), Decimal::scaled(cents, 2),
                          "333903001" + std::string(kSub[static_cast<std::size_t>(i % 3)]),
                          std::string("2011"), std::string("COMBUSTÍVEL - RESTOS A PAGAR DE 2011")});
        liquidate(pkemp, 1 + pick(4), cents);
    }
    // CODIF goes in at position 7, between BALCO_TCE and ANO_RESTO, matching the column list of
    // the DESPES insert.
    for (auto& d : despes)
        d.insert(d.begin() + 7, codif);
    db.insert_many(
        "INSERT INTO DESPES (PKEMP, NEMPG, NEMPG_XML, FICHA, DATAE, VADEM, BALCO_TCE, CODIF, ANO_RESTO,"
        " PRODU, TPEM, ELEMENTO, CATEC, VINGRUPO, VINCODIGO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?,"
        " ?, 'ES', '30', '3.3.90.30.00', '001', '000')",
        despes);
    // Sorting by date before numbering makes LIQSEQ_ORDCRONOL follow the dates. The stable sort
    // keeps generation order among equal dates, so the numbering repeats from run to run.
    std::stable_sort(liqs.begin(), liqs.end(), [](const Liq& a, const Liq& b) { return a.date < b.date; });
    for (const Liq& l : liqs) {
        viewliq.push_back(
            {l.pkemp, l.numsub, l.numsuba ? db::Param(l.numsuba) : db::Param(), l.date,
             Decimal::scaled(l.cents, 2), ++seq,
             std::string(l.cents < 0 ? "ESTORNO - DIFERENÇA DE PREÇO" : "NOTA FISCAL DE COMBUSTÍVEL")});
        // Each part with litres gets three equal items in thousandths: 1333 litres gives 444.333
        // each. Reversals get none.
        if (l.litres > 0)
            for (int k = 0; k < 3; ++k)
                liq_items.push_back(
                    {l.pkemp, l.numsub, std::int64_t{k + 1}, Decimal::scaled(l.litres * 1000 / 3, 3)});
    }
    db.insert_many("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, LIQSEQ_ORDCRONOL, DOC)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?)",
                   viewliq);
    // NUMLIQ takes the liquidation's NUMSUB.
    db.insert_many("INSERT INTO VIEWLIQ_ITEM (PKEMP, NUMLIQ, ITEM, QTD) VALUES (?, ?, ?, ?)", liq_items);
}

} // namespace korval
