#pragma once
// Shared test fixtures: scratch folders and fresh embedded databases built from the project's DDL.
#include "data/data_module.h"
#include "data/database.h"
#include "generator/generator.h"

#include <filesystem>
#include <memory>
#include <string>

namespace korval::test {

// A folder under the system temp dir, removed when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(TempDir&& o) noexcept : path_(std::move(o.path_)) { o.path_.clear(); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// A fresh embedded database built from the project's schema (and the demo data when asked), in a
// folder of its own.
struct TestDatabase {
    TempDir dir;
    db::Settings settings;
    db::Connection conn;
};
std::unique_ptr<TestDatabase> fresh_database(bool demo_data = false);

// A complete working folder (orbe.ini, the year's database, TABDEF with the sample court tables) with
// its data module, for tests that run writers or the whole run. With `demo_data` false the database
// has the schema only; tests insert their own rows with `sql`.
class WorkSpace {
  public:
    explicit WorkSpace(bool demo_data = false);
    const std::filesystem::path& dir() const { return dir_.path(); }
    const std::filesystem::path& ini() const { return ini_; }
    DataModule& dm() { return *dm_; }
    const db::Connection& db() const { return dm_->db(); }
    // Runs a script (inserts of a fixture).
    void sql(std::string_view script) const { dm_->db().run_script(script); }
    // The year's data folder (CAMINHO_PASTA "D").
    std::filesystem::path data_dir() const { return dm_->local_folder("D"); }

  private:
    TempDir dir_;
    std::filesystem::path ini_;
    std::unique_ptr<DataModule> dm_;
};

// What one writer produced.
struct WriterOutput {
    std::string bytes;                 // the file, as written (Windows-1252)
    std::vector<gen::ErrorLogRow> log; // its log rows
    std::vector<gen::FileRow> files;   // the file list rows
    bool file_exists = false;
};

// Run-wide values for a writer test: the Prefeitura of the fixtures (IdPessoa 1234, type "1"),
// year 2012, bimester 1 unless changed.
gen::RunValues values(int bimester = 1, std::string id_pessoa = "1234", std::string tipo = "1");

// Runs one writer of the run order on the workspace's database and returns its file and log rows.
// `catec` loads TABDEF's PR_NATUREZADESPESA.XML first, as a run does.
WriterOutput run_writer(WorkSpace& ws, std::string_view writer, const gen::RunValues& values,
                        bool catec = true);

// The text of the log rows as "LINHA|DESCRICAO|RESOLVER" lines, for exact comparison.
std::vector<std::string> log_lines(const std::vector<gen::ErrorLogRow>& rows);

// Writes bytes to a file (creating folders).
void write_file(const std::filesystem::path& path, const std::string& bytes);
// Reads a whole file as bytes.
std::string read_file(const std::filesystem::path& path);

} // namespace korval::test
