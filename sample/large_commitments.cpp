// The expense execution of the large data set: for each scale unit about five thousand commitments
// spread over the year with their annulments, liquidations, liquidation reversals, invoices and
// other fiscal documents, a few hundred creditors, agreements, and the RAP of previous years with
// their liquidations in this year.
#include "sample/work_folder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace korval {

namespace {

// Returns the first column of the first row as an integer, or 0 when there are no rows or the
// value is null.
std::int64_t max_of(const db::Connection& db, std::string_view sql) {
    auto rs = db.query(sql);
    return rs.empty() ? 0 : rs.integer(0, 0).value_or(0);
}

// Zero-pads the value to at least the given width; wider values are kept whole.
std::string digits(long long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    return buf;
}

// Appends the check digit of a CPF or CNPJ under construction.
void check_digit(std::string& d, const int* weights) {
    int sum = 0;
    for (std::size_t i = 0; i < d.size(); ++i)
        sum += (d[i] - '0') * weights[i];
    int r = 11 - sum % 11;
    d.push_back(static_cast<char>('0' + (r >= 10 ? 0 : r)));
}

// Builds an eight-digit base from n mod 10^8, adds branch "0001" and two check digits, and formats
// the result as "XX.XXX.XXX/0001-DD". The first digit uses 12 weights and the second uses 13,
// matching the length of d at each step.
std::string cnpj(long long n) {
    static constexpr int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2},
                         w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    std::string d = digits(n % 100000000, 8) + "0001";
    check_digit(d, w1);
    check_digit(d, w2);
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" +
           d.substr(12);
}

// For example, n = 100000000 gives first digit 1, then sum 11 + 2 = 13, so r = 9. The result is
// "100.000.000-19".
std::string cpf(long long n) {
    static constexpr int w1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2}, w2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    std::string d = digits(n % 1000000000, 9);
    check_digit(d, w1);
    check_digit(d, w2);
    return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9);
}

// A budget line the commitments are drawn on. Empty source fields become nulls through
// text_or_null.
struct Line {
    std::int64_t ficha = 0;
    std::string catec; // "3.3.90.39.00"
    std::string vingrupo, vincodigo;
};

// The court expense code of a nature: one character and the ten digits of the nature.
std::string balco_tce(const std::string& catec) {
    std::string d;
    for (char c : catec)
        if (c >= '0' && c <= '9') d.push_back(c);
    d.resize(10, '0');
    return "3" + d;
}

// Budgetary lines with a nature: those already there, or a set of the Prefeitura's own.
std::vector<Line> budget_lines(const db::Connection& db) {
    std::vector<Line> lines;
    for (const auto& row : db.query("SELECT FIRST 5000 FICHA, CATEC, VINGRUPO, VINCODIGO FROM DESDIS"
                                    " WHERE EXTRA = 'N' AND CATEC LIKE '_._.__.__%' ORDER BY FICHA"))
        lines.push_back(
            {*row.integer("FICHA"), row.text("CATEC"), row.text("VINGRUPO"), row.text("VINCODIGO")});
    if (!lines.empty()) return lines;
    static constexpr std::array<const char*, 4> kNatures = {"3.1.90.11.00", "3.3.90.30.00", "3.3.90.39.00",
                                                            "4.4.90.52.00"};
    std::vector<db::Params> rows;
    std::int64_t ficha = max_of(db, "SELECT MAX(FICHA) FROM DESDIS");
    for (int i = 0; i < 40; ++i) {
        const std::string catec = kNatures[i % kNatures.size()];
        lines.push_back({++ficha, catec, "001", "000"});
        rows.push_back({ficha, catec, Decimal::scaled(5000000000 + i * 1234567, 2)});
    }
    db.insert_many(
        "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV,"
        " CATEC, VINGRUPO, VINCODIGO, DOTAC, CREDITO, EXTRA) VALUES (?, 1, '02', '001', '04', '122',"
        " '0002', '2001', ?, '001', '000', ?, 'OR', 'N')",
        rows);
    return lines;
}

// A liquidation or a reversal, numbered in date order once all are known.
struct Liquidation {
    std::int64_t pkemp, numsub, numsuba;
    Date date;
    std::int64_t cents; // negative on reversals
    std::string doc;
    bool invoice;
    int other_type; // 0: none, else the court type of another document
    std::int64_t nota;
};

// Commitments pick an index from 0 to 8, so indexes 7 and 8, about two in nine, have no bidding.
constexpr std::array<const char*, 7> kLicit = {"PREGÃO PRESENCIAL", "PREGÃO ELETRÔNICO", "DISPENSA",
                                               "CONVITE",           "TOMADA DE PREÇOS",  "CONCORRÊNCIA",
                                               "INEXIGIBILIDADE"};
