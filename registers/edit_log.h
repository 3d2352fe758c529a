#pragma once
// The pending edits of a register window: one statement per edited row, kept until the user saves.
// A save applies them all in one transaction; when the database refuses one, nothing is stored, the
// refused row is named with the database's reason and the edits stay pending, so the user can correct
// them and save again (or leave).
#include "data/database.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korval::reg {

class EditLog {
  public:
    struct Entry {
        std::string row; // the row's key as the user knows it (shown when the row is refused)
        db::Statement statement;
    };

    // Records the statement that stores `row`; a later edit of the same row replaces the earlier one.
    void record(std::string row, db::Statement statement);
    // Forgets the pending edit of `row`, if any.
    void discard(std::string_view row);
    bool has(std::string_view row) const { return index_.count(std::string(row)) != 0; }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const std::vector<Entry>& entries() const { return entries_; }
    void clear();

  private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

struct SaveResult {
    bool ok = true;
    std::string refused_row; // key of the refused row (empty when the failure is not a row's)
    std::string reason;      // the database's message
};

// Applies the log in one transaction. On success the log is emptied; on a refusal nothing is stored
// and the log is kept as it was. An empty log is a successful save.
SaveResult apply(const db::Connection& conn, EditLog& log);

} // namespace korval::reg
