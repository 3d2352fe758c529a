/*
 * Groups the rows of a result set by every column that is neither summed nor computed. For each
 * group it keeps its first row, its appended computed text, a decimal sum for each summed column
 * and a count of that column's nulls. Cells compare as the database orders them: nulls first,
 * numeric kinds by stored number, and texts without trailing blanks, taken as Windows-1252 bytes
 * beyond ASCII. CellKeys reads one column's keys for a list of rows once, so sorting does not
 * re-read cells. The constructor uses it to order the groups when order columns are given, and
 * compare() builds one lazily per column.
 */
#include "generator/row_groups.h"

#include "data/routines.h"
#include "data/win1252.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

namespace korval::gen {
namespace {

using db::Kind;

// Other kinds are grouped and ordered with the texts, through their text view.
bool is_text(const db::ResultSet& rs, int col) {
    Kind k = rs.column_info(col).kind;
    return k == Kind::Text || k == Kind::Other;
}

} // namespace

// Returns -1, 0 or 1 for rows a and b of column col; a null sorts before any value and two nulls
// tie.
int compare_cells(const db::ResultSet& rs, int col, std::size_t a, std::size_t b) {
    bool na = rs.is_null(a, col), nb = rs.is_null(b, col);
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    // Turns a three-way ordering from <=> into -1, 0 or 1.
    auto sign = [](auto ordering) { return ordering < 0 ? -1 : (ordering > 0 ? 1 : 0); };
    switch (rs.column_info(col).kind) {
    case Kind::Integer:
    case Kind::Decimal: // one scale for the whole column
    case Kind::Date:    // YYYYMMDD
    case Kind::Time:
    case Kind::Boolean:
        return sign(rs.stored_number(a, col) <=> rs.stored_number(b, col));
    case Kind::Timestamp:
        // A timestamp orders by its date number first and by its time of day only when the dates
        // tie.
        if (int d = sign(rs.stored_number(a, col) <=> rs.stored_number(b, col))) return d;
        return sign(rs.time_of_day(a, col) <=> rs.time_of_day(b, col));
    case Kind::Double:
        // Both cells were checked not null above, so the optionals hold values.
        return sign(*rs.decimal(a, col) <=> *rs.decimal(b, col));
    default: {
        std::string_view ta = without_trailing_blanks(rs.text_view(a, col));
        std::string_view tb = without_trailing_blanks(rs.text_view(b, col));
        // When both texts are ASCII, their UTF-8 bytes already order as Windows-1252 would, so the
        // conversion is spared; "ABC" against "ABD" compares directly.
        auto plain = [](std::string_view t) {
            return std::all_of(t.begin(), t.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        };
        if (plain(ta) && plain(tb)) return sign(ta.compare(tb));
        // The database orders the Windows-1252 bytes, which differ from UTF-8's order for letters
        // beyond ASCII (Š, Œ, quotes and dashes come before the accented letters there).
        return sign(std::string_view(to_win1252(ta)).compare(to_win1252(tb)));
    }
    }
}

// The a and b later given to compare() are positions in `rows`, not row numbers of the result set.
CellKeys::CellKeys(const db::ResultSet& rs, int column, const std::vector<std::size_t>& rows)
    : rs_(&rs), column_(column) {
    const Kind kind = rs.column_info(column).kind;
    // A Double keeps only its row and defers to compare_cells. Timestamp and every other non-text
    // kind take the Number form, and a timestamp's time of day becomes the second number.
    form_ = kind == Kind::Double ? Form::Real : is_text(rs, column) ? Form::Text : Form::Number;
    keys_.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Key& k = keys_[i];
        const std::size_t r = rows[i];
        k.null = rs.is_null(r, column);
        if (k.null) continue;
        switch (form_) {
        case Form::Number:
            k.n = rs.stored_number(r, column);
            if (kind == Kind::Timestamp) k.n2 = rs.time_of_day(r, column);
            break;
        case Form::Real:
            k.row = r;
            break;
        case Form::Text: {
            std::string_view t = without_trailing_blanks(rs.text_view(r, column));
            // An ASCII text stays a view into the result set; any other is converted once, and the
            // key views the copy held in converted_.
            if (std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                k.t = t;
            else
                k.t = converted_.emplace_back(to_win1252(t));
            break;
        }
        }
    }
}

int CellKeys::compare(std::size_t a, std::size_t b) const {
    const Key &x = keys_[a], &y = keys_[b];
    // Same null rule as compare_cells, so both orderings agree.
    if (x.null || y.null) return x.null == y.null ? 0 : (x.null ? -1 : 1);
    auto sign = [](auto ordering) { return ordering < 0 ? -1 : (ordering > 0 ? 1 : 0); };
    switch (form_) {
    case Form::Number:
        if (x.n != y.n) return x.n < y.n ? -1 : 1;
        // n2 is set only for timestamps; other Number kinds leave it as the value-initialized slot
        // resize gave both keys, so they tie.
        return sign(x.n2 <=> y.n2);
    case Form::Real:
        return compare_cells(*rs_, column_, x.row, y.row);
    case Form::Text:
        return sign(x.t.compare(y.t));
    }
    return 0;
}

RowGroups::RowGroups(const db::ResultSet& rs, std::initializer_list<std::string_view> sums,
                     std::initializer_list<std::string_view> order)
    : RowGroups(rs, sums, order, Computed{{}, nullptr}) {}

RowGroups::RowGroups(const db::ResultSet& rs, std::initializer_list<std::string_view> sums,
                     std::initializer_list<std::string_view> order, const Computed& computed)
    : rs_(rs) {
    std::vector<int> sum_cols, order_cols, key_cols, left_out;
    for (auto name : sums)
        sum_cols.push_back(rs.index_of(name));
    sum_count_ = sum_cols.size();
    for (auto name : order)
        order_cols.push_back(rs.index_of(name));
    for (auto name : computed.columns)
        left_out.push_back(rs.index_of(name));
    // Key columns are those neither summed nor computed: with 5 columns, a sum on column 3 and
    // computed column 4, the keys are 0, 1 and 2.
    for (int c = 0; c < static_cast<int>(rs.column_count()); ++c)
        if (std::find(sum_cols.begin(), sum_cols.end(), c) == sum_cols.end() &&
            std::find(left_out.begin(), left_out.end(), c) == left_out.end())
            key_cols.push_back(c);

    // Rows are matched through a hash of their key cells and compared cell by cell with the first row
    // of a group of the same hash. Integers, decimals (one scale per column), dates and booleans
    // compare by their stored numbers, texts without trailing blanks, other kinds by their text.
    enum class Form : std::uint8_t { Number, Text, Other };
    std::vector<Form> forms;
    for (int c : key_cols) {
        const Kind k = rs.column_info(c).kind;
        // Here Time and Timestamp fall in Other and are hashed and matched by their text, unlike
        // the numeric order of compare_cells.
        forms.push_back(is_text(rs, c) ? Form::Text
                        : k == Kind::Integer || k == Kind::Decimal || k == Kind::Date || k == Kind::Boolean
                            ? Form::Number
                            : Form::Other);
    }
    auto mix = [](std::uint64_t h, std::uint64_t v) {
        // Folds a value into the running hash with a golden-ratio constant and shifts, so the
        // order of the cells changes the result.
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        return h;
    };
    std::string scratch_a, scratch_b;
    auto hash_row = [&](std::size_t r, std::string_view computed_part) {
        std::uint64_t h = 0;
        for (std::size_t i = 0; i < key_cols.size(); ++i) {
            const int c = key_cols[i];
            if (rs.is_null(r, c)) {
                // A null mixes a fixed constant, so nulls in the same column hash alike.
                h = mix(h, 0x51ED270B27E9D1A3ull);
                continue;
            }
            switch (forms[i]) {
            case Form::Number:
                h = mix(h, static_cast<std::uint64_t>(rs.stored_number(r, c)));
                break;
            case Form::Text:
                h = mix(h, std::hash<std::string_view>{}(without_trailing_blanks(rs.text_view(r, c))));
                break;
            case Form::Other:
                scratch_a.clear();
                rs.append_text(scratch_a, r, c);
                h = mix(h, std::hash<std::string_view>{}(scratch_a));
                break;
            }
        }
        // The computed text is part of the key: rows with equal cells but different computed text
        // land in different groups.
        return mix(h, std::hash<std::string_view>{}(computed_part));
    };
    // Agrees with hash_row, using the same forms and the same stripping of trailing blanks, so
    // rows it calls equal also hash alike.
    auto same_key = [&](std::size_t a, std::size_t b) {
        for (std::size_t i = 0; i < key_cols.size(); ++i) {
            const int c = key_cols[i];
            const bool na = rs.is_null(a, c), nb = rs.is_null(b, c);
            if (na || nb) {
                if (na != nb) return false;
                continue;
            }
            switch (forms[i]) {
            case Form::Number:
                if (rs.stored_number(a, c) != rs.stored_number(b, c)) return false;
                break;
            case Form::Text:
                if (without_trailing_blanks(rs.text_view(a, c)) !=
                    without_trailing_blanks(rs.text_view(b, c)))
                    return false;
                break;
            case Form::Other:
                scratch_a.clear();
                scratch_b.clear();
                rs.append_text(scratch_a, a, c);
                rs.append_text(scratch_b, b, c);
                if (scratch_a != scratch_b) return false;
                break;
            }
        }
        return true;
    };

    // The groups by their key: a set of group numbers whose hash and equality read each group's first
    // row; the row being placed is looked up as the number kProbe.
    constexpr std::size_t kProbe = static_cast<std::size_t>(-1);
    // group_hash[g] caches each group's hash, so the set never rereads a group's row to hash it.
    std::vector<std::uint64_t> group_hash;
    std::size_t probe_row = 0;
    std::uint64_t probe_hash = 0;
    std::string computed_part;
    // Only the probe's row and hash change between lookups; the stored groups' hashes and first
    // rows stay fixed, which keeps the set consistent.
    auto hash_of = [&](std::size_t g) { return g == kProbe ? probe_hash : group_hash[g]; };
    auto equal = [&](std::size_t a, std::size_t b) {
        const std::string& ca = a == kProbe ? computed_part : groups_[a].computed;
        const std::string& cb = b == kProbe ? computed_part : groups_[b].computed;
        return ca == cb && same_key(a == kProbe ? probe_row : groups_[a].first,
                                    b == kProbe ? probe_row : groups_[b].first);
    };
    // Sized with one bucket per row, the most groups there can be.
    std::unordered_set<std::size_t, decltype(hash_of), decltype(equal)> index(rs.size(), hash_of, equal);
    for (std::size_t r = 0; r < rs.size(); ++r) {
        computed_part.clear();
        if (computed.append) computed.append(r, computed_part);
        probe_row = r;
        probe_hash = hash_row(r, computed_part);
        std::size_t g;
        // The sentinel kProbe is looked up, and hash_of and equal resolve it to the current row
        // and its computed text.
        if (auto it = index.find(kProbe); it != index.end()) {
            g = *it;
        } else {
            g = groups_.size();
            // A new group starts at this row, and sum_count_ slots of sums and null counts are
            // appended for it.
            groups_.push_back({r, computed_part});
            sums_.resize(sums_.size() + sum_count_);
            nulls_.resize(nulls_.size() + sum_count_, 0);
            group_hash.push_back(probe_hash);
            index.insert(g);
        }
        for (std::size_t s = 0; s < sum_count_; ++s) {
            auto v = rs.decimal(r, sum_cols[s]);
            // Sums are laid out flat in slot g * sum_count_ + s; with 2 sums, group 3's second sum
            // is slot 7.
            auto& sum = sums_[g * sum_count_ + s];
            // A null value is counted, not added, so a sum stays empty until its first non-null
            // value.
            if (!v)
                ++nulls_[g * sum_count_ + s];
            else
                sum = sum ? *sum + *v : *v;
        }
    }

    // Otherwise the groups keep the order in which their first rows appear.
    if (order_cols.empty()) return; // the caller orders the groups itself
    std::vector<std::size_t> firsts(groups_.size());
    for (std::size_t g = 0; g < groups_.size(); ++g)
        firsts[g] = groups_[g].first;
    std::vector<CellKeys> order_keys;
    order_keys.reserve(order_cols.size());
    for (int c : order_cols)
        order_keys.emplace_back(rs, c, firsts);
    std::vector<std::size_t> order_of(groups_.size());
    for (std::size_t g = 0; g < order_of.size(); ++g)
        order_of[g] = g;
    // Stable, so any groups still tied after every rule keep the order of their first rows.
    std::stable_sort(order_of.begin(), order_of.end(), [&](std::size_t a, std::size_t b) {
        for (const auto& k : order_keys)
            if (int d = k.compare(a, b)) return d < 0;
        // Ties on the order (rare): the other columns, then the computed values.
        for (int c : key_cols)
            if (int d = compare_cells(rs, c, groups_[a].first, groups_[b].first)) return d < 0;
        return groups_[a].computed < groups_[b].computed;
    });
    std::vector<Group> sorted;
    std::vector<std::optional<Decimal>> sorted_sums;
    std::vector<int> sorted_nulls;
    sorted.reserve(groups_.size());
    sorted_sums.reserve(sums_.size());
    sorted_nulls.reserve(nulls_.size());
    // Groups, sums and null counts are permuted together, so slot g * sum_count_ + s still belongs
    // to group g.
    for (std::size_t g : order_of) {
        sorted.push_back(std::move(groups_[g]));
        for (std::size_t s = 0; s < sum_count_; ++s) {
            sorted_sums.push_back(sums_[g * sum_count_ + s]);
            sorted_nulls.push_back(nulls_[g * sum_count_ + s]);
        }
    }
    groups_ = std::move(sorted);
    sums_ = std::move(sorted_sums);
    nulls_ = std::move(sorted_nulls);
}

// i is the group's position after ordering; an empty result means every value of that sum was
// null.
std::optional<Decimal> RowGroups::sum(std::size_t i, std::size_t sum_index) const {
    return sums_[i * sum_count_ + sum_index];
}

// On first use for a column, builds the CellKeys of every group's first row and keeps them in
// keys_. Groups a and b are then compared by that column under the CellKeys rules.
int RowGroups::compare(std::size_t a, std::size_t b, int column) const {
    if (keys_.empty()) keys_.resize(rs_.column_count());
    auto& keys = keys_[static_cast<std::size_t>(column)];
    if (!keys) {
        std::vector<std::size_t> firsts(groups_.size());
        for (std::size_t g = 0; g < groups_.size(); ++g)
            firsts[g] = groups_[g].first;
        keys = std::make_unique<CellKeys>(rs_, column, firsts);
    }
    return keys->compare(a, b);
}

// How many null values that summed column had in group i.
int RowGroups::nulls(std::size_t i, std::size_t sum_index) const {
    return nulls_[i * sum_count_ + sum_index];
}

} // namespace korval::gen
