#pragma once
// Files that must survive a failure: flushing a file to the disk before it is renamed into place, and
// the lock that keeps two runs from writing into the same folder at the same time.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace korval {

// Makes the data written to `f` (already flushed from the C library) durable. Returns false on failure.
bool sync_file(std::FILE* f);

// An exclusive lock on a folder, held through a lock file in it. The operating system releases it when
// the process ends, however it ends (a killed run never leaves the folder locked); the file itself is
// removed when the lock is released normally.
class FolderLock {
  public:
    // Takes the lock, or returns nothing when another process holds it; `holder` then says who (the
    // text that process wrote into the lock file). Raises std::runtime_error when the lock file cannot
    // be created at all.
    static std::optional<FolderLock> acquire(const std::filesystem::path& folder, std::string& holder);

    FolderLock(FolderLock&& o) noexcept;
    FolderLock& operator=(FolderLock&& o) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    static constexpr const char* kFileName = "KORVAL2012.LCK";

  private:
    FolderLock() = default;
    void release() noexcept;
    std::filesystem::path path_;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    static FolderLock finish_acquire(const std::filesystem::path& path, int fd);
    int fd_ = -1;
#endif
};

} // namespace korval
