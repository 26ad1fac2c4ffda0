#include "net/http_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <mutex>

#include "loopback_server.h"

namespace tarvela::net {
namespace {

using namespace std::chrono_literals;
using testing::Answer;
using testing::LoopbackServer;
using testing::Ok;
using testing::ReceivedRequest;
using testing::Then;

HttpOptions ShortTimeouts() {
  HttpOptions options;
  options.connect_timeout = 200ms;
  options.reply_timeout = 200ms;
  return options;
}

std::string RequestBytes(const std::string& target, const std::string& host,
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
std::string FailureOf(HttpClient& client, const std::string& url) {
  try {
    client.Get(url);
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
    return r.overall < static_cast<int>(answers_.size()) ? answers_[r.overall] : Answer{Ok("ok")};
  }};
  HttpClient client_{ShortTimeouts()};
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
  for (const auto& c : cases) EXPECT_EQ(client_.Get(server_.Url(c.url_tail)), "ok");

  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), std::size(cases));
  for (std::size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].bytes, RequestBytes(cases[i].target, server_.HostPort()));
  }
  EXPECT_EQ(server_.Connections().size(), 1u);
}

TEST_F(HttpClientTest, HostHeaderIsTheHostAsWritten) {
  const std::string host = "LocalHost:" + std::to_string(server_.port());
  client_.Get("http://" + host + "/x");
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(server_.Requests()[0].bytes, RequestBytes("/x", host));
}

TEST_F(HttpClientTest, RefusesTargetsThatWouldBreakTheRequestLine) {
  const std::string bad_bytes[] = {
      " ", "\t", "\x7f", "\x01", "\r\nX-Injected: 1", std::string(1, '\0')};
  for (const std::string& bad : bad_bytes) {
    EXPECT_THROW(client_.Get(server_.Url("/r?msg=a" + bad + "b")), HttpError);
  }
  EXPECT_TRUE(server_.Connections().empty());
}

TEST_F(HttpClientTest, CookieLineFollowsSetCookie) {
  Script({
      {Ok("ok", "Set-Cookie: sid=abc; Path=/\r\nSet-Cookie: lang=ru\r\n")},
      {Ok("ok")},
      {Ok("ok", "Set-Cookie: sid=gone; Max-Age=0\r\n")},
      {Ok("ok", "Set-Cookie: lang=en\r\n")},
  });
  for (int i = 0; i < 5; ++i) client_.Get(server_.Url("/r?i=" + std::to_string(i)));

  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 5u);
  const std::string host = server_.HostPort();
  EXPECT_EQ(requests[0].bytes, RequestBytes("/r?i=0", host));
  EXPECT_EQ(requests[1].bytes, RequestBytes("/r?i=1", host, "sid=abc; lang=ru"));
  EXPECT_EQ(requests[2].bytes, RequestBytes("/r?i=2", host, "sid=abc; lang=ru"));
  EXPECT_EQ(requests[3].bytes, RequestBytes("/r?i=3", host, "lang=ru"));
  EXPECT_EQ(requests[4].bytes, RequestBytes("/r?i=4", host, "lang=en"));
}

TEST_F(HttpClientTest, CookiesGoOnlyWherePathAndHostMatch) {
  Script({{Ok("ok", "Set-Cookie: a=1; Path=/shop\r\nSet-Cookie: b=2\r\n")}});
  client_.Get(server_.Url("/shop/cart"));
  client_.Get(server_.Url("/shop/list"));
  client_.Get(server_.Url("/other"));
  client_.Get("http://localhost:" + std::to_string(server_.port()) + "/shop/list");

  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_NE(requests[1].bytes.find("\r\nCookie: a=1; b=2\r\n"), std::string::npos);
  EXPECT_EQ(requests[2].bytes.find("Cookie:"), std::string::npos);
  EXPECT_EQ(requests[3].bytes.find("Cookie:"), std::string::npos);  // another host
}

TEST_F(HttpClientTest, KeepsCookiesFromErrorReplies) {
  Script(
      {{"HTTP/1.1 302 Found\r\nLocation: /login\r\nSet-Cookie: sid=1\r\nContent-Length: "
        "0\r\n\r\n"}});
  EXPECT_THROW(client_.Get(server_.Url("/")), HttpError);
  client_.Get(server_.Url("/"));
  EXPECT_EQ(server_.Requests().at(1).bytes, RequestBytes("/", server_.HostPort(), "sid=1"));
}

