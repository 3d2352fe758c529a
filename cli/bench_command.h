#pragma once
// `korval bench-run`: times a full generation against the bare cost of its queries.
#include <filesystem>

namespace korval::cli {

// Runs every group for the entity and bimester, recording the queries; then runs the same queries
// through the same database layer, fetching and discarding the rows. Prints both times, their
// ratio and the peak memory.
int bench_command(const std::filesystem::path& ini, int entity, int bimester);

} // namespace korval::cli
