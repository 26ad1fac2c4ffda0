#include "net/http_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <mutex>

#include "loopback_listener.h"
#include "loopback_server.h"

namespace tarvela::net {
namespace {

using namespace std::chrono_literals;
using testing::Answer;
using testing::LoopbackServer;
using testing::ok;
using testing::ReceivedRequest;
using testing::Then;

HttpOptions short_timeouts() {
  HttpOptions options;
  options.connect_timeout = 200ms;
  options.reply_timeout = 200ms;
  return options;
}

std::string request_bytes(const std::string& target, const std::string& host,
                          const std::string& cookie = "") {
  return "GET " + target + " HTTP/1.1\r\n" +
         "Content-Type: text/html\r\n"
         "Host: " +
         host + "\r\n" +
         "Accept: text/html, */*\r\n"
         "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n" +
         (cookie.empty() ? "" : "Cookie: " + cookie + "\r\n") + "\r\n";
}

// The HttpError message of a Get that must fail.
std::string failure_of(HttpClient& client, const std::string& url) {
  try {
    client.get(url);
  } catch (const HttpError& e) {
    return e.what();
  }
  ADD_FAILURE() << "no HttpError for " << url;
  return {};
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Answers each request by its position over the server's life; "ok" past the end.
  void Script(std::vector<Answer> answers) {
    std::lock_guard lock(mutex_);
    answers_ = std::move(answers);
  }

  std::mutex mutex_;  // the script runs on the server's thread
  std::vector<Answer> answers_;
  LoopbackServer server_{[this](const ReceivedRequest& r) {
    std::lock_guard lock(mutex_);
    return r.overall < static_cast<int>(answers_.size()) ? answers_[r.overall] : Answer{ok("ok")};
  }};
  HttpClient client_{short_timeouts()};
};

TEST_F(HttpClientTest, SendsTheUrlByteForByte) {
  std::string cp1251;
  for (int c = 0xC0; c <= 0xFF; ++c) cp1251 += static_cast<char>(c);
  const struct {
    std::string url_tail, target;
  } cases[] = {
      {"/rbase.php?crc=10&action=rb&msg=A|B%20C||D", "/rbase.php?crc=10&action=rb&msg=A|B%20C||D"},
      {"", "/"},
      {"?x=1", "/?x=1"},
      {"/rbase.php?crc=64&action=ri&msg=" + cp1251, "/rbase.php?crc=64&action=ri&msg=" + cp1251},
      {"/a\\b?msg=c\\d", "/a/b?msg=c/d"},
      {"/r?msg=A#B|C", "/r?msg=A"},
      {"/r?msg=&=+%?%zz", "/r?msg=&=+%?%zz"},
  };
  for (const auto& c : cases) EXPECT_EQ(client_.get(server_.url(c.url_tail)), "ok");

  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), std::size(cases));
  for (std::size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].bytes, request_bytes(cases[i].target, server_.host_port()));
  }
  EXPECT_EQ(server_.connections().size(), 1u);
}

TEST_F(HttpClientTest, HostHeaderIsTheHostAsWritten) {
  const std::string host = "LocalHost:" + std::to_string(server_.port());
  client_.get("http://" + host + "/x");
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(server_.requests()[0].bytes, request_bytes("/x", host));
}

TEST_F(HttpClientTest, RefusesTargetsThatWouldBreakTheRequestLine) {
  const std::string bad_bytes[] = {
      " ", "\t", "\x7f", "\x01", "\r\nX-Injected: 1", std::string(1, '\0')};
  for (const std::string& bad : bad_bytes) {
    EXPECT_THROW(client_.get(server_.url("/r?msg=a" + bad + "b")), HttpError);
  }
  EXPECT_TRUE(server_.connections().empty());
}

TEST_F(HttpClientTest, CookieLineFollowsSetCookie) {
  Script({
      {ok("ok", "Set-Cookie: sid=abc; Path=/\r\nSet-Cookie: lang=ru\r\n")},
      {ok("ok")},
      {ok("ok", "Set-Cookie: sid=gone; Max-Age=0\r\n")},
      {ok("ok", "Set-Cookie: lang=en\r\n")},
  });
  for (int i = 0; i < 5; ++i) client_.get(server_.url("/r?i=" + std::to_string(i)));

  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 5u);
  const std::string host = server_.host_port();
  EXPECT_EQ(requests[0].bytes, request_bytes("/r?i=0", host));
  EXPECT_EQ(requests[1].bytes, request_bytes("/r?i=1", host, "sid=abc; lang=ru"));
  EXPECT_EQ(requests[2].bytes, request_bytes("/r?i=2", host, "sid=abc; lang=ru"));
  EXPECT_EQ(requests[3].bytes, request_bytes("/r?i=3", host, "lang=ru"));
  EXPECT_EQ(requests[4].bytes, request_bytes("/r?i=4", host, "lang=en"));
}

