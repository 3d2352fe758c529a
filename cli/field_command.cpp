/*
 * Formats one field through formata_campo and prints it with a trailing newline; a ConversionError
 * goes to stderr instead, with exit code 2.
 */
#include "cli/field_command.h"

#include "generator/field.h"

#include <iostream>

namespace korval {

int run_field_command(const std::string& code, const std::string& value, int width) {
    std::string text;
    try {
        text = formata_campo(code, value, width);
    } catch (const ConversionError& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
    text += '\n';
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    std::cout.flush();
    return 0;
}

} // namespace korval
