#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela::net {

// The date formats servers put into Expires, read the forgiving way browsers read them
// ("Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT", asctime, ...).
// Always UTC. Empty when the text holds no valid date.
std::optional<std::chrono::sys_seconds> parse_cookie_date(std::string_view text);

struct Cookie {
  std::string name;
  std::string value;
  std::string domain;  // lower-case; the request host itself for a host-only cookie
  std::string path;
  std::optional<std::chrono::sys_seconds> expiry;  // empty: kept until the jar goes
  bool host_only = true;
  bool secure = false;
  bool http_only = false;
  std::uint64_t creation = 0;  // orders cookies of equal path length, oldest first
};

// Cookies in memory, stored and sent back the way browsers do (RFC 6265), for plain http only.
// Within the limits browsers keep, so that a server cannot make every request
// carry megabytes: a cookie of more than 4096 bytes (name, value and
// attributes) is dropped, and beyond 50 cookies a host or 3000 in all the
// oldest goes.
class CookieJar {
 public:
  static constexpr size_t kMaxCookieBytes = 4096;
  static constexpr size_t kMaxCookiesPerHost = 50;
  static constexpr size_t kMaxCookies = 3000;

  using Clock = std::function<std::chrono::system_clock::time_point()>;

  explicit CookieJar(Clock now = {});

  // One Set-Cookie header value from a reply to a request for request_path on request_host
  // (lower-case). A malformed or foreign cookie is dropped without a word, as browsers do.
  void store(std::string_view set_cookie, std::string_view request_host,
             std::string_view request_path);

  // The Cookie header's value for a request, empty when no cookie matches.
  std::string header_for(std::string_view request_host, std::string_view request_path);

  // The live cookies, in the order they were first created.
  std::vector<Cookie> cookies() const;

 private:
  std::chrono::sys_seconds current_time() const;
  void remove_expired();
  void drop_oldest_beyond_limits(const std::string& host);

  Clock now_;
  std::vector<Cookie> cookies_;
  std::uint64_t next_creation_ = 0;
};

}  // namespace tarvela::net
