#pragma once
// korval sequences: the chronological sequence numbers of one entity and bimester.
#include <filesystem>
#include <iosfwd>
#include <string>

namespace korval::cli {

// `options`: names separated by commas (empty: all nine). Returns the exit code: 0 done, 2 refused,
// a gap in an earlier month or a database error (the message says which).
int sequences_command(const std::filesystem::path& ini, int entity, int bimester, const std::string& options,
                      std::ostream& out, std::ostream& err);

} // namespace korval::cli
