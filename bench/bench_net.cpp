// Sequential GETs of upload-sized URLs against a loopback server that answers at once, so the
// figures are the client's own cost: request building, the socket round trip and reply parsing.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "net/http_client.h"

#include "instant_server.h"

namespace {

using tarvela::net::HttpClient;

// About 100 bytes, shaped like an upload URL: a record in Windows-1251 with "%20" and "|".
std::string upload_url(const std::string& base) {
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
  const std::string url = upload_url(server.base());
  client.get(url);  // opens the connection the loop then reuses
  for (auto _ : state) benchmark::DoNotOptimize(client.get(url));
  Report(state);
}
BENCHMARK(BM_GetKeptAlive)->UseRealTime()->Unit(benchmark::kMicrosecond);

// For comparison: what each request would cost if every one opened its own connection.
void BM_GetNewConnection(benchmark::State& state) {
  InstantServer server;
  HttpClient client;
  const std::string url = upload_url(server.base());
  for (auto _ : state) {
    client.set_default_host("192.168.0.1");  // closes the open connection
    benchmark::DoNotOptimize(client.get(url));
  }
  Report(state);
}
BENCHMARK(BM_GetNewConnection)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
