#pragma once
// The first sheet of a spreadsheet file (.xls through freexl, .xlsx and .ods through liborcus) as a
// grid of cell texts, the way the court's code tables are read: a number that is whole is written
// without decimals ("12", never "12.0"), other numbers with "," as decimal separator, text as stored
// (UTF-8), an empty cell as "".
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace korval::imports {

// A spreadsheet that cannot be opened or read; the message names the file and what is wrong.
class SpreadsheetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Sheet {
  public:
    Sheet() = default;
    explicit Sheet(std::vector<std::vector<std::string>> rows) : rows_(std::move(rows)) {}

    // Reads the first sheet of the file; the format is chosen by the file's extension (.xls, .xlsx,
    // .ods). Raises SpreadsheetError when the file is missing, of another kind, or damaged.
    static Sheet read(const std::filesystem::path& path);

    // Rows up to the last one holding any cell (trailing empty rows are not counted).
    std::size_t row_count() const { return rows_.size(); }
    // Text of a cell; `row` counts from 1, `column` from 0 (A). Outside the sheet: "".
    const std::string& cell(std::size_t row, std::size_t column) const;
    // True when every cell of the row is blank.
    bool row_empty(std::size_t row) const;

  private:
    std::vector<std::vector<std::string>> rows_;
};

// The cell text of a number: whole numbers as plain digits, others with "," as decimal separator.
std::string number_text(double value);

} // namespace korval::imports
