#pragma once
// The frame a court-file writer works in. A writer is a function of a FileWriter: it starts its file,
// runs its query, and for each row fills a Record (formatting fields, logging validation problems);
// the frame does the rest: progress, cancel between rows, join, write, count, log rows with their
// LINHA, and close with the right status. A failure names the file, the row and the field.
#include "generator/generator.h"
#include "generator/record.h"

#include <functional>
#include <memory>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korval::gen {

class FileWriter {
  public:
    FileWriter(Generator& g, const RunEntry& entry) : g_(g), entry_(entry), record_(g.log()) {}

    Generator& generator() { return g_; }
    const RunValues& run() const { return g_.values(); }
    const db::Connection& db() const { return g_.db(); }
    const RunEntry& entry() const { return entry_; }
    // The court table, used as ARQUIVO of the log rows.
    std::string_view table() const { return entry_.table; }
    std::string caminho_pasta(std::string_view code) const { return g_.data_module().caminho_pasta(code); }

    // NumLinha := 1; Cria_Arquivo(id, table, group caption).
    void start();
    // Runs a query for this file; a database error names the file. While it runs the file's progress is
    // 0 of 0 (working, size not known yet).
    db::ResultSet query(std::string_view sql, const db::Params& params = {}) const;
    // A query that several files of a run read (the bimester's liquidations): run by the first writer
    // that asks, as query() does, and kept for the others until the run ends.
    std::shared_ptr<const db::ResultSet> shared_query(std::string_view sql, const db::Params& params) const;

    // The standard loop over a result: sizes the progress bar, stops (closing the file as cancelled)
    // when the run is cancelled, calls `fill` for each row and writes the record unless skipped.
    // Returns false when cancelled: the writer must return at once.
    bool each(const db::ResultSet& rs, const std::function<void(const db::Row&, Record&)>& fill);
    // The same over a count of rows that are not database rows (registers, computed lists).
    bool each_index(std::size_t count, const std::function<void(std::size_t, Record&)>& fill);

    // A validation problem of the current row (LINHA = its position in the result), or of `linha`.
    void log(std::string_view descricao, std::string_view resolver);
    void log(std::string_view descricao, std::string_view resolver, long linha);
    bool has_error() const { return error_; }
    void set_error() { error_ = true; }
    long num_linha() const { return num_linha_; }
    long current_row() const { return current_row_; }
    bool had_records() const { return has_records_; }

    // Fechar_Arquivo with this file's error flag and whether its (last) query had rows.
    void finish() { finish(error_, has_records_); }
    void finish(bool error, bool has_records);
    // Fechar_Arquivo_NaoGerado: an empty file shown as "Não Gerado".
    void not_generated();
    // An empty file without records (Fechar_Arquivo(false, false)).
    void empty();
    bool cancelled() const { return g_.cancelled(); }

  private:
    bool step(std::size_t i, std::size_t total, const std::function<void(Record&)>& fill);

    Generator& g_;
    const RunEntry& entry_;
    Record record_;
    long num_linha_ = 1;
    long current_row_ = 0;
    bool error_ = false;
    bool has_records_ = false;
};

// A writer that is mostly data: one query and a record of columns.
struct Col {
    std::string_view column; // column of the query (empty for IdPessoa)
    std::string_view code;
    int width;
};
// IdPessoa formatted "N" 7, the first field of nearly every record.
inline constexpr Col kIdPessoa{"", "N", 7};

// Starts the file, writes one record per row with the columns given, closes it. `check`, when given,
// runs first for each row (it logs the row's problems through the FileWriter).
void simple_writer(FileWriter& w, std::string_view sql, std::initializer_list<Col> record,
                   const db::Params& params = {}, const std::function<void(const db::Row&)>& check = {});
// The same over a result already read (the file already started): one record for each of `rows`
// (positions in `rs`, in the order given), then the close. Returns false when the run was cancelled.
bool write_records(FileWriter& w, const db::ResultSet& rs, const std::vector<std::size_t>& rows,
                   std::initializer_list<Col> record, const std::function<void(const db::Row&)>& check = {});

} // namespace korval::gen
