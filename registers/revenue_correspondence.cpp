/*
 * Links each revenue in use (in RECORC, or in non-extra RECDIS) to an account of the court's
 * class-4 chart, and adds new accounts to that chart. auto_match, link and set_code all go through
 * store, which changes the code in memory and records an UPDATE in log_. save applies that log and
 * refreshes the snapshot of loaded codes, and discard restores the snapshot. The free functions
 * find synthetic accounts that may be split, propose the next free group, and check and insert a
 * new account.
 */
#include "registers/revenue_correspondence.h"

#include "data/routines.h"

#include <cctype>
#include <cstdio>

namespace korval::reg {

namespace {

std::string trim(std::string_view s) {
    auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

bool all_digits(std::string_view s) {
    for (char ch : s)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    return !s.empty();
}

// This text is appended after a WHERE condition, so every query using it must already have one;
// load supplies "1 = 1" for that.
constexpr std::string_view kInUse =
    " AND (EXISTS (SELECT 1 FROM RECORC B WHERE B.CODRE = A.CODRE)"
    " OR EXISTS (SELECT 1 FROM RECDIS C WHERE C.CODRE = A.CODRE AND C.EXTRA = 'N'))";

// Widths and start positions (0-based) of the nine groups of the account mask.
constexpr std::array<int, 9> kWidth = {1, 1, 1, 1, 1, 2, 2, 2, 2};
// The nine groups cover 13 characters (1+1+1+1+1+2+2+2+2), and kStart is the running sum of
// kWidth. kLevel holds the end of each group, which gives the prefix lengths N1..N9.
constexpr std::array<int, 9> kStart = {0, 1, 2, 3, 4, 5, 7, 9, 11};
// Characters of the code that make each level N1..N9.
constexpr std::array<int, 9> kLevel = {1, 2, 3, 4, 5, 7, 9, 11, 13};

} // namespace

RevenueCorrespondence RevenueCorrespondence::load(const db::Connection& conn) {
    RevenueCorrespondence r;
    auto rs = conn.query("SELECT A.CODRE, A.COD_TCE, A.NOMRE FROM RECTAB A WHERE 1 = 1" +
                         std::string(kInUse) + " ORDER BY A.CODRE");
    for (std::size_t i = 0; i < rs.size(); ++i)
        r.revenues_.push_back({rs.text(i, 0), rs.text(i, 1), rs.text(i, 2)});
    for (const auto& v : r.revenues_)
        r.loaded_codes_.push_back(v.cod_tce);
    r.reload_chart(conn);
    return r;
}

void RevenueCorrespondence::reload_chart(const db::Connection& conn) {
    chart_.clear();
    by_balco_.clear();
    auto ch = conn.query("SELECT BALCO, TITCO, TIPO, D_C, GRUPO, USUARIO FROM CONPLA_TCE "
                         "WHERE BALCO LIKE '4%' ORDER BY BALCO");
    for (std::size_t i = 0; i < ch.size(); ++i) {
        chart_.push_back(
            {ch.text(i, 0), ch.text(i, 1), ch.text(i, 2), ch.text(i, 3), ch.text(i, 4), ch.text(i, 5)});
        // by_balco_ holds indices into chart_, and account() returns pointers into it, so both
        // become invalid after the next reload_chart. A repeated BALCO keeps its first row.
        by_balco_.emplace(chart_.back().balco, i);
    }
}

const RevenueAccount* RevenueCorrespondence::account(std::string_view balco) const {
    auto it = by_balco_.find(std::string(balco));
    return it == by_balco_.end() ? nullptr : &chart_[it->second];
}

bool RevenueCorrespondence::any_linked(const db::Connection& conn) {
    // A blank code is no link: the automatic match is still offered.
    return !conn.query("SELECT FIRST 1 A.CODRE FROM RECTAB A WHERE (A.COD_TCE IS NOT NULL AND "
                       "TRIM(A.COD_TCE) <> '')" +
                       std::string(kInUse))
                .empty();
}

// Drops the dots and wraps the digits in "4" and "00": "1.1.1.2.04.10" becomes "41112041000".
std::string RevenueCorrespondence::candidate(std::string_view codre) {
    std::string digits;
    for (char ch : codre)
        if (ch != '.') digits += ch;
    return "4" + digits + "00";
}

// The code changes in memory, and an UPDATE keyed by CODRE is recorded; an empty code is written
// as NULL.
void RevenueCorrespondence::store(std::size_t revenue, std::string code) {
    auto& v = revenues_.at(revenue);
    v.cod_tce = std::move(code);
    db::Params p;
    if (v.cod_tce.empty())
        p.emplace_back(std::monostate{});
    else
        p.emplace_back(v.cod_tce);
    p.emplace_back(v.codre);
    log_.record(v.codre, {"UPDATE RECTAB SET COD_TCE = ? WHERE CODRE = ?", std::move(p)});
}

void RevenueCorrespondence::auto_match() {
    for (std::size_t i = 0; i < revenues_.size(); ++i) {
        std::string c = candidate(revenues_[i].codre);
        const RevenueAccount* a = account(c);
        // A candidate found in the chart is taken unless its type is "S". Every other revenue gets
        // a blank code, so any existing link is cleared.
        store(i, a && trim(a->tipo) != "S" ? c : std::string());
    }
}

std::string RevenueCorrespondence::link(std::size_t revenue, std::size_t account) {
    const auto& a = chart_.at(account);
    // Only accounts of type "A" may be linked. The returned string is empty on success and holds
    // the refusal message otherwise.
    if (trim(a.tipo) != "A") return std::string(kSyntheticMessage);
    store(revenue, a.balco);
    return {};
}

std::string RevenueCorrespondence::set_code(std::size_t revenue, std::string_view code) {
    // A blank code clears the link without any lookup. Otherwise the account must exist in the
    // loaded chart and be of type "A".
    std::string c = trim(code);
    if (!c.empty()) {
        const RevenueAccount* a = account(c);
        if (!a) return "A receita \"" + c + "\" não existe no Plano de Contas! Verifique!";
        if (trim(a->tipo) != "A") return std::string(kSyntheticMessage);
    }
    store(revenue, c);
    return {};
}

bool RevenueCorrespondence::code_faulty(std::size_t revenue) const {
    const auto& code = revenues_.at(revenue).cod_tce;
    if (trim(code).empty()) return true;
    const RevenueAccount* a = account(code);
    return !a || trim(a->tipo) != "A";
}

std::vector<std::size_t> RevenueCorrespondence::search_chart(RevenueSearch field,
                                                             std::string_view text) const {
    std::string needle = trim(text);
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < chart_.size(); ++i) {
        const auto& hay = field == RevenueSearch::Code ? chart_[i].balco : chart_[i].titco;
        // A case-sensitive substring match on the code or the title. A blank text returns every
        // chart index.
        if (needle.empty() || hay.find(needle) != std::string::npos) out.push_back(i);
    }
    return out;
}

SaveResult RevenueCorrespondence::save(const db::Connection& conn) {
    SaveResult r = apply(conn, log_);
    // The snapshot follows the saved codes only when the apply succeeded, so a discard after a
    // failed save returns to the codes last loaded or saved.
    if (r.ok)
        for (std::size_t i = 0; i < revenues_.size(); ++i)
            loaded_codes_[i] = revenues_[i].cod_tce;
    return r;
}

void RevenueCorrespondence::discard() {
    for (std::size_t i = 0; i < revenues_.size(); ++i)
        revenues_[i].cod_tce = loaded_codes_[i];
    log_.clear();
}

// A synthetic class-4 account with a non-zero group 6 qualifies only when no analytical account
// has it as level N1 to N8, or as N9 where N9 differs from N8. Analytical accounts whose USUARIO
// is T or A are not counted, and insert_account writes USUARIO "T".
std::vector<std::string> candidate_parents(const db::Connection& conn) {
    std::string levels;
    for (int k = 1; k <= 8; ++k)
        levels += "Z.N" + std::to_string(k) + " = A.BALCO OR ";
    levels += "(Z.N9 = A.BALCO AND Z.N9 <> Z.N8)";
    auto rs = conn.query("SELECT A.BALCO FROM CONPLA_TCE A WHERE A.BALCO LIKE '4%' AND A.TIPO = 'S'"
                         " AND SUBSTRING(A.BALCO FROM 6 FOR 2) <> '00'"
                         " AND NOT EXISTS (SELECT 1 FROM CONPLA_TCE Z WHERE Z.TIPO = 'A' AND (" +
                         levels +
                         ") AND (Z.USUARIO IS NULL OR Z.USUARIO NOT IN ('T', 'A')))"
                         " ORDER BY A.BALCO");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < rs.size(); ++i)
        out.push_back(rs.text(i, 0));
    return out;
}

