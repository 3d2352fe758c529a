// The public works and judicial sentences of the large data set: for each scale unit about 25 works
// registered through the year with their inspectors and monthly measurements, and about 40 sentence
// commitments of the year (some paid in instalments) and 10 of restos a pagar.
#include "sample/work_folder.h"

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace korval {

namespace {

// Runs an aggregate query and returns its first cell, or 0 when there is no row or the cell is
// NULL (a MAX over an empty table gives one NULL row). Callers add 1 to the result, so numbering
// starts at 1 in an empty table and otherwise continues after the rows already there.
std::int64_t max_of(const db::Connection& db, std::string_view sql) {
    auto rs = db.query(sql);
    return rs.empty() ? 0 : rs.integer(0, 0).value_or(0);
}

// Left-pads with zeros to at least `width` digits, e.g. digits(7, 3) gives "007". A longer value
// is written in full and not cut.
std::string digits(long long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    return buf;
}

// One category of public work. `tipo` fills TIPO, `descricao` fills both the DESCRICAO prefix and
// JUSTIFICATIVA, and `unidade` fills UNIDADE of a CADOBRA row.
struct Kind {
    const char* tipo;
    const char* descricao;
    const char* unidade;
};
constexpr std::array<Kind, 5> kKinds = {{{"01 - EDIFICAÇÃO", "CONSTRUÇÃO DE ESCOLA MUNICIPAL", "01 - M2"},
                                         {"01 - EDIFICAÇÃO", "AMPLIAÇÃO DE UNIDADE DE SAÚDE", "01 - M2"},
                                         {"03 - PAVIMENTAÇÃO", "PAVIMENTAÇÃO ASFÁLTICA", "01 - M2"},
                                         {"04 - SANEAMENTO", "REDE DE GALERIAS PLUVIAIS", "02 - M"},
                                         {"05 - PONTES", "PONTE DE CONCRETO", "02 - M"}}};
constexpr std::array<const char*, 4> kFontes = {"RECURSO PROPRIO", "CONVENIO ESTADUAL", "OPERACAO DE CREDITO",
                                                "OUTROS"};
constexpr std::array<const char*, 4> kBairros = {"CENTRO", "VILA NOVA", "SÃO JOSÉ", "JARDIM DAS FLORES"};

} // namespace

// Only scale > 0 adds rows. The seed depends only on scale, so the same scale gives the same rows
// on every run.
void fill_large_works_annual(const db::Connection& db, int scale) {
    if (scale <= 0) return;
    std::minstd_rand rnd(20121101u + static_cast<unsigned>(scale));
    // Returns a value in [0, n). All the data comes from one sequence of picks. Values inside
    // braced initializer lists are evaluated left to right, so the sequence is fixed. Adding,
    // removing or moving any pick changes every row generated after it.
    auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };

    // Inspectors.
    const std::int64_t first_fiscal = max_of(db, "SELECT MAX(CODIGO) FROM CADFISCAL") + 1;
    const int fiscais = 10 * scale;
    // Reused for the creditors below, after being cleared.
    std::vector<db::Params> rows;
    for (int i = 0; i < fiscais; ++i)
        rows.push_back({first_fiscal + i, digits(10000000000LL + 7919LL * i, 11),
                        "ENGENHEIRO FISCAL Nº " + std::to_string(i + 1),
                        "PR-" + digits(40000 + i, 5) + "/D"});
    db.insert_many("INSERT INTO CADFISCAL (CODIGO, CPF, NOME, CREA) VALUES (?, ?, ?, ?)", rows);

    // Works, their inspectors and their measurements.
    const std::int64_t first = max_of(db, "SELECT MAX(SEQUENCIAL) FROM CADOBRA") + 1;
    const int works = 25 * scale;
    std::vector<db::Params> obras, vinculos, medicoes;
    for (int i = 0; i < works; ++i) {
        const std::int64_t seq = first + i;
        const Kind& k = kKinds[static_cast<std::size_t>(pick(kKinds.size()))];
        // Days stop at 28 so every month is valid. The start date stays in the same month with its
        // day capped at 28, e.g. day 26 + 4 gives 28, not 30.
        const Date registered{2012, 1 + pick(12), 1 + pick(28)};
        const Date start{registered.year, registered.month, std::min(28, registered.day + pick(5))};
        const std::int64_t cents = (5000000 + pick(100000000)) * 1LL;
        // Values follow the column list of the CADOBRA insert below, with EMPRESA written there as
        // the literal 1. About 5% of works get a NULL DATAINI.
        obras.push_back({seq,
                         digits(i + 1, 3) + "/2012",
                         std::string(k.descricao) + " Nº " + std::to_string(i + 1),
                         "RUA " + std::to_string(100 + pick(900)) + ", " + std::to_string(pick(3000)),
                         std::string(kBairros[static_cast<std::size_t>(pick(kBairros.size()))]),
                         std::string("85890000"),
                         std::string(k.tipo),
                         registered,
                         digits(1000 + seq % 9000, 4) + "-" + digits(1 + pick(20), 3),
                         std::string(k.descricao),
                         Decimal::scaled(10000 + pick(500000), 2),
                         Decimal::scaled(cents, 2),
                         pick(100) < 5 ? db::Param() : db::Param(start),
                         std::int64_t{60 + pick(300)},
                         std::string(kFontes[static_cast<std::size_t>(pick(kFontes.size()))]),
                         "02" + digits(2 + pick(6), 2) + "01",
                         std::string(k.unidade),
                         std::string(pick(3) ? "EXECUÇÃO INDIRETA" : "DIRETA"),
                         "25" + digits(pick(60), 2) + digits(pick(6000), 4),
                         "53" + digits(pick(60), 2) + digits(pick(6000), 4)});
        // One or two inspector links per work. The same inspector can be drawn twice. ART is
        // "2012" followed by seq·10+f in 7 digits, e.g. seq 12, f 1 gives "20120000121".
        const int n = 1 + pick(2);
        for (int f = 0; f < n; ++f)
            vinculos.push_back({first_fiscal + pick(fiscais), seq, "2012" + digits(seq * 10 + f, 7)});
        // There is one measurement per month, from the registration month to December, until 100%
        // is reached. Each step is 5–29 points, capped so the total is at most 100. PERCMED stores
        // the step, not the running total. A work registered late in the year, e.g. in November,
        // gets at most two measurements and may never reach "F".
        int percent = 0;
        for (int month = registered.month; month <= 12 && percent < 100; ++month) {
            const int step = 5 + pick(25);
            percent = std::min(100, percent + step);
            // About 2% of measurements carry a single space as CPF. The rest reuse the inspector
            // CPF formula, so they match a CADFISCAL row.
            const bool careless = pick(100) < 2;
            medicoes.push_back(
                {seq, Date{2012, month, 20 + pick(8)},
                 careless ? std::string(" ") : digits(10000000000LL + 7919LL * pick(fiscais), 11),
                 std::string("ENGENHEIRO FISCAL"),
                 "MEDIÇÃO Nº " + std::to_string(month - registered.month + 1), Decimal::scaled(step * 100, 2),
                 std::string(percent == 100 ? "F" : "P")});
        }
    }
    // Parent rows (CADFISCAL, then CADOBRA) go in before the link and measurement rows that
    // reference them.
    db.insert_many(
        "INSERT INTO CADOBRA (SEQUENCIAL, NUMERO, EMPRESA, DESCRICAO, LOCALIZACAO, BAIRRO, CEP, TIPO, DATA,"
        " COD_TCE, JUSTIFICATIVA, QUANT, VALOR, DATAINI, PRAZO, FONTE, CODLO, UNIDADE, REG_EXEC,"
        " LAT_INICIAL, LONG_INICIAL)"
        " VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        obras);
    db.insert_many("INSERT INTO CADOBRAFISCAL (NUMFISCAL, NUMOBRA, ART) VALUES (?, ?, ?)", vinculos);
    db.insert_many("INSERT INTO CADOBRAMEDICAO (NUMOBRA, DTMED, CPF, NOME, OBS, PERCMED, TIPOMED)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?)",
                   medicoes);

    // Judicial sentences: a budget line of modality 90 and element 91 and one of restos a pagar.
    std::int64_t ficha = max_of(db, "SELECT MAX(FICHA) FROM DESDIS");
    // The next two FICHA numbers after the current maximum: one for the year's sentence
    // commitments and one for restos a pagar.
    const std::int64_t year_line = ++ficha, rap_line = ++ficha;
    // The year line has the full classification and an endowment of 50000000·scale before scaling.
    // The restos line has no classification, a zero DOTAC, EXTRA "S" and its own BALCO.
    db.insert_many(
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA,"
        " PROJATIV, CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, CREDITO,"
        " EXTRA, BALCO) VALUES (?, 1, '02', '03', '001', '02', '062', '0002', '2002', ?, ?, ?, ?, ?,"
        " '001', '000', ?, ?, ?, ?)",
        {{year_line, std::string("3.3.90.91.00"), std::string("3"), std::string("3"), std::string("90"),
          std::string("91"), Decimal::scaled(50000000LL * scale, 2), std::string("OR"), std::string("N"),
          db::Param()},
         {rap_line, db::Param(), db::Param(), db::Param(), db::Param(), db::Param(), Decimal(0), db::Param(),
          std::string("S"), std::string("3211101000000")}});
    const std::int64_t codif = max_of(db, "SELECT MAX(CODIF) FROM DESFOR") + 1;
    const int creditors = 20 * scale;
    rows.clear();
    for (int i = 0; i < creditors; ++i)
        rows.push_back({codif + i, "BENEFICIÁRIO DE PRECATÓRIO Nº " + std::to_string(i + 1)});
    db.insert_many("INSERT INTO DESFOR (CODIF, CODTIP, NOME) VALUES (?, 2, ?)", rows);

    // Both counters are pre-incremented, so the first new commitment gets the current maximum + 1.
    // PKEMP stays shared with the restos that follow.
    std::int64_t pkemp = max_of(db, "SELECT MAX(PKEMP) FROM DESPES");
    std::int64_t nempg = max_of(db, "SELECT MAX(NEMPG) FROM DESPES");
    std::vector<db::Params> despes, restos, parcelas;
    // About 30% of commitments get 2–11 DESSUB instalments numbered from 1. The others get a
    // single instalment numbered 1. `pkemp` here is the commitment just pushed.
    for (int i = 0; i < 40 * scale; ++i) {
        despes.push_back(
            {++pkemp, ++nempg, year_line, codif + pick(creditors), Date{2012, 1 + pick(12), 1 + pick(28)},
             Decimal::scaled(100000 + pick(5000000), 2),
             "PRECATÓRIO - PROCESSO " + digits(pick(9999), 4) + "/" + std::to_string(2005 + pick(7))});
        const int n = pick(100) < 30 ? 2 + pick(10) : 1;
        for (int k = 0; k < n; ++k)
            parcelas.push_back({pkemp, std::int64_t{k + 1}});
    }
    // NEMPG is 8000 + i instead of the counter. Only every third row (i % 3 == 0) gets NEMPG_XML,
    // e.g. i 0, year 2011 gives "80002011". Dates and ANO_RESTO use the resto's year, 2010 or
    // 2011.
    for (int i = 0; i < 10 * scale; ++i) {
        const int year = 2010 + pick(2);
        restos.push_back({++pkemp, std::int64_t{8000 + i},
                          i % 3 ? db::Param() : db::Param(std::to_string(8000 + i) + std::to_string(year)),
                          rap_line, codif + pick(creditors), Date{year, 1 + pick(12), 1 + pick(28)},
                          Decimal::scaled(100000 + pick(3000000), 2), std::to_string(year),
                          "02" + digits(2 + pick(6), 2) + "01", std::string("02.061.0002.2002"),
                          std::string(pick(5) ? "3.3.90.91" : "3.1.90.91"),
                          std::string("REQUISIÇÃO DE PEQUENO VALOR")});
    }
    // Restos use a separate insert because they add NEMPG_XML, ANO_RESTO and the *_ANT columns.
    // The literal columns are shared by both inserts.
    db.insert_many(
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, PRODU, TPEM, ELEMENTO, CATEC,"
        " BALCO_TCE, VINGRUPO, VINCODIGO) VALUES (?, ?, ?, ?, ?, ?, ?, 'OR', '91', '3.3.90.91.00',"
        " '33390910000', '001', '000')",
        despes);
    db.insert_many(
        "INSERT INTO DESPES (PKEMP, NEMPG, NEMPG_XML, FICHA, CODIF, DATAE, VADEM, ANO_RESTO, CODLO_ANT,"
        " CFPRO_ANT, CATEC_ANT, PRODU, TPEM, ELEMENTO, CATEC, BALCO_TCE, VINGRUPO, VINCODIGO)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'OR', '91', '3.3.90.91.00', '33390910000', '001',"
        " '000')",
        restos);
    db.insert_many("INSERT INTO DESSUB (PKEMP, NUMSUB) VALUES (?, ?)", parcelas);
}

} // namespace korval
