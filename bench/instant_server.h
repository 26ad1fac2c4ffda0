#pragma once

// A loopback HTTP server for the benchmarks: one connection at a time, every
// request answered at once with the same short reply, so that the figures are
// the client's own cost.

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "loopback_listener.h"

class InstantServer {
 public:
  InstantServer() {
    const auto listener = tarvela::testing::listen_on_loopback(16);
    listen_fd_ = listener.fd;
    port_ = listener.port;
    thread_ = std::thread([this] { serve(); });
  }
  ~InstantServer() {
    ::shutdown(listen_fd_, SHUT_RDWR);  // wakes the blocked accept
    thread_.join();
    ::close(listen_fd_);
  }
  std::string host_port() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string base() const { return "http://" + host_port(); }
  long requests() const { return requests_.load(); }

 private:
  void serve() {
    static constexpr std::string_view kReply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    for (;;) {
      const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) return;
      std::string pending;
      char chunk[16384];
      for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) {
        pending.append(chunk, static_cast<std::size_t>(n));
        for (auto end = pending.find("\r\n\r\n"); end != std::string::npos;
             end = pending.find("\r\n\r\n")) {
          pending.erase(0, end + 4);
          ++requests_;
          ::send(fd, kReply.data(), kReply.size(), MSG_NOSIGNAL);
        }
      }
      ::close(fd);
    }
  }

  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<long> requests_{0};
  std::thread thread_;
};
