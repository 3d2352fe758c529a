#pragma once
// `korval field CODE VALUE WIDTH`: one field formatted as the SIM-AM files carry it.
#include <string>

namespace korval {

// Prints the field text followed by "\n" on stdout and returns 0; when the value cannot be read as the
// code demands, prints the error on stderr, nothing on stdout, and returns 2.
int run_field_command(const std::string& code, const std::string& value, int width);

} // namespace korval
