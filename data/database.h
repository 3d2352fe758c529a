#pragma once
// Access to the accounting database through the Firebird client's object-oriented API, loaded at run
// time. Connections use SQL dialect 3, character set WIN1252 and read-committed transactions that
// wait on locks. A query is fetched whole, so its row count is known before the first row is read.
//
// Values come out as the regional text forms the court files are built from (whole numbers as
// digits, decimals with "," and no needless trailing zeros, dates DD/MM/YYYY, text decoded from
// Windows-1252) and as typed values. Values from outside go in as bound parameters ("?").
#include "data/date.h"
#include "data/decimal.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korval::db {

// A database failure; what() is the server's message (the texts TRATA_ERRO_BANCO looks at), code()
// the client's error code (an isc_ number), 0 when the failure did not come from the client.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message, long code = 0) : std::runtime_error(message), code_(code) {}
    long code() const { return code_; }

  private:
    long code_;
};

// The statement was interrupted by Connection::cancel_operation(): the work was cancelled, the
// database did not fail.
class Cancelled : public Error {
  public:
    using Error::Error;
};

// A statement of a change log was refused; `index` is its position in the log. The whole log was
// rolled back.
class ApplyError : public Error {
  public:
    ApplyError(const std::string& message, std::size_t index) : Error(message), index(index) {}
    std::size_t index;
};

// The client library could not be loaded.
class ClientLibraryMissing : public Error {
  public:
    using Error::Error;
};

struct Settings {
    std::string database;       // "path" (embedded) or "server:path" / "server/port:path"
    std::string client_library; // empty: the platform's default Firebird client
    std::string user = "VDAORBE8";
    std::string password = "wkzt";
    int connect_timeout = 15; // seconds to wait for the server when connecting; 0: the client's own
};

// Where a connection goes, for messages: "o banco de dados "path" no servidor "srv"" or, without a
// server, "o banco de dados local "path"".
std::string describe(const Settings& settings);

// A bound parameter value. Text is UTF-8 and is sent as Windows-1252.
using Param = std::variant<std::monostate, std::string, std::int64_t, Decimal, Date>;
using Params = std::vector<Param>;

enum class Kind : std::uint8_t { Integer, Decimal, Double, Text, Date, Time, Timestamp, Boolean, Other };

class ResultSet;

// One row of a result, read by column name (case-insensitive) or index.
class Row {
  public:
    Row(const ResultSet& rs, std::size_t index) : rs_(&rs), index_(index) {}
    std::size_t index() const { return index_; }
    const ResultSet& result() const { return *rs_; }
    // Text form of the column; NULL gives an empty text. An unknown column name throws Error.
    std::string text(std::string_view column) const;
    std::string text(int column) const;
    // Appends the text form of the column to `out` (no allocation when `out` has room).
    void append_text(std::string& out, std::string_view column) const;
    bool is_null(std::string_view column) const;
    bool is_null(int column) const;
    std::optional<Decimal> decimal(std::string_view column) const;
    std::optional<Decimal> decimal(int column) const;
    std::optional<std::int64_t> integer(std::string_view column) const;
    std::optional<Date> date(std::string_view column) const;
    std::optional<Date> date(int column) const;

  private:
    const ResultSet* rs_;
    std::size_t index_;
};

class ResultSet {
  public:
    struct Column {
        std::string name; // alias as the query gives it
        Kind kind = Kind::Other;
        int scale = 0; // decimals of a NUMERIC/DECIMAL column
    };

    std::size_t size() const { return rows_; }
    bool empty() const { return rows_ == 0; }
    std::size_t column_count() const { return columns_.size(); }
    const Column& column_info(int i) const { return columns_[i]; }
    // Index of a column by name (case-insensitive), -1 when there is none.
    int find(std::string_view name) const;
    // Index of a column by name; throws Error naming the column when there is none.
    int index_of(std::string_view name) const;
    Row row(std::size_t i) const { return Row(*this, i); }

    bool is_null(std::size_t row, int col) const { return cell(row, col).null; }
    std::string text(std::size_t row, int col) const;
    // Appends the text form to `out` (no allocation when `out` has room).
    void append_text(std::string& out, std::size_t row, int col) const;
    std::optional<Decimal> decimal(std::size_t row, int col) const;
    std::optional<std::int64_t> integer(std::size_t row, int col) const;
    std::optional<Date> date(std::size_t row, int col) const;

    // For sorting and grouping without building texts: the stored text of a text cell (a view that
    // lives as long as the result), and the stored number of an integer, decimal (in units of the
    // column's scale), date (YYYYMMDD) or time cell; the date part of a timestamp, with its time of
    // day in `time_of_day`.
    std::string_view text_view(std::size_t row, int col) const {
        const Cell& c = cell(row, col);
        return c.null ? std::string_view()
                      : std::string_view(pool_).substr(static_cast<std::size_t>(c.number), c.length);
    }
    std::int64_t stored_number(std::size_t row, int col) const { return cell(row, col).number; }
    std::uint32_t time_of_day(std::size_t row, int col) const { return cell(row, col).length; }

