/*
 * Builds and holds the licitation list of the resend window. A fixed query reads CADLICITACAO with
 * each MODLIC code turned into its name, and open() loads it into rows. Sorting, marking and
 * filtering then work on those rows in memory. Every change of rows or order goes through
 * sort_rows() and then refilter(), because visible_ holds positions into rows_ and must be rebuilt
 * once the rows move. Search criteria compare numbers ignoring blanks and leading zeros, and a
 * typed number with a year checks the number and the year separately.
 */
#include "generator/licitation_list.h"

#include <algorithm>
#include <array>

namespace korval::gen {
namespace {

// One table drives the SQL CASE, the name lookup and the search items, so a code added here shows
// up in all three, in this order.
constexpr std::array<Modality, 12> kModalities = {{
    {"PP01", "PREGÃO PRESENCIAL"},
    {"PE01", "PREGÃO ELETRÔNICO"},
    {"CON4", "MAT / SERV - CONCORRENCIA"},
    {"DI01", "DISPENSA"},
    {"CCO2", "MAT / SERV - CONVITE"},
    {"TOM3", "MAT / SERV - TOMADA"},
    {"DI02", "OBRA DISPENSA"},
    {"CCO5", "OBRA CONVITE"},
    {"TOM6", "OBRA TOMADA"},
    {"CON7", "OBRA CONCORRENCIA"},
    {"IN01", "INEXIGIBILIDADE"},
    {"LEIL", "LEILÃO"},
}};

} // namespace

std::span<const Modality> modalities() {
    return kModalities;
}

// A linear search over the 12 entries; an unknown or empty code gives an empty view.
std::string_view modalidade_name(std::string_view modlic) {
    for (const auto& m : kModalities)
        if (m.code == modlic) return m.name;
    return {};
}

std::vector<std::string> modalidade_filter_items() {
    // The leading empty item lets the user clear the modality criterion; with LEIL left out the
    // list has 12 items: the empty one and 11 names.
    std::vector<std::string> items{""};
    for (const auto& m : kModalities)
        if (m.code != "LEIL") items.emplace_back(m.name);
    return items;
}

std::string licitation_query() {
    // ANOLIC is "20" plus the two characters from the sixth of the number as text, so a number
    // whose sixth and seventh digits are 12 gives 2012. Rows come ordered by PROCLIC, then by
    // ANOLIC descending.
    std::string sql =
        "SELECT PROCLIC, NLICITACAO AS NUMLIC_SEQ, "
        "'20' || SUBSTRING(CAST(NLICITACAO AS VARCHAR(11)) FROM 6 FOR 2) AS ANOLIC, TRIM(CASE MODLIC";
    for (const auto& m : kModalities)
        sql += " WHEN '" + std::string(m.code) + "' THEN '" + std::string(m.name) + "'";
    // TRIM: a CASE of literals of different lengths would give blank-padded CHAR texts.
    sql += " END) AS MODALIDADE, LICITACAO AS NUMERO_MODALIDADE FROM CADLICITACAO ORDER BY 1, 3 DESC";
    return sql;
}

namespace {

// Digits only (blanks around them allowed): the value as a number, leading zeros dropped.
std::optional<std::string> as_number(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // One zero is kept when all are zeros: "000" gives "0", and " 007 " gives "7".
    while (text.size() > 1 && text.front() == '0')
        text.remove_prefix(1);
    return std::string(text);
}

// One part of a typed criterion against the same part of a value: numbers compare as numbers
// ("00001" is 1), anything else as text.
bool same_part(std::string_view typed, std::string_view value) {
    const auto a = as_number(typed), b = as_number(value);
    // When either side is not all digits, the raw texts must match exactly, blanks included.
    if (a && b) return *a == *b;
    return typed == value;
}

// A criterion "number" or "number/year" against a value of the same form: each typed part must equal
// the value's part; a part left empty matches any.
bool same_number(std::string_view typed, std::string_view value) {
    // Typed "1/12" against "000001/12" splits into "1" and "000001", then "12" and "12", both
    // equal as numbers. Typed "1" has no year part and matches any year, and "/12" matches any
    // number of year 12.
    const auto slash_t = typed.find('/'), slash_v = value.find('/');
    const std::string_view t_num = typed.substr(0, slash_t), v_num = value.substr(0, slash_v);
    const std::string_view t_year =
        slash_t == std::string_view::npos ? std::string_view() : typed.substr(slash_t + 1);
    const std::string_view v_year =
        slash_v == std::string_view::npos ? std::string_view() : value.substr(slash_v + 1);
    if (t_num.find_first_not_of(' ') != std::string_view::npos && !same_part(t_num, v_num)) return false;
    if (t_year.find_first_not_of(' ') != std::string_view::npos && !same_part(t_year, v_year)) return false;
    return true;
}

} // namespace

bool LicitationFilter::empty() const {
    return proclic.empty() && ano.empty() && modalidade.empty() && numero_modalidade.empty() && !only_marked;
}

bool LicitationFilter::matches(const Licitation& l) const {
    if (!proclic.empty() && !same_number(proclic, l.proclic)) return false;
    // The year goes through same_part with no year split, so "12" does not find ANOLIC "2012",
    // while "2012" or "02012" does.
    if (!ano.empty() && !same_part(ano, l.anolic)) return false;
    if (!modalidade.empty() && l.modalidade != modalidade) return false;
    if (!numero_modalidade.empty() && !same_number(numero_modalidade, l.numero_modalidade)) return false;
    if (only_marked && l.status != "S") return false;
    return true;
}

void LicitationList::open(const db::Connection& db) {
    std::vector<Licitation> rows;
    auto rs = db.query(licitation_query());
    rows.reserve(rs.size());
    for (auto r : rs) {
        Licitation l;
        // STATUS is left empty, so a reload drops every mark; a null NUMLIC_SEQ becomes 0.
        l.proclic = r.text("PROCLIC");
        l.numlic_seq = r.integer("NUMLIC_SEQ").value_or(0);
        l.anolic = r.text("ANOLIC");
        l.modalidade = r.text("MODALIDADE");
        l.numero_modalidade = r.text("NUMERO_MODALIDADE");
        rows.push_back(std::move(l));
    }
    assign(std::move(rows));
}

void LicitationList::assign(std::vector<Licitation> rows) {
    rows_ = std::move(rows);
    open_ = true;
    // The sort comes first because visible_ stores positions into rows_ and must be built from the
    // final order.
    sort_rows();
    refilter();
}

void LicitationList::set_filter(const LicitationFilter& filter) {
    filter_ = filter;
    refilter();
}

void LicitationList::toggle(std::size_t row) {
    // A row out of range is ignored; row is a position in rows(), not in visible().
    if (row >= rows_.size()) return;
    rows_[row].status = rows_[row].status == "S" ? "N" : "S";
    // A filter on the marks would hide the row at once; the list keeps what it shows until refiltered.
}

void LicitationList::sort_by(LicitationColumn column) {
    sorted_by_ = column;
    sort_rows();
    refilter();
}

// The numbers come in the current order of rows_, so a sort chosen by the user changes the order
// of the chosen licitations. The marked-only filter replaces any typed criteria.
std::vector<std::string> LicitationList::confirm() {
    std::vector<std::string> numbers;
    for (const auto& l : rows_)
        if (l.status == "S") numbers.push_back(std::to_string(l.numlic_seq));
    LicitationFilter marked;
    marked.only_marked = true;
    set_filter(marked);
    return numbers;
}

void LicitationList::sort_rows() {
    // With no column chosen, the rows keep the query's order.
    if (!sorted_by_) return;
    auto key = [c = *sorted_by_](const Licitation& l) -> const std::string& {
        switch (c) {
        case LicitationColumn::Status:
            return l.status;
        case LicitationColumn::Proclic:
            return l.proclic;
        case LicitationColumn::Anolic:
            return l.anolic;
        case LicitationColumn::Modalidade:
            return l.modalidade;
        case LicitationColumn::NumeroModalidade:
            return l.numero_modalidade;
        case LicitationColumn::NumlicSeq:
            break;
        }
        return l.proclic;
    };
    // NUMLIC_SEQ sorts as a number. The other columns compare as byte text, so an empty STATUS
    // comes before "N" and "N" before "S", and stable_sort keeps ties in their current order.
    if (*sorted_by_ == LicitationColumn::NumlicSeq)
        std::stable_sort(rows_.begin(), rows_.end(), [](const Licitation& a, const Licitation& b) {
            return a.numlic_seq < b.numlic_seq;
        });
    else
        std::stable_sort(rows_.begin(), rows_.end(),
                         [&](const Licitation& a, const Licitation& b) { return key(a) < key(b); });
}

void LicitationList::refilter() {
    // visible_ is rebuilt from scratch, in rows_ order, on each call.
    visible_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (filter_.matches(rows_[i])) visible_.push_back(i);
}

} // namespace korval::gen
