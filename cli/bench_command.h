#pragma once
// `korval bench-run`: times a full generation against the bare cost of its queries, or file by file.
#include "generator/run_order.h"

#include <filesystem>
#include <vector>

namespace korval::cli {

struct BenchOptions {
    std::filesystem::path ini;
    int entity = 1;
    int bimester = 1;
    std::vector<gen::Group> groups; // none: every group
    // Print each file's time and records instead of running the queries again.
    bool per_file = false;
    // When set, each file's statements are written to `<folder>/<file>.sql`, one per statement ending
    // in ";", to be prepared with isql's SET PLANONLY.
    std::filesystem::path sql_folder;
    // When set, the time of each file's queries run alone (wall and processor seconds, rows) is
    // written to this file, a line per file, fields separated by tabs.
    std::filesystem::path query_times;
};

// Runs the chosen groups for the entity and bimester, recording the queries. By default it then runs
// the same queries through the same database layer, fetching and discarding the rows, and prints
// both times, their ratio and the peak memory. With `per_file` it prints one line per writer of the
// run order, "<file>\t<seconds>\t<records>\t<processor seconds>\t<page fetches>", then the run's
// total as a line "TOTAL\t..." (its time is the whole run's, the end of the run included).
int bench_command(const BenchOptions& options);

} // namespace korval::cli
