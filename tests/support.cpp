/*
 * Builds the fixtures declared in support.h: uniquely named scratch folders, fresh databases and
 * work folders inside them, run values for one bimester of 2012, and a helper that runs a single
 * writer and collects its file, log rows and file-list rows. Each TempDir is moved into whatever
 * owns the database or folder, so the folder lasts as long as that owner. run_writer writes into
 * an "out" folder of the workspace and deletes the written file afterwards, so every run starts
 * without an earlier file.
 */
#include "tests/support.h"

#include "data/accounting_db.h"
#include "sample/work_folder.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

namespace korval::test {

TempDir::TempDir() {
    // The static counter keeps names distinct within one process even if random_device repeats a
    // value. The random part keeps them distinct across test processes running at the same time.
    static std::atomic<int> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    // For example, the first two folders of a process are "korval-test-<n>-0" and
    // "korval-test-<n>-1".
    path_ = base / ("korval-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
    // A test server runs as another user and must be able to open databases kept here.
    std::filesystem::permissions(path_, std::filesystem::perms::all);
}

TempDir::~TempDir() {
    // The move constructor clears the source's path, so a moved-from TempDir removes nothing.
    if (path_.empty()) return;
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ec);
}

std::unique_ptr<TestDatabase> fresh_database(bool demo_data) {
    TempDir dir;
    db::Settings settings;
    settings.database = (dir.path() / "ORBE2012.FDB").string();
    auto conn = create_accounting_database(settings, demo_data);
    // The folder is moved into the result. Otherwise it would be removed, database file and all,
    // when this function returns.
    return std::make_unique<TestDatabase>(std::move(dir), settings, std::move(conn));
}

WorkSpace::WorkSpace(bool demo_data) {
    WorkFolderOptions options;
    options.demo_data = demo_data;
    // dir_ is declared before ini_ and dm_, so the folder exists before this body runs. It is
    // destroyed after the data module, so the module closes before its folder is deleted.
    ini_ = create_work_folder(dir_.path(), options);
    dm_ = std::make_unique<DataModule>(ini_);
}

gen::RunValues values(int bimester, std::string id_pessoa, std::string tipo) {
    gen::RunValues v;
    v.id_pessoa = std::move(id_pessoa);
    v.tipo_entidade = std::move(tipo);
    v.ano_exercicio = "2012";
    v.bimester = bimester;
    // The two months come from the generator's own bimester mapping, so tests agree with the
    // writers on the period.
    auto [m1, m2] = gen::bimester_months(bimester);
    v.mes1 = m1;
    v.mes2 = m2;
    v.empresa = 1;
    return v;
}

WriterOutput run_writer(WorkSpace& ws, std::string_view writer, const gen::RunValues& v, bool catec) {
    const gen::RunEntry* entry = gen::find_entry(writer);
    // An unknown writer name throws instead of returning an empty output.
    if (!entry) throw std::runtime_error("no such writer: " + std::string(writer));
    gen::Generator g(ws.dm());
    auto out = ws.dir() / "out";
    std::filesystem::create_directories(out);
    // prepare must run before the category table is loaded and before the writer runs.
    g.prepare(v, out);
    if (catec) g.load_catec();
    g.run_writer(*entry);
    WriterOutput o;
    auto path = out / (std::string(entry->table) + ".TXT");
    o.file_exists = std::filesystem::exists(path);
    if (o.file_exists) o.bytes = read_file(path);
    o.log = g.log().rows();
    o.files = g.files();
    // Removing the file keeps a later run of the same writer from reading a stale file as its own
    // output.
    std::filesystem::remove(path);
    return o;
}

std::vector<std::string> log_lines(const std::vector<gen::ErrorLogRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(std::to_string(r.linha) + "|" + r.descricao + "|" + r.resolver);
    return out;
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    // A bare file name has no parent folder to create.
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
