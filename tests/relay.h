#pragma once
// A loopback relay in front of the test Firebird server, for the tests of a server that stops
// answering (freeze) or stops altogether (cut).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace korval::test {

// A loopback relay in front of the test server that can freeze: while frozen it passes nothing on,
// as a server that stopped answering (its cancel messages are never read either).
class FreezingRelay {
  public:
    explicit FreezingRelay(int server_port) : server_port_(server_port) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = loopback(0);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 8);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        accepting_ = std::thread([this] { accept_loop(); });
    }
    ~FreezingRelay() {
        stop_ = true;
        accepting_.join();
        std::lock_guard lock(mutex_);
        for (auto& t : pumps_)
            t.join();
        ::close(listener_);
    }
    int port() const { return port_; }
    void freeze(bool on) { frozen_ = on; }
    // Closes every connection passing through and refuses new ones, as a server that stops does.
    void cut() { cut_ = true; }

  private:
    static sockaddr_in loopback(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        return a;
    }
    void accept_loop() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int client = ::accept(listener_, nullptr, nullptr);
            if (cut_) {
                ::close(client);
                continue;
            }
            int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a = loopback(server_port_);
            if (client < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                ::close(client);
                ::close(server);
                continue;
            }
            std::lock_guard lock(mutex_);
            pumps_.emplace_back([this, client, server] { pump(client, server); });
        }
    }
    void pump(int client, int server) {
        char buf[16384];
        while (!stop_ && !cut_) {
            if (frozen_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(p, 2, 50) <= 0) continue;
            if (frozen_) continue;
            bool closed = false;
            for (int i = 0; i < 2; ++i) {
                if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                auto n = ::recv(p[i].fd, buf, sizeof buf, 0);
                if (n <= 0 || ::send(p[1 - i].fd, buf, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n)
                    closed = true;
            }
            if (closed) break;
        }
        ::close(client);
        ::close(server);
    }

    int server_port_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false}, frozen_{false}, cut_{false};
    std::thread accepting_;
    std::mutex mutex_;
    std::vector<std::thread> pumps_;
};

} // namespace korval::test
