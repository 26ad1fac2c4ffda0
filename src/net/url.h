#pragma once

#include <cstdint>
#include <string>

namespace tarvela::net {

// The parts of an "http://host[:port]/path?query" URL that a request needs.
struct Url {
  std::string host;         // lower-cased, brackets of an IPv6 literal removed: for connecting
  std::string host_header;  // host[:port] exactly as written: the Host header's value
  std::uint16_t port = 80;
  std::string target;  // path and query as sent on the request line, never empty
  std::string path;    // target without the query, for cookie matching
};

// Throws HttpError for anything but a well-formed http URL. Every "\" counts as "/", a "#" ends
// the URL, and the remaining bytes are kept as they are: the caller has encoded what it wanted.
Url parse_url(const std::string& url);

}  // namespace tarvela::net
