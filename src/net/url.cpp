#include "net/url.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "net/ascii.h"
#include "net/http_client.h"

namespace tarvela::net {
namespace {

constexpr std::string_view kScheme = "http://";

bool is_control_or_space(unsigned char c) {
  return c <= 32 || c == 127;
}

[[noreturn]] void invalid(std::string_view why) {
  throw HttpError("invalid URL: " + std::string(why));
}

}  // namespace

Url parse_url(const std::string& raw) {
  std::string url = raw;
  std::replace(url.begin(), url.end(), '\\', '/');
  url = url.substr(0, url.find('#'));

  if (url.size() < kScheme.size() || ascii_lower(url.substr(0, kScheme.size())) != kScheme) {
    const auto colon = url.find(':');
    if (colon != std::string::npos && colon > 0 && colon < 16 &&
        ascii_lower(url.substr(0, colon)) != "http") {
      throw HttpError("unsupported URL scheme \"" + url.substr(0, colon) + "\" (only http)");
    }
    invalid("it does not start with http://");
  }

  const std::string_view rest = std::string_view(url).substr(kScheme.size());
  const auto authority_end = rest.find_first_of("/?");
  const std::string_view authority = rest.substr(0, authority_end);
  const std::string_view target =
      authority_end == std::string_view::npos ? std::string_view() : rest.substr(authority_end);

  if (authority.empty()) invalid("no host");
  if (authority.find('@') != std::string_view::npos) invalid("user names are not supported");
  if (std::any_of(authority.begin(), authority.end(),
                  [](char c) { return is_control_or_space(static_cast<unsigned char>(c)); })) {
    invalid("control character or space in the host");
  }

  Url out;
  out.host_header = std::string(authority);

  std::string_view host = authority;
  std::string_view port;
  if (authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) invalid("unclosed [ in the host");
    host = authority.substr(1, close - 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') invalid("junk after the IPv6 address");
      port = after.substr(1);
      if (port.empty()) invalid("empty port");
    }
  } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    if (port.empty()) invalid("empty port");
  }
  if (host.empty()) invalid("no host");
  out.host = ascii_lower(host);

  if (!port.empty()) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (ec != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) {
      invalid("bad port \"" + std::string(port) + "\"");
    }
    out.port = static_cast<std::uint16_t>(value);
  }

  // A URL without a path asks for the root.
  if (target.empty() || target.front() == '?') out.target.push_back('/');
  out.target.append(target);
  // The request line cannot carry these; the caller should have percent-encoded them.
  if (std::any_of(out.target.begin(), out.target.end(),
                  [](char c) { return is_control_or_space(static_cast<unsigned char>(c)); })) {
    throw HttpError("control character or space in the URL's path or query; encode it first");
  }
  out.path = out.target.substr(0, out.target.find('?'));
  return out;
}

}  // namespace tarvela::net
