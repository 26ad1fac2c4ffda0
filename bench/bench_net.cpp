// Sequential GETs of upload-sized URLs against a loopback server that answers at once, so the
// figures are the client's own cost: request building, the socket round trip and reply parsing.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "net/http_client.h"

namespace {

using tarvela::net::HttpClient;

// Serves one connection at a time, answering every request with the same short reply.
class InstantServer {
 public:
  InstantServer() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listen_fd_, 16) != 0 ||
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("cannot listen on loopback");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~InstantServer() {
    ::shutdown(listen_fd_, SHUT_RDWR);  // wakes the blocked accept
    thread_.join();
    ::close(listen_fd_);
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void Serve() {
    static constexpr std::string_view kReply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    for (;;) {
      const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) return;
      std::string pending;
      char chunk[4096];
      for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) {
        pending.append(chunk, static_cast<std::size_t>(n));
        for (auto end = pending.find("\r\n\r\n"); end != std::string::npos;
             end = pending.find("\r\n\r\n")) {
          pending.erase(0, end + 4);
          ::send(fd, kReply.data(), kReply.size(), MSG_NOSIGNAL);
        }
      }
      ::close(fd);
    }
  }

  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

// About 100 bytes, shaped like an upload URL: a record in Windows-1251 with "%20" and "|".
std::string UploadUrl(const std::string& base) {
  const std::string message =
      "\xCC\xD3\xCA\xC0%20\xCF\xD8\xC5\xCD\xC8\xD7\xCD\xC0\xDF|\xD5\xCB\xC5\xC1|10,3|1,1|70,6|334|"
      "0";
  return base + "/rbase.php?crc=" + std::to_string(message.size()) + "&action=ri&msg=" + message;
}

void Report(benchmark::State& state) {
  const auto n = static_cast<double>(state.iterations());
  state.counters["requests"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["per_request"] =
      benchmark::Counter(n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GetKeptAlive(benchmark::State& state) {
  InstantServer server;
  HttpClient client;
  const std::string url = UploadUrl(server.Base());
  client.Get(url);  // opens the connection the loop then reuses
  for (auto _ : state) benchmark::DoNotOptimize(client.Get(url));
  Report(state);
}
BENCHMARK(BM_GetKeptAlive)->UseRealTime()->Unit(benchmark::kMicrosecond);

// For comparison: what each request would cost if every one opened its own connection.
void BM_GetNewConnection(benchmark::State& state) {
  InstantServer server;
  HttpClient client;
  const std::string url = UploadUrl(server.Base());
  for (auto _ : state) {
    client.SetDefaultHost("192.168.0.1");  // closes the open connection
    benchmark::DoNotOptimize(client.Get(url));
  }
  Report(state);
}
BENCHMARK(BM_GetNewConnection)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
