// Saves killed at random moments: the catalogue on disk is always exactly the
// old or the new content, and the next start leaves no temporary file behind.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/main_unit.h"
#include "fakes.h"
#include "store/tables.h"

namespace tarvela {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<TSpravRow>;

constexpr int kIngredients = 20000;
constexpr int kKills = 200;

Rows catalogue(int variant) {
  Rows rows;
  rows.reserve(kIngredients);
  for (int i = 0; i < kIngredients; ++i) {
    const std::string n = std::to_string(i * (variant + 1));
    rows.push_back({"Cat" + std::to_string(i % 40), "Ingredient " + std::to_string(i), "0",
                    n + ",5", std::to_string(variant), "3,25", n, "50"});
  }
  return rows;
}

// The temporary files of saves in the folder and its sprav/ and usr/.
std::vector<std::string> temporaries(const fs::path& dir) {
  std::vector<std::string> found;
  for (const fs::path& d : {dir, dir / "sprav", dir / "usr"})
    for (const auto& e : fs::directory_iterator(d))
      if (e.path().filename().string().starts_with(".tarvela-")) found.push_back(e.path());
  return found;
}

// A failed check ends the test early: the child must not outlive it.
struct Reaper {
  pid_t pid;
  ~Reaper() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
};

// The program's start in a child: the main window's creation cleans up and
// loads; then, when told to, the child saves the two catalogues in turn until
// it is killed.
pid_t start_child(const fs::path& dir, const Rows& a, const Rows& b, int started[2], int go[2]) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  ::close(started[0]);
  ::close(go[1]);  // so that the child ends when the test does
  try {
    Tmain_form form(dir);
    form.FormCreate();
    char c = 's';
    if (::write(started[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(2);
    for (unsigned i = 0;; ++i) {
      ingred_sprav.assign(i % 2 ? a : b);
      SaveIngred();
    }
  } catch (...) {
    ::_exit(3);
  }
}

TEST(SavesKilledAtRandom, LeaveOneOfTheTwoContentsAndNoTemporaryFileAfterTheNextStart) {
  testing::Fakes fakes;
  testing::ProgramDir dir;
  const Rows a = catalogue(0), b = catalogue(1);
  const std::string bytes_a = serialize_catalogue(a), bytes_b = serialize_catalogue(b);
  dir.WriteBytes("sprav/ingred.dat", bytes_a);
  dir.WriteBytes("sprav/bluda.dat", "DISH|Ingredient 1|100|||#\r\n");

  // How long one turn of the child's loop takes, so that the kills fall
  // anywhere within a few saves.
  ingred_sprav.set_load_state(LoadState::Loaded);
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 4; ++i) {
    ingred_sprav.assign(i % 2 ? a : b);
    SaveIngred();
  }
  const auto turn = (std::chrono::steady_clock::now() - t0) / 4;
  const auto window = std::chrono::duration_cast<std::chrono::microseconds>(turn * 3);

  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int left_temporary = 0, saw_a = 0, saw_b = 0;
  for (int kill = 0; kill <= kKills; ++kill) {
    int started[2], go[2];
    ASSERT_EQ(::pipe(started), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = start_child(dir.path(), a, b, started, go);
    Reaper reaper{child};
    char c = 0;
    ASSERT_EQ(::read(started[0], &c, 1), 1) << "the child did not start";
    ASSERT_EQ(temporaries(dir.path()), std::vector<std::string>{}) << "after start " << kill;
    if (kill == kKills) {  // the last start only checks what the last kill left
      ::kill(child, SIGKILL);
    } else {
      ASSERT_EQ(::write(go[1], "g", 1), 1);
      std::this_thread::sleep_for(std::chrono::microseconds(
          std::uniform_int_distribution<long>(0, window.count())(random)));
      ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    reaper.pid = 0;
    for (int fd : {started[0], started[1], go[0], go[1]}) ::close(fd);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;

    const std::string now = dir.Read("sprav/ingred.dat");
    ASSERT_TRUE(now == bytes_a || now == bytes_b)
        << "kill " << kill << " left a file of " << now.size() << " bytes";
    (now == bytes_a ? saw_a : saw_b)++;
    if (!temporaries(dir.path()).empty()) ++left_temporary;
  }
  // The kills must have met saves in flight, else the test proves nothing.
  std::printf(
      "%d kills: %d left a temporary file; the file held the one content %d times, "
      "the other %d times\n",
      kKills, left_temporary, saw_a, saw_b);
  EXPECT_GT(left_temporary, 0);
  EXPECT_GT(saw_a, 0);
  EXPECT_GT(saw_b, 0);
}

}  // namespace
}  // namespace tarvela
