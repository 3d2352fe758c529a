/*
 * Puts handed-over output files in place on one background thread, in submission order, and keeps
 * the tag and message of each one that fails. submit queues a job and starts the thread on first
 * use. wait_for and wait block on the idle signal until the queue and the busy path no longer hold
 * the file, or any file.
 */
#include "generator/file_committer.h"

#include <algorithm>
#include <utility>

namespace korval::gen {

FileCommitter::~FileCommitter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void FileCommitter::submit(std::unique_ptr<OutputFile> file, std::size_t tag) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(file), tag});
        // The thread is started under the lock, so concurrent submits never start two.
        if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
}

void FileCommitter::wait_for(const std::filesystem::path& path) {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] {
        // busy_ covers the job already taken off the queue but still being put in place.
        return busy_ != path && std::none_of(jobs_.begin(), jobs_.end(),
                                             [&](const Job& j) { return j.file->path() == path; });
    });
}

void FileCommitter::wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
}

std::vector<FileCommitter::Failure> FileCommitter::take_failures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
}

void FileCommitter::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        // Stop takes effect only once the queue is empty, so the destructor lets every queued file
        // finish.
        if (jobs_.empty()) return; // stopping, and nothing left to put in place
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = job.file->path();
        // The slow put_in_place runs unlocked so submit and take_failures are not held up.
        lock.unlock();
        std::optional<Failure> failure;
        try {
            job.file->put_in_place();
        } catch (const std::exception& e) {
            failure = Failure{job.tag, e.what()};
        }
        job.file.reset(); // a file that failed removes its temporary file; the old one stays
        lock.lock();
        if (failure) failures_.push_back(std::move(*failure));
        busy_.reset();
        // notify_all because waiters check different conditions, such as a given path or an empty
        // queue.
        idle_.notify_all();
    }
}

} // namespace korval::gen
