#pragma once
// Shared test fixtures: scratch folders and fresh embedded databases built from the project's DDL.
#include "data/database.h"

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

// Writes bytes to a file (creating folders).
void write_file(const std::filesystem::path& path, const std::string& bytes);
// Reads a whole file as bytes.
std::string read_file(const std::filesystem::path& path);

} // namespace korval::test
