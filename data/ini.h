#pragma once
// The shared INI file orbe.ini, read and written the way the Windows profile routines do: section and
// key names without regard to letter case, values trimmed of the blanks around them. Writing touches only
// the line of the key written (or appends the key or its section) and keeps everything else of the file
// byte for byte: comments, blank lines, other sections, line endings and the file's encoding, because
// the accounting product reads the same file.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korval {

class IniFile {
  public:
    enum class Encoding { Win1252, Utf8, Utf8Bom };

    // An empty file not tied to any path (save() then fails).
    IniFile() = default;
    // Reads the file at `path`; a missing file reads as empty and is created by save().
    // Throws std::runtime_error when the file exists but cannot be read.
    explicit IniFile(std::filesystem::path path);
    static IniFile load(const std::filesystem::path& path) { return IniFile(path); }
    // An INI held in memory, as if read from a file with these bytes.
    static IniFile from_bytes(std::string_view bytes, std::filesystem::path path = {});

    const std::filesystem::path& path() const { return path_; }
    Encoding encoding() const { return encoding_; }

    // The value of `key` in `section` as UTF-8, or `fallback` when the section or key is missing.
    // A key present with an empty value gives the empty text, not the fallback.
    std::string get(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    bool has(std::string_view section, std::string_view key) const;

    // Sets a value (UTF-8) in memory; save() writes it. Throws std::invalid_argument for names or values
    // that cannot be written as one INI line (line breaks, "=" in a key, "]" in a section name, empty
    // names).
    void set(std::string_view section, std::string_view key, std::string_view value);

    // Writes the values set since the last save into the file. The file is read again first, so that
    // keys another program wrote in the meantime are kept; only the keys set here change. The new
    // content goes to a temporary file in the same folder that then replaces the old one.
    // Throws std::runtime_error (or std::filesystem::filesystem_error) on failure.
    void save();

  private:
    struct Line {
        std::string text; // bytes in the file's encoding, without the line ending
        std::string eol;  // "\r\n", "\n", "\r" or empty for a last line without ending
    };
    struct Pending {
        std::string section, key, value;
    };

    void parse(std::string_view bytes);
    std::string decode(std::string_view bytes) const;
    std::string encode(std::string_view utf8) const;
    // Index of the first line of the first section named `section`, or npos.
    std::size_t find_section(std::string_view section) const;
    // Index of the line of `key` inside the section starting at `header`, or npos.
    std::size_t find_key(std::size_t header, std::string_view key) const;
    void apply(std::string_view section, std::string_view key, std::string_view value);
    std::string bytes() const;

    std::filesystem::path path_;
    std::vector<Line> lines_;
    Encoding encoding_ = Encoding::Win1252;
    std::string newline_ = "\r\n";
    std::vector<Pending> pending_;
};

// orbe.ini in the executable's folder.
std::filesystem::path default_ini_path();

} // namespace korval