constexpr std::array<const char*, 6> kObjects = {
    "AQUISIÇÃO DE MATERIAL DE CONSUMO", "PRESTAÇÃO DE SERVIÇOS DE MANUTENÇÃO", "FORNECIMENTO DE COMBUSTÍVEL",
    "AQUISIÇÃO DE MEDICAMENTOS",        "SERVIÇOS DE TRANSPORTE ESCOLAR",      "FOLHA DE PAGAMENTO"};
constexpr std::array<const char*, 5> kDocs = {"NOTA FISCAL", "RECIBO", "FOLHA DE PAGAMENTO", "CONTRATO",
                                              "DIÁRIA"};

} // namespace

void fill_large_commitments(const db::Connection& db, int scale) {
    if (scale <= 0) return;
    std::minstd_rand rnd(20120301u + static_cast<unsigned>(scale));
    auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
    // Turns a zero-based day of the year into a date by subtracting whole months. For example, day
    // 40 becomes 9 after January and lands on February 10.
    auto day_of_year = [](int year, int day) {
        Date d{year, 1, 1};
        while (day >= Date::days_in_month(year, d.month))
            day -= Date::days_in_month(year, d.month++);
        d.day = 1 + day;
        return d;
    };
    // Adds days and rolls over into later months, but never past the start year: a date that would
    // run past December is clamped to December 31. For example, December 20 plus 15 days gives
    // December 31.
    auto later = [&](const Date& d, int days) {
        Date r = d;
        r.day += days;
        while (r.day > Date::days_in_month(r.year, r.month)) {
            r.day -= Date::days_in_month(r.year, r.month);
            if (++r.month > 12) return Date{d.year, 12, 31};
        }
        return r;
    };

    const std::vector<Line> lines = budget_lines(db);

    // RAP lines: extra-budgetary accounts of unpaid commitments of previous years.
    std::int64_t ficha = max_of(db, "SELECT MAX(FICHA) FROM DESDIS");
    std::vector<db::Params> rows;
    std::vector<std::int64_t> rap_lines;
    // Ten extra-budgetary lines with EXTRA 'S' and zero dotation, alternating between two BALCO
    // accounts. The RAP commitments cycle through them.
    for (int i = 0; i < 10; ++i) {
        rap_lines.push_back(++ficha);
        rows.push_back({ficha, std::string(i % 2 ? "3211101000000" : "3211201000000")});
    }
    db.insert_many(
        "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV,"
        " VINGRUPO, VINCODIGO, DOTAC, EXTRA, BALCO) VALUES (?, 1, '02', '001', '04', '122', '0002',"
        " '2001', '001', '000', 0, 'S', ?)",
        rows);

    // Creditors: legal persons with a CNPJ, natural persons with a CPF, one in twenty-five mistyped.
    const std::int64_t first_codif = max_of(db, "SELECT MAX(CODIF) FROM DESFOR") + 1;
    const int creditors = 300 * scale;
    rows.clear();
    for (int i = 0; i < creditors; ++i) {
        // Seven in ten creditors (i % 10 < 7) are legal persons; the rest are natural persons.
        const bool legal = i % 10 < 7;
        std::string doc = legal ? cnpj(10000000LL + 7919LL * i) : cpf(100000000LL + 104729LL * i);
        // Every twenty-fifth creditor has its last check digit bumped by one, with 9 wrapping to
        // 0, so its document no longer checks.
        if (i % 25 == 24) doc.back() = doc.back() == '9' ? '0' : static_cast<char>(doc.back() + 1);
        rows.push_back({first_codif + i, std::int64_t{legal ? 1 : 2}, doc,
                        (legal ? "EMPRESA FORNECEDORA Nº " : "PRESTADOR AUTÔNOMO Nº ") +
                            std::to_string(i + 1) + (legal ? " LTDA" : "")});
    }
    db.insert_many("INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (?, ?, ?, ?)", rows);

    // Agreements.
    const int agreements = 20 * scale;
    // Numbered from 50000 up, apart from the hand-made agreements of the demo.
    const std::int64_t first_agreement = 50000 + max_of(db, "SELECT COUNT(*) FROM CADCONV");
    std::vector<std::string> convenios;
    rows.clear();
    for (int i = 0; i < agreements; ++i) {
        // For example, a first number of 50000 gives "5000011" (year 2011) for i = 0 and "5000112"
        // for i = 1. Every third agreement (i % 3 == 0) is from 2011.
        convenios.push_back(digits(first_agreement + i, 5) + (i % 3 ? "12" : "11"));
        rows.push_back({convenios.back(), std::string(i % 3 ? "2012" : "2011")});
    }
    db.insert_many("INSERT INTO CADCONV (CONVENIO, ANO, VINGRUPO, VINCODIGO) VALUES (?, ?, '001', '701')",
                   rows);

    // Commitments of the year in date order, their annulments and liquidations.
    std::int64_t pkemp = max_of(db, "SELECT MAX(PKEMP) FROM DESPES");
    std::int64_t nempg = max_of(db, "SELECT MAX(NEMPG) FROM DESPES");
    const int commitments = 5000 * scale;
    std::vector<int> days;
    for (int i = 0; i < commitments; ++i)
        days.push_back(pick(366));
    // Sorting the days makes PKEMP and NEMPG rise with the commitment date.
    std::sort(days.begin(), days.end());
    std::vector<db::Params> despes, annulments;
    std::vector<Liquidation> liquidations;
    std::vector<std::pair<Date, std::size_t>> annulment_order;
    // Each liquidation takes the next number from here, so invoice and document numbers never
    // repeat within a run.
    std::int64_t nota = 100000;
    // Splits the amount into parts, and the last part absorbs the remainder: 1000 in 3 parts gives
    // 333, 333 and 334. Of the draw kind, values below 70 give an invoice, 70 to 84 another
    // document of a court type, 95 and above type 1, and 85 to 94 nothing.
    auto liquidate = [&](std::int64_t pk, const Date& from, std::int64_t cents, int parts, int spread) {
        for (int k = 0; k < parts; ++k) {
            Liquidation l;
            l.pkemp = pk;
            l.numsub = k + 1;
            l.numsuba = 0;
            l.date = later(from, pick(spread));
            l.cents = k + 1 < parts ? cents / parts : cents - cents / parts * (parts - 1);
            l.doc = std::string(kDocs[pick(kDocs.size())]) + " " + std::to_string(pick(9999));
            const int kind = pick(100);
            l.invoice = kind < 70;
            static constexpr int kOtherTypes[] = {25, 23, 14, 9};
            l.other_type = kind >= 95 ? 1 : (kind >= 70 && kind < 85 ? kOtherTypes[pick(4)] : 0);
            l.nota = ++nota;
            liquidations.push_back(l);
            // A reversal takes a sub-number after all the parts (parts + k + 1), points at its
            // part through numsuba, and comes up to 14 days later for a half to a quarter of the
            // part. Since it copies the invoice flag, document type and nota, it produces the same
            // kinds of rows as the part it reverses.
            if (pick(100) < 3) { // a reversal of part of it
                Liquidation r = l;
                r.numsub = parts + k + 1;
                r.numsuba = k + 1;
                r.date = later(l.date, pick(15));
                r.cents = -(l.cents / (2 + pick(3)));
                r.doc = "ESTORNO DE LIQUIDAÇÃO";
                liquidations.push_back(r);
            }
        }
    };
    auto text_or_null = [](const std::string& s) { return s.empty() ? db::Param() : db::Param(s); };
    for (int i = 0; i < commitments; ++i) {
        const Line& line = lines[static_cast<std::size_t>(pick(static_cast<int>(lines.size())))];
        const Date date = day_of_year(2012, days[i]);
        const int t = pick(100);
        // Commitment types split as 60% "OR", 25% "ES" and 15% "GL".
        const std::string tpem = t < 60 ? "OR" : (t < 85 ? "ES" : "GL");
        const std::int64_t cents = 5000 + pick(100) * pick(50000) + pick(100000);
        const std::size_t licit = static_cast<std::size_t>(pick(kLicit.size() + 2));
        const bool with_licit = licit < kLicit.size();
        const bool agreement = pick(100) < 5;
        const std::string& catec = line.catec;
        const std::int64_t pk = ++pkemp;
        // The element is the nature's characters 7–8, which every CATEC chosen here has. About 5%
        // of commitments get an agreement and 30% a contract number.
        despes.push_back(
            {pk, ++nempg, line.ficha, date, Decimal::scaled(cents, 2), Decimal(0), tpem, catec.substr(7, 2),
             std::string("00"), catec, balco_tce(catec),
             agreement ? db::Param(convenios[static_cast<std::size_t>(pick(agreements))]) : db::Param(),
             pick(100) < 30 ? db::Param(digits(pick(200) + 1, 4) + "/2012") : db::Param(),
             first_codif + pick(creditors), with_licit ? db::Param(std::string(kLicit[licit])) : db::Param(),
             with_licit ? db::Param(digits(pick(150) + 1, 4) + "/12") : db::Param(),
             std::string(kObjects[pick(kObjects.size())]) + " - PROCESSO " + std::to_string(pick(9000) + 1),
             text_or_null(line.vingrupo), text_or_null(line.vincodigo)});
        // About 5% of commitments get an annulment: a row of its own with a new PKEMP, pointing at
        // the commitment. It is dated up to 29 days later, for minus a whole share to a quarter of
        // the amount. Position 7 holds a placeholder 0 until the numbering below.
        if (pick(100) < 5) {
            annulment_order.emplace_back(later(date, pick(30)), annulments.size());
            annulments.push_back({++pkemp, pk, nempg, line.ficha, annulment_order.back().first,
                                  Decimal::scaled(-(cents / (1 + pick(4))), 2),
                                  std::string(pick(2) ? "AN" : "DA"), std::int64_t{0},
                                  std::string("ANULAÇÃO DE EMPENHO")});
        }
        // 85% of commitments are liquidated at 90% of their value, in 1 to 3 parts within 45 days.
        if (pick(100) < 85) liquidate(pk, date, cents * 9 / 10, 1 + pick(3), 45);
    }
    // Annulment numbers in date order.
    std::stable_sort(annulment_order.begin(), annulment_order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < annulment_order.size(); ++k)
        annulments[annulment_order[k].second][7] = static_cast<std::int64_t>(k + 1);

    // RAP commitments of 2010 and 2011 on the RAP lines, most liquidated during this year.
    std::vector<db::Params> rap;
    // Three in four RAP commitments come from 2011, every fourth from 2010. They are numbered from
    // 1, and every seventh (i % 7 == 0) also carries "year/number". 80% are liquidated in full, in
    // one part within 30 days of a day among the first 300 of 2012.
    for (int i = 0; i < 500 * scale; ++i) {
        const int year = i % 4 ? 2011 : 2010;
        const std::int64_t cents = 10000 + pick(2000000);
        const std::int64_t number = 1 + i;
        rap.push_back(
            {++pkemp, number,
             i % 7 ? db::Param() : db::Param(std::to_string(year) + "/" + std::to_string(number)),
             rap_lines[static_cast<std::size_t>(i) % rap_lines.size()], day_of_year(year, pick(365)),
             Decimal::scaled(cents, 2), std::string("OR"), std::string("39"), std::string("3.3.90.39.00"),
             std::string("33390390000"), first_codif + pick(creditors),
             "RESTOS A PAGAR - " + std::string(kObjects[pick(kObjects.size())]), std::to_string(year)});
        if (pick(100) < 80) liquidate(pkemp, day_of_year(2012, pick(300)), cents, 1, 30);
    }

    db.insert_many(
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SATUA, TPEM, ELEMENTO, DESDOBRO, CATEC,"
        " BALCO_TCE, CONVENIO, CONTRATO, CODIF, LICIT, NUMLICMOD, PRODU, VINGRUPO, VINCODIGO)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        despes);
    db.insert_many(
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM, TPEM, ESTORNOSEQ_ORDCRONOL, PRODU)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        annulments);
    db.insert_many("INSERT INTO DESPES (PKEMP, NEMPG, NEMPG_XML, FICHA, DATAE, VADEM, TPEM, ELEMENTO, CATEC,"
                   " BALCO_TCE, CODIF, PRODU, ANO_RESTO, VINGRUPO, VINCODIGO)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '001', '000')",
                   rap);

    // Liquidations and reversals with their chronological numbers in date order, their invoices and
    // other documents.
    std::stable_sort(liquidations.begin(), liquidations.end(),
                     [](const Liquidation& a, const Liquidation& b) { return a.date < b.date; });
    std::vector<db::Params> viewliq, notas, docs;
    std::int64_t seq = max_of(db, "SELECT MAX(LIQSEQ_ORDCRONOL) FROM VIEWLIQ");
    for (const Liquidation& l : liquidations) {
        viewliq.push_back({l.pkemp, l.numsub, l.numsuba ? db::Param(l.numsuba) : db::Param(), l.date,
                           Decimal::scaled(l.cents, 2), ++seq, l.doc});
        // The invoice series is "1", except that every fifth nota (nota % 5 == 0) gets an empty
        // series.
        if (l.invoice)
            notas.push_back({l.pkemp, l.numsub, l.nota, std::string(l.nota % 5 ? "1" : ""),
                             Decimal::scaled(l.cents, 2), l.date});
        // Every fiftieth nota (nota % 50 == 0) gets a null document date.
        if (l.other_type)
            docs.push_back({l.pkemp, l.numsub, "DOC-" + std::to_string(l.nota), std::int64_t{l.other_type},
                            l.nota % 50 ? db::Param(l.date) : db::Param(), Decimal::scaled(l.cents, 2)});
    }
    db.insert_many("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, LIQSEQ_ORDCRONOL, DOC)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?)",
                   viewliq);
    db.insert_many("INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, VALOR, DTLAN) VALUES (?, ?, ?, ?, ?, ?)",
                   notas);
    db.insert_many("INSERT INTO VIEWLIQ_DOCFISCAL (PKEMP, NUMSUB, NUMDOC, TIPODOC, DATADOC, VALORDOC)"
                   " VALUES (?, ?, ?, ?, ?, ?)",
                   docs);
}

} // namespace korval
