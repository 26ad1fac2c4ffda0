/*
 * Checks how environment variables turn into program settings, and where the program finds its own
 * folder. The settings tests go through one helper that forks a child with a chosen environment
 * and reads its answer back over a pipe, as lines in a fixed order. Expected values are mostly
 * compared with what an empty environment gives, so the tests do not repeat the built-in defaults.
 * The parent should not call settings() itself, because a forked child would inherit the values
 * already read.
 */
#include "store/settings.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "store/tables.h"

namespace tarvela {
namespace {

// Cleared in the child before each try, so that values set in the shell running the tests cannot
// leak in. The order matches the lines sent back.
const char* const kVariables[] = {"TARVELA_SITE_URL",           "TARVELA_CONTACT_EMAIL",
                                  "TARVELA_EXCHANGE_HOST",      "TARVELA_LAN_HOST",
                                  "TARVELA_CONNECT_TIMEOUT_MS", "TARVELA_REPLY_TIMEOUT_MS"};

// settings() reads the environment once per process, so each environment is
// tried in a child process, which sends the settings back as six lines.
std::vector<std::string> settings_under(const std::map<std::string, std::string>& env) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    for (const char* name : kVariables) ::unsetenv(name);
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    // The first call in this process, made only after the environment is complete.
    const Settings& s = settings();
    std::ostringstream out;
    out << s.site_url << '\n'
        << s.contact_email << '\n'
        << s.exchange_host << '\n'
        << s.lan_host << '\n'
        << s.connect_timeout.count() << '\n'
        << s.reply_timeout.count() << '\n';
    const std::string text = out.str();
    // The result goes into the exit status, because a failed expectation in the child would not
    // reach the parent's test report.
    const bool sent =
        ::write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(sent ? 0 : 1);
  }
  ::close(fds[1]);
  std::string text;
  char buf[512];
  // Reading ends when no write end is open any more, which is why the parent closes its own first.
  // The pipe is drained before the wait, so the child cannot block on a full pipe.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Settings, BuiltInDefaultsAndTheirOverrides) {
  const auto defaults = settings_under({});
  ASSERT_EQ(defaults.size(), 6u);
  for (const auto& value : defaults) EXPECT_FALSE(value.empty());
  EXPECT_GT(std::stol(defaults[4]), 0);
  EXPECT_GT(std::stol(defaults[5]), 0);

  const auto overridden = settings_under({{"TARVELA_SITE_URL", "http://127.0.0.1:8080/"},
                                          {"TARVELA_CONTACT_EMAIL", "test@localhost"},
                                          {"TARVELA_EXCHANGE_HOST", "127.0.0.1:9000"},
                                          {"TARVELA_LAN_HOST", "127.0.0.2"},
                                          {"TARVELA_CONNECT_TIMEOUT_MS", "250"},
                                          {"TARVELA_REPLY_TIMEOUT_MS", "1500"}});
  EXPECT_EQ(overridden, (std::vector<std::string>{"http://127.0.0.1:8080/", "test@localhost",
                                                  "127.0.0.1:9000", "127.0.0.2", "250", "1500"}));
}

TEST(Settings, EmptyOrInvalidValuesKeepTheDefaults) {
  const auto defaults = settings_under({});
  // "12abc" and "1.5" begin with a valid number, so the whole text has to be a number for it to
  // count.
  for (const std::string bad : {"", "0", "-5", "12abc", "abc", "1.5"}) {
    SCOPED_TRACE("'" + bad + "'");
    const auto s = settings_under({{"TARVELA_CONNECT_TIMEOUT_MS", bad},
                                   {"TARVELA_REPLY_TIMEOUT_MS", bad},
                                   {"TARVELA_SITE_URL", ""}});
    EXPECT_EQ(s, defaults);
  }
}

TEST(Settings, TimeLimitsAboveADayAreADay) {
  // A day is 24 * 60 * 60 * 1000 = 86400000 milliseconds. The third value is the largest signed
  // 64-bit number and the fourth does not fit in 64 bits at all, yet both are cut to a day and not
  // treated as invalid.
  const struct {
    const char* value;
    const char* read_as;
  } cases[] = {
      {"86400000", "86400000"},
      {"86400001", "86400000"},
      {"9223372036854775807", "86400000"},
      {"99999999999999999999999", "86400000"},
      {"1", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const auto s = settings_under(
        {{"TARVELA_CONNECT_TIMEOUT_MS", c.value}, {"TARVELA_REPLY_TIMEOUT_MS", c.value}});
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[4], c.read_as);
    EXPECT_EQ(s[5], c.read_as);
  }
}

TEST(ExecutableDir, IsTheFolderOfTheRunningProgram) {
  const std::filesystem::path dir = executable_dir();
  EXPECT_TRUE(dir.is_absolute());
  // Not the working directory: the name the program was started by.
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / program_invocation_short_name));
}

}  // namespace
}  // namespace tarvela
