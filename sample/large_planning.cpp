// The plans of the large data set: the plan programmes of the budget's actions also in the LDO, the
// health and child plans over a share of them, the other laws with their annexes, several indicators
// per programme and a revenue projection of some hundred codes per scale unit.
#include "sample/work_folder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace korval {
namespace {

std::int64_t max_of(const db::Connection& db, std::string_view sql) {
    auto rs = db.query(sql);
    return rs.empty() ? 0 : rs.integer(0, 0).value_or(0);
}

} // namespace

void fill_large_planning(const db::Connection& db, int scale) {
    if (scale <= 0) return;
    // Other laws: one of each module per scale unit, the health and child plans first.
    const char* modules[] = {"PMS", "ECA", "LOA", "FEL", "IPF"};
    std::int64_t codlei = max_of(db, "SELECT MAX(CODLEI) FROM CAD_LEISDIVERSAS");
    const std::int64_t first_law = codlei + 1;
    std::vector<db::Params> laws;
    for (int s = 0; s < scale; ++s)
        for (int m = 0; m < 5; ++m) {
            ++codlei;
            laws.push_back({codlei, std::to_string(2000 + codlei), std::int64_t{2011}, Date{2011, 1 + m, 10},
                            Date{2011, 1 + m, 15}, std::int64_t{2010}, std::string(modules[m]),
                            "ANEXO " + std::to_string(codlei) + " DA LEI " + std::to_string(2000 + codlei),
                            std::int64_t{1 + m}});
        }
    db.insert_many(
        "INSERT INTO CAD_LEISDIVERSAS (CODLEI, LEI, ANOLEI, DTLEI, DTPUB, ANOINI, MODULO, DESCR_ANEXO,"
        " TIPO_ANEXO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        laws);

    // Every programme of the PPA is in the LDO; one in three belongs to the health plan, one in three to
    // the child plan.
    db.execute("UPDATE PPA_PROGRAMA SET CODLEI_LDO = 2 WHERE CODLEI_LDO IS NULL");
    db.execute(
        "UPDATE PPA_PROGRAMA SET CODLEI_SUBTIPO = ? WHERE CODLEI_SUBTIPO IS NULL AND MOD(CODPROG, 3) = 1",
        {first_law});
    db.execute(
        "UPDATE PPA_PROGRAMA SET CODLEI_SUBTIPO = ? WHERE CODLEI_SUBTIPO IS NULL AND MOD(CODPROG, 3) = 2",
        {first_law + 1});

    // Physical targets of the actions for the plan's four years.
    db.execute("UPDATE PPA_ACOES SET META1 = MOD(CODACAO, 50) + 10, META2 = MOD(CODACAO, 50) + 12,"
               " META3 = MOD(CODACAO, 50) + 14, META4 = MOD(CODACAO, 50) + 16 WHERE META1 IS NULL");

    // Indicators: twenty per programme and scale unit.
    std::int64_t codmeta = max_of(db, "SELECT MAX(CODMETA) FROM PPA_METAS");
    std::vector<db::Params> metas;
    auto programmes = db.query("SELECT CODPROG FROM PPA_PROGRAMA WHERE CODLEI = 1 ORDER BY CODPROG");
    for (auto row : programmes)
        for (int i = 0; i < 20 * scale; ++i) {
            ++codmeta;
            metas.push_back({codmeta, "INDICADOR " + std::to_string(codmeta) + " DO PROGRAMA",
                             std::int64_t{1}, *row.integer("CODPROG")});
        }
    db.insert_many("INSERT INTO PPA_METAS (CODMETA, DESCRICAO, CODLEI, CODPROG) VALUES (?, ?, ?, ?)", metas);

    // Revenue projection.
    std::vector<db::Params> cadrec, receita;
    for (int i = 0; i < 200 * scale; ++i) {
        char code[32];
        std::snprintf(code, sizeof code, "9.%d.%04d", 1 + i % 9, i);
        const std::int64_t base = 10000 + (i * 7919) % 900000;
        cadrec.push_back({std::string(code), "RECEITA PROJETADA " + std::to_string(i)});
        receita.push_back({std::string(code), Decimal::scaled(base * 100, 2), Decimal::scaled(base * 104, 2),
                           Decimal::scaled(base * 108, 2), Decimal::scaled(base * 113, 2)});
    }
    db.insert_many("INSERT INTO PPA_CADREC (CODIGO, DESCRICAO) VALUES (?, ?)", cadrec);
    db.insert_many("INSERT INTO PPA_RECEITA (CODIGO, ANO1, ANO2, ANO3, ANO4) VALUES (?, ?, ?, ?, ?)",
                   receita);
}

} // namespace korval
