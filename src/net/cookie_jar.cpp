#include "net/cookie_jar.h"

#include <algorithm>
#include <array>

#include "net/ascii.h"

namespace tarvela::net {
namespace {

using std::chrono::seconds;
using std::chrono::sys_seconds;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Date tokens: everything between these bytes counts (RFC 6265, 5.1.1).
bool is_date_delimiter(unsigned char c) {
  return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) ||
         (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

// Takes min_digits..max_digits leading digits that are not followed by another digit.
std::optional<int> take_digits(std::string_view& s, std::size_t min_digits,
                               std::size_t max_digits) {
  std::size_t n = 0;
  while (n < s.size() && is_digit(s[n])) ++n;
  if (n < min_digits || n > max_digits) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < n; ++i) value = value * 10 + (s[i] - '0');
  s.remove_prefix(n);
  return value;
}

bool parse_time(std::string_view token, int& h, int& m, int& s) {
  const auto hh = take_digits(token, 1, 2);
  if (!hh || token.empty() || token.front() != ':') return false;
  token.remove_prefix(1);
  const auto mm = take_digits(token, 1, 2);
  if (!mm || token.empty() || token.front() != ':') return false;
  token.remove_prefix(1);
  const auto ss = take_digits(token, 1, 2);
  if (!ss) return false;
  h = *hh;
  m = *mm;
  s = *ss;
  return true;
}

std::optional<unsigned> parse_month(std::string_view token) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  if (token.size() < 3) return std::nullopt;
  const std::string prefix = ascii_lower(token.substr(0, 3));
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (prefix == kMonths[i]) return static_cast<unsigned>(i + 1);
  }
  return std::nullopt;
}

bool is_ip_address(std::string_view host) {
  if (host.find(':') != std::string_view::npos) return true;
  return !host.empty() &&
         std::all_of(host.begin(), host.end(), [](char c) { return is_digit(c) || c == '.'; });
}

bool domain_match(std::string_view host, std::string_view domain) {
  if (host == domain) return true;
  return host.size() > domain.size() && host.ends_with(domain) &&
         host[host.size() - domain.size() - 1] == '.' && !is_ip_address(host);
}

bool path_match(std::string_view request_path, std::string_view cookie_path) {
  if (request_path == cookie_path) return true;
  return request_path.starts_with(cookie_path) &&
         (cookie_path.back() == '/' || request_path[cookie_path.size()] == '/');
}

std::string default_path(std::string_view uri_path) {
  if (uri_path.empty() || uri_path.front() != '/') return "/";
  const auto last = uri_path.rfind('/');
  if (last == 0) return "/";
  return std::string(uri_path.substr(0, last));
}

// Without a public suffix list, a domain without a dot ("com") stands for one: a site may not
// set a cookie for a whole top-level domain.
bool is_public_suffix(std::string_view domain) {
  return domain.find('.') == std::string_view::npos;
}

// Max-Age: an optional "-" and digits; anything else leaves the attribute out.
std::optional<long long> parse_max_age(std::string_view value) {
  if (value.empty()) return std::nullopt;
  const bool negative = value.front() == '-';
  if (negative) value.remove_prefix(1);
  if (value.empty() || !std::all_of(value.begin(), value.end(), is_digit)) return std::nullopt;
  // About three centuries; longer ages gain nothing and would overflow the clock.
  constexpr long long kLongest = 10'000'000'000LL;
  long long seconds = 0;
  for (char c : value) seconds = std::min(kLongest, seconds * 10 + (c - '0'));
  return negative ? -seconds : seconds;
}

}  // namespace

std::optional<sys_seconds> parse_cookie_date(std::string_view text) {
  bool found_time = false, found_day = false, found_month = false, found_year = false;
  int hour = 0, minute = 0, second = 0, day = 0, year = 0;
  unsigned month = 0;

  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_date_delimiter(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_date_delimiter(static_cast<unsigned char>(text[i]))) ++i;
    std::string_view token = text.substr(start, i - start);
    if (token.empty()) continue;

    if (!found_time && parse_time(token, hour, minute, second)) {
      found_time = true;
      continue;
    }
    if (!found_day) {
      std::string_view t = token;
      if (const auto d = take_digits(t, 1, 2)) {
        day = *d;
        found_day = true;
        continue;
      }
    }
    if (!found_month) {
      if (const auto m = parse_month(token)) {
        month = *m;
        found_month = true;
        continue;
      }
    }
    if (!found_year) {
      std::string_view t = token;
      if (const auto y = take_digits(t, 2, 4)) {
        year = *y;
        found_year = true;
      }
    }
  }

  if (!(found_time && found_day && found_month && found_year)) return std::nullopt;
  if (year >= 70 && year <= 99) year += 1900;
  if (year >= 0 && year <= 69) year += 2000;
  if (day < 1 || day > 31 || year < 1601 || hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         seconds(second);
}

CookieJar::CookieJar(Clock now) : now_(std::move(now)) {}

sys_seconds CookieJar::current_time() const {
  return std::chrono::floor<seconds>(now_ ? now_() : std::chrono::system_clock::now());
}

