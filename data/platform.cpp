#include "data/platform.h"

#include <clocale>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#ifdef _WIN32
// windows.h first: psapi.h and the others use its types.
#include <windows.h>

#include <io.h>
#include <psapi.h>
#else
#include <dlfcn.h>
#include <langinfo.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace korval::platform {

std::filesystem::path executable_dir() {
#ifdef _WIN32
    wchar_t buf[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
    return std::filesystem::path(std::wstring(buf, n)).parent_path();
#else
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : p.parent_path();
#endif
}

std::filesystem::path local_path(std::string_view w) {
#ifdef _WIN32
    return utf8_path(w);
#else
    std::string s(w);
    for (auto& c : s)
        if (c == '\\') c = '/';
    return std::filesystem::path(s);
#endif
}

std::string path_text(const std::filesystem::path& path) {
    auto u = path.u8string();
    return std::string(u.begin(), u.end());
}

std::filesystem::path utf8_path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

void use_utf8_file_names() {
#ifndef _WIN32
    static std::once_flag once;
    std::call_once(once, [] {
        auto utf8 = [] {
            const char* set = nl_langinfo(CODESET);
            return set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
        };
        if (utf8()) return;
        // The user's own setting first, then the one UTF-8 locale every C library has.
        if (std::setlocale(LC_CTYPE, "") && utf8()) return;
        std::setlocale(LC_CTYPE, "C.UTF-8");
    });
#endif
}

Library::Library(const std::string& name) {
    if (name.empty()) return;
#ifdef _WIN32
    handle_ = reinterpret_cast<void*>(LoadLibraryA(name.c_str()));
#else
    handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_GLOBAL);
#endif
}

Library& Library::operator=(Library&& o) noexcept {
    if (this != &o) {
        this->~Library();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Library::~Library() {
    if (!handle_) return;
#ifdef _WIN32
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
}

void* Library::symbol(const char* name) const {
    if (!handle_) return nullptr;
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
#else
    return dlsym(handle_, name);
#endif
}

std::string default_fbclient_name() {
#ifdef _WIN32
    return "fbclient.dll";
#else
    return "libfbclient.so.2";
#endif
}

bool start_process(const std::string& command_line) {
#ifdef _WIN32
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::vector<char> cmd(command_line.begin(), command_line.end());
    cmd.push_back('\0');
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return true;
#else
    // The command line is handed to the shell, as a Windows command line is to the system; callers
    // quote the file names they put in it.
    // The command line is split as Windows splits it (double quotes group words) and the program is
    // started directly, without a shell, so nothing in a file name is ever interpreted. A thread reaps
    // the child when it ends, so we neither wait for it nor leave a zombie.
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (char c : command_line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any || !word.empty()) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word.push_back(c);
        }
    }
    if (any || !word.empty()) words.push_back(word);
    if (words.empty()) return false;
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
#endif
}

long peak_memory_kb() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS pmc{};
    if (GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc))
        return static_cast<long>(pmc.PeakWorkingSetSize / 1024);
    return 0;
#else
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
#endif
}

bool stdout_is_terminal() {
#ifdef _WIN32
    return _isatty(_fileno(stdout));
#else
    return isatty(STDOUT_FILENO);
#endif
}

} // namespace korval::platform
