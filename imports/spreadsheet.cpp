/*
 * Reads the first sheet of a .xls, .xlsx, .xlsm or .ods workbook into a grid of cell texts. freexl
 * reads .xls, and liborcus reads the other types through Factory, which sends sheet 0 to one Grid
 * and every other sheet to a second Grid that drops its cells. Numbers, booleans and dates become
 * text on the way in, and tidy then cuts trailing blanks. Sheet answers cell and row queries with
 * rows counted from 1 and columns from 0.
 */
#include "imports/spreadsheet.h"

#include <freexl.h>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

namespace korval::imports {
namespace {

std::string lower_extension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // Lower-casing lets "PLANO.XLS" match as .xls.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// Drops trailing blank cells of each row and trailing blank rows.
std::vector<std::vector<std::string>> tidy(std::vector<std::vector<std::string>> rows) {
    // Blank cells before a filled one stay, so column positions are kept; only each row's tail is
    // cut.
    for (auto& r : rows)
        while (!r.empty() && r.back().empty())
            r.pop_back();
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return rows;
}

void put(std::vector<std::vector<std::string>>& rows, std::size_t row, std::size_t col, std::string text) {
    // Empty texts are never stored, so a row grows only as far as its last filled cell. Cells
    // skipped in between stay empty.
    if (text.empty()) return;
    if (rows.size() <= row) rows.resize(row + 1);
    if (rows[row].size() <= col) rows[row].resize(col + 1);
    rows[row][col] = std::move(text);
}

// Closes the freexl handle on every way out of read_xls, including throws.
struct XlsHandle {
    const void* handle = nullptr;
    ~XlsHandle() {
        if (handle) freexl_close(handle);
    }
};

std::vector<std::vector<std::string>> read_xls(const std::filesystem::path& path, const std::string& name) {
    XlsHandle xls;
    if (freexl_open(path.string().c_str(), &xls.handle) != FREEXL_OK)
        throw SpreadsheetError("A planilha " + name +
                               " não pôde ser lida (arquivo .xls danificado ou de outro tipo).");
    unsigned int row_count = 0;
    unsigned short col_count = 0;
    // Worksheet 0 becomes the active sheet, and its dimensions bound both loops.
    if (freexl_select_active_worksheet(xls.handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(xls.handle, &row_count, &col_count) != FREEXL_OK)
        throw SpreadsheetError("A planilha " + name + " não tem uma primeira folha legível.");
    std::vector<std::vector<std::string>> rows;
    for (unsigned int r = 0; r < row_count; ++r) {
        for (unsigned short c = 0; c < col_count; ++c) {
            FreeXL_CellValue v{};
            // A single unreadable cell fails the whole sheet, and the message gives its row
            // counted from 1.
            if (freexl_get_cell_value(xls.handle, r, c, &v) != FREEXL_OK)
                throw SpreadsheetError("A planilha " + name + " tem uma célula ilegível na linha " +
                                       std::to_string(r + 1) + ".");
            switch (v.type) {
            case FREEXL_CELL_INT:
                put(rows, r, c, std::to_string(v.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                // Doubles go through number_text, so a whole 123.0 reads as "123".
                put(rows, r, c, number_text(v.value.double_value));
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                // Dates and times are read from text_value like text cells and kept as freexl
                // gives them.
                if (v.value.text_value) put(rows, r, c, v.value.text_value);
                break;
            // Null and any other cell types leave the cell empty.
            default:
                break;
            }
        }
    }
    return rows;
}

// Collects the cells of the first sheet that liborcus reads; every other part of the workbook (styles,
// formulas' definitions, further sheets) is ignored.
class Grid : public orcus::spreadsheet::iface::import_sheet {
  public:
    // rows is indexed from 0, as liborcus passes them. strings points at the shared string list,
    // and Factory sets it only on the first sheet's Grid.
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string>* strings = nullptr;
    // false turns the Grid into a sink: every setter then drops its cell.
    bool first = true;

    void set_auto(orcus::spreadsheet::row_t r, orcus::spreadsheet::col_t c, std::string_view s) override {
        if (first) put(rows, r, c, std::string(s));
    }
    void set_string(orcus::spreadsheet::row_t r, orcus::spreadsheet::col_t c,
                    orcus::spreadsheet::string_id_t id) override {
        // A shared string id outside the list is dropped, not read.
        if (first && strings && id < strings->size()) put(rows, r, c, (*strings)[id]);
    }
    void set_value(orcus::spreadsheet::row_t r, orcus::spreadsheet::col_t c, double v) override {
        if (first) put(rows, r, c, number_text(v));
    }
    void set_bool(orcus::spreadsheet::row_t r, orcus::spreadsheet::col_t c, bool v) override {
        if (first) put(rows, r, c, v ? "VERDADEIRO" : "FALSO");
    }
    void set_date_time(orcus::spreadsheet::row_t r, orcus::spreadsheet::col_t c, int year, int month, int day,
                       int, int, double) override {
        char buf[16];
        // Day, month and year with zero padding; the time parts are ignored.
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", day, month, year);
        if (first) put(rows, r, c, buf);
    }
    void set_format(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, std::size_t) override {}
    void set_format(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, orcus::spreadsheet::row_t,
                    orcus::spreadsheet::col_t, std::size_t) override {}
    void fill_down_cells(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t,
                         orcus::spreadsheet::row_t) override {}
    // The largest .xlsx sheet, 1048576 rows by 16384 columns, so no cell is refused for its
    // position.
    orcus::spreadsheet::range_size_t get_sheet_size() const override { return {1048576, 16384}; }
};

class Strings : public orcus::spreadsheet::iface::import_shared_strings {
  public:
    std::vector<std::string> list;
    std::string segments;

    // append always adds a new entry. add first looks for an equal string by a linear search and
    // returns its id if found.
    std::size_t append(std::string_view s) override {
        list.emplace_back(s);
        return list.size() - 1;
    }
    std::size_t add(std::string_view s) override {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == s) return i;
        return append(s);
    }
    void set_segment_font(std::size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t) override {
    }
    // Rich-text runs are joined in segments and become one list entry when committed; the runs'
    // formatting is dropped.
    void append_segment(std::string_view s) override { segments += s; }
    std::size_t commit_segments() override {
        list.push_back(std::move(segments));
        segments.clear();
        return list.size() - 1;
    }
};

// Cell names such as "B12" (with or without "$") as row and column from 0.
class Resolver : public orcus::spreadsheet::iface::import_reference_resolver {
  public:
    // Letters are read as a base-26 column with A as 1, and digits as the row; "$" is skipped.
    // "AB12" gives column 28 - 1 = 27 and row 11. Any other character is ignored, and a missing
    // part gives 0.
    orcus::spreadsheet::src_address_t resolve_address(std::string_view a) override {
        orcus::spreadsheet::src_address_t out{0, 0, 0};
        std::size_t i = 0;
        int col = 0, row = 0;
        while (i < a.size() && (a[i] == '$' || std::isalpha(static_cast<unsigned char>(a[i])))) {
            if (a[i] != '$') col = col * 26 + (std::toupper(static_cast<unsigned char>(a[i])) - 'A' + 1);
            ++i;
        }
        for (; i < a.size(); ++i)
            if (std::isdigit(static_cast<unsigned char>(a[i]))) row = row * 10 + (a[i] - '0');
        out.column = col > 0 ? col - 1 : 0;
        out.row = row > 0 ? row - 1 : 0;
        return out;
    }
    orcus::spreadsheet::src_range_t resolve_range(std::string_view r) override {
        auto colon = r.find(':');
        auto first = resolve_address(r.substr(0, colon));
        // Without a colon the range is the single cell.
        auto last = colon == std::string_view::npos ? first : resolve_address(r.substr(colon + 1));
        return {first, last};
    }
};

// The workbook as liborcus sees it: the first sheet goes to the grid, the others to a sink.
class Factory : public orcus::spreadsheet::iface::import_factory {
  public:
    Grid first;
    Grid others;
    Strings strings;
    Resolver resolver;
    // Sheet names in the order liborcus appends them, so get_sheet by name uses a name's position
    // as its index.
    std::vector<std::string> names;

    Factory() {
        first.strings = &strings.list;
        others.first = false;
    }
    orcus::spreadsheet::iface::import_shared_strings* get_shared_strings() override { return &strings; }
    orcus::spreadsheet::iface::import_reference_resolver*
    get_reference_resolver(orcus::spreadsheet::formula_ref_context_t) override {
        return &resolver;
    }
    orcus::spreadsheet::iface::import_sheet* append_sheet(orcus::spreadsheet::sheet_t index,
                                                          std::string_view name) override {
        names.emplace_back(name);
        return index == 0 ? static_cast<orcus::spreadsheet::iface::import_sheet*>(&first) : &others;
    }
    orcus::spreadsheet::iface::import_sheet* get_sheet(std::string_view name) override {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return get_sheet(static_cast<orcus::spreadsheet::sheet_t>(i));
        return nullptr;
    }
    orcus::spreadsheet::iface::import_sheet* get_sheet(orcus::spreadsheet::sheet_t index) override {
        if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return nullptr;
        return index == 0 ? static_cast<orcus::spreadsheet::iface::import_sheet*>(&first) : &others;
    }
    void finalize() override {}
};

std::vector<std::vector<std::string>> read_orcus(const std::filesystem::path& path, const std::string& name,
                                                 bool ods) {
    Factory factory;
    try {
        if (ods) {
            orcus::orcus_ods filter(&factory);
            filter.read_file(path.string());
        } else {
            orcus::orcus_xlsx filter(&factory);
            filter.read_file(path.string());
        }
    } catch (const std::exception& e) {
        // The reader's own words, when it gives any, after the reason.
        const std::string detail = e.what()[0] ? std::string(": ") + e.what() : std::string();
        throw SpreadsheetError("A planilha " + name +
                               " não pôde ser lida (arquivo danificado ou de outro tipo" + detail + ").");
    }
    // A workbook with no sheet at all is an error. An empty first sheet is not, and gives no rows.
    if (factory.names.empty()) throw SpreadsheetError("A planilha " + name + " não tem nenhuma folha.");
    return std::move(factory.first.rows);
}

} // namespace

std::string number_text(double value) {
    // Whole numbers under 1e15 print without decimals, so 42.0 gives "42". Other values keep 15
    // significant digits with a decimal comma, so 1.5 gives "1,5".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string text = buf;
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

Sheet Sheet::read(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    // A missing file and a file that cannot be opened get different messages, both before the type
    // is looked at.
    if (!std::filesystem::is_regular_file(path, ec))
        throw SpreadsheetError("A planilha " + name + " não foi encontrada.");
    if (!std::ifstream(path, std::ios::binary))
        throw SpreadsheetError("A planilha " + name + " não pôde ser aberta.");
    // The reader is chosen by extension alone, not by the file's content.
    const std::string ext = lower_extension(path);
    if (ext == ".xls") return Sheet(tidy(read_xls(path, name)));
    if (ext == ".xlsx" || ext == ".xlsm") return Sheet(tidy(read_orcus(path, name, false)));
    if (ext == ".ods") return Sheet(tidy(read_orcus(path, name, true)));
    throw SpreadsheetError("A planilha " + name + " não é de um tipo conhecido (.xls, .xlsx ou .ods).");
}

const std::string& Sheet::cell(std::size_t row, std::size_t column) const {
    static const std::string empty;
    // Rows count from 1. Row 0, and rows or columns beyond the grid, give a reference to one
    // static empty string.
    if (row == 0 || row > rows_.size()) return empty;
    const auto& r = rows_[row - 1];
    return column < r.size() ? r[column] : empty;
}

bool Sheet::row_empty(std::size_t row) const {
    if (row == 0 || row > rows_.size()) return true;
    // A cell holding only spaces, tabs or line breaks counts as empty.
    for (const auto& c : rows_[row - 1])
        if (c.find_first_not_of(" \t\r\n") != std::string::npos) return false;
    return true;
}

} // namespace korval::imports