Unfolding unfold(const db::Connection& conn, std::string_view parent_code) {
    Unfolding u;
    std::string parent = trim(parent_code);
    // The parent must be at least 13 digits; only its first 13 are split into groups.
    if (parent.size() < 13 || !all_digits(parent)) {
        u.message = "A conta escolhida não pode ser desdobrada!";
        return u;
    }
    for (int g = 0; g < 9; ++g)
        u.groups[g] = parent.substr(kStart[g], kWidth[g]);
    for (int g = 0; g < 3; ++g)
        u.enabled[g] = u.groups[g] == "0";
    u.enabled[3] = u.enabled[4] = u.groups[3] == "0" && u.groups[4] == "0";
    for (int g = 5; g < 9; ++g)
        u.enabled[g] = u.groups[g] == "00";
    // The free group is the first of groups 6 to 9 that holds "00". For example, "4111202000000"
    // has "02" in group 6 and group 7 free, so the prefix is "4111202".
    int free = -1;
    for (int g = 5; g < 9 && free < 0; ++g)
        if (u.groups[g] == "00") free = g;
    if (free < 0) {
        u.message = "A conta escolhida não tem grupo livre para desdobrar! Escolha outra conta.";
        return u;
    }
    std::string prefix = parent.substr(0, kStart[free]);
    // The highest code in the branch gives the last number used in the free group. A maximum of
    // "4111202050000" reads "05" and proposes "06", and with only the parent itself it reads "00"
    // and proposes "01".
    auto rs = conn.query("SELECT MAX(BALCO) AS BALCO FROM CONPLA_TCE WHERE BALCO LIKE ?", {prefix + "%"});
    std::string max = rs.empty() ? std::string() : rs.text(0, 0);
    int last = 0;
    if (max.size() >= static_cast<std::size_t>(kStart[free] + 2) && all_digits(max.substr(kStart[free], 2)))
        last = std::stoi(max.substr(kStart[free], 2));
    if (last >= 99) {
        u.message =
            "Não há mais números livres para desdobrar esta conta (o último é 99)! Escolha outra conta.";
        return u;
    }
    // last is at most 98 here, so the two digits and the terminator fit in buf.
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02d", last + 1);
    u.groups[free] = buf;
    return u;
}