TEST(HttpClientClock, ExpiresFollowsTheInjectedClock) {
  LoopbackServer server([](const ReceivedRequest& r) {
    return Answer{Ok(
        "ok", r.overall == 0 ? "Set-Cookie: e=1; Expires=Wed, 01 Jan 2031 00:00:00 GMT\r\n" : "")};
  });
  std::chrono::system_clock::time_point now =
      std::chrono::sys_days{std::chrono::year{2030} / 6 / 1};
  HttpClient client(ShortTimeouts(), [&now] { return now; });
  client.Get(server.Url("/"));
  client.Get(server.Url("/"));
  now = std::chrono::sys_days{std::chrono::year{2031} / 1 / 1} + 1s;
  client.Get(server.Url("/"));

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].bytes, RequestBytes("/", server.HostPort(), "e=1"));
  EXPECT_EQ(requests[2].bytes, RequestBytes("/", server.HostPort()));
}

TEST_F(HttpClientTest, BodyFramingAndWhetherTheConnectionLasts) {
  const struct {
    const char* name;
    std::string reply;
    std::string body;
    bool connection_ends;
    Then then = Then::kKeepOpen;
  } cases[] = {
      {"content-length", Ok("hello"), "hello", false},
      {"chunked",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nhel\r\n2;x=y\r\nlo\r\n0\r\n\r\n",
       "hello", false},
      {"204 has no body", "HTTP/1.1 204 No Content\r\n\r\n", "", false},
      {"interim 100 first", "HTTP/1.1 100 Continue\r\n\r\n" + Ok("hello"), "hello", false},
      // The server would go on; the client must not.
      {"connection: close", Ok("hello", "Connection: close\r\n"), "hello", true},
      {"http/1.0", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello", "hello", true},
      {"up to the connection's end", "HTTP/1.1 200 OK\r\n\r\nhello", "hello", true, Then::kClose},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server([&](const ReceivedRequest& r) {
      return r.overall == 0 ? Answer{c.reply, c.then} : Answer{Ok("second")};
    });
    HttpClient client(ShortTimeouts());
    EXPECT_EQ(client.Get(server.Url("/1")), c.body);
    EXPECT_EQ(client.Get(server.Url("/2")), "second");
    const auto connections = server.Connections();
    const std::string one = RequestBytes("/1", server.HostPort());
    const std::string two = RequestBytes("/2", server.HostPort());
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
  for (const Then drop : {Then::kClose, Then::kReset}) {
    SCOPED_TRACE(drop == Then::kClose ? "closed" : "reset");
    LoopbackServer server([&](const ReceivedRequest& r) {
      return r.overall == 0 ? Answer{Ok("1"), drop} : Answer{Ok("2")};
    });
    HttpClient client(ShortTimeouts());
    EXPECT_EQ(client.Get(server.Url("/a")), "1");
    server.WaitForDrops(1);
    EXPECT_EQ(client.Get(server.Url("/b")), "2");
    EXPECT_EQ(server.Connections(),
              (std::vector<std::string>{RequestBytes("/a", server.HostPort()),
                                        RequestBytes("/b", server.HostPort())}));
  }
}

// Once a request is written, a close or reset before its reply fails that request: it is never
// sent again, since the server may already have acted on it (an upload would store a record
// twice). The next request goes on a new connection.
TEST_F(HttpClientTest, ARequestIsNeverSentTwice) {
  for (const Then drop : {Then::kClose, Then::kReset}) {
    SCOPED_TRACE(drop == Then::kClose ? "closed" : "reset");
    LoopbackServer server([&](const ReceivedRequest& r) {
      return r.overall == 1 ? Answer{"", drop} : Answer{Ok(std::to_string(r.overall))};
    });
    HttpClient client(ShortTimeouts());
    EXPECT_EQ(client.Get(server.Url("/a")), "0");
    const std::string message = FailureOf(client, server.Url("/b"));
    EXPECT_NE(message.find("before the reply"), std::string::npos) << message;
    EXPECT_NE(message.find(server.HostPort()), std::string::npos) << message;
    EXPECT_EQ(client.Get(server.Url("/c")), "2");
    const std::string host = server.HostPort();
    EXPECT_EQ(server.Connections(),
              (std::vector<std::string>{RequestBytes("/a", host) + RequestBytes("/b", host),
                                        RequestBytes("/c", host)}));
  }
}

TEST_F(HttpClientTest, NeverResendsOnAFreshConnectionOrAfterPartOfTheReply) {
  const std::string partial = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc";
  const struct {
    const char* name;
    std::vector<Answer> answers;  // the last one fails
    const char* message;
  } cases[] = {
      {"fresh connection closed", {{"", Then::kClose}}, "connection closed by"},
      {"fresh connection reset mid-reply", {{partial, Then::kReset}}, "reset"},
      {"kept connection closed mid-body",
       {{Ok("1")}, {partial, Then::kClose}},
       "middle of the reply"},
      {"kept connection reset mid-headers",
       {{Ok("1")}, {"HTTP/1.1 200 OK\r\nContent-", Then::kReset}},
       "reset"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server([&](const ReceivedRequest& r) {
      return r.overall < static_cast<int>(c.answers.size()) ? c.answers[r.overall]
                                                            : Answer{Ok("resent")};
    });
    HttpClient client(ShortTimeouts());
    for (std::size_t i = 0; i + 1 < c.answers.size(); ++i) client.Get(server.Url("/"));
    const std::string message = FailureOf(client, server.Url("/"));
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_NE(message.find(server.HostPort()), std::string::npos) << message;
    EXPECT_EQ(server.Requests().size(), c.answers.size());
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
      {Ok("ok", "Location: /next\r\n"), "HTTP 200 OK from "},
      {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", "HTTP 500 "},
      {"HTTP/1.1 101 Switching Protocols\r\n\r\n", "HTTP 101 "},
      {"HELLO THERE\r\n\r\n", "malformed reply from "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    LoopbackServer server([&](const ReceivedRequest& r) {
      return r.overall == 0 ? Answer{c.reply} : Answer{Ok("fine")};
    });
    HttpClient client(ShortTimeouts());
    const std::string message = FailureOf(client, server.Url("/"));
    EXPECT_EQ(message.find(c.message), 0u) << message;
    EXPECT_NE(message.find(server.HostPort()), std::string::npos) << message;
    EXPECT_EQ(client.Get(server.Url("/")), "fine");
    EXPECT_EQ(server.Connections().size(), 2u);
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
    HttpClient client(ShortTimeouts());
    const std::string message = FailureOf(client, server.Url("/"));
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
  EXPECT_EQ(client.Get(server.Url("/")), "ok");
}

TEST_F(HttpClientTest, LocationIsNamedInTheError) {
  Script({{"HTTP/1.1 302 Found\r\nLocation: http://elsewhere/x\r\nContent-Length: 0\r\n\r\n"}});
  EXPECT_NE(FailureOf(client_, server_.Url("/")).find("http://elsewhere/x"), std::string::npos);
}

TEST(HttpClientTimeout, ServerThatStopsAnsweringTimesOut) {
  const Answer stalls[] = {
      {"", Then::kHang},
      {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", Then::kHang},
  };
  for (const Answer& stall : stalls) {
    LoopbackServer server(
        [&](const ReceivedRequest& r) { return r.overall == 0 ? stall : Answer{Ok("ok")}; });
    HttpClient client(ShortTimeouts());
    const std::string message = FailureOf(client, server.Url("/"));
    EXPECT_EQ(message, "timed out waiting for the reply from " + server.HostPort());
    EXPECT_EQ(client.Get(server.Url("/")), "ok");
    EXPECT_EQ(server.Connections().size(), 2u);
  }
}

// A listener whose accept queue is full: the kernel drops further SYNs, so connecting hangs.
class FullBacklog {
 public:
  FullBacklog() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(listen_fd_, 0);
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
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
  HttpClient client(ShortTimeouts());
  const std::string where = "127.0.0.1:" + std::to_string(listener.port());
  EXPECT_EQ(FailureOf(client, "http://" + where + "/"), "timed out connecting to " + where);
}

TEST(HttpClientConnect, RefusedConnection) {
  std::uint16_t port = 0;
  {
    LoopbackServer gone;  // a port that was just free and is closed again
    port = gone.port();
  }
  HttpClient client(ShortTimeouts());
  const std::string where = "127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(FailureOf(client, "http://" + where + "/"), "connection refused: " + where);
}

TEST_F(HttpClientTest, SetDefaultHostClosesTheConnectionAndIsNeverContacted) {
  LoopbackServer lan;
  client_.Get(server_.Url("/1"));
  client_.SetDefaultHost(lan.HostPort());
  client_.Get(server_.Url("/2"));
  client_.Get(server_.Url("/3"));
  EXPECT_EQ(client_.default_host(), lan.HostPort());
  const std::string host = server_.HostPort();
  EXPECT_EQ(server_.Connections(),
            (std::vector<std::string>{RequestBytes("/1", host),
                                      RequestBytes("/2", host) + RequestBytes("/3", host)}));
  EXPECT_TRUE(lan.Connections().empty());
}

TEST_F(HttpClientTest, AnotherHostGetsAConnectionOfItsOwn) {
  LoopbackServer other;
  client_.Get(server_.Url("/"));
  client_.Get(other.Url("/"));
  client_.Get(server_.Url("/"));
  EXPECT_EQ(server_.Connections().size(), 2u);
  EXPECT_EQ(other.Connections().size(), 1u);
}

}  // namespace
}  // namespace tarvela::net
