#include "net/cookie_jar.h"

#include <gtest/gtest.h>

namespace tarvela::net {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

TEST(parse_cookie_date, ReadsTheFormatsServersSend) {
  const sys_seconds rfc_example = sys_days{1994y / 11 / 6} + 8h + 49min + 37s;
  const std::string same_moment[] = {
      "Sun, 06 Nov 1994 08:49:37 GMT",      // RFC 1123
      "Sunday, 06-Nov-94 08:49:37 GMT",     // RFC 850
      "Sun Nov  6 08:49:37 1994",           // asctime
      "Sun, 06-Nov-1994 08:49:37 GMT",      // Netscape
      "sun, 6 nov 1994 8:49:37 gmt",        // lower case, no leading zeros
      "06 November 1994 08:49:37",          // no weekday, long month
      "Sun,06 Nov 1994 08:49:37 GMT+0000",  // zone text is ignored
  };
  for (const std::string& text : same_moment) {
    EXPECT_EQ(parse_cookie_date(text), rfc_example) << text;
  }
  EXPECT_EQ(parse_cookie_date("Thu, 01 Jan 1970 00:00:00 GMT"), sys_seconds{});
  EXPECT_EQ(parse_cookie_date("Fri, 31 Dec 9999 23:59:59 GMT"),
            sys_days{9999y / 12 / 31} + 23h + 59min + 59s);
  EXPECT_EQ(parse_cookie_date("Wed, 01-Jan-69 00:00:00 GMT"), sys_days{2069y / 1 / 1});
}

TEST(parse_cookie_date, RefusesWhatIsNoDate) {
  const std::string cases[] = {
      "",
      "tomorrow",
      "Sun, 06 Nov 1994",               // no time
      "Sun, 06 Nov 1994 24:00:00 GMT",  // hour out of range
      "Sun, 06 Nov 1994 08:60:00 GMT",
      "Sun, 32 Nov 1994 08:49:37 GMT",
      "Sun, 30 Feb 2020 08:49:37 GMT",  // no such day
      "Sun, 06 Nov 1600 08:49:37 GMT",  // before 1601
      "Sun, 06 Foo 1994 08:49:37 GMT",
  };
  for (const std::string& text : cases) {
    EXPECT_FALSE(parse_cookie_date(text).has_value()) << text;
  }
}

class CookieJarTest : public ::testing::Test {
 protected:
  void Advance(seconds by) { now_ += by; }

