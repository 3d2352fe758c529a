// The agreements of the large data set: for each scale unit forty agreements of the Prefeitura, a
// quarter of them started the year before and still in force, each on a fund source of its own with
// its revenue line, one amendment term each, and the revenue entries of the year: two transfers a
// month, the monthly income of investing them, and a reversal now and then.
#include "sample/work_folder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace korval {

namespace {

// Returns the first column of the first row, or 0 when there is no row or its value is NULL. New
// keys are numbered after the current MAX.
std::int64_t max_of(const db::Connection& db, std::string_view sql) {
    auto rs = db.query(sql);
    return rs.empty() ? 0 : rs.integer(0, 0).value_or(0);
}

// Pads with zeros to width: digits(7, 3) is "007". A value that is wider keeps all of its digits.
std::string digits(long long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    return buf;
}

// An agreement fund of the court's ranges, different for the first few hundred agreements.
int fund_of(int i) {
    // Agreements 0 to 99 take funds 150 to 249.
    if (i < 100) return 150 + i;
    // Agreements 100 to 199 take funds 380 to 489.
    if (i < 200) return 380 + (i - 100) % 110;
    // From 200 on, funds cycle through 700 to 998. Agreement 499 gets 700 again, like agreement
    // 200, so later agreements share earlier funds.
    return 700 + (i - 200) % 299;
}

// A transfer revenue prefix of the fund's range.
std::string_view transfer_prefix(int fund) {
    // Funds up to 299, funds from 300 to 500 and funds above 500 each have their own prefix.
    if (fund <= 299) return "4172135";
    if (fund <= 500) return "4172233";
    return "4176103";
}

// Cycled by i % 5, one object per agreement.
constexpr std::array<const char*, 5> kObjects = {"AQUISIÇÃO DE EQUIPAMENTOS PARA A SAÚDE",
                                                 "TRANSPORTE ESCOLAR", "PAVIMENTAÇÃO DE VIAS URBANAS",
                                                 "CONSTRUÇÃO DE CRECHE", "APOIO À AGRICULTURA FAMILIAR"};

} // namespace

