#include "generator/record.h"

#include "generator/field.h"

#include <cstring>

namespace korval::gen {

namespace {

// A field never carries a line break or the field separator into the file: what formatting leaves of
// them (a lone CR or LF; a CR LF pair is already gone) becomes a blank, as does "|". All three are
// single bytes, so widths do not change.
void clean_field(std::string& line, std::size_t from) {
    if (from >= line.size()) return;
    char* begin = line.data() + from;
    char* end = line.data() + line.size();
    // memchr hops over the field (often mostly blanks) instead of testing every byte three times.
    for (char c : {'\r', '\n', '|'})
        for (char* p = begin; (p = static_cast<char*>(std::memchr(p, c, end - p))); ++p)
            *p = ' ';
}

} // namespace

void Record::separator() {
    if (count_++ > 0) line_.push_back('|');
}

void Record::clear() {
    line_.clear();
    count_ = 0;
    skipped_ = false;
    next_name_ = {};
}

Record& Record::field(std::string_view code, std::string_view value, int width) {
    separator();
    std::size_t from = line_.size();
    try {
        formata_campo_into(line_, code, value, width);
    } catch (const ConversionError& e) {
        throw FieldError(count_, std::string(next_name_), e.what());
    }
    clean_field(line_, from);
    next_name_ = {};
    return *this;
}

Record& Record::field(const db::Row& row, std::string_view column, std::string_view code, int width) {
    value_.clear();
    next_name_ = column;
    try {
        row.append_text(value_, column);
    } catch (const std::exception& e) {
        separator();
        throw FieldError(count_, std::string(column), e.what());
    }
    return field(code, value_, width);
}

Record& Record::text(std::string_view value) {
    separator();
    std::size_t from = line_.size();
    line_.append(value);
    clean_field(line_, from);
    next_name_ = {};
    return *this;
}

} // namespace korval::gen
