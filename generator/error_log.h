#pragma once
// The error log of a run: one row per validation problem, in the order logged, saved as ERROLOG.XML
// in the year's data folder and read back for the report.
#include "data/date.h"

#include <filesystem>
#include <string>
#include <vector>

namespace korval::gen {

struct ErrorLogRow {
    std::string arquivo;   // court table of the file
    long linha = 0;        // position of the row in the writer's query result, from 1
    std::string descricao; // what is wrong
    std::string resolver;  // where to fix it
    Date data;
    TimeOfDay hora;
};

class ErrorLog {
  public:
    void clear() { rows_.clear(); }
    void add(ErrorLogRow row) { rows_.push_back(std::move(row)); }
    const std::vector<ErrorLogRow>& rows() const { return rows_; }
    bool empty() const { return rows_.empty(); }
    // Keeps the first `rows` rows only.
    void truncate(std::size_t rows) {
        if (rows < rows_.size()) rows_.resize(rows);
    }

    // Writes the log as an XML data packet (temporary file renamed into place).
    void save(const std::filesystem::path& path) const;
    // Reads a saved log. Raises DataPacketError when the file is missing or malformed.
    static ErrorLog load(const std::filesystem::path& path);

  private:
    std::vector<ErrorLogRow> rows_;
};

} // namespace korval::gen
