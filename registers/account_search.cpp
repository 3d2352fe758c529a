/*
 * Loads the accounts once and filters them in memory. search returns positions into that
 * BALCO-ordered list, so the caller reads rows through accounts(). The user-only flag or else the
 * caller's BALCO set is the first gate, applied before the criteria. systems, details and balances
 * are separate queries that share no state with the loaded list.
 */
#include "registers/account_search.h"

namespace korval::reg {

namespace {

// Strips only spaces. An all-blank input gives an empty string, which search treats as an unset
// criterion.
std::string trim(std::string_view s) {
    auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

// Upper case as the database's Upper() gives it for Latin letters (accented ones included).
std::string upper(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z')
            out[i] = static_cast<char>(c - 32);
        else if (c == 0xC3 && i + 1 < out.size()) {
            // After a 0xC3 byte, a following byte in 0xA0–0xBE other than 0xB7 is lowered by 0x20.
            // The pair is then skipped, so the second byte is never taken as a lead byte.
            auto n = static_cast<unsigned char>(out[i + 1]);
            if (n >= 0xA0 && n <= 0xBE && n != 0xB7) out[i + 1] = static_cast<char>(n - 0x20);
            ++i;
        }
    }
    return out;
}

bool description_matches(const std::string& title, std::string_view search) {
    std::string t = upper(title);
    std::size_t start = 0;
    bool first = true;
    // The loop runs while start <= size so the piece after a trailing ';' is still read. For
    // example, "REC; corr" on title "Receita Corrente" needs "RECEITA CORRENTE" to start with
    // "REC" and to contain "CORR", and it matches.
    while (start <= search.size()) {
        std::size_t end = search.find(';', start);
        if (end == std::string_view::npos) end = search.size();
        std::string word = upper(trim(search.substr(start, end - start)));
        if (!word.empty()) {
            if (first ? t.rfind(word, 0) != 0 : t.find(word) == std::string::npos) return false;
        }
        // first is cleared even after an empty piece, so with a leading ';' the first real word
        // may match anywhere in the title.
        first = false;
        start = end + 1;
    }
    return true;
}

} // namespace

AccountSearch AccountSearch::load(const db::Connection& conn) {
    AccountSearch s;
    auto rs = conn.query("SELECT BALCO, TIPO, TITCO, D_C, GRUPO, ESPECIFIC, USUARIO, FUNCAO FROM CONPLA_TCE "
                         "ORDER BY BALCO");
    s.accounts_.reserve(rs.size());
    for (std::size_t i = 0; i < rs.size(); ++i)
        s.accounts_.push_back({rs.text(i, 0), rs.text(i, 1), rs.text(i, 2), rs.text(i, 3), rs.text(i, 4),
                               rs.text(i, 5), rs.text(i, 6), rs.text(i, 7)});
    return s;
}

std::vector<std::size_t> AccountSearch::search(const AccountSearchCriteria& c) const {
    const std::string sistema = trim(c.sistema), codigo = trim(c.codigo), especific = trim(c.especific);
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < accounts_.size(); ++i) {
        const auto& a = accounts_[i];
        // The check box's filter takes the place of the caller's while it is ticked.
        if (user_only_) {
            if (a.usuario.empty()) continue;
        } else if (caller_ && !caller_->count(a.balco)) {
            continue;
        }
        // A blank GRUPO passes every system. The code prefix and the detail are compared against
        // BALCO and ESPECIFIC untrimmed.
        if (!sistema.empty() && !trim(a.grupo).empty() && trim(a.grupo) != sistema) continue;
        if (!codigo.empty() && a.balco.rfind(codigo, 0) != 0) continue;
        if (!especific.empty() && a.especific != especific) continue;
        // The description is not trimmed first. A text of only blanks and ';' splits into empty
        // words and matches every title.
        if (!c.descricao.empty() && !description_matches(a.titco, c.descricao)) continue;
        out.push_back(i);
    }
    return out;
}

std::vector<std::string> AccountSearch::systems(const db::Connection& conn) {
    auto rs = conn.query("SELECT DISTINCT GRUPO FROM CONPLA_TCE WHERE GRUPO IS NOT NULL");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < rs.size(); ++i)
        out.push_back(rs.text(i, 0));
    return out;
}

std::vector<std::string> AccountSearch::details(const db::Connection& conn) {
    auto rs = conn.query("SELECT DISTINCT PLANO_TCE.ESPECIFIC FROM GRUPO INNER JOIN PLANO_TCE "
                         "ON PLANO_TCE.CONTA = GRUPO.CONTA WHERE PLANO_TCE.ESPECIFIC IS NOT NULL ORDER BY 1");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < rs.size(); ++i)
        out.push_back(rs.text(i, 0));
    return out;
}

std::map<std::string, Decimal> AccountSearch::balances(const db::Connection& conn,
                                                       std::optional<int> entity) {
    // The balance per BALCO is the sum of debits minus the sum of credits, with a missing sum
    // counted as zero. The WHERE is appended before GROUP BY, which must come last.
    std::string sql =
        "SELECT BALCO, CAST(COALESCE(SUM(DEBIT),0)-COALESCE(SUM(CREDI),0) AS NUMERIC(14,2)) SALDO "
        "FROM CONDIA_TCE ";
    db::Params p;
    if (entity) {
        sql += " WHERE UG = ?";
        p.emplace_back(static_cast<std::int64_t>(*entity));
    }
    auto rs = conn.query(sql + " GROUP BY 1", p);
    std::map<std::string, Decimal> out;
    for (std::size_t i = 0; i < rs.size(); ++i)
        out.emplace(rs.text(i, 0), rs.decimal(i, 1).value_or(Decimal()));
    return out;
}

} // namespace korval::reg
