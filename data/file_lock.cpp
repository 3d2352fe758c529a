#include "data/file_lock.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korval {
namespace {

// What the lock file says about its holder: the machine, the process and when it started.
std::string holder_text() {
    char host[256] = "";
#ifdef _WIN32
    DWORD n = sizeof host;
    GetComputerNameA(host, &n);
    unsigned long pid = GetCurrentProcessId();
#else
    gethostname(host, sizeof host - 1);
    unsigned long pid = static_cast<unsigned long>(getpid());
#endif
    std::time_t t = std::time(nullptr);
    char when[32] = "";
    std::strftime(when, sizeof when, "%d/%m/%Y %H:%M:%S", std::localtime(&t));
    return std::string(host) + ", processo " + std::to_string(pid) + ", desde " + when;
}

} // namespace

bool sync_file(std::FILE* f) {
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0;
#endif
}

FolderLock::FolderLock(FolderLock&& o) noexcept : path_(std::move(o.path_)) {
#ifdef _WIN32
    handle_ = o.handle_;
    o.handle_ = nullptr;
#else
    fd_ = o.fd_;
    o.fd_ = -1;
#endif
}

FolderLock& FolderLock::operator=(FolderLock&& o) noexcept {
    if (this != &o) {
        release();
        path_ = std::move(o.path_);
#ifdef _WIN32
        handle_ = o.handle_;
        o.handle_ = nullptr;
#else
        fd_ = o.fd_;
        o.fd_ = -1;
#endif
    }
    return *this;
}

FolderLock::~FolderLock() {
    release();
}

#ifdef _WIN32

std::optional<FolderLock> FolderLock::acquire(const std::filesystem::path& folder, std::string& holder) {
    auto path = folder / kFileName;
    // No sharing: a second opener fails while this handle is open; the system closes it when the
    // process ends, and the file goes with it.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD e = GetLastError();
        if (e == ERROR_SHARING_VIOLATION || e == ERROR_ACCESS_DENIED) {
            HANDLE r = CreateFileW(path.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            holder.clear();
            if (r != INVALID_HANDLE_VALUE) {
                char buf[512];
                DWORD got = 0;
                if (ReadFile(r, buf, sizeof buf, &got, nullptr)) holder.assign(buf, got);
                CloseHandle(r);
            }
            return std::nullopt;
        }
        throw std::runtime_error("Não foi possível criar o arquivo de trava " + path.string());
    }
    std::string text = holder_text();
    DWORD written = 0;
    SetEndOfFile(h);
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    FolderLock lock;
    lock.path_ = path;
    lock.handle_ = h;
    return lock;
}

void FolderLock::release() noexcept {
    if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
}

#else

std::optional<FolderLock> FolderLock::acquire(const std::filesystem::path& folder, std::string& holder) {
    auto path = folder / kFileName;
    for (;;) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) throw std::runtime_error("Não foi possível criar o arquivo de trava " + path.string());
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            char buf[512];
            ssize_t got = ::pread(fd, buf, sizeof buf, 0);
            holder.assign(buf, got > 0 ? static_cast<std::size_t>(got) : 0);
            ::close(fd);
            return std::nullopt;
        }
        // The holder before us may have removed the file between our open and our lock: then the lock
        // is on a file nobody else sees, and we start again on the name.
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
            held.st_dev != named.st_dev) {
            ::close(fd);
            continue;
        }
        return finish_acquire(path, fd);
    }
}

FolderLock FolderLock::finish_acquire(const std::filesystem::path& path, int fd) {
    std::string text = holder_text();
    if (::ftruncate(fd, 0) == 0) {
        ssize_t ignored = ::pwrite(fd, text.data(), text.size(), 0);
        (void)ignored;
    }
    FolderLock lock;
    lock.path_ = path;
    lock.fd_ = fd;
    return lock;
}

void FolderLock::release() noexcept {
    if (fd_ < 0) return;
    // Removed while still held, so a run waiting on the same name never takes a lock on a file that is
    // about to disappear under it.
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    ::close(fd_);
    fd_ = -1;
}

#endif

} // namespace korval
