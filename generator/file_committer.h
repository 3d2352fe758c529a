#pragma once
// Puts closed court files in place in the background. Making a file durable (fsync) waits for the
// disk, tens of milliseconds for the large files; meanwhile the run goes on with the next writer's
// queries. Files are put in place one at a time, in the order they were handed over, so a file
// written twice in a run ends with its last version.
#include "generator/output_file.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace korval::gen {

class FileCommitter {
  public:
    // A file that could not be put in place: the tag it was handed over with and the message.
    struct Failure {
        std::size_t tag = 0;
        std::string message;
    };

    FileCommitter() = default;
    FileCommitter(const FileCommitter&) = delete;
    FileCommitter& operator=(const FileCommitter&) = delete;
    // Waits for the files handed over (a file is never left half put in place).
    ~FileCommitter();

    // Hands over a file whose data has all been written out (OutputFile::write_out); `tag` comes back
    // with its failure, if it fails.
    void submit(std::unique_ptr<OutputFile> file, std::size_t tag);
    // Waits until a file with this final path, handed over earlier, is in place: the next version of a
    // file uses the same temporary name.
    void wait_for(const std::filesystem::path& path);
    // Waits until every file handed over is in place or has failed.
    void wait();
    // The failures seen so far, in the order they happened; they are cleared.
    std::vector<Failure> take_failures();

  private:
    struct Job {
        std::unique_ptr<OutputFile> file;
        std::size_t tag = 0;
    };
    void work();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::optional<std::filesystem::path> busy_; // the path being put in place now
    std::vector<Failure> failures_;
    bool stop_ = false;
    std::thread thread_; // started with the first file
};

} // namespace korval::gen
