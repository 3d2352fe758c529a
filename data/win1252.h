#pragma once
// Windows-1252 <-> UTF-8. The accounting database, the court files and the product's own XML files
// speak Windows-1252; inside the program every text is UTF-8.
#include <string>
#include <string_view>

namespace korval {

// Decodes Windows-1252 bytes to UTF-8. The five undefined bytes map to the C1 controls of the same value.
std::string from_win1252(std::string_view bytes);
void append_from_win1252(std::string& out, std::string_view bytes);

// Encodes UTF-8 to Windows-1252; a character the code page cannot hold becomes '?'.
// Invalid UTF-8 sequences also become '?'.
std::string to_win1252(std::string_view utf8);
void append_to_win1252(std::string& out, std::string_view utf8);

// Upper-cases a UTF-8 text as the database's UPPER does for Windows-1252 texts: a to z, à to þ (not
// ÷), š, œ, ž and ÿ; every other character is kept as it is (ƒ, µ and ß included, which the database
// refuses or keeps). Invalid sequences are kept byte for byte.
std::string upper_win1252(std::string_view utf8);

// Number of characters (code points) in a UTF-8 text.
std::size_t utf8_length(std::string_view utf8);
// Byte offset of the first `chars` characters (or the whole size when shorter).
std::size_t utf8_prefix_bytes(std::string_view utf8, std::size_t chars);
// True when the bytes are valid UTF-8.
bool is_valid_utf8(std::string_view bytes);

} // namespace korval
