// Revenue, bank and accounting part of the large data set: for each scale unit a few thousand
// receipts over the year's revenue lines, thirty bank accounts with their monthly statements and
// pending reconciliation items, the accounting journal of the receipts and of a few thousand other
// entries (about ten thousand journal lines a year), deposits, and the transfers to the other
// entities.
#include "sample/work_folder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace korval {

namespace {

// Returns the first column of the first row, or 0 when there is no row or the value is null;
// callers count on from it.
std::int64_t max_of(const db::Connection& db, std::string_view sql) {
    auto rs = db.query(sql);
    return rs.empty() ? 0 : rs.integer(0, 0).value_or(0);
}

// Zero-pads to at least `width` digits; for example, digits(5, 3) gives "005".
std::string digits(long long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    return buf;
}

struct RevenueLine {
    std::int64_t ficha, empresa;
    std::string balco; // the court revenue account: COD_TCE
};

struct Account {
    std::int64_t conta, empresa;
    // The court account code written as MASCARA in the journal lines of this account.
    std::string mascara;
};

// The year's revenue lines with a court code: those already there, or a set of the Prefeitura's own.
std::vector<RevenueLine> revenue_lines(const db::Connection& db) {
    std::vector<RevenueLine> lines;
    for (const auto& row : db.query("SELECT FIRST 5000 B.FICHA, B.EMPRESA, D.COD_TCE FROM RECDIS B"
                                    " JOIN RECTAB D ON D.CODRE = B.CODRE"
                                    " WHERE B.EXTRA = 'N' AND CHAR_LENGTH(D.COD_TCE) = 13 ORDER BY B.FICHA"))
        lines.push_back({*row.integer("FICHA"), row.integer("EMPRESA").value_or(1), row.text("COD_TCE")});
    if (!lines.empty()) return lines;
    std::int64_t ficha = max_of(db, "SELECT MAX(FICHA) FROM RECDIS");
    std::vector<db::Params> rectab, recdis;
    for (int i = 0; i < 30; ++i) {
        const std::string codre = "1.8.9." + digits(i, 2);
        const std::string tce = (i % 10 == 9 ? "4981" : "4181") + digits(900000 + i, 9);
        rectab.push_back({codre, "RECEITA " + codre, tce});
        recdis.push_back({++ficha, codre});
        lines.push_back({ficha, 1, tce});
    }
    db.insert_many("INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES (?, ?, ?)", rectab);
    db.insert_many("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO, TOTOR, EXTRA)"
                   " VALUES (?, 1, ?, '001', '000', 0, 'N')",
                   recdis);
    return lines;
}

bool has_entity(const db::Connection& db, int empresa) {
    return !db.query("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = ?", {std::int64_t{empresa}}).empty();
}

// Indexed by grupo - 1. Group 2 has the pending item's code appended to its text.
constexpr std::array<const char*, 5> kPendingNames = {"DEPÓSITO EM TRÂNSITO", "CHEQUE EMITIDO Nº ",
                                                      "TARIFA BANCÁRIA", "CRÉDITO DE RENDIMENTOS",
                                                      "DIFERENÇA EM APURAÇÃO"};
constexpr std::array<const char*, 4> kBranches = {"0712-3", "1590", "3344-1", "4321-0"};

} // namespace

