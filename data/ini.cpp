/*
 * Keeps the INI as a list of raw lines in the file's own encoding, each with its own line ending,
 * so that bytes() rebuilds the file unchanged except for the lines apply() touched. parse() splits
 * the bytes and picks the encoding; find_section and find_key find lines by comparing decoded
 * names without regard to ASCII letter case. get decodes a value to UTF-8, and apply encodes names
 * and values back into the file's encoding. set checks its input, applies it at once and records
 * it in pending_; save() reads the file again, applies pending_ to it and writes the result
 * through a temporary file renamed over the target.
 */
#include "data/ini.h"

#include "data/platform.h"
#include "data/win1252.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace korval {
namespace {

// The UTF-8 byte order mark: parse strips it and bytes() writes it back for Utf8Bom files.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Only ASCII letters are folded, so names that differ in a byte of 0x80 or above never match.
char ascii_upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    return true;
}

// The name of a section header line ("[name]"), or nothing when the line is not a header.
bool section_name(std::string_view line, std::string_view& name) {
    // A line starting with "[" counts as a header even without a closing "]"; the name is then the
    // rest of the line. Text after "]" is ignored, and "[]" gives an empty name.
    line = trim_blanks(line);
    if (line.empty() || line.front() != '[') return false;
    line.remove_prefix(1);
    auto close = line.find(']');
    name = trim_blanks(line.substr(0, close));
    return true;
}

// Blanks before ";" or "#" still make the line a comment.
bool is_comment(std::string_view line) {
    line = trim_blanks(line);
    return !line.empty() && (line.front() == ';' || line.front() == '#');
}

// Splits a "key=value" line; false for lines that hold no key.
bool key_line(std::string_view line, std::string_view& key, std::string_view& value) {
    // Comments are tested first so that ";Ano=1" is not read as a key.
    if (is_comment(line)) return false;
    // The split is at the first "=", so the value may hold more: "a = b=c" gives key "a" and value
    // "b=c".
    auto eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = trim_blanks(line.substr(0, eq));
    value = trim_blanks(line.substr(eq + 1));
    return true;
}

bool has_line_break(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

std::string read_bytes(const std::filesystem::path& path, bool& exists) {
    std::error_code ec;
    // The error_code form means a file whose existence cannot be checked reads as missing rather
    // than throwing.
    exists = std::filesystem::exists(path, ec);
    if (!exists) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Não foi possível ler o arquivo " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) throw std::runtime_error("Não foi possível ler o arquivo " + path.string());
    return s.str();
}

} // namespace

// A missing file leaves lines_ empty with the defaults Win1252 and "\r\n", which the first save()
// then writes.
IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
    bool exists = false;
    parse(read_bytes(path_, exists));
}

IniFile IniFile::from_bytes(std::string_view bytes, std::filesystem::path path) {
    IniFile ini;
    ini.path_ = std::move(path);
    ini.parse(bytes);
    return ini;
}

void IniFile::parse(std::string_view bytes) {
    // All state is reset because save() parses again on an object that was already filled.
    lines_.clear();
    newline_ = "\r\n";
    encoding_ = Encoding::Win1252;
    // BOM gives Utf8Bom; otherwise non-ASCII bytes that is_valid_utf8 accepts give Utf8; anything
    // else stays Win1252.
    if (bytes.starts_with(kBom)) {
        encoding_ = Encoding::Utf8Bom;
        bytes.remove_prefix(kBom.size());
    } else {
        bool ascii = true;
        for (char c : bytes)
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        // Plain ASCII stays Windows-1252: that is what the accounting product writes.
        if (!ascii && is_valid_utf8(bytes)) encoding_ = Encoding::Utf8;
    }
    // The newline style used for added lines is the ending of the first line; a file with no "\n"
    // at all keeps the "\r\n" default.
    bool style_known = false;
    while (!bytes.empty()) {
        auto lf = bytes.find('\n');
        // A last line without ending gets an empty eol, so bytes() adds none; a file ending in
        // "\n" leaves bytes empty and produces no extra empty line.
        if (lf == std::string_view::npos) {
            lines_.push_back({std::string(bytes), {}});
            break;
        }
        // Only "\r" directly before "\n" counts as part of the ending; a lone "\r" stays inside
        // the text.
        bool crlf = lf > 0 && bytes[lf - 1] == '\r';
        std::string_view text = bytes.substr(0, crlf ? lf - 1 : lf);
        std::string eol = crlf ? "\r\n" : "\n";
        if (!style_known) {
            newline_ = eol;
            style_known = true;
        }
        lines_.push_back({std::string(text), std::move(eol)});
        bytes.remove_prefix(lf + 1);
    }
}

std::string IniFile::decode(std::string_view bytes) const {
    // Both UTF-8 encodings already match the caller's text and pass through unchanged.
    return encoding_ == Encoding::Win1252 ? from_win1252(bytes) : std::string(bytes);
}

std::string IniFile::encode(std::string_view utf8) const {
    return encoding_ == Encoding::Win1252 ? to_win1252(utf8) : std::string(utf8);
}

// Only the first section with the name is used; a second section of the same name is never
// searched.
std::size_t IniFile::find_section(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        if (section_name(lines_[i].text, name) && same_name(decode(name), section)) return i;
    }
    return std::string::npos;
}

std::size_t IniFile::find_key(std::size_t header, std::string_view key) const {
    // The search stops at the next header, so a key of a later section is never found; with
    // duplicate keys the first wins.
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        std::string_view name, value;
        if (section_name(lines_[i].text, name)) break;
        if (key_line(lines_[i].text, name, value) && same_name(decode(name), key)) return i;
    }
    return std::string::npos;
}

