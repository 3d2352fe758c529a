/*
 * Keeps field definitions and rows in step: every row holds one value per field, in field order,
 * so adding a field appends a NULL to each existing row. Fields are found by name through
 * field_index, and checked_index turns a miss into DataPacketError. Every value stored by add_row
 * or set passes through normalized, which uses datapacket::normalize to bring it to the field's
 * regional form or raises.
 */
#include "data/datapacket.h"

#include "data/datapacket_values.h"

namespace korval {
namespace {

// Only ASCII letters compare without case; other bytes, UTF-8 sequences included, must match
// exactly, so "Código" and "CÓDIGO" differ.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// A field name becomes an XML attribute name of every ROW.
bool valid_name(std::string_view name) {
    // "RowState" is the row-state attribute of each ROW, so a field of that name would clash with
    // it; blanks, control bytes and markup characters would break the attribute syntax.
    if (name.empty() || name == "RowState") return false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 32 || c == '"' || c == '\'' || c == '<' || c == '>' || c == '&' || c == '=' || c == '/')
            return false;
    }
    return !(name.front() >= '0' && name.front() <= '9') && name.front() != '-' && name.front() != '.';
}

} // namespace

DataPacket::DataPacket(std::vector<FieldDef> fields) {
    for (auto& f : fields)
        add_field(std::move(f));
}

int DataPacket::field_index(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (same_name(fields_[i].name, name)) return static_cast<int>(i);
    return -1;
}

void DataPacket::add_field(FieldDef field) {
    // Both checks run before anything changes, so a rejected field leaves the packet as it was.
    if (!valid_name(field.name)) throw DataPacketError("nome de campo inválido: '" + field.name + "'");
    if (field_index(field.name) >= 0) throw DataPacketError("campo '" + field.name + "' repetido");
    fields_.push_back(std::move(field));
    // Keeps the one-value-per-field rule for rows already present.
    for (auto& r : rows_)
        r.values.emplace_back();
}

std::size_t DataPacket::checked_index(std::string_view field) const {
    int i = field_index(field);
    if (i < 0) throw DataPacketError("campo '" + std::string(field) + "' não encontrado");
    return static_cast<std::size_t>(i);
}

DataPacket::Value DataPacket::normalized(std::size_t field, Value value) const {
    const FieldDef& f = fields_[field];
    // Copied before normalize rewrites the value in place, so the message shows what the caller
    // passed; NULL shows as ''.
    std::string original = value.value_or("");
    if (!datapacket::normalize(f, value))
        throw DataPacketError("valor inválido para o campo " + f.name + " (" + f.type + "): '" + original +
                              "'");
    return value;
}

std::size_t DataPacket::add_row(std::vector<Value> values, int row_state) {
    if (values.size() > fields_.size())
        throw DataPacketError("registro com " + std::to_string(values.size()) + " valores para " +
                              std::to_string(fields_.size()) + " campos");
    // Pads missing trailing values with NULL, e.g. two values for four fields become those two
    // plus two NULLs.
    values.resize(fields_.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = normalized(i, std::move(values[i]));
    // Reached only when every value normalized, so a failing value adds no row.
    rows_.push_back(Row{std::move(values), row_state});
    return rows_.size() - 1;
}

void DataPacket::remove_row(std::size_t row) {
    if (row >= rows_.size()) throw std::out_of_range("DataPacket::remove_row");
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
}

const DataPacket::Value& DataPacket::get(std::size_t row, std::string_view field) const {
    std::size_t f = checked_index(field);
    return rows_.at(row).values[f];
}

std::string DataPacket::value(std::size_t row, std::string_view field) const {
    return get(row, field).value_or(std::string());
}

bool DataPacket::is_null(std::size_t row, std::string_view field) const {
    return !get(row, field);
}

void DataPacket::set(std::size_t row, std::string_view field, Value value) {
    std::size_t f = checked_index(field);
    Row& r = rows_.at(row);
    // A value that fails raises before the assignment, leaving the old value in place.
    r.values[f] = normalized(f, std::move(value));
}

std::unordered_map<std::string, std::size_t> DataPacket::index_on(std::string_view field) const {
    std::size_t f = checked_index(field);
    std::unordered_map<std::string, std::size_t> index;
    index.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (const auto& v = rows_[i].values[f]) index.emplace(*v, i);
    return index;
}

std::optional<std::size_t> DataPacket::find(std::string_view field, std::string_view value) const {
    std::size_t f = checked_index(field);
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (const auto& v = rows_[i].values[f]; v && *v == value) return i;
    return std::nullopt;
}

} // namespace korval