  system_clock::time_point now_ = sys_days{2024y / 3 / 1} + 12h;
  CookieJar jar_{[this] { return now_; }};
};

TEST_F(CookieJarTest, SendsLongerPathsFirstThenOlderCookies) {
  jar_.store("a=1; Path=/", "h", "/x/y/z");
  jar_.store("b=2; Path=/x/y", "h", "/x/y/z");
  jar_.store("c=3; Path=/x", "h", "/x/y/z");
  jar_.store("d=4; Path=/", "h", "/x/y/z");
  EXPECT_EQ(jar_.header_for("h", "/x/y/z"), "b=2; c=3; a=1; d=4");
}

TEST_F(CookieJarTest, SameNameDomainAndPathReplacesKeepingItsPlace) {
  jar_.store("a=1", "h", "/");
  jar_.store("b=2", "h", "/");
  jar_.store("a=3", "h", "/");
  jar_.store("a=4; Path=/p", "h", "/");  // another path: a cookie of its own
  EXPECT_EQ(jar_.header_for("h", "/"), "a=3; b=2");
  EXPECT_EQ(jar_.header_for("h", "/p"), "a=4; a=3; b=2");
  EXPECT_EQ(jar_.cookies().size(), 3u);
}

TEST_F(CookieJarTest, PathMatching) {
  jar_.store("plain=1; Path=/docs", "h", "/");
  jar_.store("slash=1; Path=/docs/", "h", "/");
  struct Case {
    std::string path, header;
  } cases[] = {
      {"/docs", "plain=1"},
      {"/docs/", "slash=1; plain=1"},
      {"/docs/web", "slash=1; plain=1"},
      {"/docsets", ""},
      {"/doc", ""},
      {"/", ""},
      {"/Docs", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(jar_.header_for("h", c.path), c.header) << c.path;
}

TEST_F(CookieJarTest, DefaultPathIsTheRequestsDirectory) {
  struct Case {
    std::string set_cookie, request_path, stored_path;
  } cases[] = {
      {"a=1", "/", "/"},
      {"a=1", "/page", "/"},
      {"a=1", "/dir/page", "/dir"},
      {"a=1", "/dir/sub/", "/dir/sub"},
      {"a=1", "", "/"},
      {"a=1; Path=rel", "/dir/page", "/dir"},
      {"a=1; Path=", "/dir/page", "/dir"},
  };
  for (const Case& c : cases) {
    CookieJar jar;
    jar.store(c.set_cookie, "h", c.request_path);
    ASSERT_EQ(jar.cookies().size(), 1u) << c.set_cookie;
    EXPECT_EQ(jar.cookies()[0].path, c.stored_path) << c.set_cookie << " from " << c.request_path;
  }
}

TEST_F(CookieJarTest, DomainMatching) {
  struct Case {
    std::string from_host, set_cookie, to_host;
    bool sent;
  } cases[] = {
      {"www.example.com", "a=1; Domain=example.com", "example.com", true},
      {"www.example.com", "a=1; Domain=example.com", "a.b.example.com", true},
      {"www.example.com", "a=1; Domain=.Example.COM", "sub.example.com", true},
      {"www.example.com", "a=1; Domain=example.com", "badexample.com", false},
      {"www.example.com", "a=1; Domain=example.com", "example.org", false},
      {"www.example.com", "a=1; Domain=other.com", "other.com", false},  // foreign: dropped
      {"www.example.com", "a=1; Domain=com", "www.example.com", false},  // a whole TLD
      {"www.example.com", "a=1; Domain=", "www.example.com", true},      // attribute ignored
      {"example.com", "a=1", "example.com", true},
      {"example.com", "a=1", "www.example.com", false},  // host-only
      {"localhost", "a=1; Domain=localhost", "localhost", true},
      {"localhost", "a=1; Domain=localhost", "sub.localhost", false},  // became host-only
      {"127.0.0.1", "a=1; Domain=0.0.1", "127.0.0.1", false},          // no suffixes of addresses
      {"127.0.0.1", "a=1", "127.0.0.1", true},
      {"127.0.0.1", "a=1", "localhost", false},
  };
  for (const Case& c : cases) {
    CookieJar jar;
    jar.store(c.set_cookie, c.from_host, "/");
    EXPECT_EQ(jar.header_for(c.to_host, "/"), c.sent ? "a=1" : "")
        << c.set_cookie << " from " << c.from_host << " to " << c.to_host;
  }
}

TEST_F(CookieJarTest, MaxAgeExpiresTheCookie) {
  jar_.store("a=1; Max-Age=60", "h", "/");
  Advance(59s);
  EXPECT_EQ(jar_.header_for("h", "/"), "a=1");
  Advance(1s);
  EXPECT_EQ(jar_.header_for("h", "/"), "");
  EXPECT_TRUE(jar_.cookies().empty());

  jar_.store("long=1; Max-Age=99999999999999999999999", "h", "/");  // must not overflow
  Advance(hours(24 * 365 * 100));
  EXPECT_EQ(jar_.header_for("h", "/"), "long=1");
}

TEST_F(CookieJarTest, ExpiresFollowsTheClock) {
  jar_.store("a=1; Expires=Fri, 01 Mar 2024 13:00:00 GMT", "h", "/");
  EXPECT_EQ(jar_.header_for("h", "/"), "a=1");
  Advance(1h);
  EXPECT_EQ(jar_.header_for("h", "/"), "");
}

TEST_F(CookieJarTest, MaxAgeWinsOverExpires) {
  jar_.store("keep=1; Expires=Thu, 01 Jan 2004 00:00:00 GMT; Max-Age=100", "h", "/");
  jar_.store("drop=1; Max-Age=0; Expires=Sat, 01 Jan 2050 00:00:00 GMT", "h", "/");
  EXPECT_EQ(jar_.header_for("h", "/"), "keep=1");
}

TEST_F(CookieJarTest, ZeroNegativeOrPastExpiryDeletes) {
  const std::string deleting[] = {
      "a=x; Max-Age=0",
      "a=x; Max-Age=-1",
      "a=x; Expires=Thu, 01 Jan 1970 00:00:00 GMT",
  };
  for (const std::string& set_cookie : deleting) {
    jar_.store("a=1", "h", "/");
    jar_.store("b=2", "h", "/");
    jar_.store(set_cookie, "h", "/");
    EXPECT_EQ(jar_.header_for("h", "/"), "b=2") << set_cookie;
  }
}

TEST_F(CookieJarTest, UnreadableExpiryLeavesASessionCookie) {
  const std::string cases[] = {
      "a=1; Max-Age=abc", "a=1; Max-Age=1x",   "a=1; Max-Age=",
      "a=1; Max-Age=+5",  "a=1; Expires=soon",
  };
  for (const std::string& set_cookie : cases) {
    CookieJar jar{[this] { return now_; }};
    jar.store(set_cookie, "h", "/");
    ASSERT_EQ(jar.cookies().size(), 1u) << set_cookie;
    EXPECT_FALSE(jar.cookies()[0].expiry.has_value()) << set_cookie;
    EXPECT_EQ(jar.header_for("h", "/"), "a=1") << set_cookie;
  }
}

TEST_F(CookieJarTest, ParsesLooselyAndDropsNamelessCookies) {
  jar_.store("  a = b c ; PATH = /x ; HttpOnly", "h", "/");
  jar_.store("novalue", "h", "/");
  jar_.store("=v", "h", "/");
  jar_.store("", "h", "/");
  jar_.store(" ; Path=/", "h", "/");
  jar_.store("e=", "h", "/");
  const std::vector<Cookie> cookies = jar_.cookies();
  ASSERT_EQ(cookies.size(), 2u);
  const Cookie& a = cookies[0];
  EXPECT_EQ(a.name, "a");
  EXPECT_EQ(a.value, "b c");
  EXPECT_EQ(a.path, "/x");
  EXPECT_TRUE(a.http_only);
  EXPECT_EQ(jar_.header_for("h", "/x"), "a=b c; e=");
}

TEST_F(CookieJarTest, ACookieWithAControlCharacterIsIgnoredWhole) {
  for (const std::string& bad : {std::string("a=b\0c", 5), std::string("a=b; Path=/\r"),
                                 std::string("a=\x1f"), std::string("a=b\x7f")}) {
    jar_.store(bad, "h", "/");
  }
  jar_.store("t=with\ttab", "h", "/");
  EXPECT_EQ(jar_.header_for("h", "/"), "t=with\ttab");
}

TEST_F(CookieJarTest, SecureCookiesNeverGoOverPlainHttp) {
  jar_.store("s=1; Secure", "h", "/");
  jar_.store("p=2", "h", "/");
  EXPECT_EQ(jar_.header_for("h", "/"), "p=2");
}

TEST_F(CookieJarTest, ACookieOfMoreThan4096BytesIsDroppedAndOneOfThatSizeKept) {
  const std::string attributes = "; Path=/";
  const std::string fits = "a=" + std::string(4096 - 2 - attributes.size(), 'x') + attributes;
  ASSERT_EQ(fits.size(), 4096u);
  jar_.store(fits, "h", "/");
  jar_.store("b=" + std::string(4095 - attributes.size(), 'y') + attributes, "h", "/");
  // The attributes count too.
  jar_.store("c=1; Path=/" + std::string(4096, 'p'), "h", "/");
  ASSERT_EQ(jar_.cookies().size(), 1u);
  EXPECT_EQ(jar_.cookies()[0].name, "a");
}

// A server that sets a new cookie with every reply would otherwise make each
// request carry all of them.
TEST_F(CookieJarTest, AHostKeepsItsFiftyNewestCookiesAndTheJarThreeThousand) {
  for (int i = 0; i < 1000; ++i)
    jar_.store("c" + std::to_string(i) + "=" + std::string(4000, 'v'), "h", "/");
  std::vector<Cookie> kept = jar_.cookies();
  ASSERT_EQ(kept.size(), 50u);
  EXPECT_EQ(kept.front().name, "c950");
  EXPECT_EQ(kept.back().name, "c999");
  EXPECT_LE(jar_.header_for("h", "/").size(), 50u * 4100);
  // A replaced cookie keeps its age: re-setting the oldest does not save it.
  jar_.store("c950=again", "h", "/");
  jar_.store("new=1", "h", "/");
  kept = jar_.cookies();
  EXPECT_EQ(kept.front().name, "c951");
  EXPECT_EQ(kept.back().name, "new");

  // Across hosts, the oldest of all goes beyond 3000; other hosts' limits are their own.
  CookieJar many([this] { return now_; });
  for (int host = 0; host < 70; ++host)
    for (int i = 0; i < 50; ++i)
      many.store("c" + std::to_string(i) + "=1", "h" + std::to_string(host), "/");
  const std::vector<Cookie> all = many.cookies();
  ASSERT_EQ(all.size(), 3000u);
  EXPECT_EQ(all.front().domain, "h10");  // 500 beyond: the first ten hosts' cookies
  EXPECT_EQ(many.header_for("h0", "/"), "");
  EXPECT_NE(many.header_for("h69", "/"), "");
}

}  // namespace
}  // namespace tarvela::net
