#include "generator/record.h"

#include "generator/field.h"

namespace korval::gen {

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
    try {
        formata_campo_into(line_, code, value, width);
    } catch (const ConversionError& e) {
        throw FieldError(count_, std::string(next_name_), e.what());
    }
    next_name_ = {};
    return *this;
}

Record& Record::field(const db::Row& row, std::string_view column, std::string_view code, int width) {
    value_.clear();
    next_name_ = column;
    try {
        value_ = row.text(column);
    } catch (const std::exception& e) {
        separator();
        throw FieldError(count_, std::string(column), e.what());
    }
    return field(code, value_, width);
}

Record& Record::text(std::string_view value) {
    separator();
    line_.append(value);
    next_name_ = {};
    return *this;
}

} // namespace korval::gen