std::string inclusion_code(const NewRevenueAccount& a) {
    std::string code;
    for (const auto& g : a.groups)
        code += g;
    return code;
}

// Checks stop at the first failure, in this order: each group's width and digits, the description,
// the type, then origin and system only for type "A", and finally a code already in the chart.
std::optional<InclusionRefusal> check_inclusion(const db::Connection& conn, const NewRevenueAccount& a) {
    for (int g = 0; g < 9; ++g) {
        // A group must hold its full width of digits, or the code would be malformed.
        if (a.groups[g].size() != static_cast<std::size_t>(kWidth[g]) || !all_digits(a.groups[g]))
            return InclusionRefusal{"Grupo " + std::to_string(g + 1) + " devem ser preenchido! Verifique!",
                                    InclusionField::Group, g};
    }
    if (trim(a.titco).empty())
        return InclusionRefusal{"Descrição devem ser preenchido! Verifique!", InclusionField::Description};
    std::string tipo = trim(a.tipo);
    if (tipo.empty())
        return InclusionRefusal{"Tipo da conta deve ser informado!", InclusionField::Type, 0, true};
    if (tipo == "A" && trim(a.d_c).empty())
        return InclusionRefusal{"Origem da conta deve ser informada!", InclusionField::Nature, 0, true};
    if (tipo == "A" && trim(a.grupo).empty())
        return InclusionRefusal{"Sistema da conta deve ser informada!", InclusionField::System, 0, true};
    if (!conn.query("SELECT BALCO FROM CONPLA_TCE WHERE BALCO = ?", {inclusion_code(a)}).empty())
        return InclusionRefusal{"Codigo já existe! Verifique!", InclusionField::Code};
    return std::nullopt;
}

SaveResult insert_account(const db::Connection& conn, const NewRevenueAccount& a) {
    std::string code = inclusion_code(a);
    auto opt = [](const std::string& s) -> db::Param {
        std::string t = trim(s);
        if (t.empty()) return std::monostate{};
        return t;
    };
    db::Params p = {code, opt(a.titco), opt(a.tipo), opt(a.d_c), opt(a.grupo), std::string("T")};
    // N1..N9 come from the code's first 1, 2, 3, 4, 5, 7, 9, 11 and 13 characters, each passed to
    // completa_direita with "0" and the code's length.
    for (int k : kLevel)
        p.emplace_back(completa_direita(code.substr(0, k), "0", static_cast<int>(code.size())));
    EditLog log;
    log.record(code,
               {"INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, USUARIO, "
                "N1, N2, N3, N4, N5, N6, N7, N8, N9) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                std::move(p)});
    return apply(conn, log);
}

} // namespace korval::reg
