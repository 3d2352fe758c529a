#pragma once
// The XML data packet: the file format of the court code tables, the local registers and the error
// log. An in-memory table of typed fields and rows, loaded from and saved to such a file.
//
// File layout: <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname=".." fieldtype=".."
// WIDTH=".." .../>...</FIELDS><PARAMS .../></METADATA><ROWDATA><ROW NAME="value" .../>...</ROWDATA>
// </DATAPACKET>. A field missing from a ROW is NULL.
//
// Values are held as UTF-8 text in the regional form the rest of the program uses: dates DD/MM/YYYY,
// times HH:MM:SS, date-times "DD/MM/YYYY HH:MM:SS", numbers with "," as decimal separator, whole
// numbers as plain digits, booleans "True"/"False"; NULL is std::nullopt.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korval {

// A malformed or unreadable packet file, or a value that does not fit its field.
class DataPacketError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct FieldDef {
    std::string name;
    // "string", "string.uni", "i2", "i4", "i8", "r8", "fixed", "date", "time", "dateTime", "boolean",
    // "bin.hex" (SUBTYPE "Text" for memos, "Binary" for other blobs).
    std::string type;
    int width = 0;
    std::string subtype;
    int decimals = 0;
    bool required = false;
};

class DataPacket {
  public:
    using Value = std::optional<std::string>;
    using Params = std::vector<std::pair<std::string, std::string>>;
    struct Row {
        std::vector<Value> values; // one per field, in field order
        int row_state = 0;         // RowState of a change-log row; 0 when absent
    };

    DataPacket() = default;
    explicit DataPacket(std::vector<FieldDef> fields);

    // Reads a packet file (Windows-1252 or UTF-8). Raises DataPacketError naming the file when it is
    // missing, unreadable or malformed.
    static DataPacket load(const std::filesystem::path& path);
    // Writes the packet in Windows-1252 through a temporary file in the same folder that is then
    // renamed over `path`, so the previous file stays whole until the new one is complete.
    void save(const std::filesystem::path& path) const;
    // Reads a packet from the bytes of a file; `source_name` names it in error messages.
    static DataPacket parse(std::string_view bytes, std::string_view source_name);
    // The file bytes (Windows-1252, one line ended by CR LF).
    std::string serialize() const;

    const std::vector<FieldDef>& fields() const { return fields_; }
    // Position of a field by name, case-insensitively; -1 when there is none.
    int field_index(std::string_view name) const;
    // Appends a field; existing rows get NULL in it. Raises DataPacketError on a blank or repeated name.
    void add_field(FieldDef field);

    const std::vector<Row>& rows() const { return rows_; }
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    // Appends a row with values in field order (missing trailing values are NULL) and returns its
    // position. Each value is brought to its field's regional form; one that does not fit raises
    // DataPacketError and adds nothing.
    std::size_t add_row(std::vector<Value> values = {}, int row_state = 0);
    void remove_row(std::size_t row);
    void clear_rows() { rows_.clear(); }

    // Value text of a field ("" for NULL). An unknown field raises DataPacketError; a row out of
    // range raises std::out_of_range.
    std::string value(std::size_t row, std::string_view field) const;
    const Value& get(std::size_t row, std::string_view field) const;
    bool is_null(std::size_t row, std::string_view field) const;
    // Sets a value (std::nullopt for NULL), brought to the field's regional form as add_row does.
    void set(std::size_t row, std::string_view field, Value value);
    int row_state(std::size_t row) const { return rows_.at(row).row_state; }
    void set_row_state(std::size_t row, int state) { rows_.at(row).row_state = state; }

    // Attributes of PARAMS, kept as read.
    const Params& params() const { return params_; }
    Params& params() { return params_; }

    // Row position by value of a field, the first row per value; NULL values are left out.
    std::unordered_map<std::string, std::size_t> index_on(std::string_view field) const;
    // First row whose field holds exactly `value`.
    std::optional<std::size_t> find(std::string_view field, std::string_view value) const;

  private:
    std::size_t checked_index(std::string_view field) const;
    Value normalized(std::size_t field, Value value) const;

    std::vector<FieldDef> fields_;
    std::vector<Row> rows_;
    Params params_;
};

} // namespace korval
