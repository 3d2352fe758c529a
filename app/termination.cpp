/*
 * Uses a pipe to carry SIGTERM and SIGINT into the event loop. The constructor makes a
 * non-blocking pipe, stores its write end in signal_fd and watches the read end with a
 * QSocketNotifier. It then installs the handler for both signals and saves the previous handlers.
 * The handler writes one byte; on_readable drains the pipe and calls the function once per wake.
 * If the pipe cannot be made, nothing is installed and installed() is false.
 */
#include "app/termination.h"

#include <QSocketNotifier>

#ifndef _WIN32
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace korval::ui {

#ifndef _WIN32
namespace {

// The pipe's writing end, read by the handler. A signal handler can reach nothing but a global; a
// lock-free atomic int is safe to read there.
std::atomic<int> signal_fd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void on_termination_signal(int) {
    // write may change errno, and the code the signal interrupted may read errno afterwards.
    const int saved_errno = errno;
    const int fd = signal_fd.load();
    if (fd >= 0) {
        const char byte = 1;
        // The write end is non-blocking: if the pipe is full the byte is dropped, and a wake is
        // already pending anyway.
        [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
    }
    errno = saved_errno;
}

} // namespace

struct TerminationSignals::Previous {
    struct sigaction term {};
    struct sigaction interrupt {};
};

TerminationSignals::TerminationSignals(std::function<void()> on_signal, QObject* parent)
    : QObject(parent), on_signal_(std::move(on_signal)) {
    int fds[2];
    // On failure the object stays inert: no handlers and a null notifier.
    if (::pipe(fds) != 0) return;
    for (int fd : fds) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    read_fd_ = fds[0];
    write_fd_ = fds[1];
    signal_fd.store(write_fd_);
    notifier_ = new QSocketNotifier(read_fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { on_readable(); });
    struct sigaction action {};
    action.sa_handler = on_termination_signal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls restart instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    previous_ = std::make_unique<Previous>();
    ::sigaction(SIGTERM, &action, &previous_->term);
    ::sigaction(SIGINT, &action, &previous_->interrupt);
}

TerminationSignals::~TerminationSignals() {
    // A negative read_fd_ means the constructor returned early, so there is nothing to restore.
    if (read_fd_ < 0) return;
    ::sigaction(SIGTERM, &previous_->term, nullptr);
    ::sigaction(SIGINT, &previous_->interrupt, nullptr);
    signal_fd.store(-1);
    notifier_->setEnabled(false);
    ::close(read_fd_);
    ::close(write_fd_);
}

void TerminationSignals::on_readable() {
    char bytes[16];
    // The loop reads until the empty non-blocking pipe fails, so several signals arriving together
    // lead to a single call.
    while (::read(read_fd_, bytes, sizeof bytes) > 0) {
    }
    if (on_signal_) on_signal_();
}

#else

struct TerminationSignals::Previous {};

TerminationSignals::TerminationSignals(std::function<void()> on_signal, QObject* parent)
    : QObject(parent), on_signal_(std::move(on_signal)) {}
TerminationSignals::~TerminationSignals() = default;
void TerminationSignals::on_readable() {}

#endif

} // namespace korval::ui
