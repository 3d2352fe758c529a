// A run that fails, is cancelled or is killed leaves the output folder and the error log as they were:
// every file keeps its previous version until its new version is complete, and no temporary file or
// lock stays behind.
#include "data/datapacket.h"
#include "data/file_lock.h"
#include "data/ini.h"
#include "data/interrupt.h"
#include "data/platform.h"
#include "generator/file_writer.h"
#include "generator/generator.h"
#include "sample/work_folder.h"
#include "tests/relay.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <thread>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace korval;
using namespace korval::gen;

namespace {

using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const std::filesystem::path& folder) {
    Snapshot s;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        s[e.path().filename().string()] = test::read_file(e.path());
    return s;
}

// The eleventh file of the budget group is replaced by one that writes three records and then meets
// the failure of the case in its fourth.
enum class Fault { MissingTable, MalformedCourtTable };
Fault g_fault = Fault::MissingTable;
std::filesystem::path g_court_table;

void broken_writer(FileWriter& w) {
    w.start();
    if (!w.each_index(5, [&](std::size_t i, Record& r) {
            if (i == 3) {
                if (g_fault == Fault::MissingTable)
                    w.query("SELECT * FROM TABELA_INEXISTENTE");
                else
                    DataPacket::load(g_court_table);
            }
            r.field("N", std::to_string(i), 3);
        }))
        return;
    w.finish();
}

WriterFn with_broken_eleventh(std::string_view name) {
    if (name == "ammPrevInicialReceita") return &broken_writer;
    return find_writer(name);
}

class RunFailureTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ws_ = new test::WorkSpace(true);
        Generator g(ws_->dm());
        auto r = g.run(request());
        ASSERT_EQ(r.outcome, RunOutcome::Finished) << r.message;
        files_ = snapshot(out());
        log_ = test::read_file(log_path());
        ASSERT_GT(files_.size(), 20u);
    }
    static void TearDownTestSuite() { delete ws_; }

    static std::filesystem::path out() { return ws_->dir() / "out"; }
    static std::filesystem::path log_path() { return ws_->data_dir() / "ERROLOG.XML"; }
    static RunRequest request() {
        RunRequest r;
        r.empresa = 1;
        r.bimester = 1;
        r.groups = {Group::Orcamento};
        r.output_dir = out();
        return r;
    }
    // The folder and the log are exactly as the complete run left them.
    static void expect_untouched(const std::string& label) {
        expect_same_files(label);
        EXPECT_TRUE(test::read_file(log_path()) == log_) << label << ": ERROLOG.XML mudou";
    }
    // The same files, byte for byte (a complete run over the same data writes them again unchanged).
    static void expect_same_files(const std::string& label) {
        Snapshot now = snapshot(out());
        EXPECT_EQ(now.size(), files_.size()) << label;
        for (const auto& [name, bytes] : now)
            EXPECT_TRUE(files_.count(name) && files_[name] == bytes) << label << ": " << name;
    }
    static test::WorkSpace* ws_;
    static Snapshot files_;
    static std::string log_;
};
test::WorkSpace* RunFailureTest::ws_ = nullptr;
Snapshot RunFailureTest::files_;
std::string RunFailureTest::log_;

// Cancels, or throws, when the third file has written its first rows.
struct Saboteur : RunObserver {
    Generator* g = nullptr;
    bool cancel = true;
    void file_progress(std::size_t index, const FileRow& row) override {
        if (index != 2 || row.total == 0 || row.done == 0) return;
        if (cancel)
            g->cancel();
        else
            throw std::runtime_error("falha de teste");
    }
};

