#include "net/http_client.h"

#include <poll.h>

#include <cerrno>
#include <memory>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>

#include "net/url.h"

namespace tarvela::net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using Deadline = std::chrono::steady_clock::time_point;

constexpr std::uint64_t kBodyLimit = 64 * 1024 * 1024;
constexpr std::size_t kFirstRead = 16 * 1024;

bool is_parse_error(const error_code& ec) {
  return ec.category() == http::make_error_code(http::error::bad_version).category();
}

std::string host_and_port(const Url& url) {
  const bool ipv6 = url.host.find(':') != std::string::npos;
  return (ipv6 ? "[" + url.host + "]" : url.host) + ":" + std::to_string(url.port);
}

std::string_view std_view(beast::string_view s) {
  return {s.data(), s.size()};
}

void add_header(std::string& request, std::string_view name, std::string_view value) {
  if (value.empty()) return;
  request.append(name).append(": ").append(value).append("\r\n");
}

}  // namespace

struct HttpClient::Impl {
  Impl(HttpOptions o, CookieJar::Clock clock) : options(std::move(o)), jar(std::move(clock)) {}

  std::string get(const std::string& url_text);
  std::string build_request(const Url& url);
  void connect(const Url& url);
  // Whether the open connection can take a request: a server that dropped it while it was idle
  // has left an end-of-stream or a reset to read (and a stray byte spoils it as well).
  bool still_usable();
  std::string exchange(const std::string& request, const Url& url);
  bool wait(const bool& done, Deadline deadline);
  void close();

  HttpOptions options;
  CookieJar jar;
  std::string default_host;

  asio::io_context io;
  tcp::resolver resolver{io};
  tcp::socket socket{io};
  beast::flat_buffer buffer;
  std::string connected_to;  // "host:port" of the open connection, empty when there is none
};

// Runs the private io_context until the operation sets done or the deadline passes. On time out
// the pending operation is aborted (its handler still runs) and the result is false.
bool HttpClient::Impl::wait(const bool& done, Deadline deadline) {
  io.restart();
  while (!done && io.run_one_until(deadline) != 0) {
  }
  if (done) return true;
  error_code ignored;
  socket.close(ignored);
  io.restart();
  while (!done && io.run_one() != 0) {
  }
  return false;
}

void HttpClient::Impl::close() {
  error_code ignored;
  socket.close(ignored);
  buffer.clear();
  connected_to.clear();
}

std::string HttpClient::Impl::build_request(const Url& url) {
  std::string request;
  request.reserve(url.target.size() + 256);
  request.append("GET ").append(url.target).append(" HTTP/1.1\r\n");
  add_header(request, "Content-Type", options.content_type);
  add_header(request, "Host", url.host_header);
  add_header(request, "Accept", options.accept);
  add_header(request, "User-Agent", options.user_agent);
  add_header(request, "Cookie", jar.header_for(url.host, url.path));
  request.append("\r\n");
  return request;
}

void HttpClient::Impl::connect(const Url& url) {
  close();
  const std::string where = host_and_port(url);
  const Deadline deadline = std::chrono::steady_clock::now() + options.connect_timeout;
  error_code ec;
  std::vector<tcp::endpoint> endpoints;
  const auto address = asio::ip::make_address(url.host, ec);
  if (!ec) {
    endpoints.emplace_back(address, url.port);
  } else {
    // getaddrinfo cannot be interrupted, so a lookup that runs out of time is left to finish on
    // its own; the shared state outlives this call for it.
    struct Lookup {
      bool done = false;
      error_code ec;
      tcp::resolver::results_type results;
    };
    const auto lookup = std::make_shared<Lookup>();
    resolver.async_resolve(url.host, std::to_string(url.port),
                           [lookup](const error_code& e, tcp::resolver::results_type results) {
                             lookup->ec = e;
                             lookup->results = std::move(results);
                             lookup->done = true;
                           });
    io.restart();
    while (!lookup->done && io.run_one_until(deadline) != 0) {
    }
    if (!lookup->done) {
      resolver.cancel();
      throw HttpError("timed out resolving the host " + url.host);
    }
    if (lookup->ec) {
      throw HttpError("cannot resolve the host " + url.host + ": " + lookup->ec.message());
    }
    for (const auto& entry : lookup->results) endpoints.push_back(entry.endpoint());
  }

  bool done = false;
  asio::async_connect(socket, endpoints, [&](const error_code& e, const tcp::endpoint&) {
    ec = e;
    done = true;
  });
  if (!wait(done, deadline)) throw HttpError("timed out connecting to " + where);
  if (ec == asio::error::connection_refused) throw HttpError("connection refused: " + where);
  if (ec) throw HttpError("cannot connect to " + where + ": " + ec.message());
  socket.set_option(tcp::no_delay(true), ec);
  connected_to = where;
}

