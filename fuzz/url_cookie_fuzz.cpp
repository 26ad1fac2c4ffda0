// The URL and cookie parsers: a URL is refused with HttpError or parsed into
// parts a request line can carry; whatever Set-Cookie says, the jar keeps
// only cookies for the host, and the Cookie header never breaks a request.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_common.h"
#include "net/cookie_jar.h"
#include "net/http_client.h"
#include "net/url.h"

using namespace tarvela;

namespace {

bool has_line_break(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos ||
         s.find('\0') != std::string_view::npos;
}

bool domain_matches(std::string_view host, std::string_view domain) {
  if (host == domain) return true;
  return host.size() > domain.size() && host.ends_with(domain) &&
         host[host.size() - domain.size() - 1] == '.';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Up to the first newline a URL, after it Set-Cookie values, one a line.
  const size_t cut = input.find('\n');
  const std::string url_text(input.substr(0, cut));

  std::string host = "example.com", path = "/";
  try {
    const net::Url url = net::parse_url(url_text);
    fuzz::require(!url.target.empty() && url.target[0] == '/', "a target not starting with /",
                  url_text);
    fuzz::require(!has_line_break(url.target) && url.target.find(' ') == std::string::npos,
                  "a target that breaks the request line", url_text);
    fuzz::require(!has_line_break(url.host_header), "a Host header that breaks the request",
                  url_text);
    fuzz::require(!url.host.empty() && url.port != 0, "no host or port", url_text);
    fuzz::require(url.target.starts_with(url.path), "the path is not the start of the target",
                  url_text);
    host = url.host;
    path = url.path;
  } catch (const net::HttpError&) {
  }

  const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
  net::CookieJar jar([now] { return now; });
  std::string_view rest =
      cut == std::string_view::npos ? std::string_view{} : input.substr(cut + 1);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    jar.store(line, host, path);
    (void)net::parse_cookie_date(line);
  }
  for (const net::Cookie& c : jar.cookies()) {
    fuzz::require(domain_matches(host, c.domain), "a cookie kept for another host", c.domain);
    fuzz::require(!has_line_break(c.name) && !has_line_break(c.value),
                  "a cookie with a line break");
  }
  const std::string header = jar.header_for(host, path);
  fuzz::require(!has_line_break(header), "a Cookie header that breaks the request", header);
  return 0;
}