void fill_large_revenue_bank(const db::Connection& db, int scale) {
    if (scale <= 0) return;
    // Seeded from scale alone, so the same scale repeats the same data.
    std::minstd_rand rnd(20120401u + static_cast<unsigned>(scale));
    auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
    // A random day of the given month of 2012, from 1 up to that month's length.
    auto day = [&](int month) { return Date{2012, month, 1 + pick(Date::days_in_month(2012, month))}; };
    auto cents = [](std::int64_t c) { return Decimal::scaled(c, 2); };

    const std::vector<RevenueLine> lines = revenue_lines(db);
    // Entities 2 and 4 get accounts and transfers only when they exist in TABEMPRESA.
    const bool camara = has_entity(db, 2), autarquia = has_entity(db, 4);

    // Branches.
    std::vector<db::Params> rows;
    // Only branches not yet present are inserted, so a rerun adds none.
    for (const char* branch : kBranches)
        if (db.query("SELECT AGENCIA FROM AGENCIA WHERE AGENCIA = ?", {std::string(branch)}).empty())
            rows.push_back({std::string(branch)});
    db.insert_many("INSERT INTO AGENCIA (AGENCIA, NOME, CIDADE, UF) VALUES (?, 'AGÊNCIA', 'CURITIBA', 'PR')",
                   rows);

    // Bank accounts: movement accounts (free and earmarked) and investment accounts of the Prefeitura,
    // a few of the other entities; their court accounts and titles.
    std::vector<Account> accounts;
    std::int64_t conta = max_of(db, "SELECT MAX(CONTA) FROM DESCON");
    // Mask numbers start after the current highest account plus 100000 and take 8 digits.
    const std::int64_t first_mask = 100000 + conta;
    rows.clear();
    std::vector<db::Params> masks;
    // At most 1500 Prefeitura accounts, plus three for the Câmara and five for the autarquia when
    // those exist, in that index order.
    const int own = std::min(30 * scale, 1500);
    for (int i = 0; i < own + (camara ? 3 : 0) + (autarquia ? 5 : 0); ++i) {
        const std::int64_t empresa = i < own ? 1 : i < own + (camara ? 3 : 0) ? 2 : 4;
        // i % 6 == 5 implies i % 3 == 2, so an account is never both an investment and earmarked.
        // For example, i = 1 and i = 4 are earmarked movement accounts and i = 5 is an investment.
        const bool aplicacao = i % 6 == 5, vinculada = i % 3 == 1;
        const std::string mascara = (aplicacao   ? "30204"
                                     : vinculada ? "30103"
                                                 : "30102") +
                                    digits(first_mask + i, 8);
        ++conta;
        accounts.push_back({conta, empresa, mascara});
        // Bank 104 when i % 4 is 0, otherwise 001, at branch kBranches[i % 4]. BALCO starts 31141
        // for investments and 31121 otherwise. VINCODIGO is 103 for earmarked accounts, 000 for
        // the rest.
        rows.push_back(
            {conta, empresa, std::string(i % 4 ? "001" : "104"), std::string(kBranches[i % 4]),
             digits(10000 + conta, 5) + "-" + digits(conta % 10, 1),
             (aplicacao ? "APLICAÇÃO FINANCEIRA Nº " : "CONTA MOVIMENTO Nº ") + std::to_string(conta),
             std::string(aplicacao ? "31141" : "31121") + digits(conta, 7), mascara,
             std::string(vinculada ? "103" : "000")});
        masks.push_back(
            {mascara, std::string(aplicacao ? "APLICAÇÕES FINANCEIRAS Nº " : "BANCOS CONTA MOVIMENTO Nº ") +
                          std::to_string(conta)});
    }
    db.insert_many(
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, NOME_COMPLETO, BALCO, MASCARA,"
        " VINGRUPO, VINCODIGO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '001', ?)",
        rows);
    db.insert_many("INSERT INTO CONPLA_TCE_MASCARA (MASCARA, TITCO, TIPO, RPPS) VALUES (?, ?, 'A', 'N')",
                   masks);

    // Statement balances at the middle and the end of each month; pending items of the accounts,
    // most of them cleared within two months.
    std::vector<db::Params> extratos, pendencias;
    std::int64_t codigo = max_of(db, "SELECT MAX(CODIGO) FROM CONCILIA_PENDENCIA");
    for (const Account& a : accounts) {
        // The starting balance is 100000.00 to 5099999.99. Each half-month step adds between
        // -9,000,000 and +10,999,999 cents, so balances drift upward.
        std::int64_t saldo = 10000000 + pick(500000000);
        for (int m = 1; m <= 12; ++m) {
            for (int d : {15, Date::days_in_month(2012, m)}) {
                saldo += pick(20000000) - 9000000;
                extratos.push_back({a.conta, Date{2012, m, d}, cents(saldo)});
            }
            // Two pending items a month. Groups 1 and 4 are credits, the rest debits.
            for (int k = 0; k < 2; ++k) {
                const int grupo = 1 + pick(5);
                const std::int64_t valor = 1000 + pick(5000000);
                const bool credit = grupo == 1 || grupo == 4;
                Date lan = day(m);
                db::Param baixa;
                // Four items in five are cleared one or two months later, capped at December, with
                // the day cut to the month's length; for example, January 31 plus one month gives
                // February 29. The rest keep a null DTBAIXA.
                if (pick(5) != 0) {
                    Date b = lan;
                    b.month = std::min(12, b.month + 1 + pick(2));
                    b.day = std::min(b.day, Date::days_in_month(2012, b.month));
                    baixa = b;
                }
                pendencias.push_back(
                    {++codigo, a.conta, std::int64_t{grupo}, lan,
                     std::string(kPendingNames[grupo - 1]) + (grupo == 2 ? std::to_string(codigo) : ""),
                     cents(credit ? 0 : valor), cents(credit ? valor : 0), baixa});
            }
        }
    }
    db.insert_many("INSERT INTO CONCILIA_EXTRATO (CONTA, DATA, SALDO) VALUES (?, ?, ?)", extratos);
    db.insert_many("INSERT INTO CONCILIA_PENDENCIA (CODIGO, CONTA, GRUPO, DTLAN, NOME, DEBIT, CREDI, DTBAIXA)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   pendencias);

    // Taxpayers.
    const std::int64_t first_codif = max_of(db, "SELECT MAX(CODIF) FROM DESFOR") + 1;
    const int taxpayers = 200 * scale;
    rows.clear();
    for (int i = 0; i < taxpayers; ++i) {
        // One taxpayer in four is a legal person. For example, i = 1234 is natural and gets
        // "234.001.000-77" (1234 % 89 = 77).
        const bool legal = i % 4 == 0;
        rows.push_back({first_codif + i, std::int64_t{legal ? 1 : 2},
                        legal ? digits(10, 2) + "." + digits(i % 1000, 3) + "." + digits(i / 1000, 3) +
                                    "/0001-" + digits(i % 97, 2)
                              : digits(i % 1000, 3) + "." + digits(i / 1000, 3) + ".000-" + digits(i % 89, 2),
                        (legal ? "CONTRIBUINTE EMPRESA Nº " : "CONTRIBUINTE Nº ") + std::to_string(i + 1)});
    }
    db.insert_many("INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (?, ?, ?, ?)", rows);

    // Receipts: about two a month on each revenue line, one in thirty reversed; each with its two
    // journal entries (the bank account and the revenue account).
    std::vector<db::Params> receipts, journal;
    std::int64_t nlanc = max_of(db, "SELECT MAX(NLANC) FROM RECEIT");
    std::int64_t sequencia = max_of(db, "SELECT MAX(SEQUENCIA) FROM CONDIA_TCE");
    // Accounts grouped by entity 0..4. bank_of uses entity 1 when the entity has none, which
    // always exists because scale ≥ 1 gives entity 1 at least 30 accounts.
    std::vector<const Account*> by_entity[5];
    for (const Account& a : accounts)
        if (a.empresa < 5) by_entity[a.empresa].push_back(&a);
    auto bank_of = [&](std::int64_t empresa) {
        const auto& list =
            by_entity[empresa >= 0 && empresa < 5 && !by_entity[empresa].empty() ? empresa : 1];
        return list[static_cast<std::size_t>(pick(static_cast<int>(list.size())))];
    };
    for (const RevenueLine& l : lines) {
        // Deduction lines post negative receipts.
        const bool deducao = l.balco.substr(0, 2) == "49";
        for (int m = 1; m <= 12; ++m)
            for (int k = 0; k < 2; ++k) {
                std::int64_t valor = (deducao ? -1 : 1) * (500 + pick(3000000));
                // One receipt in thirty becomes a reversal of a tenth of the amount with the
                // opposite sign; for example, 1,000,000 becomes -100,000.
                if (pick(30) == 0) valor = -valor / 10;
                const Date d = day(m);
                receipts.push_back({++nlanc, l.ficha, d, cents(valor), first_codif + pick(taxpayers)});
                const Account* bank = bank_of(l.empresa);
                ++sequencia;
                // A positive receipt debits the bank and credits the revenue account; a negative
                // one does the reverse. Both lines share one SEQUENCIA, and only the revenue line
                // carries the receipt number.
                const bool credit_revenue = valor > 0;
                const std::int64_t v = valor < 0 ? -valor : valor;
                journal.push_back({l.empresa, d, db::Param{}, bank->mascara, cents(credit_revenue ? v : 0),
                                   cents(credit_revenue ? 0 : v), std::int64_t{2}, db::Param{}, sequencia});
                journal.push_back({l.empresa, d, l.balco, l.balco, cents(credit_revenue ? 0 : v),
                                   cents(credit_revenue ? v : 0), std::int64_t{2}, nlanc, sequencia});
            }
    }
    db.insert_many("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CODIF) VALUES (?, ?, ?, ?, ?)", receipts);

    // The other entries of the year: expenses paid from the bank accounts, liabilities, transfers
    // between accounts, deposits received and returned; opening entries of the bank accounts.
    for (const Account& a : accounts)
        journal.push_back({a.empresa, Date{2012, 1, 2}, db::Param{}, a.mascara,
                           cents(100000000 + pick(100000000)), cents(0), std::int64_t{0}, db::Param{},
                           ++sequencia});
    // Before these, each account got an opening debit on January 2 with IE 0. Each entry below is
    // a pair of lines sharing one SEQUENCIA; one in ten belongs to the autarquia when it exists.
    const int entries = 2500 * scale;
    for (int i = 0; i < entries; ++i) {
        const std::int64_t empresa = autarquia && i % 10 == 9 ? 4 : 1;
        const Date d = day(1 + pick(12));
        const std::int64_t v = 1000 + pick(20000000);
        const Account* bank = bank_of(empresa);
        std::string other;
        // By i % 20: 0 is a deposit received, 1 a deposit returned, 2 a transfer to another
        // account of the same entity. The rest go to one of two code prefixes chosen by i % 3.
        switch (i % 20) {
        case 0:
            other = "4040101" + digits(pick(40), 6);
            break; // deposit received
        case 1:
            other = "3020101" + digits(pick(40), 6);
            break; // deposit returned
        case 2:
            other = bank_of(empresa)->mascara;
            break;
        default:
            other = (i % 3 ? "3339039" : "2188101") + digits(pick(300), 6);
        }
        // Only a received deposit debits the bank. In every other case the bank is credited and
        // the other side debited.
        const bool into_bank = i % 20 == 0;
        ++sequencia;
        journal.push_back({empresa, d, db::Param{}, other, cents(into_bank ? 0 : v), cents(into_bank ? v : 0),
                           std::int64_t{2 + pick(3)}, db::Param{}, sequencia});
        journal.push_back({empresa, d, db::Param{}, bank->mascara, cents(into_bank ? v : 0),
                           cents(into_bank ? 0 : v), std::int64_t{2 + pick(3)}, db::Param{}, sequencia});
    }
    db.insert_many("INSERT INTO CONDIA_TCE (UG, DATAE, BALCO, MASCARA, DEBIT, CREDI, IE, RECEIT, SEQUENCIA)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   journal);

    // Transfers: the Câmara's monthly share and payments to the autarquia, a few reversed.
    std::vector<db::Params> transfers;
    std::int64_t transfer = max_of(db, "SELECT MAX(CODIGO) FROM TRANSFENTIDADE");
    for (int m = 1; m <= 12; ++m) {
        if (camara) {
            const Account* from = bank_of(1);
            const Account* to = bank_of(2);
            // The Câmara gets 11500000 × scale cents on the 20th of each month. In April, August
            // and December a -2500.00 reversal follows on the 25th between the same two accounts.
            transfers.push_back({++transfer, Date{2012, m, 20}, cents(11500000 * scale), from->conta,
                                 to->conta, std::int64_t{1}, std::int64_t{2}});
            if (m % 4 == 0)
                transfers.push_back({++transfer, Date{2012, m, 25}, cents(-250000), from->conta, to->conta,
                                     std::int64_t{1}, std::int64_t{2}});
        }
        if (autarquia)
            for (int k = 0; k < 2 * scale; ++k) {
                const Account* from = bank_of(1);
                const Account* to = bank_of(4);
                transfers.push_back({++transfer, day(m), cents(100000 + pick(50000000)), from->conta,
                                     to->conta, std::int64_t{1}, std::int64_t{4}});
            }
    }
    db.insert_many(
        "INSERT INTO TRANSFENTIDADE (CODIGO, DTLAN, VALOR, CONTAORIGEM, CONTADESTINO, ENTIDADEORIGEM,"
        " ENTIDADEDESTINO) VALUES (?, ?, ?, ?, ?, ?, ?)",
        transfers);

    // One revenue code in ten shared between free resources and education.
    std::vector<db::Params> shares;
    std::vector<std::string> codes;
    // Every tenth line from index 9 on. The first character of its 13-character code is dropped,
    // e.g. "4181000900009" gives "181000900009", and duplicates are removed after sorting.
    for (std::size_t i = 9; i < lines.size(); i += 10)
        codes.push_back(lines[i].balco.substr(1, 12));
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    // Shares are written only when both vinculation codes 000 and 103 exist.
    const bool sources =
        !db.query("SELECT VINCODIGO FROM VINCODIGO WHERE VINGRUPO = '001' AND VINCODIGO = '103'").empty() &&
        !db.query("SELECT VINCODIGO FROM VINCODIGO WHERE VINGRUPO = '001' AND VINCODIGO = '000'").empty();
    for (const std::string& code : codes) {
        // Codes that already have shares are skipped, so a rerun adds none.
        if (!sources || !db.query("SELECT BALCO FROM TCEPR_PERCENTUAL WHERE BALCO = ?", {code}).empty())
            continue;
        shares.push_back({code, std::string("000"), Decimal(75)});
        shares.push_back({code, std::string("103"), Decimal(25)});
    }
    db.insert_many(
        "INSERT INTO TCEPR_PERCENTUAL (BALCO, VINGRUPO, VINCODIGO, PERCENTAL) VALUES (?, '001', ?, ?)",
        shares);
}

} // namespace korval
