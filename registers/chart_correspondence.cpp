/*
 * Holds the entity's accounts and the court chart in memory, edits CODIGO_TCE links against them
 * and writes the edits back as one batch. load fills both lists and snapshots the loaded codes.
 * set_code and link change an account's code and log an UPDATE. save applies the log and refreshes
 * the snapshot only on success. discard restores the snapshot and clears the log.
 */
#include "registers/chart_correspondence.h"

namespace korval::reg {

namespace {

std::string trimmed_copy(std::string_view s) {
    auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

// All has no letter and yields 0, which accounts_in reads as no filter.
char group_letter(AccountGroup g) {
    switch (g) {
    case AccountGroup::Budget:
        return 'O';
    case AccountGroup::Financial:
        return 'F';
    case AccountGroup::Patrimonial:
        return 'P';
    case AccountGroup::Variation:
        return 'C';
    case AccountGroup::All:
        break;
    }
    return 0;
}

} // namespace

db::Settings court_connection_settings(const IniFile& ini) {
    auto key = [&](std::string_view name, std::string_view fallback) {
        return trimmed_copy(ini.get("KORVAL2012", name, fallback));
    };
    db::Settings s;
    std::string server = key("TCE_SERVIDOR", "localhost");
    std::string port = key("TCE_PORTA", "3055");
    std::string file = key("TCE_BANCO", "C:\\ORBE_8\\TABDEF\\TCE.FDB");
    // The database string is server[/port]:file. For example, "srv" and "3055" give "srv/3055:"
    // followed by the file. A blank port drops "/port", and a blank server leaves the file alone.
    if (server.empty())
        s.database = file;
    else
        s.database = server + (port.empty() ? "" : "/" + port) + ":" + file;
    s.client_library = trimmed_copy(ini.get("ORBE", "DLL"));
    s.user = key("TCE_USUARIO", "vdaorbe8");
    s.password = key("TCE_SENHA", "wkzt");
    return s;
}

ChartCorrespondence ChartCorrespondence::load(const db::Connection& accounting, const db::Connection* court,
                                              std::string_view year) {
    ChartCorrespondence c;
    auto rs = accounting.query("SELECT A.BALCO, A.TITCO, A.D_C, A.GRUPO, A.CODIGO_TCE FROM CONPLA_TCE A "
                               "WHERE EXISTS (SELECT 1 FROM CONDIA_TCE) ORDER BY A.BALCO");
    c.accounts_.reserve(rs.size());
    for (std::size_t i = 0; i < rs.size(); ++i)
        c.accounts_.push_back({rs.text(i, 0), rs.text(i, 1), rs.text(i, 2), rs.text(i, 3), rs.text(i, 4)});
    // loaded_codes_ runs parallel to accounts_ by position. discard restores from it, and a
    // successful save refreshes it.
    c.loaded_codes_.reserve(c.accounts_.size());
    for (const auto& a : c.accounts_)
        c.loaded_codes_.push_back(a.codigo_tce);
    if (court) {
        auto ct = court->query("SELECT A.CONTA, A.DESCR, A.NATUR, A.TIPO FROM PLANO_TCE A "
                               "WHERE A.UF = 'PR' AND A.ANO = ? ORDER BY A.CONTA",
                               {std::string(year)});
        c.court_.reserve(ct.size());
        for (std::size_t i = 0; i < ct.size(); ++i) {
            c.court_.push_back({ct.text(i, 0), ct.text(i, 1), ct.text(i, 2), ct.text(i, 3)});
            // Codes are trimmed before insertion because code_known looks up a trimmed code.
            c.court_codes_.insert(trimmed_copy(c.court_.back().conta));
        }
    }
    return c;
}

std::vector<std::size_t> ChartCorrespondence::accounts_in(AccountGroup group) const {
    std::vector<std::size_t> out;
    out.reserve(accounts_.size());
    char letter = group_letter(group);
    for (std::size_t i = 0; i < accounts_.size(); ++i) {
        const auto& g = accounts_[i].grupo;
        // GRUPO must be exactly one character equal to the group letter in either case, for
        // example 'O' or 'o' for Budget. Longer or empty values never match a specific group.
        if (!letter || (g.size() == 1 && (g[0] == letter || g[0] == letter + ('a' - 'A')))) out.push_back(i);
    }
    return out;
}

std::vector<std::size_t> ChartCorrespondence::search_court(CourtSearch field, std::string_view text) const {
    std::string needle = trimmed_copy(text);
    std::vector<std::size_t> out;
    out.reserve(court_.size());
    for (std::size_t i = 0; i < court_.size(); ++i) {
        // The match is case-sensitive, and the court fields are searched untrimmed.
        const auto& hay = field == CourtSearch::Code ? court_[i].conta : court_[i].descr;
        if (needle.empty() || hay.find(needle) != std::string::npos) out.push_back(i);
    }
    return out;
}

bool ChartCorrespondence::code_known(std::string_view code) const {
    std::string c = trimmed_copy(code);
    return c.empty() || court_.empty() || court_codes_.count(c) != 0;
}

std::string ChartCorrespondence::unknown_code_message(std::string_view code) {
    return "A conta \"" + std::string(code) + "\" não existe no Plano de Contas do TCE! Verifique!";
}

std::string ChartCorrespondence::set_code(std::size_t account, std::string_view code) {
    std::string c = trimmed_copy(code);
    // A refused code leaves both the account and the log untouched. After the check, accounts_.at
    // throws for a position out of range.
    if (!code_known(c)) return unknown_code_message(c);
    auto& a = accounts_.at(account);
    a.codigo_tce = c;
    db::Params p;
    // A blank code is bound as SQL null, which removes the link rather than storing empty text.
    if (c.empty())
        p.emplace_back(std::monostate{});
    else
        p.emplace_back(c);
    p.emplace_back(a.balco);
    log_.record(a.balco, {"UPDATE CONPLA_TCE SET CODIGO_TCE = ? WHERE BALCO = ?", std::move(p)});
    return {};
}

void ChartCorrespondence::link(std::size_t account, std::size_t court_account) {
    // set_code trims the court code, and court_codes_ holds every trimmed court code, so it is
    // always accepted and the returned message is dropped.
    set_code(account, court_.at(court_account).conta);
}

SaveResult ChartCorrespondence::save(const db::Connection& accounting) {
    SaveResult r = apply(accounting, log_);
    if (r.ok)
        for (std::size_t i = 0; i < accounts_.size(); ++i)
            loaded_codes_[i] = accounts_[i].codigo_tce;
    return r;
}

void ChartCorrespondence::discard() {
    for (std::size_t i = 0; i < accounts_.size(); ++i)
        accounts_[i].codigo_tce = loaded_codes_[i];
    log_.clear();
}

} // namespace korval::reg
