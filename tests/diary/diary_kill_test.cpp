// The program and tarvela-cli killed while they write to the diary, 200 times
// in all: the file stays whole, and every meal whose keeping was reported is there.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "app/main_unit.h"
#include "calc/calc_unit.h"
#include "diary/diary_unit.h"
#include "fakes.h"

namespace tarvela {
namespace {

using testing::W;
constexpr int kKills = 100;  // each of the program and the CLI
constexpr const char* kDate = "2027-01-31";

struct Reaper {
  pid_t pid;
  ~Reaper() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
};

// Every mass the child reported as kept, one a line.
std::set<std::string> read_reported(int fd) {
  std::string all;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) all.append(buf, static_cast<size_t>(n));
  std::set<std::string> out;
  for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
    out.insert(all.substr(start, end - start));
  return out;
}

class DiaryKilled : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteUtf8("sprav/ingred.dat", "Овощи|Морковь|0|0,24|0,93|9,58|41|88,29#\r\n");
    dir.WriteUtf8("sprav/bluda.dat", "");
  }
  void TearDown() override { DestroyForms(); }
  std::set<std::string> kept_masses() {
    diary::Diary d(diary::Diary::file_in(dir.path()));  // refused if damaged
    EXPECT_EQ(d.integrity(), "ok");
    std::set<std::string> masses;
    for (const auto& it : d.day(kDate)) masses.insert(it.entry.mass);
    return masses;
  }
  testing::ProgramDir dir;
  testing::Fakes fakes;
};

// The program's own path: the calculator's «В дневник…» with the date and
// meal window answered, one meal after another, each reported once kept.
[[noreturn]] void program_child(const std::filesystem::path& dir, int first, int out) {
  try {
    CreateForms(dir);
    calc_form->FormShow();
    auto runner = std::make_shared<testing::ScriptedRunner>();
    ui::application().SetModalRunner(runner);
    runner->Always(*diary_entry_form, [](ui::Form&) {
      diary_entry_form->DateEdit.UserEdited(kDate);
      diary_entry_form->MealBox.UserPick(1);
      diary_entry_form->OkButton.UserClick();
    });
    for (int n = first;; ++n) {
      const std::string mass = std::to_string(n);
      calc_form->SetCalculation(
          {{W("Морковь"), mass, for_mass("0,24", mass), for_mass("88,29", mass),
            for_mass("9,58", mass), for_mass("0,93", mass), for_mass("41", mass)}});
      calc_form->DiaryButton.UserClick();
      const std::string line = mass + "\n";
      if (::write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(2);
    }
  } catch (...) {
    ::_exit(3);
  }
}

TEST_F(DiaryKilled, TheProgramWhileItKeepsMeals) {
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::set<std::string> reported;
  // How long the path takes here to keep its first meal: the kills fall around
  // it, as a sanitizer build on a busy machine takes many times a release one.
  long first_us = 0;
  {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const auto begun = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe_fds[0]);
      program_child(dir.path(), 500'000, pipe_fds[1]);
    }
    ::close(pipe_fds[1]);
    Reaper reaper{child};
    char c = 0;
    std::string first;
    while (::read(pipe_fds[0], &c, 1) == 1 && c != '\n') first += c;
    first_us = std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - begun)
                   .count();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    reaper.pid = 0;
    ::close(pipe_fds[0]);
    ASSERT_FALSE(first.empty()) << "the program's path kept no meal";
    reported.insert(first);
  }
  for (int kill = 0; kill < kKills; ++kill) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe_fds[0]);
      program_child(dir.path(), (kill + 1) * 1000, pipe_fds[1]);
    }
    ::close(pipe_fds[1]);
    Reaper reaper{child};
    // Before the first meal is kept, and over the next ones.
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<long>(first_us / 4, first_us * 2)(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    reaper.pid = 0;
    const std::set<std::string> now = read_reported(pipe_fds[0]);
    ::close(pipe_fds[0]);
    reported.insert(now.begin(), now.end());
  }
  const std::set<std::string> kept = kept_masses();
  RecordProperty("reported", static_cast<int>(reported.size()));
  RecordProperty("kept", static_cast<int>(kept.size()));
  EXPECT_GT(reported.size(), 1u) << "no kill fell after a meal was kept";
  for (const std::string& mass : reported) EXPECT_TRUE(kept.count(mass)) << mass;
}