bool HttpClient::Impl::still_usable() {
  pollfd p{};
  p.fd = socket.native_handle();
  p.events = POLLIN;
  int n;
  while ((n = ::poll(&p, 1, 0)) < 0 && errno == EINTR) {
  }
  return n == 0;
}

// Once the request is written, any failure is the failure of this request: it is never sent
// again, since the server may have acted on it.
std::string HttpClient::Impl::exchange(const std::string& request, const Url& url) {
  const std::string where = host_and_port(url);
  const Deadline deadline = std::chrono::steady_clock::now() + options.reply_timeout;
  const auto timed_out = [&] { return HttpError("timed out waiting for the reply from " + where); };
  error_code ec;
  bool done = false;

  asio::async_write(socket, asio::buffer(request), [&](const error_code& e, std::size_t) {
    ec = e;
    done = true;
  });
  if (!wait(done, deadline)) throw timed_out();
  if (ec) throw HttpError("cannot send the request to " + where + ": " + ec.message());

  // The first bytes are read apart from the parser so that a connection closed before the reply
  // began can be told from one that broke in the middle of it.
  done = false;
  std::size_t received = 0;
  socket.async_read_some(buffer.prepare(kFirstRead), [&](const error_code& e, std::size_t n) {
    ec = e;
    received = n;
    done = true;
  });
  if (!wait(done, deadline)) throw timed_out();
  buffer.commit(received);
  if (ec && received == 0) {
    if (ec == asio::error::eof)
      throw HttpError("connection closed by " + where + " before the reply");
    if (ec == asio::error::connection_reset)
      throw HttpError("connection reset by " + where + " before the reply");
    throw HttpError("cannot read the reply from " + where + ": " + ec.message());
  }

  const auto too_large = [&] {
    return HttpError("the reply from " + where + " is larger than 64 MiB");
  };
  for (;;) {
    http::response_parser<http::string_body> parser;
    parser.body_limit(kBodyLimit);
    const auto read = [&](const auto& start) {
      done = false;
      start([&](const error_code& e, std::size_t) {
        ec = e;
        done = true;
      });
      if (!wait(done, deadline)) throw timed_out();
      if (ec == http::error::partial_message || ec == http::error::end_of_stream) {
        throw HttpError("connection closed by " + where + " in the middle of the reply");
      }
      if (ec == http::error::body_limit) throw too_large();
      if (is_parse_error(ec)) {
        throw HttpError("malformed reply from " + where + ": " + ec.message());
      }
      if (ec == asio::error::connection_reset) {
        throw HttpError("connection reset by " + where + " in the middle of the reply");
      }
      if (ec) throw HttpError("cannot read the reply from " + where + ": " + ec.message());
    };
    read([&](auto handler) { http::async_read_header(socket, buffer, parser, handler); });
    // This Beast lets a declared length past the body limit and then reserves all of it for the
    // body, so the length is held to the limit here, before the body is read.
    if (const auto length = parser.content_length(); length && *length > kBodyLimit)
      throw too_large();
    if (!parser.is_done())
      read([&](auto handler) { http::async_read(socket, buffer, parser, handler); });

    auto& reply = parser.get();
    const auto [first, last] = reply.equal_range(http::field::set_cookie);
    for (auto field = first; field != last; ++field) {
      jar.store(std_view(field->value()), url.host, url.path);
    }
    const unsigned status = reply.result_int();
    // An interim reply; the real one follows on the same connection.
    if (status >= 100 && status < 200 && status != 101) continue;

    const auto location = reply.find(http::field::location);
    if (status < 200 || status > 299 || location != reply.end()) {
      std::string message = "HTTP " + std::to_string(status);
      if (!reply.reason().empty()) message.append(" ").append(std_view(reply.reason()));
      message += " from " + where;
      if (location != reply.end())
        message.append(" (Location: ").append(std_view(location->value())).append(")");
      throw HttpError(message);
    }
    // Bytes past the reply would be taken for the next one: better start afresh.
    if (!parser.keep_alive() || buffer.size() != 0) close();
    return std::move(reply.body());
  }
}

std::string HttpClient::Impl::get(const std::string& url_text) {
  try {
    const Url url = parse_url(url_text);
    const std::string request = build_request(url);
    if (connected_to != host_and_port(url) || !socket.is_open() || !still_usable()) connect(url);
    return exchange(request, url);
  } catch (...) {
    close();
    throw;
  }
}

HttpClient::HttpClient(HttpOptions options, CookieJar::Clock clock)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(clock))) {}

HttpClient::~HttpClient() {
  impl_->close();
}

void HttpClient::set_default_host(const std::string& host) {
  impl_->default_host = host;
  impl_->close();
}

const std::string& HttpClient::default_host() const {
  return impl_->default_host;
}

std::string HttpClient::get(const std::string& url) {
  return impl_->get(url);
}

const CookieJar& HttpClient::cookies() const {
  return impl_->jar;
}

CookieJar& HttpClient::cookies() {
  return impl_->jar;
}

}  // namespace tarvela::net
