#pragma once
// The few operating-system services the program needs. Everything POSIX- or Windows-specific lives
// in platform.cpp, so the rest of the code stays portable.
#include <filesystem>
#include <string>
#include <string_view>

namespace korval::platform {

// Folder of the running executable (with a trailing separator).
std::filesystem::path executable_dir();

// Paths in the INI and in the folder rules are written the Windows way ("C:\ORBE_8\", "\\SRV\ORBE_8\").
// On a POSIX workstation "\" is read as the directory separator; on Windows the text is used as it is.
// The text is UTF-8 on every platform.
std::filesystem::path local_path(std::string_view windows_style);

// A path as UTF-8 text (path::string() gives the ANSI code page on Windows, which is not what the
// rest of the program, the INI routines or the database client expect).
std::string path_text(const std::filesystem::path& path);
// A path from UTF-8 text.
std::filesystem::path utf8_path(std::string_view utf8);

// Makes the process's character type UTF-8 where the operating system converts file names through
// it (POSIX), so that UTF-8 file names handed to the database client reach the file system as they
// are. Done once; later calls do nothing. Nothing to do on Windows, where the client converts them.
void use_utf8_file_names();

// A dynamically loaded library. Empty name means nothing is loaded.
class Library {
  public:
    Library() = default;
    explicit Library(const std::string& name);
    Library(Library&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Library& operator=(Library&& o) noexcept;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library();
    bool loaded() const { return handle_ != nullptr; }
    void* symbol(const char* name) const;
    // Leaves the library loaded for the life of the process (client libraries must not be unloaded
    // while their threads run).
    void keep() { handle_ = nullptr; }

  private:
    void* handle_ = nullptr;
};

// The Firebird client library's default name on this platform.
std::string default_fbclient_name();

// Starts a command line as a new process without waiting for it. Returns whether it started.
bool start_process(const std::string& command_line);

// Current process's peak resident memory in kilobytes (0 when unknown).
long peak_memory_kb();

// Whether standard output is a terminal.
bool stdout_is_terminal();

} // namespace korval::platform