TEST_F(DiaryKilled, TheCliWhileItKeepsMeals) {
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Starts `tarvela-cli diary add` keeping one item of the mass; its standard
  // output comes back through out_fd.
  auto start_cli = [this](const std::string& mass, int& out_fd) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return pid_t{-1};
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(pipe_fds[1], 1);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      const std::string data = dir.path().string(), item = "Морковь:" + mass;
      ::execl(TARVELA_CLI, TARVELA_CLI, "--data", data.c_str(), "diary", "add", kDate, "Обед",
              item.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipe_fds[1]);
    out_fd = pipe_fds[0];
    return child;
  };
  std::set<std::string> reported;
  // One run whole first: the kills fall over the time a run takes here, which
  // a sanitizer build on a busy machine makes many times a release build's.
  int out_fd = -1;
  const auto begun = std::chrono::steady_clock::now();
  const pid_t whole = start_cli("999", out_fd);
  ASSERT_GT(whole, 0);
  ::waitpid(whole, nullptr, 0);
  const auto run_us = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - begun)
                          .count();
  if (!read_reported(out_fd).empty()) reported.insert("999");
  ::close(out_fd);
  for (int kill = 0; kill < kKills; ++kill) {
    const std::string mass = std::to_string(kill + 1);
    const pid_t child = start_cli(mass, out_fd);
    ASSERT_GT(child, 0);
    Reaper reaper{child};
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<long>(0, static_cast<long>(run_us * 3 / 2))(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    reaper.pid = 0;
    // Its report comes after the commit.
    const std::set<std::string> out = read_reported(out_fd);
    ::close(out_fd);
    if (!out.empty()) reported.insert(mass);
  }
  const std::set<std::string> kept = kept_masses();
  RecordProperty("reported", static_cast<int>(reported.size()));
  RecordProperty("kept", static_cast<int>(kept.size()));
  RecordProperty("run_us", static_cast<int>(run_us));
  EXPECT_GT(reported.size(), 1u) << "no kill fell after a meal was kept";
  for (const std::string& mass : reported) EXPECT_TRUE(kept.count(mass)) << mass;
}

// Not killed: the diary window open over the file while tarvela-cli keeps
// meals and the calculator keeps its own; neither waits long or loses one.
TEST_F(DiaryKilled, TheWindowAndTheCliAtOnce) {
  CreateForms(dir.path());
  calc_form->FormShow();
  fakes.runner->Always(*diary_entry_form, [](ui::Form&) {
    diary_entry_form->DateEdit.UserEdited(kDate);
    diary_entry_form->MealBox.UserPick(2);
    diary_entry_form->OkButton.UserClick();
  });
  diary_form->ShowModal();  // its connection stays open
  const pid_t cli = ::fork();
  if (cli == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    for (int n = 1; n <= 20; ++n) {
      const pid_t one = ::fork();
      if (one == 0) {
        const std::string data = dir.path().string(), item = "Морковь:" + std::to_string(n);
        ::execl(TARVELA_CLI, TARVELA_CLI, "--data", data.c_str(), "diary", "add", kDate, "Обед",
                item.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
      }
      int status = 0;
      ::waitpid(one, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ::_exit(1);
    }
    ::_exit(0);
  }
  Reaper reaper{cli};
  for (int n = 101; n <= 120; ++n) {
    const std::string mass = std::to_string(n);
    calc_form->SetCalculation(
        {{W("Морковь"), mass, for_mass("0,24", mass), for_mass("88,29", mass),
          for_mass("9,58", mass), for_mass("0,93", mass), for_mass("41", mass)}});
    calc_form->DiaryButton.UserClick();
  }
  int status = 0;
  ASSERT_EQ(::waitpid(cli, &status, 0), cli);
  reaper.pid = 0;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a CLI run failed";
  diary_form->ShowModal();  // and the window, shown again, has them all
  const auto& days = diary_form->DayList.Items();
  for (size_t i = 0; i < days.size(); ++i)
    if (days[i].find("31.01.2027") != std::string::npos)
      diary_form->DayList.UserSelect(static_cast<int>(i));
  EXPECT_EQ(diary_form->ShownItems().size(), 40u);
  EXPECT_EQ(kept_masses().size(), 40u);
}

}  // namespace
}  // namespace tarvela
