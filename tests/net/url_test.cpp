#include "net/url.h"

#include <gtest/gtest.h>

#include "net/http_client.h"

namespace tarvela::net {
namespace {

struct UrlCase {
  std::string url;
  std::string host, host_header;
  std::uint16_t port;
  std::string target, path;
};

TEST(parse_url, SplitsWellFormedUrls) {
  const std::string cp1251 = "\xC0\xC1\xDF\xE0\xFF";
  const UrlCase cases[] = {
      {"http://example.com/rbase.php?crc=5&action=ri&msg=A|B", "example.com", "example.com", 80,
       "/rbase.php?crc=5&action=ri&msg=A|B", "/rbase.php"},
      {"http://Example.COM:8080", "example.com", "Example.COM:8080", 8080, "/", "/"},
      {"HTTP://h?x=1", "h", "h", 80, "/?x=1", "/"},
      {"http://h:080/a", "h", "h:080", 80, "/a", "/a"},
      {"http://h/a\\b?m=c\\d", "h", "h", 80, "/a/b?m=c/d", "/a/b"},
      {"http:\\\\h\\x", "h", "h", 80, "/x", "/x"},
      {"http://h/p?m=A#B|C", "h", "h", 80, "/p?m=A", "/p"},
      {"http://h#top", "h", "h", 80, "/", "/"},
      {"http://h/?m=" + cp1251 + "%20|&=+%?", "h", "h", 80, "/?m=" + cp1251 + "%20|&=+%?", "/"},
      {"http://[::1]:81/x", "::1", "[::1]:81", 81, "/x", "/x"},
  };
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.url);
    const Url url = parse_url(c.url);
    EXPECT_EQ(url.host, c.host);
    EXPECT_EQ(url.host_header, c.host_header);
    EXPECT_EQ(url.port, c.port);
    EXPECT_EQ(url.target, c.target);
    EXPECT_EQ(url.path, c.path);
  }
}

TEST(parse_url, RefusesWhatCannotBeSent) {
  const std::string cases[] = {
      "https://h/",     "ftp://h/",           "h/x",
      "http://",        "http:///x",          "http://h:/",
      "http://h:0/",    "http://h:65536/",    "http://h:8a/",
      "http://u@h/",    "http://h /",         "http://[::1/",
      "http://h/a b",   "http://h/a\tb",      "http://h/a\x7f",
      "http://h/a\x01", "http://h/a\r\nX: y",
  };
  for (const std::string& url : cases) {
    EXPECT_THROW(parse_url(url), HttpError) << url;
  }
}

TEST(parse_url, NamesAnUnsupportedScheme) {
  try {
    parse_url("https://example.com/");
    FAIL() << "no error";
  } catch (const HttpError& e) {
    EXPECT_NE(std::string(e.what()).find("https"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace tarvela::net
