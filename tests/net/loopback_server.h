#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tarvela::net::testing {

// What the server does with a connection once it has sent its answer to a request.
enum class Then {
  KeepOpen,
  Close,  // an orderly close (FIN)
  Reset,  // SO_LINGER 0, so the client sees a reset
  Hang,   // answers nothing more, only reads until the client goes away
};

struct Answer {
  std::string bytes;
  Then then = Then::KeepOpen;
};

struct ReceivedRequest {
  int connection = 0;  // in order of accept, from 0
  int index = 0;       // on that connection, from 0
  int overall = 0;     // over the server's life, from 0
  std::string bytes;   // the request line, the headers and the empty line
};

// A scripted HTTP server on 127.0.0.1 in a thread of its own. It records every byte it receives,
// per connection, and answers each request ("...\r\n\r\n") with what the script returns.
class LoopbackServer {
 public:
  using Script = std::function<Answer(const ReceivedRequest&)>;

  explicit LoopbackServer(Script script = {});
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::uint16_t port() const { return port_; }
  std::string host_port() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string url(std::string_view target) const {
    return "http://" + host_port() + std::string(target);
  }

  // Everything received, one string per accepted connection.
  std::vector<std::string> connections() const;
  std::vector<ReceivedRequest> requests() const;
  // Waits until the server has closed or reset this many connections as its script said.
  void wait_for_drops(int count) const;

 private:
  void run();

  Script script_;
  int listen_fd_ = -1;
  int stop_fd_ = -1;
  std::uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> connections_;
  std::vector<ReceivedRequest> requests_;
  int drops_ = 0;
  mutable std::condition_variable dropped_;
  std::thread thread_;
};

// "HTTP/1.1 200 OK" with a Content-Length and the given extra header lines.
std::string ok(std::string_view body, std::string_view extra_headers = "");

}  // namespace tarvela::net::testing
