#include "generator/record.h"

#include "generator/field.h"
#include "generator/packed.h"

#include <cstdint>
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
    // A short field is tested byte by byte; over a long one (often mostly blanks) memchr hops faster
    // than a test of every byte three times.
    if (end - begin <= 32) {
        for (char* p = begin; p != end; ++p)
            if (*p == '\r' || *p == '\n' || *p == '|') *p = ' ';
        return;
    }
    for (char c : {'\r', '\n', '|'})
        for (char* p = begin; (p = static_cast<char*>(std::memchr(p, c, end - p))); ++p)
            *p = ' ';
}

// The program of a deferred record: for each field a kind byte, then
//   'F' (formatted): code length (1 byte), code, width (4), name length (2), name, log rows (8),
//                    value length (4), value;
//   'T' (as it is): length (4), text.
using packed::get;
using packed::put;
std::string_view get_text(const char*& p, std::size_t n) {
    std::string_view s(p, n);
    p += n;
    return s;
}

} // namespace

std::string field_failure_message(std::string_view table, long row, const FieldError& e) {
    std::string field = "campo " + std::to_string(e.field());
    if (!e.name().empty()) field += " (" + e.name() + ")";
    return "Erro ao gerar o arquivo " + std::string(table) + ".TXT, linha " + std::to_string(row) + ", " + field +
           ": " + e.what();
}

void Record::separator() {
    if (count_++ > 0) line_.push_back('|');
}

void Record::clear() {
    line_.clear();
    program_.clear();
    count_ = 0;
    skipped_ = false;
    next_name_ = {};
}

void Record::begin_field(std::string_view code, int width) {
    ++count_;
    // The header is laid out in one go: the program grows once per field.
    const auto code_size = static_cast<std::uint8_t>(code.size());
    const auto name_size = static_cast<std::uint16_t>(next_name_.size());
    const auto log_rows = static_cast<std::uint64_t>(log_->rows().size());
    const std::size_t at = program_.size();
    program_.resize(at + 1 + 1 + code_size + 4 + 2 + name_size + 8 + 4);
    char* p = program_.data() + at;
    auto copy = [&p](const void* from, std::size_t n) {
        std::memcpy(p, from, n);
        p += n;
    };
    *p++ = 'F';
    copy(&code_size, 1);
    copy(code.data(), code_size);
    const auto width32 = static_cast<std::int32_t>(width);
    copy(&width32, 4);
    copy(&name_size, 2);
    copy(next_name_.data(), name_size);
    copy(&log_rows, 8);
    const std::uint32_t length = 0; // the value's length, set by end_field
    copy(&length, 4);
    next_name_ = {};
}

void Record::end_field(std::size_t length_at) {
    auto n = static_cast<std::uint32_t>(program_.size() - length_at - sizeof(std::uint32_t));
    std::memcpy(program_.data() + length_at, &n, sizeof n);
}

Record& Record::field(std::string_view code, std::string_view value, int width) {
    if (deferred()) {
        begin_field(code, width);
        std::size_t length_at = program_.size() - sizeof(std::uint32_t);
        program_.append(value);
        end_field(length_at);
        return *this;
    }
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
    if (deferred()) {
        // The column's text goes straight into the program. An unknown column fails at once.
        int index = -1;
        try {
            index = row.result().index_of(column);
        } catch (const std::exception& e) {
            ++count_;
            throw FieldError(count_, std::string(column), e.what());
        }
        next_name_ = column;
        begin_field(code, width);
        std::size_t length_at = program_.size() - sizeof(std::uint32_t);
        row.result().append_text(program_, row.index(), index);
        end_field(length_at);
        return *this;
    }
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
    if (deferred()) {
        ++count_;
        program_.push_back('T');
        put(program_, static_cast<std::uint32_t>(value.size()));
        program_.append(value);
        next_name_ = {};
        return *this;
    }
    separator();
    std::size_t from = line_.size();
    line_.append(value);
    clean_field(line_, from);
    next_name_ = {};
    return *this;
}

const std::string& Record::line() {
    if (deferred()) {
        line_.clear();
        format_program(line_, program_);
    }
    return line_;
}

void format_program(std::string& out, std::string_view program) {
    const char* p = program.data();
    const char* end = p + program.size();
    int field = 0;
    while (p < end) {
        if (field++ > 0) out.push_back('|');
        const char kind = *p++;
        std::size_t from = out.size();
        if (kind == 'T') {
            out.append(get_text(p, get<std::uint32_t>(p)));
        } else {
            std::string_view code = get_text(p, get<std::uint8_t>(p));
            int width = get<std::int32_t>(p);
            std::string_view name = get_text(p, get<std::uint16_t>(p));
            auto log_rows = static_cast<std::size_t>(get<std::uint64_t>(p));
            std::string_view value = get_text(p, get<std::uint32_t>(p));
            try {
                formata_campo_into(out, code, value, width);
            } catch (const ConversionError& e) {
                throw FieldError(field, std::string(name), e.what(), log_rows);
            }
        }
        clean_field(out, from);
    }
}

} // namespace korval::gen
