#include "tests/support.h"

#include "data/accounting_db.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

namespace korval::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    path_ = base / ("korval-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
    // A test server runs as another user and must be able to open databases kept here.
    std::filesystem::permissions(path_, std::filesystem::perms::all);
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::unique_ptr<TestDatabase> fresh_database(bool demo_data) {
    TempDir dir;
    db::Settings settings;
    settings.database = (dir.path() / "ORBE2012.FDB").string();
    auto conn = create_accounting_database(settings, demo_data);
    return std::make_unique<TestDatabase>(std::move(dir), settings, std::move(conn));
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace korval::test
