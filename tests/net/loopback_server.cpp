#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "loopback_listener.h"

namespace tarvela::net::testing {
namespace {

struct Connection {
  int fd = -1;
  int index = 0;
  int requests = 0;
  bool hanging = false;
  std::string pending;
};

void send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return;  // the client went away; the test will notice
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void reset(int fd) {
  const linger abort_on_close{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
  ::close(fd);
}

}  // namespace

std::string ok(std::string_view body, std::string_view extra_headers) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
         std::string(extra_headers) + "\r\n" + std::string(body);
}

LoopbackServer::LoopbackServer(Script script) : script_(std::move(script)) {
  if (!script_) script_ = [](const ReceivedRequest&) { return Answer{ok("ok")}; };
  const auto listener = tarvela::testing::listen_on_loopback(16);
  listen_fd_ = listener.fd;
  port_ = listener.port;
  stop_fd_ = ::eventfd(0, EFD_CLOEXEC);
  thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(stop_fd_, &one, sizeof one);
  thread_.join();
  ::close(stop_fd_);
  ::close(listen_fd_);
}

std::vector<std::string> LoopbackServer::connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

std::vector<ReceivedRequest> LoopbackServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackServer::wait_for_drops(int count) const {
  std::unique_lock lock(mutex_);
  dropped_.wait(lock, [&] { return drops_ >= count; });
}

void LoopbackServer::run() {
  std::vector<Connection> open;
  for (;;) {
    std::vector<pollfd> fds{{stop_fd_, POLLIN, 0}, {listen_fd_, POLLIN, 0}};
    for (const Connection& c : open) fds.push_back({c.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents != 0) break;

    if (fds[1].revents & POLLIN) {
      const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        std::lock_guard lock(mutex_);
        Connection c;
        c.fd = fd;
        c.index = static_cast<int>(connections_.size());
        open.push_back(std::move(c));
        connections_.emplace_back();
      }
    }

    std::vector<int> gone;
    for (std::size_t i = 2; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      Connection& c = open[i - 2];
      char chunk[4096];
      const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
      if (n <= 0) {
        ::close(c.fd);
        gone.push_back(c.fd);
        continue;
      }
      {
        std::lock_guard lock(mutex_);
        connections_[c.index].append(chunk, static_cast<std::size_t>(n));
      }
      if (c.hanging) continue;
      c.pending.append(chunk, static_cast<std::size_t>(n));
      for (auto end = c.pending.find("\r\n\r\n"); end != std::string::npos;
           end = c.pending.find("\r\n\r\n")) {
        ReceivedRequest request{c.index, c.requests++, 0, c.pending.substr(0, end + 4)};
        c.pending.erase(0, end + 4);
        Answer answer;
        {
          std::lock_guard lock(mutex_);
          request.overall = static_cast<int>(requests_.size());
          requests_.push_back(request);
          answer = script_(request);
        }
        send_all(c.fd, answer.bytes);
        if (answer.then == Then::Close || answer.then == Then::Reset) {
          answer.then == Then::Close ? static_cast<void>(::close(c.fd)) : reset(c.fd);
          gone.push_back(c.fd);
          {
            std::lock_guard lock(mutex_);
            ++drops_;
          }
          dropped_.notify_all();
          break;
        }
        if (answer.then == Then::Hang) {
          c.hanging = true;
          break;
        }
      }
    }
    std::erase_if(open, [&](const Connection& c) {
      return std::find(gone.begin(), gone.end(), c.fd) != gone.end();
    });
  }
  for (const Connection& c : open) ::close(c.fd);
}

}  // namespace tarvela::net::testing
