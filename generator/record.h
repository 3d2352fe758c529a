#pragma once
// One record of a court file being built: field texts joined by "|". Each field is formatted by its
// type code and width; a conversion failure names the field.
//
// A record of a run's file keeps its fields as values (the code, the width and the text) and the
// file's writing thread formats them while the writer goes on with its next rows (format_program);
// any other record formats each field as it is given.
#include "data/database.h"
#include "generator/error_log.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korval::gen {

// A failure while writing a record, with the field it happened in.
class FieldError : public std::runtime_error {
  public:
    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
    FieldError(int field, std::string name, const std::string& what, std::size_t log_rows = kUnknown)
        : std::runtime_error(what), field_(field), name_(std::move(name)), log_rows_(log_rows) {}
    int field() const { return field_; }
    const std::string& name() const { return name_; }
    // The rows the run's log had when the field was given (kUnknown when not kept): the rows logged
    // after it belong to the part of the row that never ran when the field is formatted at once.
    std::size_t log_rows() const { return log_rows_; }

  private:
    int field_;
    std::string name_;
    std::size_t log_rows_;
};

// A field that failed once its record had been handed to the file: the row it belongs to as well.
class RecordError : public FieldError {
  public:
    RecordError(const FieldError& e, long row) : FieldError(e), row_(row) {}
    long row() const { return row_; }

  private:
    long row_;
};

// "Erro ao gerar o arquivo T.TXT, linha R, campo F (NAME): what", the message that ends the run.
std::string field_failure_message(std::string_view table, long row, const FieldError& e);

class Record {
  public:
    Record() { line_.reserve(512); }
    // A record whose fields are formatted later (format_program); `log` is the run's log, whose size
    // each field keeps for its failure.
    explicit Record(const ErrorLog& log) : log_(&log) { program_.reserve(512); }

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
    bool deferred() const { return log_ != nullptr; }
    // The formatted record (for a deferred one, formatted now). Throws FieldError.
    const std::string& line();
    // A deferred record's fields as values, for format_program.
    std::string_view program() const { return program_; }
    void clear();

  private:
    void separator();
    void begin_field(std::string_view code, int width);
    void end_field(std::size_t length_at);
    std::string line_;
    std::string value_;   // scratch for column texts
    std::string program_; // a deferred record's fields
    const ErrorLog* log_ = nullptr;
    std::string_view next_name_;
    int count_ = 0;
    bool skipped_ = false;
};

// Appends the record of a program (Record::program) to `out`, as the record would have formatted it
// field by field. Throws FieldError.
void format_program(std::string& out, std::string_view program);

} // namespace korval::gen
