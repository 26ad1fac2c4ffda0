#include "settings.h"

#include <algorithm>
#include <cstdlib>

namespace tarvela {
namespace {

std::string env_or(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

// A day: a longer limit is no limit a user could wait out, and the clock
// arithmetic of a deadline must not overflow.
constexpr long kMaxMs = 86'400'000;

std::chrono::milliseconds env_ms_or(const char* name, long fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::chrono::milliseconds(fallback);
  char* end = nullptr;
  const long ms = std::strtol(v, &end, 10);  // too many digits give LONG_MAX
  if (!end || *end != 0 || ms <= 0) return std::chrono::milliseconds(fallback);
  return std::chrono::milliseconds(std::min(ms, kMaxMs));
}

}  // namespace

const Settings& settings() {
  static const Settings s{
      env_or("TARVELA_SITE_URL", "http://tarvela.velmora.example/"),
      env_or("TARVELA_CONTACT_EMAIL", "tarvela@velmora.example"),
      env_or("TARVELA_EXCHANGE_HOST", "exchange.velmora.example"),
      env_or("TARVELA_LAN_HOST", "192.168.0.1"),
      env_ms_or("TARVELA_CONNECT_TIMEOUT_MS", 10000),
      env_ms_or("TARVELA_REPLY_TIMEOUT_MS", 30000),
  };
  return s;
}

}  // namespace tarvela
