/*
 * Keeps at most one pending statement per row key, in first-edit order, with a map from key to
 * vector position beside it. apply copies the statements, runs them in one call and empties the
 * log only when that call throws nothing.
 */
#include "registers/edit_log.h"

namespace korval::reg {

void EditLog::record(std::string row, db::Statement statement) {
    if (auto it = index_.find(row); it != index_.end()) {
        entries_[it->second].statement = std::move(statement);
        return;
    }
    index_.emplace(row, entries_.size());
    entries_.push_back({std::move(row), std::move(statement)});
}

void EditLog::discard(std::string_view row) {
    auto it = index_.find(std::string(row));
    if (it == index_.end()) return;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Erasing shifts every later entry down one place, so the map is rebuilt from the vector
    // rather than patched.
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        index_.emplace(entries_[i].row, i);
}

void EditLog::clear() {
    entries_.clear();
    index_.clear();
}

SaveResult apply(const db::Connection& conn, EditLog& log) {
    if (log.empty()) return {};
    std::vector<db::Statement> statements;
    statements.reserve(log.size());
    for (const auto& e : log.entries())
        statements.push_back(e.statement);
    try {
        conn.apply(statements);
    } catch (const db::ApplyError& e) {
        // A row is named only when the failing statement's index lies inside the log; otherwise
        // the refused row stays empty.
        return {false, e.index < log.size() ? log.entries()[e.index].row : std::string(), e.what()};
    } catch (const db::Error& e) {
        return {false, {}, e.what()};
    }
    log.clear();
    return {};
}

} // namespace korval::reg
