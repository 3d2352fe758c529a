// The chart of accounts correspondence over 10,000 accounts and a court chart of the same size:
// opening (both queries and the in-memory rows) and one filter keystroke on each grid; the same on
// the demo folder, opened as the window opens it (the court connection of the folder's INI).
// Targets: opening under one second, a keystroke under 50 ms.
#include "data/accounting_db.h"
#include "data/ini.h"
#include "data/platform.h"
#include "registers/chart_correspondence.h"
#include "sample/work_folder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace korval;

struct Fixture {
    std::filesystem::path dir;
    db::Connection conn;
};

Fixture& fixture() {
    // Built once per process, on the first call; remove_all clears anything left from an earlier
    // run.
    static Fixture f = [] {
        auto dir = std::filesystem::temp_directory_path() / "korval_chart_bench";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        db::Settings s;
        s.database = (dir / "ORBE2012.FDB").string();
        db::Connection conn = create_accounting_database(s, false);
        std::vector<db::Params> accounts, court;
        // Accounts cycle through the four group letters by i % 4.
        const char groups[] = {'O', 'F', 'P', 'C'};
        for (int i = 0; i < 10000; ++i) {
            char code[16];
            // A 13-digit code, for example i = 9 gives "2000000000009"; the 16-byte buffer holds
            // it and the terminator.
            std::snprintf(code, sizeof code, "%d%012d", 1 + i % 8, i);
            accounts.push_back({std::string(code), "CONTA DE TESTE NÚMERO " + std::to_string(i),
                                std::string("A"), std::string("D"), std::string(1, groups[i % 4])});
            // Court codes are i padded to nine digits, for example "000000009".
            std::snprintf(code, sizeof code, "%09d", i);
            court.push_back({std::string(code), "CONTA DO TCE " + std::to_string(i)});
        }
        conn.insert_many("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO) VALUES (?, ?, ?, ?, ?)",
                         accounts);
        conn.insert_many("INSERT INTO PLANO_TCE (UF, ANO, CONTA, DESCR, NATUR, TIPO) VALUES ('PR', '2012', "
                         "?, ?, 'D', 'A')",
                         court);
        // "1000000000000" is the code of account i = 0.
        conn.execute("INSERT INTO CONDIA_TCE (UG, BALCO, DEBIT) VALUES (1, '1000000000000', 1)");
        return Fixture{dir, std::move(conn)};
    }();
    return f;
}

void BM_OpenChartCorrespondence(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        // The same connection serves as both the accounting and the court database.
        auto c = reg::ChartCorrespondence::load(f.conn, &f.conn, "2012");
        benchmark::DoNotOptimize(c.accounts().data());
    }
}
BENCHMARK(BM_OpenChartCorrespondence)->Unit(benchmark::kMillisecond);

void BM_FilterKeystroke(benchmark::State& state) {
    auto& f = fixture();
    // Loaded outside the loop, so only the searches are timed.
    auto c = reg::ChartCorrespondence::load(f.conn, &f.conn, "2012");
    for (auto _ : state) {
        auto court = c.search_court(reg::CourtSearch::Title, "TCE 99");
        auto accounts = c.accounts_in(reg::AccountGroup::Financial);
        benchmark::DoNotOptimize(court.data());
        benchmark::DoNotOptimize(accounts.data());
    }
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);

struct DemoFixture {
    db::Connection accounting;
    db::Settings court;
};

DemoFixture& demo() {
    static DemoFixture f = [] {
        auto dir = std::filesystem::temp_directory_path() / "korval_chart_demo_bench";
        std::filesystem::remove_all(dir);
        // The demo work folder is created once; the court settings come from its INI, as the
        // window takes them.
        const auto ini_path = create_work_folder(dir, {});
        const IniFile ini(ini_path);
        db::Settings s;
        s.database = platform::path_text(dir / "ARQ2012" / "ORBE2012.FDB");
        return DemoFixture{db::Connection::open(s), reg::court_connection_settings(ini)};
    }();
    return f;
}

void BM_OpenChartCorrespondenceDemo(benchmark::State& state) {
    auto& f = demo();
    std::size_t accounts = 0;
    for (auto _ : state) {
        // The court connection is opened in each iteration, so its cost counts as part of opening.
        auto court = db::Connection::open(f.court);
        auto c = reg::ChartCorrespondence::load(f.accounting, &court, "2012");
        accounts = c.accounts().size();
        benchmark::DoNotOptimize(c.accounts().data());
    }
    // The account count from the last iteration, reported beside the time.
    state.counters["accounts"] = static_cast<double>(accounts);
}
BENCHMARK(BM_OpenChartCorrespondenceDemo)->Unit(benchmark::kMillisecond);

void BM_FilterKeystrokeDemo(benchmark::State& state) {
    auto& f = demo();
    auto court = db::Connection::open(f.court);
    // Both connections and the load happen before the loop; only the filter calls are timed.
    auto c = reg::ChartCorrespondence::load(f.accounting, &court, "2012");
    for (auto _ : state) {
        auto found = c.search_court(reg::CourtSearch::Title, "FONTE 1");
        auto accounts = c.accounts_in(reg::AccountGroup::Financial);
        benchmark::DoNotOptimize(found.data());
        benchmark::DoNotOptimize(accounts.data());
    }
}
BENCHMARK(BM_FilterKeystrokeDemo)->Unit(benchmark::kMillisecond);

} // namespace
