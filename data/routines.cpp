/*
 * Shared text and number helpers: trimming, ASCII upper-casing, digit and line-break filtering,
 * month lengths, SQL search filters, padding, mask levels, rounding, the version text and starting
 * a process. Month and year written as text go through to_int, which throws std::invalid_argument
 * on anything that is not a whole number. Padding counts characters with utf8_length from the
 * Windows-1252 module.
 */
#include "data/routines.h"

#include "data/platform.h"
#include "data/win1252.h"
#include "version.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace korval {
namespace {

// Blanks and control characters around a text, as the product's trim removes them.
std::string_view trim_controls(std::string_view s) {
    // Bytes are compared unsigned so that UTF-8 lead and continuation bytes (0x80 and above) are
    // never taken for blanks.
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

int to_int(std::string_view text, const char* what) {
    std::string_view s = trim_controls(text);
    // std::from_chars takes no plus sign, so one is dropped here; "+-5" keeps its plus and then
    // fails.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // An empty text, an overflow or any trailing character (as in "12a") is refused; the message
    // quotes the text as given, before trimming.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        throw std::invalid_argument(std::string(what) + ": '" + std::string(text) +
                                    "' não é um valor inteiro válido");
    return value;
}

std::string double_apostrophes(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        out.push_back(c);
        if (c == '\'') out.push_back('\'');
    }
    return out;
}

} // namespace

std::string_view without_trailing_blanks(std::string_view text) {
    auto end = text.find_last_not_of(' ');
    // Only spaces are dropped; an all-space or empty text gives an empty view.
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string trimmed(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32)
        --e;
    return std::string(text.substr(b, e - b));
}

std::string upper_ascii(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string remove_quebras(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') out.push_back(c);
    return out;
}

std::string so_numeros(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out.push_back(c);
    return out;
}

std::string ultimo_dia_mes(std::string_view month, std::string_view year) {
    const int m = to_int(month, "Mês");
    const int y = to_int(year, "Ano");
    switch (m) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return "31";
    case 4:
    case 6:
    case 9:
    case 11:
        return "30";
    case 2:
        // Gregorian rule: 2024 gives "29", 1900 (divisible by 100, not by 400) gives "28", 2000
        // gives "29".
        return (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? "29" : "28";
    default:
        return {};
    }
}

std::string monta_filtro(std::string_view column, std::string_view search) {
    std::string out;
    bool first = true;
    while (true) {
        auto semi = search.find(';');
        const bool last = semi == std::string_view::npos;
        // Only words followed by ";" are trimmed; the last word is used as it stands.
        std::string_view part = last ? search : trim_controls(search.substr(0, semi));
        std::string word = double_apostrophes(upper_ascii(part));
        std::string pattern = first ? word + "%" : "%" + word + "%";
        if (!first) out += " AND ";
        // For "joao;silva": semi is 4 and the first word gives 'JOAO%'; "joao;" is removed, and
        // "silva", the last word, gives '%SILVA%'. An empty search yields one condition with '%';
        // a trailing ";" adds one with '%%'.
        out += " (Upper(" + std::string(column) + ") like '" + pattern + "')";
        first = false;
        if (last) break;
        search.remove_prefix(semi + 1);
    }
    return out;
}

std::string completa_direita(std::string_view text, std::string_view fill, int length) {
    std::string out(text);
    // Length is counted in code points; the signed comparison makes a zero or negative length add
    // nothing.
    const auto chars = static_cast<long long>(utf8_length(text));
    for (long long i = chars; i < length; ++i)
        out += fill;
    return out;
}

int conta_niveis(std::string_view mask) {
    return static_cast<int>(std::count(mask.begin(), mask.end(), '.')) + 1;
}

Decimal arredondar(int decimals, const Decimal& value) {
    return value.round(std::clamp(decimals, 0, 18));
}

std::string versao_exe() {
    return KORVAL_VERSION;
}

bool executa_programa(const std::string& command_line) {
    return platform::start_process(command_line);
}

} // namespace korval