TEST_F(RunFailureTest, AFailedOrCancelledRunKeepsThePreviousFilesAndLog) {
    g_court_table = ws_->dir() / "TABDEF" / "MALFORMADA.XML";
    test::write_file(g_court_table, "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
    struct Case {
        std::string label;
        bool broken_eleventh;
        Fault fault;
        int saboteur; // 0 none, 1 cancel, 2 throw
        RunOutcome outcome;
        std::string dropped; // the file whose row shows it was not written
    } cases[] = {
        {"cancelado no terceiro arquivo", false, Fault::MissingTable, 1, RunOutcome::Finished,
         "ammUnidade.TXT"},
        {"erro no terceiro arquivo", false, Fault::MissingTable, 2, RunOutcome::Failed, "ammUnidade.TXT"},
        {"tabela inexistente no décimo primeiro", true, Fault::MissingTable, 0, RunOutcome::Failed,
         "ammPrevInicialReceita.TXT"},
        {"tabela do tribunal malformada no décimo primeiro", true, Fault::MalformedCourtTable, 0,
         RunOutcome::Failed, "ammPrevInicialReceita.TXT"},
    };
    for (const auto& c : cases) {
        g_fault = c.fault;
        Generator g(ws_->dm());
        if (c.broken_eleventh) g.set_writer_lookup(&with_broken_eleventh);
        Saboteur s;
        s.g = &g;
        s.cancel = c.saboteur == 1;
        if (c.saboteur) g.set_observer(&s);
        auto r = g.run(request());
        EXPECT_EQ(r.outcome, c.outcome) << c.label << ": " << r.message;
        ASSERT_FALSE(g.files().empty()) << c.label;
        const FileRow& last = g.files().back();
        EXPECT_EQ(last.arquivo, c.dropped) << c.label;
        EXPECT_EQ(last.status, FileStatus::Cancelled) << c.label;
        EXPECT_EQ(last.nota, "versão anterior mantida") << c.label;
        EXPECT_NE(r.message.find("interrompido durante a gravação (versão anterior mantida): " + c.dropped),
                  std::string::npos)
            << c.label << ": " << r.message;
        expect_untouched(c.label);
    }
}

TEST_F(RunFailureTest, TheEndMessageCountsTheFilesNotWritten) {
    Generator g(ws_->dm());
    Saboteur s;
    s.g = &g;
    g.set_observer(&s);
    auto r = g.run(request());
    std::size_t planned = 0;
    for (const auto& e : run_order())
        if (e.group == Group::Orcamento && find_writer(e.writer)) ++planned;
    std::size_t skipped = planned - 3; // two written, the third dropped
    EXPECT_EQ(r.message, "Existem arquivos gerados com erro\r\r" + std::to_string(planned - 2) +
                             " arquivos escolhidos não foram gravados:\r- 1 arquivo interrompido durante a "
                             "gravação (versão anterior mantida): ammUnidade.TXT\r- " +
                             std::to_string(skipped) +
                             " arquivos não foram gerados porque a geração foi interrompida antes deles" +
                             (g.missing().empty() ? ""
                                                  : "\r- " + std::to_string(g.missing().size()) +
                                                        " arquivos sem gerador disponível nesta versão"))
        << r.message;
    expect_untouched("mensagem");
}

// A file that cannot replace its old version (here a folder holds its name) ends the run: the file
// is shown as not written, the files before it are in place, the log is not saved, and no temporary
// file stays.
TEST_F(RunFailureTest, AFileThatCannotGoInPlaceEndsTheRun) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "ammUnidade.TXT" / "dentro");
    RunRequest req = request();
    req.output_dir = dir.path();
    Generator g(ws_->dm());
    auto r = g.run(req);
    EXPECT_EQ(r.outcome, RunOutcome::Failed);
    EXPECT_EQ(r.message.rfind("Erro ao gerar o arquivo ammUnidade.TXT: Não foi possível substituir o arquivo " +
                                  (dir.path() / "ammUnidade.TXT").string(),
                              0),
              0u)
        << r.message;
    EXPECT_NE(r.message.find("interrompido durante a gravação (versão anterior mantida): ammUnidade.TXT"),
              std::string::npos)
        << r.message;
    auto row = std::find_if(g.files().begin(), g.files().end(),
                            [](const FileRow& f) { return f.arquivo == "ammUnidade.TXT"; });
    ASSERT_NE(row, g.files().end());
    EXPECT_EQ(row->status, FileStatus::Cancelled);
    EXPECT_EQ(row->nota, "versão anterior mantida");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "ammUnidade.TXT" / "dentro"));
    EXPECT_TRUE(test::read_file(dir.path() / "ammOrgao.TXT") == files_["ammOrgao.TXT"]);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_FALSE(e.path().filename().string().ends_with(kTemporarySuffix)) << e.path();
    EXPECT_TRUE(test::read_file(log_path()) == log_) << "ERROLOG.XML mudou";
}

TEST_F(RunFailureTest, ARunThatWouldWriteNothingIsRefusedAndLeavesTheLog) {
    Generator g(ws_->dm());
    RunRequest none = request();
    none.groups.clear();
    auto r = g.run(none);
    EXPECT_EQ(r.outcome, RunOutcome::Refused);
    EXPECT_EQ(r.message, "Nenhum grupo de arquivos foi selecionado!");
    g.set_writer_lookup([](std::string_view) -> WriterFn { return nullptr; });
    r = g.run(request());
    EXPECT_EQ(r.outcome, RunOutcome::Refused);
    EXPECT_EQ(r.message,
              "Nenhum arquivo a gerar: nenhum dos arquivos escolhidos está disponível nesta versão.");
    expect_untouched("nada a gerar");
}

TEST_F(RunFailureTest, ASecondRunOnTheSameFolderIsRefusedWhileTheFirstHoldsIt) {
    std::string holder;
    auto lock = FolderLock::acquire(out(), holder);
    ASSERT_TRUE(lock);
    Generator g(ws_->dm());
    auto r = g.run(request());
    EXPECT_EQ(r.outcome, RunOutcome::Refused);
    EXPECT_EQ(r.message.rfind("A pasta " + out().string() + " já está sendo usada por outra geração (", 0),
              0u)
        << r.message;
    EXPECT_NE(r.message.find("processo "), std::string::npos) << r.message;
    lock.reset();
    // Released: the next run goes ahead, and leaves no lock file behind.
    EXPECT_EQ(g.run(request()).outcome, RunOutcome::Finished);
    EXPECT_FALSE(std::filesystem::exists(out() / FolderLock::kFileName));
    expect_same_files("trava");
}

