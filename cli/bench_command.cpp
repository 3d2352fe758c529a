#include "cli/bench_command.h"

#include "data/data_module.h"
#include "data/platform.h"
#include "generator/generator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>

namespace korval::cli {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// What the run has spent so far: wall time, processor time of the program (the embedded server
// included) and the database pages fetched by this connection.
struct Spent {
    Clock::time_point wall;
    std::clock_t cpu = 0;
    long long fetches = 0;
};

// The cost of each writer of the run order: from its start to the start of the next one (or the end
// of the run), so a writer's queries before its file opens are counted too. Page fetches do not
// depend on the load of the machine, so they show how the work grows when the times are noisy.
class WriterClock : public gen::RunObserver {
  public:
    struct Entry {
        std::string file;
        double seconds = 0, cpu_seconds = 0;
        long long fetches = 0;
        bool open = true;
    };
    // `fetches`: whether to read the page fetches too (a query to the monitoring tables per writer,
    // which the ratio's full generation should not pay for).
    WriterClock(const db::Connection& conn, bool fetches) : conn_(conn), fetches_(fetches) {}

    void writer_started(const gen::RunEntry& e) override {
        stop();
        entries_.push_back({std::string(e.table) + ".TXT"});
        started_ = now();
    }
    void writer_missing(const gen::RunEntry&) override { stop(); }
    void stop() {
        if (entries_.empty() || !entries_.back().open) return;
        Spent end = now();
        Entry& e = entries_.back();
        e.seconds = seconds(started_.wall, end.wall);
        e.cpu_seconds = static_cast<double>(end.cpu - started_.cpu) / CLOCKS_PER_SEC;
        e.fetches = end.fetches - started_.fetches;
        e.open = false;
    }
    Spent now() const {
        if (!fetches_) return {Clock::now(), std::clock(), 0};
        sampling_ = true;
        auto rs =
            conn_.query("SELECT S.MON$PAGE_FETCHES FROM MON$IO_STATS S JOIN MON$ATTACHMENTS A"
                        " ON A.MON$STAT_ID = S.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
        sampling_ = false;
        return {Clock::now(), std::clock(), rs.empty() ? 0 : rs.integer(0, 0).value_or(0)};
    }
    const std::vector<Entry>& entries() const { return entries_; }
    // The file whose writer is running, empty before the first.
    std::string current() const { return entries_.empty() ? std::string() : entries_.back().file; }
    // Whether the query being run is the clock's own.
    bool sampling() const { return sampling_; }

  private:
    const db::Connection& conn_;
    bool fetches_;
    std::vector<Entry> entries_;
    Spent started_;
    mutable bool sampling_ = false;
};

struct Query {
    std::string file;
    std::string sql;
    db::Params params;
};

void write_sql(const std::filesystem::path& folder, const std::vector<Query>& queries) {
    std::filesystem::create_directories(folder);
    std::map<std::string, std::ofstream> out;
    for (const auto& q : queries) {
        auto& f = out[q.file];
        if (!f.is_open()) f.open(folder / ((q.file.empty() ? std::string("RUN") : q.file) + ".sql"));
        // The values bound to the query, as SQL literals, so it can be run again by hand.
        f << "-- params:";
        for (const auto& p : q.params) {
            f << ' ';
            if (std::holds_alternative<std::monostate>(p))
                f << "NULL";
            else if (auto* t = std::get_if<std::string>(&p))
                f << '\'' << *t << '\'';
            else if (auto* i = std::get_if<std::int64_t>(&p))
                f << *i;
            else if (auto* d = std::get_if<Decimal>(&p))
                f << d->text('.');
            else if (auto* dt = std::get_if<Date>(&p))
                f << '\'' << dt->iso() << '\'';
        }
        f << '\n' << q.sql << ";\n";
    }
}

// What the full generation (a) left for the rest of the bench.
struct Generation {
    gen::RunResult result;
    double seconds = 0;
    long peak_kb = 0;
    std::vector<Query> queries;
    std::vector<WriterClock::Entry> entries;
    std::map<std::string, std::size_t> records;
    std::size_t files = 0, lines = 0;
    db::Settings settings;
};

// The full generation of the request, with the queries it ran. The database is closed at the end, so
// that the queries alone start, as the generation did, from a database just opened (its page cache
// empty) instead of from the pages the generation left in it.
Generation generate(const BenchOptions& o, const gen::RunRequest& req) {
    DataModule dm(o.ini);
    gen::Generator g(dm);
    const db::Connection& conn = dm.db();
    WriterClock clock(conn, o.per_file);
    g.set_observer(&clock);
    Generation out;
    out.settings = conn.settings();
    conn.set_query_observer([&](std::string_view sql, const db::Params& p) {
        if (!clock.sampling()) out.queries.push_back({clock.current(), std::string(sql), p});
    });
    auto t0 = Clock::now();
    out.result = g.run(req);
    out.seconds = seconds(t0, Clock::now());
    clock.stop();
    g.set_observer(nullptr);
    conn.set_query_observer(nullptr);
    out.peak_kb = platform::peak_memory_kb();
    out.entries = clock.entries();
    out.files = g.files().size();
    for (const auto& f : g.files()) {
        out.records[f.arquivo] = std::strtoul(f.linhas.c_str(), nullptr, 10);
        out.lines += out.records[f.arquivo];
    }
    return out;
}

} // namespace

int bench_command(const BenchOptions& o) {
    gen::RunRequest req;
    req.empresa = o.entity;
    req.bimester = o.bimester;
    if (o.groups.empty())
        for (const auto& info : gen::groups())
            req.groups.push_back(info.group);
    else
        req.groups = o.groups;
    // Beside the database's INI: a shared temporary folder could be emptied by another run meanwhile.
    req.output_dir = std::filesystem::absolute(o.ini).parent_path() / "bench-out";
    std::filesystem::create_directories(req.output_dir);

    Generation run = generate(o, req);
    if (run.result.outcome != gen::RunOutcome::Finished) {
        std::fprintf(stderr, "%s\n", run.result.message.c_str());
        return 2;
    }
    const std::vector<Query>& queries = run.queries;
    if (!o.sql_folder.empty()) write_sql(o.sql_folder, queries);

    const std::map<std::string, std::size_t>& records = run.records;
    const std::size_t lines = run.lines;
    const double run_s = run.seconds;
    const long peak_kb = run.peak_kb;
    if (o.per_file) {
        double cpu_s = 0;
        long long fetches = 0;
        for (const auto& e : run.entries) {
            auto it = records.find(e.file);
            std::printf("%s\t%.3f\t%zu\t%.3f\t%lld\n", e.file.c_str(), e.seconds,
                        it == records.end() ? std::size_t{0} : it->second, e.cpu_seconds, e.fetches);
            cpu_s += e.cpu_seconds;
            fetches += e.fetches;
        }
        std::printf("TOTAL\t%.3f\t%zu\t%.3f\t%lld\n", run_s, lines, cpu_s, fetches);
        std::filesystem::remove_all(req.output_dir);
        return 0;
    }

    const db::Connection conn = db::Connection::open(run.settings);
    // The queries alone, timed file by file, so a file whose query is slow shows by itself.
    struct FileQueries {
        double seconds = 0, cpu_seconds = 0;
        std::size_t rows = 0;
    };
    std::map<std::string, FileQueries> per_file;
    std::size_t rows = 0;
    auto t2 = Clock::now();
    for (const auto& q : queries) {
        auto q0 = Clock::now();
        std::clock_t c0 = std::clock();
        std::size_t n = conn.query(q.sql, q.params).size();
        auto& f = per_file[q.file];
        f.seconds += seconds(q0, Clock::now());
        f.cpu_seconds += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
        f.rows += n;
        rows += n;
    }
    auto t3 = Clock::now();

    double fetch_s = seconds(t2, t3);
    std::printf("files %zu, records %zu, queries %zu, rows fetched %zu\n", run.files, lines, queries.size(),
                rows);
    std::printf("(a) full generation        %8.3f s\n", run_s);
    std::printf("(b) queries fetched alone  %8.3f s\n", fetch_s);
    std::printf("ratio (a)/(b)              %8.3f\n", fetch_s > 0 ? run_s / fetch_s : 0.0);
    std::printf("peak memory                %8ld KB\n", peak_kb);
    // The files whose queries took longest (at least the ten slowest, and every one over a second),
    // with the rows they returned.
    std::vector<std::pair<std::string, FileQueries>> slow(per_file.begin(), per_file.end());
    std::sort(slow.begin(), slow.end(),
              [](const auto& a, const auto& b) { return a.second.seconds > b.second.seconds; });
    std::size_t over =
        std::count_if(slow.begin(), slow.end(), [](const auto& f) { return f.second.seconds > 1.0; });
    if (!o.query_times.empty()) {
        std::ofstream f(o.query_times);
        for (const auto& [file, q] : per_file)
            f << (file.empty() ? "(run)" : file) << '\t' << q.seconds << '\t' << q.cpu_seconds << '\t'
              << q.rows << '\n';
    }
    std::printf("files whose queries took over 1 s: %zu; the slowest:\n", over);
    for (std::size_t i = 0; i < slow.size() && (i < 10 || slow[i].second.seconds > 1.0); ++i)
        std::printf("  %-46s %8.3f s (processor %6.3f s) %10zu rows\n",
                    slow[i].first.empty() ? "(run)" : slow[i].first.c_str(), slow[i].second.seconds,
                    slow[i].second.cpu_seconds, slow[i].second.rows);
    std::filesystem::remove_all(req.output_dir);
    return 0;
}

} // namespace korval::cli
