/*
 * Runs the database layer against a scratch Firebird database: the text, number and date forms a
 * row gives for each column type, NULL against empty, bound parameters, selectable procedures,
 * upper-casing, all-or-nothing change logs, column lookup by name and error messages. One database
 * built in SetUpTestSuite serves the whole suite, so tests that add rows delete them before they
 * end. Two standalone tests cover a client library that cannot be found and a connection made
 * through a server.
 */
#include "data/accounting_db.h"
#include "data/database.h"
#include "data/win1252.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace korval;

namespace {

class DatabaseTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Releases the fresh database into a raw static pointer; TearDownTestSuite deletes it.
        db_ = test::fresh_database().release();
        db_->conn.run_script(R"(
            CREATE TABLE T_TYPES (
                ID INTEGER, SM SMALLINT, BI BIGINT, N152 NUMERIC(15,2), N184 NUMERIC(18,4), DP DOUBLE PRECISION,
                VC VARCHAR(60), CH CHAR(5), DT DATE, TS TIMESTAMP, TM TIME, MEMO BLOB SUB_TYPE 1);
            SET TERM ^ ;
            CREATE PROCEDURE P_SERIES (N INTEGER) RETURNS (I INTEGER, DOBRO NUMERIC(15,2)) AS
            BEGIN
              I = 1;
              WHILE (I <= N) DO BEGIN DOBRO = I * 2.5; SUSPEND; I = I + 1; END
            END^
            SET TERM ; ^
            INSERT INTO T_TYPES VALUES (1, -7, 123456789012, 9999999999999.99, 1234.5000, 1234.5,
                'AÇÃO São João € “x”', 'AB', '2012-03-05', '2012-03-05 10:20:30', '10:20:30', 'linha 1' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'linha 2');
            INSERT INTO T_TYPES (ID, VC) VALUES (2, '');
        )");
    }
    static void TearDownTestSuite() { delete db_; }
    static test::TestDatabase* db_;
};
test::TestDatabase* DatabaseTest::db_ = nullptr;

