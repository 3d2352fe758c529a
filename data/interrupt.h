#pragma once
// Ctrl-C, SIGINT and SIGTERM while a long action runs: instead of killing the process in the middle of
// a file, the action is asked to stop (a run is cancelled and ends the clean way). A second signal ends
// the process at once.
#include <atomic>
#include <functional>
#include <thread>

namespace korval {

class InterruptWatch {
  public:
    // From now until destruction, SIGINT/SIGTERM (Ctrl-C/Ctrl-Break/close on Windows) call `on_signal`
    // on a thread of the watch, once, with the signal's number.
    explicit InterruptWatch(std::function<void(int)> on_signal);
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;
    ~InterruptWatch();

    // The signal received, or 0.
    int received() const { return received_; }
    // The name of a signal number ("SIGINT", "SIGTERM").
    static const char* name(int signal);

  private:
    std::function<void(int)> on_signal_;
    std::atomic<int> received_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace korval
