// One press of "Обновить" with 10,000 ingredients and 2,000 dishes, against a loopback server that
// answers every request at once: the figures are the window's and the client's own cost per
// record (building the message, the request, the round trip on a reused connection, the reply).

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include "store/literal.h"
#include "store/tables.h"
#include "ui/application.h"
#include "upgrate/upgrate_unit.h"

namespace {

using namespace tarvela;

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
  std::string HostPort() const { return "127.0.0.1:" + std::to_string(port_); }
  long requests() const { return requests_.load(); }

 private:
  void Serve() {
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

constexpr int kIngredients = 10'000;
constexpr int kDishes = 2'000;

// Shaped like the shipped catalogues: two-word Russian names, decimal commas, and an empty
// reserved field in every tenth ingredient, as the ingredient window leaves it.
void FillCatalogues() {
  std::vector<TSpravRow> ingredients;
  ingredients.reserve(kIngredients);
  for (int i = 0; i < kIngredients; ++i) {
    ingredients.push_back({std::string("Молочные продукты"_cp),
                           std::string("молоко коровье "_cp) + std::to_string(i),
                           i % 10 == 0 ? "" : "0", "3,2", "2,8", "4,7", "58", "88,5"});
  }
  ingred_sprav.assign(std::move(ingredients));

  std::vector<TSpravRow> dishes;
  dishes.reserve(kDishes);
  for (int d = 0; d < kDishes; ++d) {
    TSpravRow row{std::string("БОРЩ УКРАИНСКИЙ "_cp) + std::to_string(d)};
    for (int k = 0; k < 6; ++k) {
      row.push_back(std::string("МОЛОКО КОРОВЬЕ "_cp) + std::to_string(d * 6 + k));
      row.push_back("150,5");
    }
    row.push_back(std::string("Варить на медленном огне, затем настоять под крышкой."_cp));
    row.push_back("90");
    row.push_back(std::string("ПЕРВЫЕ БЛЮДА"_cp));
    dishes.push_back(std::move(row));
  }
  bluda_sprav.assign(std::move(dishes));
}

void BM_UploadBothCatalogues(benchmark::State& state) {
  InstantServer server;
  Tupgrate_form form;
  form.exchange_host = server.HostPort();
  FillCatalogues();
  constexpr long kPerUpload = kIngredients + kDishes;
  for (auto _ : state) {
    const long before = server.requests();
    form.BitBtn1Click();
    if (server.requests() - before != kPerUpload) {
      state.SkipWithError("the upload did not send every record");
      break;
    }
  }
  const auto n = static_cast<double>(state.iterations() * kPerUpload);
  state.counters["requests"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["per_request"] =
      benchmark::Counter(n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UploadBothCatalogues)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
