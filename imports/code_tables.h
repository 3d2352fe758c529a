#pragma once
// The converters of the court's code-table spreadsheets (revenue natures, expense natures, fund
// sources, chart of accounts, revenue x fund) into the XML data packets that the generator and the
// correspondence windows read from the court-tables folder.
//
// Reading rules, the same for every table:
// - the first sheet is read from row 1 to its last filled row; a first row whose code is not a code
//   (a title or column header) is left out, never stored;
// - a row with nothing in it, or without a code, between filled rows fails the conversion, naming the
//   row, so that a table never ends early or holds empty records;
// - a code that is not made of digits, a fund-source number that is not whole, or a value longer than
//   its field fails the conversion, naming the row, the column and the value;
// - every cell text is trimmed and upper-cased (the fund code of the revenue x fund table is only
//   trimmed); the chart also trades accented and a few special characters for plain ones.
// Nothing is written unless the whole sheet converts; the file is written through a temporary file
// that is then renamed over the old one.
#include "data/datapacket.h"
#include "imports/spreadsheet.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korval {
class IniFile;
}

namespace korval::imports {

enum class CodeTable { Receitas, Despesas, Fontes, PlanoContabil, ReceitasFontes };

struct CodeTableInfo {
    CodeTable table;
    std::string_view kind;         // name on the command line
    std::string_view window_class; // the converter window
    std::string_view caption;      // the converter window's title
    std::string_view file_name;    // output file in the court-tables folder
};

std::span<const CodeTableInfo> code_tables();
const CodeTableInfo& code_table_info(CodeTable table);
std::optional<CodeTable> code_table_by_kind(std::string_view kind);

// The fields of a table's output packet, in order.
std::vector<FieldDef> code_table_fields(CodeTable table);

// A conversion that failed; `rows_read` is the number of sheet rows read before the failure.
class ConversionError : public std::runtime_error {
  public:
    ConversionError(std::size_t rows_read, const std::string& detail);
    std::size_t rows_read() const { return rows_read_; }
    const std::string& detail() const { return detail_; }

  private:
    std::size_t rows_read_;
    std::string detail_;
};

// Called after each row read: rows read so far and the sheet's row count.
using Progress = std::function<void(std::size_t done, std::size_t total)>;

// Turns the sheet into the table's packet. Raises ConversionError.
DataPacket convert_sheet(CodeTable table, const Sheet& sheet, const Progress& progress = {});

// Reads the spreadsheet, converts it and saves the packet to `output`. Returns the records stored.
// Raises ConversionError (an unreadable spreadsheet or a failed save included, with rows_read 0 or
// the rows read); `output` is then left as it was.
std::size_t import_code_table(CodeTable table, const std::filesystem::path& spreadsheet,
                              const std::filesystem::path& output, const Progress& progress = {});

// The table's file in the court-tables folder ("TD") of the INI, as a local path, or nullopt when
// that folder is not set, does not exist or cannot be written.
std::optional<std::filesystem::path> default_output(CodeTable table, const IniFile& ini);
bool folder_writable(const std::filesystem::path& folder);

// The text a user sees for a failed conversion: "ERRO." followed by the rows read and "--", then what
// went wrong.
std::string error_message(const ConversionError& e);

} // namespace korval::imports