TEST_F(HttpClientTest, CookiesGoOnlyWherePathAndHostMatch) {
  Script({{ok("ok", "Set-Cookie: a=1; Path=/shop\r\nSet-Cookie: b=2\r\n")}});
  client_.get(server_.url("/shop/cart"));
  client_.get(server_.url("/shop/list"));
  client_.get(server_.url("/other"));
  client_.get("http://localhost:" + std::to_string(server_.port()) + "/shop/list");

  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_NE(requests[1].bytes.find("\r\nCookie: a=1; b=2\r\n"), std::string::npos);
  EXPECT_EQ(requests[2].bytes.find("Cookie:"), std::string::npos);
  EXPECT_EQ(requests[3].bytes.find("Cookie:"), std::string::npos);  // another host
}

TEST_F(HttpClientTest, KeepsCookiesFromErrorReplies) {
  Script(
      {{"HTTP/1.1 302 Found\r\nLocation: /login\r\nSet-Cookie: sid=1\r\nContent-Length: "
        "0\r\n\r\n"}});
  EXPECT_THROW(client_.get(server_.url("/")), HttpError);
  client_.get(server_.url("/"));
  EXPECT_EQ(server_.requests().at(1).bytes, request_bytes("/", server_.host_port(), "sid=1"));
}

TEST(HttpClientClock, ExpiresFollowsTheInjectedClock) {
  LoopbackServer server([](const ReceivedRequest& r) {
    return Answer{ok(
        "ok", r.overall == 0 ? "Set-Cookie: e=1; Expires=Wed, 01 Jan 2031 00:00:00 GMT\r\n" : "")};
  });
  std::chrono::system_clock::time_point now =
      std::chrono::sys_days{std::chrono::year{2030} / 6 / 1};
  HttpClient client(short_timeouts(), [&now] { return now; });
  client.get(server.url("/"));
  client.get(server.url("/"));
  now = std::chrono::sys_days{std::chrono::year{2031} / 1 / 1} + 1s;
  client.get(server.url("/"));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].bytes, request_bytes("/", server.host_port(), "e=1"));
  EXPECT_EQ(requests[2].bytes, request_bytes("/", server.host_port()));
}