    struct iterator {
        const ResultSet* rs;
        std::size_t i;
        Row operator*() const { return Row(*rs, i); }
        iterator& operator++() {
            ++i;
            return *this;
        }
        bool operator!=(const iterator& o) const { return i != o.i; }
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, rows_}; }

  private:
    friend class Connection;
    friend class ResultBuilder;
    struct Cell {
        std::int64_t number = 0;  // integer, scaled decimal, date (days), time, or text offset
        std::uint32_t length = 0; // text length in the pool; for timestamps the time part
        bool null = true;
    };
    const Cell& cell(std::size_t row, int col) const { return cells_[row * columns_.size() + col]; }
    std::vector<Column> columns_;
    std::vector<Cell> cells_;
    std::string pool_; // text values, as UTF-8
    std::vector<double> doubles_;
    std::size_t rows_ = 0;

    // The columns found by find() for the names writers spell, by where the name's text lies: a
    // guess that find() checks against the name before it trusts it. Atomic, so that a result read
    // by two threads at once stays sound; a copy starts without guesses.
    struct ColumnHints {
        static constexpr std::size_t kSlots = 64;
        ColumnHints() = default;
        ColumnHints(const ColumnHints&) noexcept {}
        ColumnHints& operator=(const ColumnHints&) noexcept {
            clear();
            return *this;
        }
        void clear() noexcept {
            for (auto& s : guesses)
                s.store(0, std::memory_order_relaxed);
        }
        static std::size_t slot(std::string_view name) {
            return ((reinterpret_cast<std::uintptr_t>(name.data()) >> 3) ^ name.size()) % kSlots;
        }
        std::array<std::atomic<std::uint32_t>, kSlots> guesses{}; // column + 1; 0: none
    };
    mutable ColumnHints hints_;
};

// A result put together in memory from cells of other results: rows a writer joins from a few
// queries, read, grouped and ordered afterwards as any result.
class ResultBuilder {
  public:
    explicit ResultBuilder(std::vector<ResultSet::Column> columns);
    // Adds a row; its cells are NULL until copied.
    void add_row();
    // Copies cell (`row`, `from_col`) of `from` into column `col` of the last row. The source column
    // must have the column's kind and scale; throws Error otherwise.
    void copy(int col, const ResultSet& from, std::size_t row, int from_col);
    // Sets column `col` (a text column; throws Error otherwise) of the last row to `text`.
    void set_text(int col, std::string_view text);
    // The result built; the builder is left empty.
    ResultSet take();

  private:
    ResultSet rs_;
};

// One statement of a change log.
struct Statement {
    std::string sql;
    Params params;
};

// The database file name is sent as UTF-8 (with the parameter that tells the client so), connecting to
// a server waits at most Settings::connect_timeout, and a failure to connect names the database and
// the server it tried.
class Connection {
  public:
    // Opens a connection; throws ClientLibraryMissing or Error.
    static Connection open(const Settings& settings);
    // Creates a new, empty database file (WIN1252 default character set) and connects to it.
    static Connection create(const Settings& settings);

    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    ~Connection();

    // Runs a SELECT (or a selectable procedure) and fetches every row.
    ResultSet query(std::string_view sql, const Params& params = {}) const;
    // Runs one statement in its own transaction; returns the rows it changed.
    std::size_t execute(std::string_view sql, const Params& params = {}) const;
    // Applies the statements in one transaction: all commit, or on any error all roll back and
    // ApplyError names the refused statement.
    void apply(const std::vector<Statement>& log) const;
    // Runs a script of statements separated by ";" (SET TERM changes the terminator), each DDL
    // statement committed as it runs and the rest in one transaction at the end.
    void run_script(std::string_view script) const;
    // Inserts many rows with one prepared statement in one transaction.
    void insert_many(std::string_view sql, const std::vector<Params>& rows) const;

    const Settings& settings() const;

    // Interrupts the statement running on this connection, if any: it ends with db::Cancelled. Safe
    // to call from any thread at any time (typically the window's thread while a run's query blocks
    // another); a call while nothing runs changes nothing, and the connection stays usable.
    void cancel_operation() const;

    // Called with the text and parameters of every query before it runs (benchmarks record the
    // queries of a run this way). Empty to stop.
    using QueryObserver = std::function<void(std::string_view sql, const Params& params)>;
    void set_query_observer(QueryObserver observer) const;

  private:
    struct Impl;
    explicit Connection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace korval::db