std::string IniFile::get(std::string_view section, std::string_view key, std::string_view fallback) const {
    // The caller's names are trimmed because the stored names are trimmed when compared.
    auto header = find_section(trim_blanks(section));
    if (header == std::string::npos) return std::string(fallback);
    auto line = find_key(header, trim_blanks(key));
    if (line == std::string::npos) return std::string(fallback);
    std::string_view name, value;
    key_line(lines_[line].text, name, value);
    return decode(value);
}

bool IniFile::has(std::string_view section, std::string_view key) const {
    auto header = find_section(trim_blanks(section));
    return header != std::string::npos && find_key(header, trim_blanks(key)) != std::string::npos;
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    section = trim_blanks(section);
    key = trim_blanks(key);
    if (section.empty() || key.empty())
        throw std::invalid_argument("INI: seção e chave não podem ser vazias");
    // These checks keep the written line from reading back differently: a "]" would end the header
    // early, and a key holding "=" or starting with "[", ";" or "#" would be split elsewhere or
    // read as a header or comment.
    if (has_line_break(section) || section.find(']') != std::string_view::npos)
        throw std::invalid_argument("INI: nome de seção inválido: " + std::string(section));
    if (has_line_break(key) || key.find('=') != std::string_view::npos || key.front() == '[' ||
        key.front() == ';' || key.front() == '#')
        throw std::invalid_argument("INI: nome de chave inválido: " + std::string(key));
    if (has_line_break(value))
        throw std::invalid_argument("INI: o valor da chave " + std::string(key) +
                                    " não pode conter quebras de linha");
    apply(section, key, value);
    // The trimmed UTF-8 form is kept so that save() can apply it again to the file as read at save
    // time.
    pending_.push_back({std::string(section), std::string(key), std::string(value)});
}

void IniFile::apply(std::string_view section, std::string_view key, std::string_view value) {
    auto header = find_section(section);
    if (header == std::string::npos) {
        // A last line without ending gets one first, so the new header does not join it.
        if (!lines_.empty() && lines_.back().eol.empty()) lines_.back().eol = newline_;
        lines_.push_back({"[" + encode(section) + "]", newline_});
        lines_.push_back({encode(key) + "=" + encode(value), newline_});
        return;
    }
    auto at = find_key(header, key);
    if (at != std::string::npos) {
        // Keep the key as written and the blanks after "=", replace the rest.
        std::string& text = lines_[at].text;
        // Example: "Ano = 2011" set to "2012" keeps "Ano = " and becomes "Ano = 2012".
        auto keep = text.find('=') + 1;
        while (keep < text.size() && is_blank(text[keep]))
            ++keep;
        text = text.substr(0, keep) + encode(value);
        return;
    }
    // A new key goes after the last key of its section (or right after the header).
    std::size_t after = header;
    // Comments and blank lines after the last key stay after the new key: in "[ORBE]", "Ano=1",
    // "", "[X]" a new key goes between "Ano=1" and the blank line.
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        std::string_view name, v;
        if (section_name(lines_[i].text, name)) break;
        if (key_line(lines_[i].text, name, v)) after = i;
    }
    // The line the key is inserted after may be the file's last line without ending; it needs one
    // before the new line follows it.
    if (lines_[after].eol.empty()) lines_[after].eol = newline_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1),
                  Line{encode(key) + "=" + encode(value), newline_});
}

std::string IniFile::bytes() const {
    std::string out;
    if (encoding_ == Encoding::Utf8Bom) out += kBom;
    for (const auto& l : lines_) {
        out += l.text;
        out += l.eol;
    }
    return out;
}

void IniFile::save() {
    if (path_.empty()) throw std::runtime_error("INI: arquivo sem caminho não pode ser gravado");
    // Another program may have written the file since it was read: start again from the file as it
    // is now and redo only the keys set here.
    bool exists = false;
    // When the file no longer exists, the lines in memory, which already hold every pending
    // change, are written as they are.
    std::string current = read_bytes(path_, exists);
    if (exists) {
        parse(current);
        for (const auto& p : pending_)
            apply(p.section, p.key, p.value);
    }

    std::filesystem::path target = path_;
    std::error_code ec;
    // Renaming over a symbolic link would replace the link itself; resolving it writes the file
    // the link points to.
    if (std::filesystem::is_symlink(target, ec)) target = std::filesystem::weakly_canonical(target);
    std::random_device rd;
    // The temporary file sits in the target's folder so that the rename stays within one file
    // system; two random numbers keep concurrent saves from sharing a name.
    auto tmp = target.parent_path() /
               ("." + target.filename().string() + ".tmp-" + std::to_string(rd()) + std::to_string(rd()));
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("Não foi possível gravar o arquivo " + tmp.string());
        const std::string data = bytes();
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.close();
        // close() flushes, so testing after it also catches write errors that occur only when the
        // buffer is written out.
        if (!out) {
            std::filesystem::remove(tmp, ec);
            throw std::runtime_error("Não foi possível gravar o arquivo " + tmp.string());
        }
    }
    if (exists) {
        // The new file was created with default permissions; copying the old file's permissions
        // keeps its access unchanged.
        auto perms = std::filesystem::status(target, ec).permissions();
        if (!ec) std::filesystem::permissions(tmp, perms, ec);
    }
    std::filesystem::rename(tmp, target, ec);
    if (ec) {
        std::error_code ignore;
        std::filesystem::remove(tmp, ignore);
        throw std::runtime_error("Não foi possível gravar o arquivo " + target.string() + ": " +
                                 ec.message());
    }
    // pending_ is cleared only after the rename succeeds, so a failed save keeps the changes for
    // another attempt.
    pending_.clear();
}

std::filesystem::path default_ini_path() {
    return platform::executable_dir() / "orbe.ini";
}

} // namespace korval
