#pragma once
// One record of a court file being built: field texts joined by "|". Each field is formatted by its
// type code and width; a conversion failure names the field.
#include "data/database.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace korval::gen {

// A failure while writing a record, with the field it happened in.
class FieldError : public std::runtime_error {
  public:
    FieldError(int field, std::string name, const std::string& what)
        : std::runtime_error(what), field_(field), name_(std::move(name)) {}
    int field() const { return field_; }
    const std::string& name() const { return name_; }

  private:
    int field_;
    std::string name_;
};

class Record {
  public:
    Record() { line_.reserve(512); }

    // A field formatted by FORMATA_CAMPO.
    Record& field(std::string_view code, std::string_view value, int width);
    // A field formatted from a column of a row (its name is reported on failure).
    Record& field(const db::Row& row, std::string_view column, std::string_view code, int width);
    // A field written as it is (a constant text, or one already formatted).
    Record& text(std::string_view value);
    // Names the next field, for the error message when it fails.
    Record& named(std::string_view name) {
        next_name_ = name;
        return *this;
    }

    // The writer decided not to write this row.
    void skip() { skipped_ = true; }
    bool skipped() const { return skipped_; }
    int fields() const { return count_; }
    const std::string& line() const { return line_; }
    void clear();

  private:
    void separator();
    std::string line_;
    std::string value_; // scratch for column texts
    std::string_view next_name_;
    int count_ = 0;
    bool skipped_ = false;
};

} // namespace korval::gen
