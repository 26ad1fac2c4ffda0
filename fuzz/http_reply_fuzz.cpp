// An HTTP reply, through a loopback server that answers the request with the
// input and closes: the client returns a body within its limit or fails with
// HttpError, never with anything else.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "fuzz_common.h"
#include "loopback_listener.h"
#include "net/http_client.h"

using namespace tarvela;

namespace {

// Serves one connection at a time: reads a request up to its empty line,
// sends the current reply, closes. Simpler than the tests' scripted server,
// and it keeps the fuzzer at some 3,400 runs a second against 440 with that.
class ReplyServer {
 public:
  ReplyServer() {
    try {
      const auto listener = testing::listen_on_loopback(8);
      listen_fd_ = listener.fd;
      port_ = listener.port;
    } catch (const std::runtime_error& e) {
      fuzz::fail(e.what());
    }
    std::thread([this] { run(); }).detach();  // lives as long as the fuzzing process
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }
  void set_reply(std::string reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
  }

 private:
  void run() {
    for (;;) {
      const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::string request;
      char chunk[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        request.append(chunk, static_cast<size_t>(n));
      }
      std::string reply;
      {
        std::lock_guard lock(mutex_);
        reply = reply_;
      }
      std::string_view left = reply;
      while (!left.empty()) {
        const ssize_t n = ::send(fd, left.data(), left.size(), MSG_NOSIGNAL);
        if (n <= 0) break;
        left.remove_prefix(static_cast<size_t>(n));
      }
      ::shutdown(fd, SHUT_WR);
      ::close(fd);
    }
  }

  int listen_fd_ = -1;
  uint16_t port_ = 0;
  std::mutex mutex_;
  std::string reply_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ReplyServer server;
  server.set_reply(std::string(reinterpret_cast<const char*>(data), size));
  net::HttpOptions options;
  options.connect_timeout = std::chrono::milliseconds(2000);
  options.reply_timeout = std::chrono::milliseconds(2000);
  net::HttpClient client(options);
  try {
    const std::string body = client.get(server.url());
    fuzz::require(body.size() <= 64 * 1024 * 1024, "a body past the limit");
    fuzz::require(body.size() <= size, "a body longer than the reply");
  } catch (const net::HttpError&) {
  }
  return 0;
}
