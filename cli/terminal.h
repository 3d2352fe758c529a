#pragma once
// Messages as a terminal shows them.
#include <string>
#include <string_view>

namespace korval::cli {

// The program's messages separate lines with "\r" (message boxes show them so); a terminal would
// overwrite the line instead. CR LF and lone CRs become line feeds.
std::string terminal_text(std::string_view message);

} // namespace korval::cli
