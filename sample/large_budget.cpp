// The budget structure of the large data set: for each scale unit a few hundred projects and
// activities with their plan actions, thousands of expense and revenue budget lines spread over the
// organs and fund sources, changes of the revenue forecast over the year, and a chart of accounts of
// a few thousand accounts in the court's layout.
#include "sample/work_folder.h"

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace korval {

namespace {

// Runs the query and returns the first column of its first row as an integer, giving 0 when there
// are no rows or that value is null. A MAX over an empty table therefore yields 0, so numbering
// that continues from it starts at 1. The COUNT(*) checks use it to test whether a row exists.
std::int64_t max_of(const db::Connection& db, std::string_view sql, const db::Params& params = {}) {
    auto rs = db.query(sql, params);
    return rs.empty() ? 0 : rs.integer(0, 0).value_or(0);
}

// Zero-pads the value to at least the given width and never cuts a wider value. For example,
// digits(7, 2) gives "07", digits(4007, 4) gives "4007" and digits(12345, 4) gives "12345".
std::string digits(long long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    return buf;
}

// One row of the organisation layout. Every budget line of a project takes its whole
// classification from a single Unit: company, power, organ, unit, function, subfunction and
// programme codes as text.
struct Unit {
    std::int64_t empresa;
    const char* poder;
    const char* orgao;
    const char* unidade;
    const char* funcao;
    const char* subfuncao;
    const char* programa;
};

// The organisation the lines are spread over (the demo municipality's organs and units).
constexpr std::array<Unit, 8> kUnits = {{
    {1, "02", "02", "001", "04", "122", "0002"},
    {1, "02", "03", "001", "04", "122", "0002"},
    {1, "02", "04", "001", "12", "361", "0003"},
    {1, "02", "04", "002", "12", "361", "0003"},
    {1, "02", "05", "001", "10", "301", "0004"},
    {1, "02", "06", "001", "15", "451", "0005"},
    {2, "01", "01", "001", "01", "031", "0001"},
    {4, "02", "07", "001", "17", "512", "0006"},
}};

// The DESDIS loop cuts these natures by position: substr(0,1) is the category, (2,1) the group,
// (4,2) the modality and (7,2) the element. Every entry must therefore keep the "d.d.dd.dd.dd"
// layout; for example, "3.3.90.39.00" gives "3", "3", "90" and "39".
constexpr std::array<const char*, 9> kCategorias = {"3.1.90.11.00", "3.1.90.13.00", "3.3.90.14.00",
                                                    "3.3.90.30.00", "3.3.90.36.00", "3.3.90.39.00",
                                                    "4.4.90.51.00", "4.4.90.52.00", "3.3.50.41.00"};
constexpr std::array<const char*, 6> kFontes = {"000", "103", "104", "303", "510", "701"};
// Index-matched with kFontes: kFontesTce[i] is the court code stored with kFontes[i]. Both arrays
// must keep the same order and length.
constexpr std::array<const char*, 6> kFontesTce = {"01000", "01103", "01104", "01303", "01510", "01701"};

} // namespace

// The scale multiplies every count. A scale of zero or below returns before touching the database.
void fill_large_budget(const db::Connection& db, int scale) {
    if (scale <= 0) return;
    // The seed depends only on the scale, so the same scale always produces the same data.
    std::minstd_rand rnd(20120201u + static_cast<unsigned>(scale));
    // Returns a value from 0 to n-1, so n must be positive.
    auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };

    // Fund sources (group 001), when the database has none of them yet.
    std::vector<db::Params> rows;
    // Each source is checked on its own and only the missing ones are queued. Source "000" (index
    // 0) is stored as not linked ("N"); all the others get "S".
    for (std::size_t i = 0; i < kFontes.size(); ++i)
        if (max_of(db, "SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO = '001' AND VINCODIGO = ?",
                   {std::string(kFontes[i])}) == 0)
            rows.push_back({std::string("001"), std::string(kFontes[i]), "FONTE " + std::string(kFontes[i]),
                            std::string(kFontesTce[i]), std::string(i == 0 ? "N" : "S")});
    db.insert_many("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2, VINCULADO) "
                   "VALUES (?, ?, ?, ?, ?)",
                   rows);

    // Organs and units of the lines, when missing; programmes likewise.
    rows.clear();
    // All three lists are built in one pass and checked against the database before any insert.
    // The queries therefore cannot see repeats inside kUnits. Programmes are deduplicated here and
    // organs after the loop. The eight (power, organ, unit) triples are all distinct, so units
    // need no deduplication.
    std::vector<db::Params> units, programmes;
    for (const Unit& u : kUnits) {
        const db::Params organ{std::string(u.poder), std::string(u.orgao)};
        if (max_of(db, "SELECT COUNT(*) FROM TABORGAO WHERE PODER = ? AND ORGAO = ?", organ) == 0)
            rows.push_back({std::string(u.poder), std::string(u.orgao), "ÓRGÃO " + std::string(u.orgao)});
        if (max_of(db, "SELECT COUNT(*) FROM TABUNIDADE WHERE PODER = ? AND ORGAO = ? AND UNIDADE = ?",
                   {std::string(u.poder), std::string(u.orgao), std::string(u.unidade)}) == 0)
            units.push_back({std::string(u.poder), std::string(u.orgao), std::string(u.unidade),
                             "UNIDADE " + std::string(u.orgao) + "." + u.unidade});
        if (max_of(db, "SELECT COUNT(*) FROM TABPROGRAMA WHERE PROGRAMA = ?", {std::string(u.programa)}) ==
            0) {
            // Programmes "0002" and "0003" each appear on two units; this check keeps only the
            // first of each.
            bool listed = false;
            for (const auto& p : programmes)
                listed = listed || std::get<std::string>(p[0]) == u.programa;
            if (!listed)
                programmes.push_back({std::string(u.programa), "PROGRAMA " + std::string(u.programa)});
        }
    }
    // The same organ may come twice in the list above (several units): keep one.
    std::vector<db::Params> organs;
    // Organ 02/04 is queued twice, once for unit 001 and once for unit 002; only its first row
    // survives this loop.
    for (const auto& o : rows) {
        bool listed = false;
        for (const auto& p : organs)
            listed = listed || (p[0] == o[0] && p[1] == o[1]);
        if (!listed) organs.push_back(o);
    }
    db.insert_many("INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (?, ?, ?)", organs);
    db.insert_many("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME) VALUES (?, ?, ?, ?)", units);
    db.insert_many("INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES (?, ?)", programmes);

    // Projects and activities, each with a plan action of its unit.
    const int projects = std::min(300 * scale, 5000);
    const std::int64_t first_project = 4000;
    // Continues from the highest CODPROG, or starts at 1 on an empty table.
    std::int64_t codprog = max_of(db, "SELECT MAX(CODPROG) FROM PPA_PROGRAMA");
    std::vector<db::Params> plan_programmes;
    // One plan programme per distinct programme of kUnits, which makes six. Unlike TABPROGRAMA,
    // these are added without checking what is already stored, each with a fresh CODPROG.
    for (const Unit& u : kUnits) {
        bool listed = false;
        for (const auto& p : plan_programmes)
            listed = listed || std::get<std::string>(p[1]) == u.programa;
        if (!listed) plan_programmes.push_back({++codprog, std::string(u.programa)});
    }
    db.insert_many(
        "INSERT INTO PPA_PROGRAMA (CODPROG, CODLEI, PROGRAMA, PPA, LDO) VALUES (?, 1, ?, 'S', 'S')",
        plan_programmes);
    // Maps a programme code to the CODPROG just assigned above. The fallback 0 is not reached for
    // kUnits entries, since each of their programmes was added.
    auto codprog_of = [&](const char* programa) {
        for (const auto& p : plan_programmes)
            if (std::get<std::string>(p[1]) == programa) return std::get<std::int64_t>(p[0]);
        return std::int64_t{0};
    };
    std::vector<db::Params> projativ, acoes;
    std::int64_t codacao = max_of(db, "SELECT MAX(CODACAO) FROM PPA_ACOES");
    // Project i uses unit i % 8. Every fourth project (i % 4 == 0) is a construction of type "1";
    // the rest are maintenance activities of type "2".
    for (int i = 0; i < projects; ++i) {
        const std::string code = digits(first_project + i, 4);
        const Unit& u = kUnits[i % kUnits.size()];
        projativ.push_back(
            {code, std::string(i % 4 ? "MANUTENÇÃO DAS ATIVIDADES " : "CONSTRUÇÃO E AMPLIAÇÃO ") + code,
             std::string(i % 4 ? "2" : "1"), std::string("UN")});
        // base ranges from 50000 to 949999. ANO1 to ANO4 are base times 1.00, 1.05, 1.10 and 1.16,
        // read with two decimals. For example, base 60000 gives 60000.00, 63000.00, 66000.00 and
        // 69600.00.
        const std::int64_t base = 50000 + pick(900000);
        acoes.push_back({++codacao, codprog_of(u.programa), u.empresa, std::string(u.poder),
                         std::string(u.orgao), std::string(u.unidade), std::string(u.funcao),
                         std::string(u.subfuncao), code, Decimal::scaled(base * 100, 2),
                         Decimal::scaled(base * 105, 2), Decimal::scaled(base * 110, 2),
                         Decimal::scaled(base * 116, 2)});
    }
    db.insert_many("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, UNIDADE) VALUES (?, ?, ?, ?)", projativ);
    db.insert_many(
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO,"
        " PROJATIV, ANO1, ANO2, ANO3, ANO4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        acoes);

    // Expense budget lines: several natures and sources per project; three in four plan actions
    // already have their lines.
    std::int64_t ficha = max_of(db, "SELECT MAX(FICHA) FROM DESDIS");
    // The two lists are filled in step: each DESDIS line gets one DESORC row with the same source,
    // nature parts, project and dotation.
    std::vector<db::Params> desdis, desorc;
    for (int i = 0; i < projects; ++i) {
        // Projects with i % 4 == 3 are skipped. At scale 1 that leaves 225 projects × 12 = 2700
        // lines.
        if (i % 4 == 3) continue;
        const Unit& u = kUnits[i % kUnits.size()];
        const std::string code = digits(first_project + i, 4);
        // The nature rotates by (i + k) % 9, so the twelve lines of a project cover all nine
        // natures with three repeated. Only the last line (k == 11) gets credit type "ES".
        for (int k = 0; k < 12; ++k) {
            const char* catec = kCategorias[(i + k) % kCategorias.size()];
            const std::string cat(catec);
            const std::size_t f = static_cast<std::size_t>(pick(static_cast<int>(kFontes.size())));
            // The dotation is 1000000 to 50999999 with two decimals, that is 10,000.00 to
            // 509,999.99.
            const Decimal dotac = Decimal::scaled(1000000 + pick(50000000), 2);
            desdis.push_back({++ficha, u.empresa, std::string(u.poder), std::string(u.orgao),
                              std::string(u.unidade), std::string(u.funcao), std::string(u.subfuncao),
                              std::string(u.programa), code, cat, cat.substr(0, 1), cat.substr(2, 1),
                              cat.substr(4, 2), cat.substr(7, 2), std::string("001"), std::string(kFontes[f]),
                              dotac, std::string(k == 11 ? "ES" : "OR")});
            desorc.push_back({u.empresa, std::string(kFontes[f]), cat.substr(0, 1), cat.substr(2, 1),
                              cat.substr(4, 2), code, dotac});
        }
    }
    db.insert_many(
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA,"
        " PROJATIV, CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, CREDITO,"
        " EXTRA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')",
        desdis);
    db.insert_many("INSERT INTO DESORC (EMPRESA, VINCODIGO, CATEGORIA, GRUPO, MODALIDADE, PROJATIV, DOTAC)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?)",
                   desorc);

    // Revenue codes, budget lines and the changes of their forecast; one code in twenty is a
    // deduction (court code beginning with "9").
    const int codes = 150 * scale;
    // Numbering follows the row count of RECTAB, not its highest code.
    const std::int64_t first_code = max_of(db, "SELECT COUNT(*) FROM RECTAB") + 1;
    std::vector<db::Params> rectab, recdis, recorc, recalp, conpla;
    std::int64_t rficha = max_of(db, "SELECT MAX(FICHA) FROM RECDIS");
    for (int i = 0; i < codes; ++i) {
        const std::int64_t n = first_code + i;
        const bool deducao = i % 20 == 19;
        // The dotted revenue code is built from digit groups of n. For example, n = 1234 gives
        // "1.8." + "1" + "." + "2" + "." + "34" + "." + "00", which is "1.8.1.2.34.00". A
        // deduction would start with "9.8." instead.
        const std::string codre = (deducao ? "9.8." : "1.8.") + digits(n / 1000 % 10, 1) + "." +
                                  digits(n / 100 % 10, 1) + "." + digits(n % 100, 2) + "." +
                                  digits(n / 10000 % 100, 2);
        // n = 1234 gives "180000001234". Its account in the chart of accounts is "4180000001234".
        const std::string tce = (deducao ? "98" : "18") + digits(n, 10);
        rectab.push_back({codre, "RECEITA " + codre, "4" + tce});
        // Revenue accounts are collected here and inserted later into CONPLA_TCE together with the
        // expense accounts. Deductions are debit ("D"); the rest are credit ("C").
        conpla.push_back({"4" + tce, "RECEITA " + codre, std::string("A"), std::string(deducao ? "D" : "C")});
        // Every tenth code (i % 10 == 9) belongs to company 4; the rest belong to company 1.
        const std::int64_t empresa = i % 10 == 9 ? 4 : 1;
        // The amount is 5,000,000 to 904,999,999 with two decimals, that is 50,000.00 to
        // 9,049,999.99. It is negated for deductions, so both the line and its forecast are
        // negative.
        const std::int64_t cents = (deducao ? -1 : 1) * (5000000 + pick(900000000));
        // The source rotates with i instead of being picked at random.
        recdis.push_back({++rficha, empresa, codre, std::string("001"),
                          std::string(kFontes[i % kFontes.size()]), Decimal::scaled(cents, 2)});
        recorc.push_back(
            {empresa, codre, std::string(kFontes[i % kFontes.size()]), Decimal::scaled(cents, 2)});
        // Twelve forecast changes per line, one in each month of 2012, all pointing at the FICHA
        // just assigned. Days stay between 1 and 28 so every month accepts them. The sign is
        // random and the size runs from 100.00 to 50,099.99.
        for (int k = 0; k < 12; ++k)
            recalp.push_back({rficha, Date{2012, 1 + k, 1 + pick(28)},
                              Decimal::scaled((pick(2) ? 1 : -1) * (10000 + pick(5000000)), 2)});
    }
    db.insert_many("INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES (?, ?, ?)", rectab);
    db.insert_many("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, TOTOR, EXTRA)"
                   " VALUES (?, ?, ?, ?, ?, ?, 'N')",
                   recdis);
    db.insert_many("INSERT INTO RECORC (EMPRESA, CODRE, VINCODIGO, TOTOR) VALUES (?, ?, ?, ?)", recorc);
    db.insert_many("INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (?, ?, ?)", recalp);

    // Chart of accounts: the revenue natures above, expense natures and the court's masks.
    const std::int64_t first_account = max_of(db, "SELECT COUNT(*) FROM CONPLA_TCE") + 1;
    // Every tenth account (i % 10 == 0) is synthetic ("S"); the others are analytic ("A").
    for (int i = 0; i < 1000 * scale; ++i)
        conpla.push_back({"338" + digits(first_account + i, 10),
                          "DESDOBRAMENTO DE DESPESA " + std::to_string(i + 1),
                          std::string(i % 10 ? "A" : "S"), std::string("D")});
    db.insert_many("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO) VALUES (?, ?, ?, ?, 'O')",
                   conpla);
    std::vector<db::Params> masks;
    // Masks reuse the same numbers with an 11-digit suffix. Every eighth mask (i % 8 == 0) is
    // flagged "S" for RPPS.
    for (int i = 0; i < 1000 * scale; ++i)
        masks.push_back({"58" + digits(first_account + i, 11), "CONTA DE CONTROLE " + std::to_string(i + 1),
                         std::string(i % 10 ? "A" : "S"), std::string(i % 8 ? "N" : "S")});
    db.insert_many("INSERT INTO CONPLA_TCE_MASCARA (MASCARA, TITCO, TIPO, RPPS) VALUES (?, ?, ?, ?)", masks);
}

} // namespace korval
