#pragma once
// The hidden screenshot mode (korval2012 --screenshots DIR): builds a demo working folder in a
// temporary folder, opens the windows off screen, runs a demo generation through the generator window
// and saves pictures of the main window, the generator after the run, the licitation selection and
// the first page of the error-log report.
#include <filesystem>

namespace korval::ui {

// Returns the program's exit code.
int run_screenshots(const std::filesystem::path& dir);

} // namespace korval::ui
