#pragma once
// SIGTERM and SIGINT end the desktop program the way closing its window does: the signal handler only
// writes a byte to a pipe (the one thing it may safely do), and the event loop, woken by that pipe,
// calls the given function (the main window cancels a run under way and closes). On Windows, where a
// windowed program gets no such signals, nothing is installed.
#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace korval::ui {

class TerminationSignals : public QObject {
  public:
    // Installs the handlers for the object's lifetime; the previous ones come back after. One object at
    // a time.
    explicit TerminationSignals(std::function<void()> on_signal, QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool installed() const { return notifier_ != nullptr; }

  private:
    void on_readable();

    struct Previous; // the handlers that were installed before
    std::function<void()> on_signal_;
    std::unique_ptr<Previous> previous_;
    int read_fd_ = -1;
    int write_fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace korval::ui