TEST_F(HttpClientTest, BodyFramingAndWhetherTheConnectionLasts) {
  const struct {
    const char* name;
    std::string reply;
    std::string body;
    bool connection_ends;
    Then then = Then::KeepOpen;
  } cases[] = {
      {"content-length", ok("hello"), "hello", false},
      {"chunked",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nhel\r\n2;x=y\r\nlo\r\n0\r\n\r\n",
       "hello", false},
      {"204 has no body", "HTTP/1.1 204 No Content\r\n\r\n", "", false},
      {"interim 100 first", "HTTP/1.1 100 Continue\r\n\r\n" + ok("hello"), "hello", false},
      // The server would go on; the client must not.
      {"connection: close", ok("hello", "Connection: close\r\n"), "hello", true},
      {"http/1.0", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello", "hello", true},
      {"up to the connection's end", "HTTP/1.1 200 OK\r\n\r\nhello", "hello", true, Then::Close},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server([&](const ReceivedRequest& r) {
      return r.overall == 0 ? Answer{c.reply, c.then} : Answer{ok("second")};
    });
    HttpClient client(short_timeouts());
    EXPECT_EQ(client.get(server.url("/1")), c.body);
    EXPECT_EQ(client.get(server.url("/2")), "second");
    const auto connections = server.connections();
    const std::string one = request_bytes("/1", server.host_port());
    const std::string two = request_bytes("/2", server.host_port());
    if (c.connection_ends) {
      EXPECT_EQ(connections, (std::vector<std::string>{one, two}));
    } else {
      EXPECT_EQ(connections, (std::vector<std::string>{one + two}));
    }
  }
}

// A kept connection the server dropped while it was idle is noticed before the next request
// goes out, and that request goes on a new connection.
TEST_F(HttpClientTest, ANewConnectionWhenTheKeptOneWasDroppedWhileIdle) {
  for (const Then drop : {Then::Close, Then::Reset}) {
    SCOPED_TRACE(drop == Then::Close ? "closed" : "reset");
    LoopbackServer server([&](const ReceivedRequest& r) {
      return r.overall == 0 ? Answer{ok("1"), drop} : Answer{ok("2")};
    });
    HttpClient client(short_timeouts());
    EXPECT_EQ(client.get(server.url("/a")), "1");
    server.wait_for_drops(1);
    EXPECT_EQ(client.get(server.url("/b")), "2");
    EXPECT_EQ(server.connections(),
              (std::vector<std::string>{request_bytes("/a", server.host_port()),
                                        request_bytes("/b", server.host_port())}));
  }
}

// Once a request is written, a close or reset before its reply fails that request: it is never
// sent again, since the server may already have acted on it (an upload would store a record
// twice). The next request goes on a new connection.
TEST_F(HttpClientTest, ARequestIsNeverSentTwice) {
  for (const Then drop : {Then::Close, Then::Reset}) {
    SCOPED_TRACE(drop == Then::Close ? "closed" : "reset");
    LoopbackServer server([&](const ReceivedRequest& r) {
      return r.overall == 1 ? Answer{"", drop} : Answer{ok(std::to_string(r.overall))};
    });
    HttpClient client(short_timeouts());
    EXPECT_EQ(client.get(server.url("/a")), "0");
    const std::string message = failure_of(client, server.url("/b"));
    EXPECT_NE(message.find("before the reply"), std::string::npos) << message;
    EXPECT_NE(message.find(server.host_port()), std::string::npos) << message;
    EXPECT_EQ(client.get(server.url("/c")), "2");
    const std::string host = server.host_port();
    EXPECT_EQ(server.connections(),
              (std::vector<std::string>{request_bytes("/a", host) + request_bytes("/b", host),
                                        request_bytes("/c", host)}));
  }
}

TEST_F(HttpClientTest, NeverResendsOnAFreshConnectionOrAfterPartOfTheReply) {
  const std::string partial = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc";
  const struct {
    const char* name;
    std::vector<Answer> answers;  // the last one fails
    const char* message;
  } cases[] = {
      {"fresh connection closed", {{"", Then::Close}}, "connection closed by"},
      {"fresh connection reset mid-reply", {{partial, Then::Reset}}, "reset"},
      {"kept connection closed mid-body",
       {{ok("1")}, {partial, Then::Close}},
       "middle of the reply"},
      {"kept connection reset mid-headers",
       {{ok("1")}, {"HTTP/1.1 200 OK\r\nContent-", Then::Reset}},
       "reset"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server([&](const ReceivedRequest& r) {
      return r.overall < static_cast<int>(c.answers.size()) ? c.answers[r.overall]
                                                            : Answer{ok("resent")};
    });
    HttpClient client(short_timeouts());
    for (std::size_t i = 0; i + 1 < c.answers.size(); ++i) client.get(server.url("/"));
    const std::string message = failure_of(client, server.url("/"));
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_NE(message.find(server.host_port()), std::string::npos) << message;
    EXPECT_EQ(server.requests().size(), c.answers.size());
  }
}

TEST_F(HttpClientTest, ErrorRepliesThrowAndCloseTheConnection) {
  const struct {
    std::string reply, message;
  } cases[] = {
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", "HTTP 404 Not Found from "},
      {"HTTP/1.1 301 Moved Permanently\r\nLocation: http://elsewhere/\r\nContent-Length: 0\r\n\r\n",
       "HTTP 301 Moved Permanently from "},
      {"HTTP/1.1 304 Not Modified\r\n\r\n", "HTTP 304 Not Modified from "},
      {ok("ok", "Location: /next\r\n"), "HTTP 200 OK from "},
      {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", "HTTP 500 "},
      {"HTTP/1.1 101 Switching Protocols\r\n\r\n", "HTTP 101 "},
      {"HELLO THERE\r\n\r\n", "malformed reply from "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    LoopbackServer server([&](const ReceivedRequest& r) {
      return r.overall == 0 ? Answer{c.reply} : Answer{ok("fine")};
    });
    HttpClient client(short_timeouts());
    const std::string message = failure_of(client, server.url("/"));
    EXPECT_EQ(message.find(c.message), 0u) << message;
    EXPECT_NE(message.find(server.host_port()), std::string::npos) << message;
    EXPECT_EQ(client.get(server.url("/")), "fine");
    EXPECT_EQ(server.connections().size(), 2u);
  }
}

// A declared length over the limit fails at once, before any of the body is awaited or any
// memory is set aside for it.
TEST_F(HttpClientTest, ADeclaredLengthOverTheLimitFailsAtOnce) {
  for (const char* length : {"67108865", "100000000", "100000000000", "18446744073709551615"}) {
    SCOPED_TRACE(length);
    LoopbackServer server([&](const ReceivedRequest&) {
      return Answer{"HTTP/1.1 200 OK\r\nContent-Length: " + std::string(length) + "\r\n\r\nab"};
    });
    HttpClient client(short_timeouts());
    const std::string message = failure_of(client, server.url("/"));
    EXPECT_NE(message.find("larger than 64 MiB"), std::string::npos) << message;
  }
}

// The longest time limit the settings allow must not overflow a deadline.
TEST(HttpClientTimeout, TheLongestLimitsStillWork) {
  LoopbackServer server;
  HttpOptions options;
  options.connect_timeout = std::chrono::milliseconds(86'400'000);
  options.reply_timeout = std::chrono::milliseconds(86'400'000);
  HttpClient client(options);
  EXPECT_EQ(client.get(server.url("/")), "ok");
}

TEST_F(HttpClientTest, LocationIsNamedInTheError) {
  Script({{"HTTP/1.1 302 Found\r\nLocation: http://elsewhere/x\r\nContent-Length: 0\r\n\r\n"}});
  EXPECT_NE(failure_of(client_, server_.url("/")).find("http://elsewhere/x"), std::string::npos);
}

TEST(HttpClientTimeout, ServerThatStopsAnsweringTimesOut) {
  const Answer stalls[] = {
      {"", Then::Hang},
      {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", Then::Hang},
  };
  for (const Answer& stall : stalls) {
    LoopbackServer server(
        [&](const ReceivedRequest& r) { return r.overall == 0 ? stall : Answer{ok("ok")}; });
    HttpClient client(short_timeouts());
    const std::string message = failure_of(client, server.url("/"));
    EXPECT_EQ(message, "timed out waiting for the reply from " + server.host_port());
    EXPECT_EQ(client.get(server.url("/")), "ok");
    EXPECT_EQ(server.connections().size(), 2u);
  }
}

// A listener whose accept queue is full: the kernel drops further SYNs, so connecting hangs.
class FullBacklog {
 public:
  FullBacklog() {
    const auto listener = tarvela::testing::listen_on_loopback(0);
    listen_fd_ = listener.fd;
    port_ = listener.port;
    sockaddr_in address = listener.address;
    const socklen_t length = sizeof address;
    for (int i = 0; i < 8; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      fillers_.push_back(fd);
      ::connect(fd, reinterpret_cast<sockaddr*>(&address), length);
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 100) == 0) return;  // this one hangs: the queue is full
    }
  }
  ~FullBacklog() {
    for (int fd : fillers_) ::close(fd);
    ::close(listen_fd_);
  }
  std::uint16_t port() const { return port_; }

 private:
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::vector<int> fillers_;
};

TEST(HttpClientConnect, ConnectingTimesOut) {
  FullBacklog listener;
  HttpClient client(short_timeouts());
  const std::string where = "127.0.0.1:" + std::to_string(listener.port());
  EXPECT_EQ(failure_of(client, "http://" + where + "/"), "timed out connecting to " + where);
}

TEST(HttpClientConnect, RefusedConnection) {
  std::uint16_t port = 0;
  {
    LoopbackServer gone;  // a port that was just free and is closed again
    port = gone.port();
  }
  HttpClient client(short_timeouts());
  const std::string where = "127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(failure_of(client, "http://" + where + "/"), "connection refused: " + where);
}

TEST_F(HttpClientTest, SetDefaultHostClosesTheConnectionAndIsNeverContacted) {
  LoopbackServer lan;
  client_.get(server_.url("/1"));
  client_.set_default_host(lan.host_port());
  client_.get(server_.url("/2"));
  client_.get(server_.url("/3"));
  EXPECT_EQ(client_.default_host(), lan.host_port());
  const std::string host = server_.host_port();
  EXPECT_EQ(server_.connections(),
            (std::vector<std::string>{request_bytes("/1", host),
                                      request_bytes("/2", host) + request_bytes("/3", host)}));
  EXPECT_TRUE(lan.connections().empty());
}

TEST_F(HttpClientTest, AnotherHostGetsAConnectionOfItsOwn) {
  LoopbackServer other;
  client_.get(server_.url("/"));
  client_.get(other.url("/"));
  client_.get(server_.url("/"));
  EXPECT_EQ(server_.connections().size(), 2u);
  EXPECT_EQ(other.connections().size(), 1u);
}

}  // namespace
}  // namespace tarvela::net
