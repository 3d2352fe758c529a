// Connecting (accented folders, a server that never answers) and cancelling a running statement.
#include "data/accounting_db.h"
#include "data/data_module.h"
#include "data/database.h"
#include "generator/generator.h"
#include "sample/work_folder.h"
#include "tests/relay.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

using namespace korval;
using namespace std::chrono_literals;

namespace {

const char* const kAccented = "Município São João";

// A work folder whose path has accents, opened through its orbe.ini as the program opens it.
TEST(AccentedFolder, WorkFolderAndDatabaseOpenEmbedded) {
    test::TempDir root;
    WorkFolderOptions options;
    auto ini = create_work_folder(root / kAccented, options);
    DataModule dm(ini);
    EXPECT_NE(dm.db().settings().database.find("São João"), std::string::npos);
    auto rs = dm.db().query("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?", {std::int64_t{2}});
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs.row(0).text("NOME"), "CÂMARA MUNICIPAL DE SANTA RITA DO IGUAÇU");
}

// A database opened in the process reads with a page cache of 16384 pages, not the engine's 2048.
TEST(EmbeddedDatabase, OpensWithTheLargerPageCache) {
    test::TempDir root;
    DataModule dm(create_work_folder(root / "cache", WorkFolderOptions{}));
    auto rs = dm.db().query("SELECT MON$PAGE_BUFFERS FROM MON$DATABASE");
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(*rs.integer(0, 0), 16384);
}

// The same database through the test server (which runs as another user: the folders and the file are
// opened to it).
TEST(AccentedFolder, DatabaseOpensThroughTheServer) {
    const char* server = std::getenv("KORVAL_TEST_SERVER");
    if (!server || !*server) GTEST_SKIP() << "no test server";
    test::TempDir root;
    auto dir = root / kAccented;
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    db::Settings local;
    local.database = (dir / "ORBE2012.FDB").string();
    create_accounting_database(local, true);
    std::filesystem::permissions(local.database, std::filesystem::perms::all);

    db::Settings remote = local;
    remote.database = std::string(server) + ":" + local.database;
    db::Connection conn = db::Connection::open(remote);
    auto rs = conn.query("SELECT COUNT(*) FROM TABEMPRESA");
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_GT(*rs.integer(0, 0), 0);
}

// A TCP listener on loopback that accepts connections and never answers, as a frozen server does.
class SilentServer {
  public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0)
            throw std::runtime_error("listener");
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    int port() const { return port_; }

  private:
    int fd_ = -1; // the kernel completes the handshakes of the backlog; nothing is ever read or sent
    int port_ = 0;
};

TEST(ConnectTimeout, AServerThatNeverAnswersFailsAfterTheIniTimeoutNamingWhereItTried) {
    SilentServer server;
    test::TempDir dir;
    auto ini = dir / "orbe.ini";
    test::write_file(ini, "[ORBE]\r\nAno=2012\r\nServidor=127.0.0.1/" + std::to_string(server.port()) +
                              "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/dados/\r\nDiretorio_Servidor=" +
                              dir.path().string() + "/\r\n[KORVAL2012]\r\nTIMEOUT_CONEXAO=2\r\n");
    auto started = std::chrono::steady_clock::now();
    try {
        DataModule dm(ini);
        FAIL() << "connected";
    } catch (const db::Error& e) {
        std::string what = e.what();
        EXPECT_EQ(what.rfind("Não foi possível conectar ao banco de dados \"/dados/ARQ2012/ORBE2012.FDB\" no "
                             "servidor \"127.0.0.1/" +
                                 std::to_string(server.port()) + "\": o servidor não respondeu em 2 s.\n",
                             0),
                  0u)
            << what;
    }
    // Two seconds, not the client's three minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
}

TEST(ConnectTimeout, ComesFromTheIniWithFifteenSecondsByDefault) {
    struct Case {
        const char* value;
        int seconds;
    } cases[] = {{nullptr, 15}, {"", 15}, {"5", 5}, {" 60 ", 60}, {"0", 15}, {"-3", 15}, {"dez", 15}};
    for (const auto& c : cases) {
        std::string text = "[ORBE]\r\nAno=2012\r\n";
        if (c.value) text += "[KORVAL2012]\r\nTIMEOUT_CONEXAO=" + std::string(c.value) + "\r\n";
        EXPECT_EQ(connection_settings(IniFile::from_bytes(text)).connect_timeout, c.seconds)
            << (c.value ? c.value : "(missing)");
    }
}

TEST(DescribeDatabase, NamesTheServerAndThePath) {
    struct Case {
        const char* database;
        const char* text;
    } cases[] = {
        {"/dados/ORBE2012.FDB", "banco de dados local \"/dados/ORBE2012.FDB\""},
        {"C:\\ORBE_8\\ARQ2012\\ORBE2012.FDB", "banco de dados local \"C:\\ORBE_8\\ARQ2012\\ORBE2012.FDB\""},
        {"srv:C:\\ORBE_8\\ORBE2012.FDB", "banco de dados \"C:\\ORBE_8\\ORBE2012.FDB\" no servidor \"srv\""},
        {"10.0.0.5/3051:/dados/X.FDB", "banco de dados \"/dados/X.FDB\" no servidor \"10.0.0.5/3051\""},
        {"\\\\SRV\\dados\\X.FDB", "banco de dados \"\\dados\\X.FDB\" no servidor \"SRV\""},
        {"inet://srv:3051/dados/X.FDB", "banco de dados \"dados/X.FDB\" no servidor \"srv:3051\""},
    };
    for (const auto& c : cases) {
        db::Settings s;
        s.database = c.database;
        EXPECT_EQ(db::describe(s), c.text);
    }
}