TEST_F(DatabaseTest, GivesTheRegionalTextFormsOfEveryColumnType) {
    auto rs = db_->conn.query("SELECT * FROM T_TYPES ORDER BY ID");
    ASSERT_EQ(rs.size(), 2u);
    auto r = rs.row(0);
    struct Case {
        const char* column;
        const char* text;
    } cases[] = {
        {"ID", "1"},
        {"SM", "-7"},
        {"BI", "123456789012"},
        {"N152", "9999999999999,99"},
        {"N184", "1234,5"},
        {"DP", "1234,5"},
        {"VC", "AÇÃO São João € “x”"},
        {"CH", "AB   "},
        {"DT", "05/03/2012"},
        {"TS", "05/03/2012 10:20:30"},
        {"TM", "10:20:30"},
        {"memo", "linha 1\r\nlinha 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.text(c.column), c.text) << c.column;
    // The typed accessors keep exact values: the NUMERIC(15,2) maximum is 999999999999999 at scale
    // 2, and fixed prints it with a point.
    EXPECT_EQ(*r.decimal("N152"), Decimal::scaled(999999999999999, 2));
    EXPECT_EQ(r.decimal("N152")->fixed(2), "9999999999999.99");
    EXPECT_EQ(*r.date("DT"), (Date{2012, 3, 5}));
    EXPECT_EQ(*r.integer("BI"), 123456789012);
}

TEST_F(DatabaseTest, TellsNullFromEmpty) {
    auto rs = db_->conn.query("SELECT VC, N152, DT FROM T_TYPES WHERE ID = 2");
    auto r = rs.row(0);
    EXPECT_FALSE(r.is_null("VC"));
    EXPECT_EQ(r.text("VC"), "");
    // A NULL also gives an empty text, so is_null is the only way to tell it from an empty string.
    // The typed accessors give no value.
    EXPECT_TRUE(r.is_null("N152"));
    EXPECT_EQ(r.text("N152"), "");
    EXPECT_FALSE(r.decimal("N152"));
    EXPECT_FALSE(r.date("DT"));
}

TEST_F(DatabaseTest, BindsParametersAndReadsSelectableProcedures) {
    // P_SERIES(4) yields DOBRO 2.5, 5, 7.5 and 10. The bound 3.0, passed as Decimal::scaled(30,
    // 1), keeps the last three, and 5 prints with no decimals.
    auto rs = db_->conn.query("SELECT I, DOBRO FROM P_SERIES(?) WHERE DOBRO > ?",
                              {std::int64_t{4}, Decimal::scaled(30, 1)});
    ASSERT_EQ(rs.size(), 3u);
    EXPECT_EQ(rs.row(0).text("DOBRO"), "5");
    EXPECT_EQ(rs.row(1).text("dobro"), "7,5");
    // A text with an apostrophe travels as a value and cannot change the statement.
    db_->conn.execute("INSERT INTO T_TYPES (ID, VC, DT) VALUES (?, ?, ?)",
                      {std::int64_t{3}, std::string("D'ÁVILA'; DELETE FROM T_TYPES"), Date{2012, 2, 29}});
    // Reading the text back as a bound value finds exactly one row. This shows the insert stored
    // it as written and the DELETE inside it never ran. 29/02/2012 also checks the leap day.
    auto back = db_->conn.query("SELECT VC, DT FROM T_TYPES WHERE VC = ?",
                                {std::string("D'ÁVILA'; DELETE FROM T_TYPES")});
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back.row(0).text("DT"), "29/02/2012");
    // The suite shares one table, so the extra row is removed.
    db_->conn.execute("DELETE FROM T_TYPES WHERE ID = 3");
}

// The in-memory upper-casing gives, character by character, what the database's UPPER gives for
// every Windows-1252 character it accepts (ƒ it refuses; the five undefined bytes have no character).
TEST_F(DatabaseTest, UpperCasesTextsAsTheDatabaseDoes) {
    // Builds 217 characters and sends them as one bound parameter cast to VARCHAR(250). The
    // database's upper-cased result can then be compared with upper_win1252's in a single check.
    std::string all;
    for (int b = 0x20; b <= 0xFF; ++b)
        if (b != 0x7F && b != 0x81 && b != 0x83 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            all.push_back(static_cast<char>(b));
    const std::string text = from_win1252(all);
    auto rs = db_->conn.query("SELECT UPPER(CAST(? AS VARCHAR(250))) FROM RDB$DATABASE", {text});
    EXPECT_EQ(upper_win1252(text), rs.text(0, 0));
    EXPECT_EQ(upper_win1252("ação diária ÿ ƒ ß µ"), "AÇÃO DIÁRIA Ÿ ƒ ß µ");
}

TEST_F(DatabaseTest, ChangeLogCommitsOrRollsBackWhole) {
    std::vector<db::Statement> log = {
        {"INSERT INTO T_TYPES (ID, VC) VALUES (10, 'a')", {}},
        {"INSERT INTO T_TYPES (ID, VC) VALUES (11, ?)", {std::string(100, 'x')}}, // too long: fails
    };
    // apply runs the statements as one unit. The 100-character value overflows VC's 60 characters,
    // so the first insert is undone with it and no row with ID 10 or more remains. With the value
    // fixed, both rows land.
    EXPECT_THROW(db_->conn.apply(log), db::Error);
    EXPECT_EQ(db_->conn.query("SELECT ID FROM T_TYPES WHERE ID >= 10").size(), 0u);
    log[1].params = {std::string("b")};
    db_->conn.apply(log);
    EXPECT_EQ(db_->conn.query("SELECT ID FROM T_TYPES WHERE ID >= 10").size(), 2u);
    db_->conn.execute("DELETE FROM T_TYPES WHERE ID >= 10");
}

// A column is found by its name as the query spells it first, then blind to case; a name asked for
// again from the same place, with another text there now, finds the column of its new text.
TEST_F(DatabaseTest, FindsColumnsByNameAsSpelledThenBlindToCase) {
    const auto rs = db_->conn.query(R"(SELECT 1 AS "Ab", 2 AS AB, 3 AS "ab", 4 AS C FROM RDB$DATABASE)");
    std::string name;
    // Each pair is a requested name and the expected column, with -1 for none. "AB" finds the
    // unquoted AB, stored upper-case, at 1. "aB" has no exact match and falls back to the first
    // case-blind match, 0. "c" finds C only case-blind.
    const std::pair<const char*, int> cases[] = {{"AB", 1}, {"ab", 2}, {"aB", 0}, {"Ab", 0}, {"C", 3},
                                                 {"c", 3},  {"AB", 1}, {"D", -1}, {"ab", 2}};
    for (int round = 0; round < 2; ++round)
        for (auto [text, column] : cases) {
            // One string buffer is rewritten for every case, and the loop runs twice. A lookup
            // repeated from the same address must therefore follow the text now held there.
            name = text; // the same buffer each time
            EXPECT_EQ(rs.find(name), column) << text;
            EXPECT_EQ(rs.find(text), column) << text;
        }
    // A copy of the result set resolves names just as the original does.
    const db::ResultSet copy = rs;
    EXPECT_EQ(copy.find("ab"), 2);
    EXPECT_EQ(copy.row(0).text("ab"), "3");
}

TEST_F(DatabaseTest, UnknownColumnAndBadSqlAreErrorsThatSayWhat) {
    // The thrown db::Error names the missing column. A bad statement's error carries the server's
    // own "Column unknown" text.
    auto rs = db_->conn.query("SELECT ID FROM T_TYPES");
    try {
        (void)rs.row(0).text("NOPE");
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_NE(std::string(e.what()).find("NOPE"), std::string::npos);
    }
    try {
        (void)db_->conn.query("SELECT NOCOLUMN FROM T_TYPES");
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_NE(std::string(e.what()).find("Column unknown"), std::string::npos) << e.what();
    }
}

TEST(DatabaseClient, MissingClientLibraryGivesTheUpdateMessage) {
    db::Settings s;
    s.database = "/nonexistent/ORBE2012.FDB";
    s.client_library = "libdoes-not-exist.so";
    try {
        db::Connection::open(s);
        FAIL();
    } catch (const db::ClientLibraryMissing& e) {
        // rfind at position 0 checks that the message begins with the update text.
        EXPECT_EQ(std::string(e.what()).rfind("Um arquivo DLL necessário para o correto", 0), 0u);
    }
}

// Through a real Firebird server on loopback, with the database named "server:path" as a workstation
// names it. The test command starts the server and sets KORVAL_TEST_SERVER.
TEST(DatabaseServer, ConnectsThroughTheServer) {
    const char* server = std::getenv("KORVAL_TEST_SERVER");
    if (!server || !*server) GTEST_SKIP() << "no test server";
    test::TempDir dir;
    db::Settings local;
    local.database = (dir / "ORBE2012.FDB").string();
    // Built in embedded mode, then closed: the server needs the file to itself.
    create_accounting_database(local, true);
    std::filesystem::permissions(local.database, std::filesystem::perms::all);
    db::Settings remote = local;
    // The database is named "server:path", as a workstation names it. Reading back entity 2's name
    // shows that the server opened the file create_accounting_database built.
    remote.database = std::string(server) + ":" + local.database;
    db::Connection conn = db::Connection::open(remote);
    auto rs = conn.query("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?", {std::int64_t{2}});
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs.row(0).text("NOME"), "CÂMARA MUNICIPAL DE SANTA RITA DO IGUAÇU");
}

} // namespace
