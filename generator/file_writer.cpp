#include "generator/file_writer.h"

namespace korval::gen {

void FileWriter::start() {
    num_linha_ = 1;
    error_ = false;
    has_records_ = false;
    g_.cria_arquivo(entry_.id, entry_.table, group_info(entry_.group).caption);
}

db::ResultSet FileWriter::query(std::string_view sql, const db::Params& params) const {
    // A cancel that came between two statements finds none to interrupt: the next one does not start.
    if (g_.cancelled()) throw db::Cancelled("Progresso Cancelado");
    // Until the first row arrives the file's size is unknown: the row shows that it is working.
    g_.progress(0, 0, true);
    try {
        return g_.db().query(sql, params);
    } catch (const db::Cancelled&) {
        throw; // the run's cancel interrupted it: the file ends as cancelled
    } catch (const db::Error& e) {
        throw RunError("Erro ao gerar o arquivo " + std::string(entry_.table) + ".TXT: " + e.what());
    }
}

std::shared_ptr<const db::ResultSet> FileWriter::shared_query(std::string_view sql,
                                                              const db::Params& params) const {
    if (auto kept = g_.shared_result(sql, params)) return kept;
    auto rs = std::make_shared<const db::ResultSet>(query(sql, params));
    g_.keep_shared_result(sql, params, rs);
    return rs;
}

bool FileWriter::step(std::size_t i, std::size_t total, const std::function<void(Record&)>& fill) {
    if (g_.cancelled()) {
        g_.fechar_arquivo(true, true);
        return false;
    }
    current_row_ = static_cast<long>(i + 1);
    record_.clear();
    try {
        fill(record_);
        if (!record_.skipped()) {
            // The file's thread formats the fields while the next rows are read.
            g_.write_record(record_.program(), current_row_);
            ++num_linha_;
        } else if (record_.fields() > 0) {
            record_.line(); // a field given before the skip still fails as it would have at once
        }
    } catch (const FieldError& e) {
        g_.fail_field(entry_.table, e, current_row_);
    } catch (const RunError&) {
        throw;
    } catch (const std::exception& e) {
        throw RunError("Erro ao gerar o arquivo " + std::string(entry_.table) + ".TXT, linha " +
                       std::to_string(current_row_) + ": " + e.what());
    }
    g_.progress(i + 1, total);
    return true;
}

bool FileWriter::each(const db::ResultSet& rs, const std::function<void(const db::Row&, Record&)>& fill) {
    has_records_ = !rs.empty();
    std::size_t total = std::max<std::size_t>(rs.size(), 1);
    g_.progress(0, total, true);
    for (std::size_t i = 0; i < rs.size(); ++i) {
        db::Row row = rs.row(i);
        if (!step(i, total, [&](Record& r) { fill(row, r); })) return false;
    }
    // A field that fails is reported before the writer goes on past its loop.
    g_.settle_records();
    g_.progress(total, total, true);
    return true;
}

bool FileWriter::each_index(std::size_t count, const std::function<void(std::size_t, Record&)>& fill) {
    has_records_ = count > 0;
    std::size_t total = std::max<std::size_t>(count, 1);
    g_.progress(0, total, true);
    for (std::size_t i = 0; i < count; ++i)
        if (!step(i, total, [&](Record& r) { fill(i, r); })) return false;
    g_.settle_records();
    g_.progress(total, total, true);
    return true;
}

void FileWriter::log(std::string_view descricao, std::string_view resolver) {
    log(descricao, resolver, current_row_);
}

void FileWriter::log(std::string_view descricao, std::string_view resolver, long linha) {
    error_ = true;
    g_.log_error(entry_.table, descricao, resolver, linha);
}

void FileWriter::finish(bool error, bool has_records) {
    g_.fechar_arquivo(error, has_records);
}

void FileWriter::not_generated() {
    g_.fechar_arquivo_nao_gerado();
}

void FileWriter::empty() {
    g_.fechar_arquivo(false, false);
}

namespace {

// The fields of a record of `record` columns from row `row` of `rs`; `index` their positions.
void fill_columns(Record& r, const db::ResultSet& rs, std::size_t row, std::initializer_list<Col> record,
                  const std::vector<int>& index, const std::string& id, std::string& value) {
    std::size_t k = 0;
    for (const Col& c : record) {
        if (index[k] < 0) {
            r.named("IdPessoa").field(c.code, id, c.width);
        } else {
            value.clear();
            rs.append_text(value, row, index[k]);
            r.named(c.column).field(c.code, value, c.width);
        }
        ++k;
    }
}

std::vector<int> column_positions(const db::ResultSet& rs, std::initializer_list<Col> record) {
    // Column positions are resolved once, not per row.
    std::vector<int> index;
    for (const Col& c : record)
        index.push_back(c.column.empty() ? -1 : rs.index_of(c.column));
    return index;
}

} // namespace

void simple_writer(FileWriter& w, std::string_view sql, std::initializer_list<Col> record,
                   const db::Params& params, const std::function<void(const db::Row&)>& check) {
    w.start();
    auto rs = w.query(sql, params);
    const std::vector<int> index = column_positions(rs, record);
    const std::string& id = w.run().id_pessoa;
    std::string value;
    if (!w.each(rs, [&](const db::Row& row, Record& r) {
            if (check) check(row);
            fill_columns(r, rs, row.index(), record, index, id, value);
        }))
        return;
    w.finish();
}

bool write_records(FileWriter& w, const db::ResultSet& rs, const std::vector<std::size_t>& rows,
                   std::initializer_list<Col> record, const std::function<void(const db::Row&)>& check) {
    const std::vector<int> index = column_positions(rs, record);
    const std::string& id = w.run().id_pessoa;
    std::string value;
    if (!w.each_index(rows.size(), [&](std::size_t i, Record& r) {
            if (check) check(rs.row(rows[i]));
            fill_columns(r, rs, rows[i], record, index, id, value);
        }))
        return false;
    w.finish();
    return true;
}

} // namespace korval::gen