// A statement long enough never to end by itself in a test (billions of rows).
constexpr const char* kEndlessQuery =
    "SELECT COUNT(*) FROM RDB$TYPES A CROSS JOIN RDB$TYPES B CROSS JOIN RDB$TYPES C CROSS JOIN RDB$TYPES D";

// Runs the endless query on `conn` while another thread calls `cancel` (again until the query ends:
// the first call may come before the statement reaches the database). Returns what the query threw.
template <typename Cancel> std::exception_ptr run_cancelled(const db::Connection& conn, Cancel cancel) {
    std::atomic<bool> started{false}, done{false};
    conn.set_query_observer([&](std::string_view, const db::Params&) { started = true; });
    std::thread canceller([&] {
        while (!started)
            std::this_thread::sleep_for(10ms);
        std::this_thread::sleep_for(200ms);
        while (!done) {
            cancel();
            std::this_thread::sleep_for(250ms);
        }
    });
    std::exception_ptr thrown;
    try {
        (void)conn.query(kEndlessQuery);
    } catch (...) {
        thrown = std::current_exception();
    }
    done = true;
    canceller.join();
    conn.set_query_observer({});
    return thrown;
}

bool is_cancelled(std::exception_ptr e) {
    try {
        if (e) std::rethrow_exception(e);
    } catch (const db::Cancelled&) {
        return true;
    } catch (const std::exception& x) {
        ADD_FAILURE() << x.what();
    }
    return false;
}

TEST(CancelOperation, InterruptsALongQueryFromAnotherThreadAndTheConnectionStaysUsable) {
    auto db = test::fresh_database();
    // Nothing running: nothing to cancel, and the next statement is not affected.
    db->conn.cancel_operation();
    EXPECT_EQ(db->conn.query("SELECT COUNT(*) FROM RDB$DATABASE").size(), 1u);

    auto started = std::chrono::steady_clock::now();
    auto thrown = run_cancelled(db->conn, [&] { db->conn.cancel_operation(); });
    EXPECT_TRUE(is_cancelled(thrown));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    auto rs = db->conn.query("SELECT COUNT(*) FROM RDB$DATABASE");
    EXPECT_EQ(*rs.integer(0, 0), 1);
}

TEST(CancelOperation, TheGeneratorsCancelInterruptsTheRunningQuery) {
    test::WorkSpace ws;
    gen::Generator g(ws.dm());
    auto thrown = run_cancelled(ws.db(), [&] { g.cancel(); });
    EXPECT_TRUE(is_cancelled(thrown));
    EXPECT_TRUE(g.cancelled());
}

TEST(CancelOperation, InterruptsAQueryThroughTheServer) {
    const char* server = std::getenv("KORVAL_TEST_SERVER");
    if (!server || !*server) GTEST_SKIP() << "no test server";
    test::TempDir dir;
    db::Settings local;
    local.database = (dir / "ORBE2012.FDB").string();
    create_accounting_database(local, false);
    std::filesystem::permissions(local.database, std::filesystem::perms::all);
    db::Settings remote = local;
    remote.database = std::string(server) + ":" + local.database;
    db::Connection conn = db::Connection::open(remote);
    auto thrown = run_cancelled(conn, [&] { conn.cancel_operation(); });
    EXPECT_TRUE(is_cancelled(thrown));
    EXPECT_EQ(conn.query("SELECT COUNT(*) FROM RDB$DATABASE").size(), 1u);
}

// A server that freezes while a query runs: the cancel cannot reach it, so after a short wait the
// connection is closed and the query ends as cancelled; the next statement opens it again.
TEST(CancelOperation, AFrozenServerDoesNotHoldTheQuery) {
    const char* server = std::getenv("KORVAL_TEST_SERVER");
    if (!server || !*server) GTEST_SKIP() << "no test server";
    std::string address = server; // "127.0.0.1/port"
    int server_port = std::stoi(address.substr(address.find('/') + 1));
    test::FreezingRelay relay(server_port);

    test::TempDir dir;
    db::Settings local;
    local.database = (dir / "ORBE2012.FDB").string();
    create_accounting_database(local, false);
    std::filesystem::permissions(local.database, std::filesystem::perms::all);
    db::Settings remote = local;
    remote.database = "127.0.0.1/" + std::to_string(relay.port()) + ":" + local.database;
    db::Connection conn = db::Connection::open(remote);

    auto started = std::chrono::steady_clock::now();
    auto thrown = run_cancelled(conn, [&] {
        relay.freeze(true);
        conn.cancel_operation();
    });
    EXPECT_TRUE(is_cancelled(thrown));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
    relay.freeze(false);
    auto rs = conn.query("SELECT COUNT(*) FROM RDB$DATABASE");
    EXPECT_EQ(*rs.integer(0, 0), 1);
}

} // namespace
