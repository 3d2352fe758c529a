#pragma once
// Running a generation from the command line: progress on the terminal, then the file list, the
// error-log counts by file and the final message.
#include "generator/generator.h"

#include <ostream>

namespace korval::cli {

// Runs the request and prints its outcome. Returns 0 (no file with errors), 1 (files with errors) or
// 2 (refused by a check, or failed).
int report_run(gen::Generator& g, const gen::RunRequest& request, std::ostream& err);

} // namespace korval::cli