void CookieJar::store(std::string_view set_cookie, std::string_view request_host_in,
                      std::string_view request_path) {
  // A control character (a tab aside) would end up in the Cookie header of a later request:
  // browsers ignore such a cookie whole.
  for (const char c : set_cookie) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && u != '\t') || u == 0x7f) return;
  }
  // Larger than browsers keep (RFC 6265, 6.1): it would ride on every request.
  if (set_cookie.size() > kMaxCookieBytes) return;
  const std::string request_host = ascii_lower(request_host_in);
  const auto semicolon = set_cookie.find(';');
  const std::string_view name_value = set_cookie.substr(0, semicolon);
  std::string_view attributes =
      semicolon == std::string_view::npos ? std::string_view() : set_cookie.substr(semicolon);

  const auto equals = name_value.find('=');
  if (equals == std::string_view::npos) return;
  Cookie cookie;
  cookie.name = trim(name_value.substr(0, equals));
  cookie.value = trim(name_value.substr(equals + 1));
  if (cookie.name.empty()) return;

  const sys_seconds now = current_time();
  std::optional<sys_seconds> expires, max_age;
  std::optional<std::string> domain_attribute, path_attribute;
  while (!attributes.empty()) {
    attributes.remove_prefix(1);  // the ';'
    const auto next = attributes.find(';');
    const std::string_view av = attributes.substr(0, next);
    attributes = next == std::string_view::npos ? std::string_view() : attributes.substr(next);

    const auto eq = av.find('=');
    const std::string name = ascii_lower(trim(av.substr(0, eq)));
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view() : trim(av.substr(eq + 1));
    if (name == "expires") {
      if (const auto date = parse_cookie_date(value)) expires = date;
    } else if (name == "max-age") {
      if (const auto age = parse_max_age(value)) {
        max_age = *age <= 0 ? sys_seconds::min() : now + seconds(*age);
      }
    } else if (name == "domain") {
      if (value.empty()) continue;
      domain_attribute = ascii_lower(value.front() == '.' ? value.substr(1) : value);
    } else if (name == "path") {
      path_attribute =
          (value.empty() || value.front() != '/') ? default_path(request_path) : std::string(value);
    } else if (name == "secure") {
      cookie.secure = true;
    } else if (name == "httponly") {
      cookie.http_only = true;
    }
  }
  cookie.expiry = max_age ? max_age : expires;

  std::string domain = domain_attribute.value_or("");
  if (!domain.empty() && is_public_suffix(domain)) {
    if (domain != request_host) return;
    domain.clear();
  }
  if (domain.empty()) {
    cookie.host_only = true;
    cookie.domain = request_host;
  } else {
    if (!domain_match(request_host, domain)) return;
    cookie.host_only = false;
    cookie.domain = domain;
  }
  cookie.path = path_attribute ? *path_attribute : default_path(request_path);

  const auto old = std::find_if(cookies_.begin(), cookies_.end(), [&](const Cookie& c) {
    return c.name == cookie.name && c.domain == cookie.domain && c.path == cookie.path;
  });
  if (old != cookies_.end()) {
    cookie.creation = old->creation;
    *old = std::move(cookie);
  } else {
    cookie.creation = next_creation_++;
    const std::string host = cookie.domain;
    cookies_.push_back(std::move(cookie));
    drop_oldest_beyond_limits(host);
  }
  remove_expired();
}

// The vector is in creation order (a replaced cookie keeps its place), so the
// first cookie of a host is its oldest.
void CookieJar::drop_oldest_beyond_limits(const std::string& host) {
  const auto of_host = [&](const Cookie& c) { return c.domain == host; };
  if (static_cast<size_t>(std::count_if(cookies_.begin(), cookies_.end(), of_host)) >
      kMaxCookiesPerHost)
    cookies_.erase(std::find_if(cookies_.begin(), cookies_.end(), of_host));
  if (cookies_.size() > kMaxCookies) cookies_.erase(cookies_.begin());
}

void CookieJar::remove_expired() {
  const sys_seconds now = current_time();
  std::erase_if(cookies_, [now](const Cookie& c) { return c.expiry && *c.expiry <= now; });
}

std::string CookieJar::header_for(std::string_view request_host_in, std::string_view request_path) {
  remove_expired();
  const std::string host = ascii_lower(request_host_in);
  const std::string_view path = request_path.empty() ? std::string_view("/") : request_path;
  std::vector<const Cookie*> matches;
  for (const Cookie& c : cookies_) {
    const bool domain_ok = c.host_only ? host == c.domain : domain_match(host, c.domain);
    // This client speaks plain http only, so a Secure cookie never goes out.
    if (domain_ok && path_match(path, c.path) && !c.secure) matches.push_back(&c);
  }
  std::sort(matches.begin(), matches.end(), [](const Cookie* a, const Cookie* b) {
    if (a->path.size() != b->path.size()) return a->path.size() > b->path.size();
    return a->creation < b->creation;
  });
  std::string header;
  for (const Cookie* c : matches) {
    if (!header.empty()) header += "; ";
    header += c->name + "=" + c->value;
  }
  return header;
}

std::vector<Cookie> CookieJar::cookies() const {
  const sys_seconds now = current_time();
  std::vector<Cookie> live;
  std::copy_if(cookies_.begin(), cookies_.end(), std::back_inserter(live),
               [now](const Cookie& c) { return !c.expiry || *c.expiry > now; });
  std::sort(live.begin(), live.end(),
            [](const Cookie& a, const Cookie& b) { return a.creation < b.creation; });
  return live;
}

}  // namespace tarvela::net
