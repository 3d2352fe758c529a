/*
 * Rewrites the line breaks of a message for a terminal and copies every other byte unchanged.
 */
#include "cli/terminal.h"

namespace korval::cli {

std::string terminal_text(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
        // A CR followed by LF is dropped because the LF is copied next, so "a\r\nb" and "a\rb"
        // both give "a\nb".
        if (message[i] != '\r') {
            out.push_back(message[i]);
        } else if (i + 1 >= message.size() || message[i + 1] != '\n') {
            out.push_back('\n');
        }
    }
    return out;
}

} // namespace korval::cli
