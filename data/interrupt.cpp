/*
 * Turns SIGINT and SIGTERM (console control events on Windows) into one call of the watch's
 * callback on its own thread, so that the callback is free of signal-handler limits. The handlers
 * only count the signal and pass its number on: through an atomic polled every 50 ms on Windows,
 * and through a pipe polled by the thread on POSIX. The destructor stops and joins the thread
 * before restoring the previous handlers.
 */
#include "data/interrupt.h"

#include <csignal>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace korval {
namespace {

// The handlers reach the one active watch through these; only one watch is active at a time.
std::atomic<int> g_pending{0};
// Counts the signals received during the current watch; any signal after the first ends the
// process.
std::atomic<int> g_count{0};

} // namespace

// Numbers other than SIGINT and SIGTERM give the generic text "sinal".
const char* InterruptWatch::name(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    }
    return "sinal";
}

#ifdef _WIN32

namespace {
BOOL WINAPI console_handler(DWORD type) {
    // Ctrl-C maps to SIGINT; every other console event (Ctrl-Break, close, logoff, shutdown) maps
    // to SIGTERM.
    int sig = type == CTRL_C_EVENT ? SIGINT : SIGTERM;
    // Exit code 128 plus the signal number, so a second SIGINT (2) ends with 130.
    if (g_count.fetch_add(1) > 0) ExitProcess(128 + sig);
    g_pending = sig;
    return TRUE;
}
} // namespace

InterruptWatch::InterruptWatch(std::function<void(int)> on_signal) : on_signal_(std::move(on_signal)) {
    // Both are reset so that a watch created after an earlier one starts with no signal pending or
    // counted.
    g_pending = 0;
    g_count = 0;
    SetConsoleCtrlHandler(console_handler, TRUE);
    thread_ = std::thread([this] {
        while (!stop_) {
            // exchange(0) consumes the signal, so each one reaches the callback at most once.
            if (int sig = g_pending.exchange(0)) {
                received_ = sig;
                on_signal_(sig);
            }
            Sleep(50);
        }
    });
}

InterruptWatch::~InterruptWatch() {
    stop_ = true;
    thread_.join();
    SetConsoleCtrlHandler(console_handler, FALSE);
}

#else

namespace {
int g_pipe[2] = {-1, -1};

extern "C" void signal_handler(int sig) {
    // Only async-signal-safe calls here: the watch thread does the work.
    if (g_count.fetch_add(1) > 0) _exit(128 + sig);
    unsigned char b = static_cast<unsigned char>(sig);
    // write() is async-signal-safe; the byte holds the signal number for the thread to read.
    ssize_t ignored = write(g_pipe[1], &b, 1);
    (void)ignored;
}

struct sigaction g_old_int, g_old_term;
} // namespace

InterruptWatch::InterruptWatch(std::function<void(int)> on_signal) : on_signal_(std::move(on_signal)) {
    g_count = 0;
    // When pipe() fails no thread is started, and the destructor sees it is not joinable.
    if (pipe(g_pipe) != 0) return; // without a pipe the signals keep their usual effect
    fcntl(g_pipe[0], F_SETFD, FD_CLOEXEC);
    fcntl(g_pipe[1], F_SETFD, FD_CLOEXEC);
    struct sigaction sa {};
    sa.sa_handler = signal_handler;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, &g_old_int);
    sigaction(SIGTERM, &sa, &g_old_term);
    thread_ = std::thread([this] {
        pollfd p{g_pipe[0], POLLIN, 0};
        while (!stop_) {
            // The 50 ms timeout lets the loop see stop_ even when no signal arrives.
            if (poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
                unsigned char b = 0;
                if (read(g_pipe[0], &b, 1) == 1) {
                    received_ = b;
                    on_signal_(b);
                }
            }
        }
    });
}

InterruptWatch::~InterruptWatch() {
    if (!thread_.joinable()) return;
    stop_ = true;
    thread_.join();
    sigaction(SIGINT, &g_old_int, nullptr);
    sigaction(SIGTERM, &g_old_term, nullptr);
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

#endif

} // namespace korval
