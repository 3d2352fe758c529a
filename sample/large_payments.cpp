// The payments of the large data set: most liquidations of the Prefeitura paid a few days later, some
// in two parts or from two accounts, with retentions, their payment orders and a few reversals; the
// RAP liquidations paid and some RAP commitments cancelled; the creditors' bank accounts; and the
// journal entries of the payments with the floating-debt cancellations among them.
#include "sample/work_folder.h"

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace korval {

namespace {

// Returns the first column of the first row, or 0 when there is no row or the value is null, so
// new keys start at 1 in an empty table.
std::int64_t max_of(const db::Connection& db, std::string_view sql) {
    auto rs = db.query(sql);
    return rs.empty() ? 0 : rs.integer(0, 0).value_or(0);
}

// The date `days` later, kept within its year.
Date plus_days(Date d, int days) {
    // Unlike a plain date addition, this never leaves the year. For example, December 25 plus 10
    // yields December 31.
    d.day += days;
    while (d.day > Date::days_in_month(d.year, d.month)) {
        d.day -= Date::days_in_month(d.year, d.month);
        if (++d.month > 12) return Date{d.year, 12, 31};
    }
    return d;
}

struct Account {
    std::int64_t conta;
    // True for BALCO beginning with "3111" (the cash group of the query), false for "3112".
    bool cash;
};

// The Prefeitura's cash and bank accounts: those already there, or a cash account and six banks.
std::vector<Account> paying_accounts(const db::Connection& db) {
    std::vector<Account> accounts;
    for (const auto& row :
         db.query("SELECT CONTA, BALCO FROM DESCON WHERE EMPRESA = 1 AND (BALCO LIKE '3111%'"
                  " OR BALCO LIKE '3112%') ORDER BY CONTA"))
        accounts.push_back({*row.integer("CONTA"), row.text("BALCO").rfind("3111", 0) == 0});
    const bool has_bank =
        std::any_of(accounts.begin(), accounts.end(), [](const Account& a) { return !a.cash; });
    // Existing accounts are used only when there are at least three and one of them is a bank.
    // Otherwise the new cash account and six banks are appended to whatever was found; for
    // example, two cash accounts and no bank end up as nine accounts.
    if (has_bank && accounts.size() >= 3) return accounts;
    // Each entry is bank code, agency and name. Entries repeat, so the six accounts belong to four
    // banks.
    static constexpr std::array<std::array<const char*, 3>, 6> kBanks = {
        {{"001", "0358-9", "BANCO DO BRASIL"},
         {"104", "0527-1", "CAIXA ECONÔMICA"},
         {"001", "0358-9", "BANCO DO BRASIL"},
         {"237", "2231-4", "BRADESCO"},
         {"748", "0712-0", "SICREDI"},
         {"104", "0527-1", "CAIXA ECONÔMICA"}}};
    std::int64_t conta = max_of(db, "SELECT MAX(CONTA) FROM DESCON");
    std::vector<db::Params> rows;
    rows.push_back({++conta, db::Param(), db::Param(), db::Param(), std::string("CAIXA GERAL"),
                    std::string("3111101000000")});
    accounts.push_back({conta, true});
    for (std::size_t i = 0; i < kBanks.size(); ++i) {
        // For example, i = 2 gives CONTAC "10014-2" and BALCO "3112101011002". These codes, like
        // the cash account's "3111…", match the query's prefixes, so a later run finds these
        // accounts again.
        rows.push_back({++conta, std::string(kBanks[i][0]), std::string(kBanks[i][1]),
                        std::to_string(10000 + 7 * i) + "-" + std::to_string(i), std::string(kBanks[i][2]),
                        "311210101" + std::to_string(1000 + i)});
        accounts.push_back({conta, false});
    }
    db.insert_many(
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, NOME_COMPLETO, BALCO, VINGRUPO,"
        " VINCODIGO) VALUES (?, 1, ?, ?, ?, ?, ?, '001', '000')",
        rows);
    return accounts;
}

// Financial document types, with the court type their description gives in the payment files.
constexpr std::array<const char*, 10> kDocTypes = {
    "CHEQUE", "AVISO DE DÉBITO", "BORDERÔ",           "FOLHA DE PAGAMENTO", "DOC",
    "TED",    "ORDEM BANCÁRIA",  "DEPÓSITO EM CONTA", "ENCONTRO DE CONTA",  "PAGAMENTO ELETRÔNICO"};

// A liquidation to pay.
struct Liquidation {
    // nempg and codif are 0 when the source column is null.
    std::int64_t pkemp, numsub, nempg, codif;
    Date date;
    std::int64_t cents;
    // True for lines whose EXTRA is not 'N', i.e. the RAP lines the query admits through BALCO
    // '3211%'.
    bool rap;
};

// A payment or a reversal row, numbered in date order within its sequence once all are known.
struct Payment {
    std::int64_t pkemp, numsub, nempg;
    Date date;
    std::int64_t cents, discount;
    std::int64_t conta;
    std::string cheqn;
    std::int64_t tipo;  // 0: none
    std::int64_t ordpg; // 0: none
    int sequence;       // 0 budget payment, 1 budget reversal, 2 RAP write-off, 3 RAP reversal
    std::size_t group;  // rows of one payment share the number
};

} // namespace

void fill_large_payments(const db::Connection& db, int scale) {
    // The seed depends only on `scale`, so a rerun with the same scale draws the same values.
    if (scale <= 0) return;
    std::minstd_rand rnd(20120419u + static_cast<unsigned>(scale));
    auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };

    const std::vector<Account> accounts = paying_accounts(db);
    std::vector<std::int64_t> banks;
    std::int64_t cash = 0;
    for (const Account& a : accounts)
        if (a.cash)
            cash = a.conta;
        else
            banks.push_back(a.conta);
    if (!cash) cash = banks.front();

    // Document types.
    std::int64_t tipo = max_of(db, "SELECT MAX(CODIGO) FROM TIPO_DOC_FINANCEIRO");
    // The ten document types get consecutive codes from here, so first_tipo + pick(10) always
    // names one of them.
    const std::int64_t first_tipo = tipo + 1;
    std::vector<db::Params> rows;
    for (const char* d : kDocTypes)
        rows.push_back({++tipo, std::string(d)});
    db.insert_many("INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR) VALUES (?, ?)", rows);

    // Creditors' accounts: most have a default one, some another before it, a few none.
    rows.clear();
    // Only creditors without any bank account are handled, so a rerun adds nothing for them. kind
    // 0-9 (10%) gets no account; kind 10-24 (15%) first gets a non-default account at bank 237.
    // Every creditor not skipped gets a default one.
    for (const auto& row : db.query("SELECT CODIF FROM DESFOR WHERE NOT EXISTS (SELECT 1 FROM DESFOR_BANCO B"
                                    " WHERE B.CODIF = DESFOR.CODIF) ORDER BY CODIF")) {
        const std::int64_t codif = *row.integer("CODIF");
        const int kind = pick(100);
        if (kind < 10) continue;
        if (kind < 25)
            rows.push_back({codif, std::string("237"), std::string("2231"),
                            std::to_string(100000 + codif) + "-" + std::to_string(codif % 10),
                            std::string("N")});
        // Odd codes go to bank 001/0358, even codes to 104/0527. For example, CODIF 37 gives
        // "001", "0358", "20037-1".
        rows.push_back({codif, std::string(codif % 2 ? "001" : "104"),
                        std::string(codif % 2 ? "0358" : "0527"),
                        std::to_string(20000 + codif) + "-" + std::to_string(codif % 9), std::string("S")});
    }
    db.insert_many("INSERT INTO DESFOR_BANCO (CODIF, BANCO, AGENCIA, CONTA, PADRAO) VALUES (?, ?, ?, ?, ?)",
                   rows);

    // The liquidations of the Prefeitura not yet paid, budgetary and RAP, in date order.
    std::vector<Liquidation> liquidations;
    // Liquidations with a positive value and a date, budgetary (EXTRA 'N') or RAP (BALCO 3211…),
    // that no DESSUB row already pays through NUMLIQ. They are sorted by date for repeatable
    // draws.
    for (const auto& row : db.query(
             "SELECT L.PKEMP, L.NUMSUB, L.DATAE, L.VADEM, D.NEMPG, D.CODIF, E.EXTRA, E.BALCO FROM VIEWLIQ L"
             " JOIN DESPES D ON D.PKEMP = L.PKEMP JOIN DESDIS E ON E.FICHA = D.FICHA"
             " WHERE E.EMPRESA = 1 AND L.VADEM > 0 AND L.DATAE IS NOT NULL"
             " AND (E.EXTRA = 'N' OR E.BALCO LIKE '3211%')"
             " AND NOT EXISTS (SELECT 1 FROM DESSUB S WHERE S.PKEMP = L.PKEMP AND S.NUMLIQ = L.NUMSUB)"
             " ORDER BY L.DATAE, L.PKEMP, L.NUMSUB")) {
        // A null VADEM counts as zero. The value is kept as whole cents and written back later
        // with Decimal::scaled(…, 2).
        const Decimal value = row.decimal("VADEM").value_or(Decimal());
        liquidations.push_back({*row.integer("PKEMP"), *row.integer("NUMSUB"),
                                row.integer("NEMPG").value_or(0), row.integer("CODIF").value_or(0),
                                *row.date("DATAE"), static_cast<std::int64_t>(value.rescale(2).raw()),
                                row.text("EXTRA") != "N"});
    }
    // The highest NUMSUB per commitment, so new sub-rows continue after it. An absent key starts
    // at 0 through operator[], so the first new row is 1.
    std::map<std::int64_t, std::int64_t> last_sub;
    for (const auto& row : db.query("SELECT PKEMP, MAX(NUMSUB) AS LAST_SUB FROM DESSUB GROUP BY PKEMP"))
        last_sub[*row.integer("PKEMP")] = row.integer("LAST_SUB").value_or(0);

    std::vector<Payment> payments;
    std::vector<db::Params> dessub, ordpag, condia;
    std::int64_t ordpg = max_of(db, "SELECT MAX(ORDPG) FROM ORDPAG");
    std::size_t group = 0;
    for (const Liquidation& l : liquidations) {
        // One liquidation in ten stays unpaid.
        if (pick(100) >= 90) continue;
        const Date date = plus_days(l.date, pick(20));
        const std::int64_t sub = ++last_sub[l.pkemp];
        dessub.push_back({l.pkemp, sub, l.numsub, db::Param()});
        const int t = pick(100);
        const bool in_cash = t < 4;
        // t < 4 pays from cash. t < 8 (cash and t = 4..7 alike) leaves the document type empty.
        // Otherwise a random one of the ten new types is used.
        const std::int64_t doc_type = t < 8 ? 0 : first_tipo + pick(static_cast<int>(kDocTypes.size()));
        std::int64_t order = 0;
        // Budgetary payments get a payment order 98 times in 100; RAP payments never do.
        if (!l.rap && pick(100) < 98) {
            order = ++ordpg;
            // The order is dated up to three days before the payment but never before the 1st of
            // its month. For example, paid on the 10th with pick 2: 10-1-2 = 7 days after the 1st,
            // so the 8th. Paid on the 1st: it stays the 1st.
            ordpag.push_back(
                {order, plus_days(Date{date.year, date.month, 1}, std::max(0, date.day - 1 - pick(3)))});
        }
        const std::string cheqn = t % 3 == 0 ? "CH " + std::to_string(850000 + pick(99999))
                                             : (t % 3 == 1 ? std::to_string(100000 + pick(900000)) : "S/N");
        // A 5% discount (integer division by 20) in one case in ten.
        const std::int64_t discount = pick(100) < 10 ? l.cents / 20 : 0;
        const std::int64_t conta =
            in_cash ? cash : banks[static_cast<std::size_t>(pick(static_cast<int>(banks.size())))];
        const int sequence = l.rap ? 2 : 0;
        ++group;
        // One payment in two rows now and then: the same account or two.
        if (pick(100) < 10 && l.cents > 100) {
            // Split in one payment of ten when there are more than 100 cents. The first row takes
            // a third without discount, the second the rest with the discount, in the same account
            // or the first bank. For example, 1000 cents gives 333 and 667.
            const std::int64_t part = l.cents / 3;
            payments.push_back(
                {l.pkemp, sub, l.nempg, date, part, 0, conta, cheqn, doc_type, order, sequence, group});
            const std::int64_t other = pick(2) ? conta : banks.front();
            payments.push_back({l.pkemp, sub, l.nempg, date, l.cents - part, discount, other, cheqn, doc_type,
                                order, sequence, group});
        } else {
            payments.push_back({l.pkemp, sub, l.nempg, date, l.cents, discount, conta, cheqn, doc_type, order,
                                sequence, group});
        }
        // One journal entry for the whole liquidation value, whether the payment has one row or
        // two.
        condia.push_back({date, std::string("2121101000000"),
                          "PAGAMENTO DO EMPENHO Nº " + std::to_string(l.nempg), Decimal::scaled(l.cents, 2)});
        // A reversal of part of the payment now and then.
        if (pick(100) < 2) {
            // In 2 of 100 payments, a reversal sub-row points back to the payment's sub through
            // NUMSUBA. It takes minus a quarter of the value, 1-10 days later (clamped to December
            // 31), in the next sequence (1 or 3). It has its own group and no cheque, type or
            // order.
            const std::int64_t rsub = ++last_sub[l.pkemp];
            dessub.push_back({l.pkemp, rsub, l.numsub, sub});
            payments.push_back({l.pkemp, rsub, l.nempg, plus_days(date, 1 + pick(10)), -(l.cents / 4), 0,
                                conta, std::string(), 0, 0, sequence + 1, ++group});
        }
    }

    // Cancellations of RAP commitments of earlier years that are not paid in full.
    std::vector<db::Params> annulments;
    std::vector<std::pair<Date, std::size_t>> cancellation_order;
    // New DESPES keys continue after the highest existing one.
    std::int64_t pkemp = max_of(db, "SELECT MAX(PKEMP) FROM DESPES");
    for (const auto& row :
         db.query("SELECT D.PKEMP, D.NEMPG, D.FICHA, D.VADEM, D.ANO_RESTO FROM DESPES D JOIN DESDIS E ON"
                  " E.FICHA = D.FICHA WHERE E.EMPRESA = 1 AND E.BALCO LIKE '3211%' AND D.PKEMPA IS NULL"
                  " AND D.VADEM > 0 AND NOT EXISTS (SELECT 1 FROM VIEWLIQ L WHERE L.PKEMP = D.PKEMP)"
                  " ORDER BY D.PKEMP")) {
        // Picks 40% of the RAP commitments with no liquidation and no parent (PKEMPA null). Each
        // gets a cancellation on a day among the first 330 of 2012.
        if (pick(100) >= 40) continue;
        const Date date = plus_days(Date{2012, 1, 1}, pick(330));
        cancellation_order.emplace_back(date, annulments.size());
        annulments.push_back({++pkemp, *row.integer("PKEMP"), row.integer("NEMPG").value_or(0),
                              *row.integer("FICHA"), date, -*row.decimal("VADEM"), std::string("AN"),
                              std::int64_t{0}, std::string("CANCELAMENTO DE RESTOS A PAGAR"),
                              row.is_null("ANO_RESTO") ? db::Param() : db::Param(row.text("ANO_RESTO"))});
        condia.push_back({date, std::string("2121101000000"),
                          "CANCELAMENTO DE RESTOS A PAGAR - EMPENHO Nº " + row.text("NEMPG"),
                          *row.decimal("VADEM")});
    }

    // Chronological numbers: per sequence in date order; RAP payments and cancellations together.
    std::stable_sort(payments.begin(), payments.end(),
                     [](const Payment& a, const Payment& b) { return a.date < b.date; });
    // Budget and RAP payments start from the same stored maximum of positive rows, and both
    // reversal kinds from that of negative rows. After that the four counters advance separately.
    std::array<std::int64_t, 4> next{};
    next[0] = max_of(db, "SELECT MAX(PAGSEQ_ORDCRONOL) FROM RATEIO_PAGAMENTO WHERE VALOR > 0");
    next[1] = max_of(db, "SELECT MAX(PAGSEQ_ORDCRONOL) FROM RATEIO_PAGAMENTO WHERE VALOR < 0");
    next[2] = next[0];
    next[3] = next[1];
    std::stable_sort(cancellation_order.begin(), cancellation_order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t c = 0;
    std::map<std::size_t, std::int64_t> numbers;
    std::vector<db::Params> rateio;
    std::int64_t id = max_of(db, "SELECT MAX(ID) FROM RATEIO_PAGAMENTO");
    for (const Payment& p : payments) {
        // Before each RAP payment, every cancellation dated strictly earlier takes the next RAP
        // number, so cancellations and RAP payments share one date-ordered sequence. For example,
        // a cancellation on March 3 and a payment on March 5 get n+1 and n+2. A cancellation on
        // the payment's own date comes after it.
        if (p.sequence == 2)
            while (c < cancellation_order.size() && cancellation_order[c].first < p.date)
                annulments[cancellation_order[c++].second][7] = ++next[2];
        // Only the first row of a group draws a number; the second row of a split payment reuses
        // it.
        auto [it, fresh] = numbers.try_emplace(p.group, 0);
        if (fresh) it->second = ++next[static_cast<std::size_t>(p.sequence)];
        rateio.push_back({++id, p.pkemp, p.numsub, p.nempg, p.date, Decimal::scaled(p.cents, 2),
                          Decimal::scaled(p.discount, 2), p.conta,
                          p.cheqn.empty() ? db::Param() : db::Param(p.cheqn),
                          p.tipo ? db::Param(p.tipo) : db::Param(),
                          p.ordpg ? db::Param(p.ordpg) : db::Param(), it->second});
    }
    // Cancellations dated after the last RAP payment, or all of them when there is none, are
    // numbered here in date order.
    while (c < cancellation_order.size())
        annulments[cancellation_order[c++].second][7] = ++next[2];

    // Journal entries besides the payments: a few floating-debt cancellations a month.
    for (int i = 0; i < 30 * scale; ++i) {
        static constexpr std::array<const char*, 4> kCancel = {
            "CANCELAMENTO DE RESTOS A PAGAR PROCESSADOS - PRESCRIÇÃO",
            "CANCELAMENTO DE CONSIGNAÇÃO EM DUPLICIDADE", "Cancelamento de retenção de ISS indevida",
            "CANCELAMENTO DE DEPÓSITO DE TERCEIROS"};
        // Thirty per scale unit, on any of the first 365 days of 2012, for 10.00 to 5009.99.
        condia.push_back({plus_days(Date{2012, 1, 1}, pick(365)), std::string("2188101010000"),
                          std::string(kCancel[static_cast<std::size_t>(pick(4))]),
                          Decimal::scaled(1000 + pick(500000), 2)});
    }

    // Written in this order so the sub-rows and orders exist before the payment rows that name
    // them.
    db.insert_many("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA) VALUES (?, ?, ?, ?)", dessub);
    db.insert_many("INSERT INTO ORDPAG (ORDPG, DATAE) VALUES (?, ?)", ordpag);
    db.insert_many(
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, EMPRESA, NEMPG, DTLAN, VALOR, DESCO, CONTA,"
        " CHEQN, TIPODOCFINAN, ORDPG, PAGSEQ_ORDCRONOL) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        rateio);
    db.insert_many(
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM, TPEM, ESTORNOSEQ_ORDCRONOL,"
        " PRODU, ANO_RESTO, DESCO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
        annulments);
    db.insert_many(
        "INSERT INTO CONDIA (EMPRESA, DATAE, BALCO, DISCRI, DEBIT, CREDI) VALUES (1, ?, ?, ?, ?, 0)", condia);
}

} // namespace korval
