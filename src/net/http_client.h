#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "net/cookie_jar.h"

namespace tarvela::net {

struct HttpError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct HttpOptions {
  std::chrono::milliseconds connect_timeout{10000};  // resolving and connecting
  std::chrono::milliseconds reply_timeout{30000};    // sending one request and reading its reply
  std::string content_type = "text/html";
  std::string accept = "text/html, */*";
  std::string user_agent = "Mozilla/3.0 (compatible; Indy Library)";
};

// A blocking HTTP/1.1 client for plain http GETs: the URL goes out byte for byte, the connection
// is kept open between requests while the server allows it, and cookies live as long as the
// client. Not thread-safe; one request at a time.
class HttpClient {
 public:
  explicit HttpClient(HttpOptions options = {}, CookieJar::Clock clock = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Remembers the host and closes a connection left open from before. Requests always go to the
  // host of their own URL, never to this one.
  void set_default_host(const std::string& host);
  const std::string& default_host() const;

  // GET of a full URL "http://host[:port]/path?query". Returns the body of a 2xx reply without
  // a Location header; anything else, and any failure on the way, throws HttpError.
  std::string get(const std::string& url);

  const CookieJar& cookies() const;
  CookieJar& cookies();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarvela::net
