#include "cli/bench_command.h"

#include "data/data_module.h"
#include "data/platform.h"
#include "generator/generator.h"

#include <chrono>
#include <cstdio>

namespace korval::cli {

int bench_command(const std::filesystem::path& ini, int entity, int bimester) {
    using Clock = std::chrono::steady_clock;
    DataModule dm(ini);
    gen::Generator g(dm);
    gen::RunRequest req;
    req.empresa = entity;
    req.bimester = bimester;
    for (const auto& info : gen::groups())
        req.groups.push_back(info.group);
    req.output_dir = std::filesystem::temp_directory_path() / "korval-bench-out";
    std::filesystem::create_directories(req.output_dir);

    struct Query {
        std::string sql;
        db::Params params;
    };
    std::vector<Query> queries;
    const db::Connection& conn = dm.db();
    conn.set_query_observer([&](std::string_view sql, const db::Params& p) {
        queries.push_back({std::string(sql), p});
    });

    auto t0 = Clock::now();
    gen::RunResult result = g.run(req);
    auto t1 = Clock::now();
    conn.set_query_observer(nullptr);
    long peak_kb = platform::peak_memory_kb();
    if (result.outcome != gen::RunOutcome::Finished) {
        std::fprintf(stderr, "%s\n", result.message.c_str());
        return 2;
    }

    std::size_t rows = 0;
    auto t2 = Clock::now();
    for (const auto& q : queries)
        rows += conn.query(q.sql, q.params).size();
    auto t3 = Clock::now();

    double run_s = std::chrono::duration<double>(t1 - t0).count();
    double fetch_s = std::chrono::duration<double>(t3 - t2).count();
    std::size_t lines = 0;
    for (const auto& f : g.files())
        lines += std::strtoul(f.linhas.c_str(), nullptr, 10);
    std::printf("files %zu, records %zu, queries %zu, rows fetched %zu\n", g.files().size(), lines,
                queries.size(), rows);
    std::printf("(a) full generation        %8.3f s\n", run_s);
    std::printf("(b) queries fetched alone  %8.3f s\n", fetch_s);
    std::printf("ratio (a)/(b)              %8.3f\n", fetch_s > 0 ? run_s / fetch_s : 0.0);
    std::printf("peak memory                %8ld KB\n", peak_kb);
    std::filesystem::remove_all(req.output_dir);
    return 0;
}

} // namespace korval::cli