// The server stops in the middle of the third file (every connection to it is cut): the run fails and
// the folder and the log are as the last complete run left them.
TEST(ServerStoppedRun, ThePreviousFilesAndLogStay) {
    const char* server = std::getenv("KORVAL_TEST_SERVER");
    if (!server || !*server) GTEST_SKIP() << "no test server";
    const std::string address = server; // "127.0.0.1/port"
    test::FreezingRelay relay(std::stoi(address.substr(address.find('/') + 1)));
    test::TempDir dir;
    auto ini_path = create_work_folder(dir.path(), {});
    // The server runs as another user: it must be able to open the database kept here.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
        std::filesystem::permissions(e.path(), std::filesystem::perms::all);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    {
        IniFile ini(ini_path);
        ini.set("ORBE", "Servidor", "127.0.0.1/" + std::to_string(relay.port()));
        ini.set("ORBE", "SO_Servidor", "LINUX");
        ini.set("ORBE", "Caminho_Base_Dados", dir.path().string() + "/");
        ini.save();
    }
    DataModule dm(ini_path);
    RunRequest req;
    req.empresa = 1;
    req.bimester = 1;
    req.groups = {Group::Orcamento};
    req.output_dir = dir.path() / "out";
    {
        Generator g(dm);
        ASSERT_EQ(g.run(req).outcome, RunOutcome::Finished);
    }
    const Snapshot before = snapshot(req.output_dir);
    const auto log_path = dm.local_folder("D") / "ERROLOG.XML";
    const std::string log = test::read_file(log_path);

    struct Cutter : RunObserver {
        test::FreezingRelay* relay = nullptr;
        void file_started(std::size_t index, const FileRow&) override {
            if (index == 2) relay->cut();
        }
    } cutter;
    cutter.relay = &relay;
    Generator g(dm);
    g.set_observer(&cutter);
    auto r = g.run(req);
    EXPECT_EQ(r.outcome, RunOutcome::Failed) << r.message;
    ASSERT_FALSE(g.files().empty());
    EXPECT_EQ(g.files().back().nota, "versão anterior mantida");
    EXPECT_TRUE(snapshot(req.output_dir) == before) << "a pasta mudou";
    EXPECT_TRUE(test::read_file(log_path) == log) << "ERROLOG.XML mudou";
}

#ifndef _WIN32

TEST(InterruptWatchTest, ASignalAsksTheActionToStopInsteadOfKillingTheProcess) {
    for (int sig : {SIGINT, SIGTERM}) {
        std::atomic<int> got{0};
        {
            InterruptWatch watch([&](int s) { got = s; });
            std::raise(sig);
            for (int i = 0; i < 200 && got == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_EQ(watch.received(), sig);
        }
        EXPECT_EQ(got, sig);
    }
}

// kill -9 of the command line while it writes: whatever moment the kill hits, every file is either
// its previous version or absent from the change, and the next run clears the temporary file. The
// runs are separate processes (the embedded engine lets one process open the database at a time).
int run_korval(const std::vector<std::string>& args, bool wait = true, pid_t* child = nullptr) {
    auto korval = platform::executable_dir() / "korval";
    pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>("korval"));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(korval.c_str(), argv.data());
        _exit(127);
    }
    if (child) *child = pid;
    if (!wait) return 0;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(KilledRunTest, AKilledRunLeavesThePreviousFilesAndTheNextRunCleansUp) {
    test::TempDir dir;
    auto ini = create_work_folder(dir.path(), {});
    auto out = dir.path() / "out";
    auto log_path = dir.path() / "ARQ2012" / "ERROLOG.XML";
    std::vector<std::string> args = {"generate",  "--ini",      ini.string(), "--entity",
                                     "1",         "--bimester", "1",          "--groups",
                                     "orcamento", "--out",      out.string()};
    ASSERT_LE(run_korval(args), 1);
    const Snapshot before = snapshot(out);
    const std::string log = test::read_file(log_path);
    for (int attempt = 0; attempt < 3; ++attempt) {
        pid_t pid = 0;
        run_korval(args, false, &pid);
        // Waits for a file under way, then kills.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool seen = false, ended = false;
        while (!seen && !ended && std::chrono::steady_clock::now() < until) {
            std::error_code ec;
            for (const auto& e : std::filesystem::directory_iterator(out, ec))
                if (e.path().filename().string().ends_with(kTemporarySuffix)) seen = true;
            ended = waitpid(pid, nullptr, WNOHANG) == pid;
        }
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        for (const auto& [name, bytes] : snapshot(out)) {
            if (name.ends_with(kTemporarySuffix) || name == FolderLock::kFileName) continue;
            EXPECT_TRUE(before.count(name) && before.at(name) == bytes) << name;
        }
        if (!ended) EXPECT_TRUE(test::read_file(log_path) == log) << "ERROLOG.XML mudou";
        if (seen) break;
    }
    ASSERT_LE(run_korval(args), 1);
    EXPECT_TRUE(snapshot(out) == before) << "a pasta ficou com arquivos temporários ou diferentes";
}

#endif

} // namespace
