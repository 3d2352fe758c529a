#pragma once
// Rows of a query result grouped the way GROUP BY groups them, in memory. A file whose rows are
// grouped on many wide columns (names, histories, codes) costs the database a sort of the whole
// record on every column; fetching the rows and grouping them here gives the same groups at a
// fraction of the cost.
#include "data/database.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korval::gen {

// -1, 0 or 1 as the database orders the values of rows `a` and `b` in a column: ascending, NULLs
// first, numbers and dates by value, texts by their Windows-1252 bytes without trailing blanks.
int compare_cells(const db::ResultSet& rs, int column, std::size_t a, std::size_t b);

// The sort keys of one column over chosen rows of a result, built once so that sorting compares
// numbers and byte strings: integers, decimals (one scale per column), dates, times and timestamps
// by value; texts as their Windows-1252 bytes without trailing blanks; NULLs first.
class CellKeys {
  public:
    CellKeys(const db::ResultSet& rs, int column, const std::vector<std::size_t>& rows);
    // -1, 0 or 1 as compare_cells orders the cells of the a-th and b-th of the rows.
    int compare(std::size_t a, std::size_t b) const;

  private:
    struct Key {
        bool null = true;
        std::int64_t n = 0;
        std::uint32_t n2 = 0;
        std::size_t row = 0; // for values compared through the result (floating point)
        std::string_view t;
    };
    const db::ResultSet* rs_;
    int column_;
    enum class Form { Number, Real, Text } form_ = Form::Number;
    std::vector<Key> keys_;
    std::deque<std::string> converted_; // texts that had to be converted to Windows-1252
};

class RowGroups {
  public:
    // Groups the rows of `rs` that agree on every column except `sums` (NULLs agree with NULLs and
    // texts compare without trailing blanks, as the database compares them). The groups come in the
    // order of the `order` columns, ascending with NULLs first; groups that tie on them come in the
    // order of their other columns, left to right. Without `order` columns, the groups come in the
    // order of their first rows (for a writer that orders them itself).
    RowGroups(const db::ResultSet& rs, std::initializer_list<std::string_view> sums,
              std::initializer_list<std::string_view> order);

    // Values a writer computes from columns of a row, grouped in place of those columns: `columns`
    // are left out of the grouping and `append` adds the computed values of a row to its key (each
    // value closed by a separator the values cannot hold). Groups that tie on the order columns
    // then come in the order of their other columns and, last, of the computed values.
    struct Computed {
        std::initializer_list<std::string_view> columns;
        std::function<void(std::size_t row, std::string& key)> append;
    };
    RowGroups(const db::ResultSet& rs, std::initializer_list<std::string_view> sums,
              std::initializer_list<std::string_view> order, const Computed& computed);

    std::size_t size() const { return groups_.size(); }
    // The first row of group `i`: every column but the summed ones is the group's.
    db::Row row(std::size_t i) const { return rs_.row(groups_[i].first); }
    // The sum of a summed column over the group; empty when every value was NULL (as SUM gives).
    std::optional<Decimal> sum(std::size_t i, std::size_t sum_index) const;
    // How many rows of the group had NULL in a summed column.
    int nulls(std::size_t i, std::size_t sum_index) const;
    // -1, 0 or 1 as the database orders the values of groups `a` and `b` in a column (ascending,
    // NULLs first), for writers that order the groups in their own way.
    int compare(std::size_t a, std::size_t b, int column) const;

  private:
    struct Group {
        std::size_t first = 0;
        std::string computed; // the computed part of the key
    };
    const db::ResultSet& rs_;
    std::vector<Group> groups_;
    // Per group, one after another: the sum and the NULL count of each summed column.
    std::size_t sum_count_ = 0;
    std::vector<std::optional<Decimal>> sums_;
    std::vector<int> nulls_;
    mutable std::vector<std::unique_ptr<CellKeys>> keys_; // per column, built when first compared
};

} // namespace korval::gen
