/*
 * Converts between Windows-1252 bytes and UTF-8 text, upper-cases UTF-8 as the database does for
 * that code page, and measures UTF-8 in characters. Decoding maps bytes 0x80..0x9F through kHigh
 * and every other byte to its own code point, writing with put_utf8. Encoding reads code points
 * with read_utf8 and maps them back with encode_cp, copying ASCII runs unchanged. A 0 from
 * read_utf8 marks an invalid sequence for the encoder, upper_win1252 and is_valid_utf8 alike.
 */
#include "data/win1252.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace korval {
namespace {

// Code points of bytes 0x80..0x9F; the rest of the page equals Latin-1.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes at most three bytes, enough for every code point given here: bytes up to 0xFF, kHigh
// entries and their upper-case forms, all below 0x10000.
void put_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char encode_cp(char32_t cp) {
    // Example: 0xE9 (é) becomes byte 0xE9; 0x20AC (€) is found at kHigh[0] and becomes 0x80. C1
    // controls other than the five kept in kHigh fall to '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

// Reads one code point; returns the bytes used (0 on an invalid sequence, which then counts one byte).
std::size_t read_utf8(std::string_view s, std::size_t i, char32_t& cp) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t n;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A lead byte whose sequence runs past the end counts as invalid.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms and values beyond U+10FFFF are refused: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9
    // and passes, while C0 A9 gives 0x29 in two bytes and fails.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return n;
}

} // namespace

void append_from_win1252(std::string& out, std::string_view bytes) {
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out.push_back(ch);
        else if (c < 0xA0)
            put_utf8(out, kHigh[c - 0x80]);
        else
            put_utf8(out, c);
    }
}

std::string from_win1252(std::string_view bytes) {
    std::string out;
    // Each byte becomes one to three UTF-8 bytes; the extra eighth is only an initial guess.
    out.reserve(bytes.size() + bytes.size() / 8);
    append_from_win1252(out, bytes);
    return out;
}

void append_to_win1252(std::string& out, std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        // Plain ASCII runs are copied whole; they are looked for eight bytes at a time.
        std::size_t j = i;
        for (std::uint64_t word; j + 8 <= utf8.size(); j += 8) {
            std::memcpy(&word, utf8.data() + j, 8);
            // A high bit in any of the eight bytes ends the fast scan; memcpy reads the word with
            // no alignment requirement, and the byte loop below finishes the run.
            if (word & 0x8080808080808080ull) break;
        }
        while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) < 0x80)
            ++j;
        if (j > i) {
            out.append(utf8.data() + i, j - i);
            i = j;
            if (i == utf8.size()) break;
        }
        char32_t cp;
        std::size_t n = read_utf8(utf8, i, cp);
        // An invalid sequence costs one byte, so the next byte is tried as a new lead.
        if (n == 0) {
            out.push_back('?');
            ++i;
        } else {
            out.push_back(encode_cp(cp));
            i += n;
        }
    }
}

std::string upper_win1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c));
            ++i;
            continue;
        }
        char32_t cp;
        const std::size_t n = read_utf8(utf8, i, cp);
        if (n == 0) {
            out.push_back(utf8[i++]);
            continue;
        }
        // Latin-1 lower-case letters sit 0x20 above their capitals, so é (0xE9) becomes É (0xC9).
        if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)
            put_utf8(out, cp - 0x20); // à..þ -> À..Þ
        else if (cp == 0x0161 || cp == 0x0153 || cp == 0x017E)
            put_utf8(out, cp - 1); // š -> Š, œ -> Œ, ž -> Ž
        else if (cp == 0x00FF)
            put_utf8(out, 0x0178); // ÿ -> Ÿ
        else
            out.append(utf8.substr(i, n));
        i += n;
    }
    return out;
}

std::string to_win1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    append_to_win1252(out, utf8);
    return out;
}

std::size_t utf8_length(std::string_view s) {
    std::size_t n = 0;
    for (char ch : s)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

std::size_t utf8_prefix_bytes(std::string_view s, std::size_t chars) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Stops at the lead byte of character chars + 1: for "ação" and chars 2 it returns 3,
            // the bytes of "aç". Every byte that is not a continuation byte counts, valid or not,
            // as in utf8_length.
            if (count == chars) return i;
            ++count;
        }
    }
    return s.size();
}

bool is_valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        std::size_t n = read_utf8(s, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

} // namespace korval