void fill_large_agreements(const db::Connection& db, int scale) {
    // A scale of zero or less writes nothing.
    if (scale <= 0) return;
    // The seed depends on scale, so a given scale always produces the same rows.
    std::minstd_rand rnd(20120530u + static_cast<unsigned>(scale));
    // Returns a value from 0 to n - 1.
    auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
    const int agreements = 40 * scale;

    // Grantors and the receiving account.
    const std::int64_t codif = max_of(db, "SELECT MAX(CODIF) FROM DESFOR") + 1;
    // Agreement i uses the grantor codif + i % 3, so the three grantors take turns.
    db.insert_many(
        "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (?, 1, ?, ?)",
        {{codif, std::string("00.530.493/0001-71"), std::string("MINISTÉRIO DA SAÚDE")},
         {codif + 1, std::string("08.597.121/0001-74"), std::string("SECRETARIA DE ESTADO DA SAÚDE")},
         {codif + 2, std::string("76.416.965/0001-21"), std::string("SECRETARIA DE ESTADO DA EDUCAÇÃO")}});
    // One account of company 1 receives every agreement.
    const std::int64_t conta = max_of(db, "SELECT MAX(CONTA) FROM DESCON") + 1;
    db.execute(
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO) VALUES (?, 1, '001', '0456-7',"
        " '77001-2', '3112101000000')",
        {conta});

    // Fund sources (group 088) and revenue codes of their own.
    std::set<int> funds;
    std::vector<db::Params> vinculos, codes, lines, convenios, termos, entries;
    // A fund seen before gets no second VINCODIGO row; the row is made from the first agreement
    // that uses it.
    for (int i = 0; i < agreements; ++i)
        if (funds.insert(fund_of(i)).second)
            vinculos.push_back({digits(fund_of(i), 3), "01" + digits(fund_of(i), 3)});
    db.insert_many("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE2, VINCULADO)"
                   " VALUES ('088', ?, 'CONVÊNIO', ?, 'S')",
                   vinculos);
    // One investment-income revenue code is shared by every agreement of the scale, for example
    // "8.8.9.00001" when scale is 1.
    const std::string aplicacao = "8.8.9." + digits(scale, 5);
    codes.push_back({aplicacao, std::string("4132510000000")});

    // ficha and nlanc are incremented before each use, so new rows continue after the stored
    // maximum.
    std::int64_t ficha = max_of(db, "SELECT MAX(FICHA) FROM RECDIS");
    std::int64_t nlanc = max_of(db, "SELECT MAX(NLANC) FROM RECEIT");
    // Agreement numbers start at 70000 plus the number of agreements already stored.
    const std::int64_t first_convenio = 70000 + max_of(db, "SELECT COUNT(*) FROM CADCONV");
    for (int i = 0; i < agreements; ++i) {
        const int fund = fund_of(i);
        // Example: i = 0 at scale 1 gives "8.8.8.0000101".
        const std::string codre = "8.8.8." + digits(i + 1, 5) + digits(scale % 100, 2);
        codes.push_back({codre, std::string(transfer_prefix(fund)) + digits(i + 1, 6)});
        // Each agreement takes two consecutive FICHA numbers: the first for transfers, the second
        // for investment income.
        const std::int64_t transfer_line = ++ficha, income_line = ++ficha;
        lines.push_back({transfer_line, codre, digits(fund, 3)});
        lines.push_back({income_line, aplicacao, digits(fund, 3)});

        // One agreement in four, those with i % 4 == 3, started in 2011 on a random date.
        const bool earlier = i % 4 == 3;
        // Agreements of this year spread their start months over the year by position: with 40
        // agreements, i = 20 starts in July. Days stay within 1 to 28, so the same day a year
        // later is valid.
        const Date start = earlier ? Date{2011, 1 + pick(12), 1 + pick(28)}
                                   : Date{2012, 1 + (i * 12) / agreements, 1 + pick(28)};
        const Date due{start.year + 1, start.month, start.day};
        // Example: "7000012" becomes NUMCONV "70000/12".
        const std::string convenio = digits(first_convenio + i, 5) + (earlier ? "11" : "12");
        // The value is in hundredths, given to Decimal::scaled with two decimals: 50,000.00 up to
        // 2,049,999.99. The counterpart is a twentieth of it.
        const std::int64_t valor = 5000000 + pick(200000000);
        // Publication is three days after the start, capped at the 28th.
        const Date published{start.year, start.month, std::min(28, start.day + 3)};
        // i % 7 == 6 gives "6"; otherwise odd i gives "5" and even i gives "4". For example, i =
        // 13 gives "6".
        const std::string tipo = i % 7 == 6 ? "6" : i % 2 ? "5" : "4";
        convenios.push_back({convenio, convenio.substr(0, 5) + "/" + convenio.substr(5), tipo, conta,
                             digits(fund, 3), codre, codif + i % 3, start, due, published,
                             Decimal::scaled(valor, 2), Decimal::scaled(valor / 20, 2),
                             std::string(kObjects[i % kObjects.size()])});
        // Each agreement gets one amendment ending on 30 June 2013, worth a tenth of its value.
        termos.push_back(
            {convenio, std::string("1/2012"), Date{2013, 6, 30}, Date{2012, 1 + pick(12), 1 + pick(28)},
             std::string("PRORROGAÇÃO DE PRAZO E ACRÉSCIMO DE VALOR"), Decimal::scaled(valor / 10, 2)});

        // Two transfers a month, the month's investment income, a reversal in one month of ten.
        for (int month = 1; month <= 12; ++month) {
            // An agreement started this year has no entries before its start month; those started
            // the year before have entries in all twelve months.
            if (!earlier && month < start.month) continue;
            for (int k = 0; k < 2; ++k)
                entries.push_back({++nlanc, transfer_line, Date{2012, month, 1 + pick(28)},
                                   Decimal::scaled(100000 + pick(5000000), 2)});
            // Income is dated on the last day of the month.
            entries.push_back({++nlanc, income_line, Date{2012, month, Date::days_in_month(2012, month)},
                               Decimal::scaled(100 + pick(50000), 2)});
            // The month satisfies (i + month) % 10 == 0, which gives one or two months per
            // agreement. For example, i = 8 gives February and December. The amount is negative.
            if ((i + month) % 10 == 0)
                entries.push_back({++nlanc, transfer_line, Date{2012, month, 1 + pick(28)},
                                   Decimal::scaled(-(1000 + pick(100000)), 2)});
        }
    }
    // Writes the shared income code plus one transfer code per agreement.
    db.insert_many("INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES (?, 'TRANSFERÊNCIA DE CONVÊNIO', ?)",
                   codes);
    db.insert_many("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, TOTOR, EXTRA)"
                   " VALUES (?, 1, ?, '088', ?, 0, 'N')",
                   lines);
    db.insert_many("INSERT INTO CADCONV (CONVENIO, NUMCONV, TIPO, CONTA, VINGRUPO, VINCODIGO, CODRE, "
                   "CODIF_CONC, EMPRESA,"
                   " DATA, DTVENC, DTPUB, NUMEDICAOPUB, VALOR, VALORCONTRAPARTIDA, ESPECIF)"
                   " VALUES (?, ?, ?, ?, '088', ?, ?, ?, 1, ?, ?, ?, '9001', ?, ?, ?)",
                   convenios);
    db.insert_many(
        "INSERT INTO CADCONVADITAMENTO (CONVENIO, TERMO, DATAENCERRAMENTO, DTLAN, DESCRICAO, VALOR)"
        " VALUES (?, ?, ?, ?, ?, ?)",
        termos);
    db.insert_many("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (?, ?, ?, ?)", entries);
}

} // namespace korval
