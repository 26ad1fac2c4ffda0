// The data folder's lock keeps two writers apart, and a file changed by
// another program is told apart from the one this process read.

#include "store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "fakes.h"
#include "store/errors.h"

namespace tarvela {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ProgramDir;

// A second process that holds the folder's lock until told to let go.
class OtherWriter {
 public:
  explicit OtherWriter(const fs::path& folder) {
    int up[2], down[2];
    EXPECT_EQ(::pipe(up), 0);
    EXPECT_EQ(::pipe(down), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(up[0]);
      ::close(down[1]);
      // Its own open of the lock file, as another program's: a forked copy
      // of this process's held locks would only count.
      const int fd = ::open((folder / kLockFile).c_str(), O_RDWR | O_CREAT, 0600);
      if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) ::_exit(1);
      char c = 'l';
      if (::write(up[1], &c, 1) != 1) ::_exit(3);
      if (::read(down[0], &c, 1) < 0) ::_exit(4);
      ::_exit(0);
    }
    ::close(up[1]);
    ::close(down[0]);
    release_ = down[1];
    char c = 0;
    locked_ = ::read(up[0], &c, 1) == 1;
    ::close(up[0]);
  }
  ~OtherWriter() { finish(); }
  bool locked() const { return locked_; }
  // Lets go of the lock and waits for the process; its exit status.
  int finish() {
    if (pid_ <= 0) return -1;
    ::close(release_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool locked_ = false;
};

TEST(FolderLock, ASecondProcessWaitsABoundedTimeThenGetsAClearError) {
  ProgramDir dir;
  OtherWriter other(dir.path());
  ASSERT_TRUE(other.locked());

  const auto start = std::chrono::steady_clock::now();
  try {
    FolderLock lock(dir.path(), 200ms);
    FAIL() << "took a lock another process holds";
  } catch (const EInOutError& e) {
    const std::string text = testing::U(e.what());
    EXPECT_NE(text.find(dir.path().string()), std::string::npos) << text;
    EXPECT_NE(text.find("занята другой программой"), std::string::npos) << text;
  }
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
  EXPECT_FALSE(FolderLock::try_take(dir.path()).has_value());

  EXPECT_EQ(other.finish(), 0);
  EXPECT_TRUE(FolderLock::try_take(dir.path()).has_value());
}

TEST(FolderLock, AWaitingWriterGoesOnOnceTheOtherLetsGo) {
  ProgramDir dir;
  OtherWriter other(dir.path());
  ASSERT_TRUE(other.locked());
  std::thread release([&] {
    std::this_thread::sleep_for(100ms);
    other.finish();
  });
  EXPECT_NO_THROW(FolderLock lock(dir.path(), 10s));
  release.join();
}

TEST(FolderLock, TakenAgainByTheSameProcessItCountsAndHoldsToTheLastRelease) {
  ProgramDir dir;
  {
    FolderLock outer(dir.path());
    {
      FolderLock inner(dir.path(), 0ms);  // would deadlock on a second flock
      EXPECT_TRUE(FolderLock::held(dir.path()));
    }
    EXPECT_TRUE(FolderLock::held(dir.path()));
    OtherWriter other(dir.path());
    EXPECT_FALSE(other.locked());
  }
  EXPECT_FALSE(FolderLock::held(dir.path()));
  OtherWriter other(dir.path());
  EXPECT_TRUE(other.locked());
}

TEST(FolderLock, AFolderThatCannotHoldTheLockFileIsAnError) {
  ProgramDir dir;
  EXPECT_THROW(FolderLock(dir / "missing"), EInOutError);
  EXPECT_FALSE(FolderLock::held(dir / "missing"));
}

TEST(FileStamp, ARewriteOrReplacementIsAChangeAndATouchFreeReadIsNot) {
  ProgramDir dir;
  const std::string rel = "sprav/ingred.dat";
  dir.WriteBytes(rel, "a|b#\r\n");
  remember_file(dir.path(), rel);
  EXPECT_FALSE(changed_since_remembered(dir.path(), rel));
  (void)dir.Read(rel);
  EXPECT_FALSE(changed_since_remembered(dir.path(), rel));

  // Same size, new content: the modification time in nanoseconds tells.
  std::this_thread::sleep_for(2ms);
  std::ofstream(dir / rel, std::ios::binary | std::ios::trunc) << "c|d#\r\n";
  EXPECT_TRUE(changed_since_remembered(dir.path(), rel));

  remember_file(dir.path(), rel);
  const FileStamp before = stamp_of(dir / rel);
  dir.WriteBytes("sprav/other", "c|d#\r\n");
  fs::rename(dir / "sprav/other", dir / rel);  // another program's atomic save
  EXPECT_NE(stamp_of(dir / rel).inode, before.inode);
  EXPECT_TRUE(changed_since_remembered(dir.path(), rel));

  // A file that was missing when read and is there now has changed too.
  remember_file(dir.path(), "sprav/bluda.dat");
  dir.WriteBytes("sprav/bluda.dat", "");
  EXPECT_TRUE(changed_since_remembered(dir.path(), "sprav/bluda.dat"));
  // One never read has nothing to lose.
  EXPECT_FALSE(changed_since_remembered(dir.path(), "profiles.dat"));
  forget_remembered_files();
}

TEST(FileStamp, OnlyAChangedFileIsPutToTheQuestion) {
  ProgramDir dir;
  const std::string rel = "sprav/bluda.dat";
  dir.WriteBytes(rel, "x#\r\n");
  remember_file(dir.path(), rel);
  std::vector<std::string> asked;
  bool answer = false;
  confirm_replace_changed = [&](const std::string& r) {
    asked.push_back(r);
    return answer;
  };
  EXPECT_TRUE(may_replace(dir.path(), rel));
  EXPECT_TRUE(asked.empty());

  dir.WriteBytes(rel, "changed elsewhere#\r\n");
  EXPECT_FALSE(may_replace(dir.path(), rel));
  answer = true;
  EXPECT_TRUE(may_replace(dir.path(), rel));
  EXPECT_EQ(asked, (std::vector<std::string>{rel, rel}));
  confirm_replace_changed = nullptr;
  forget_remembered_files();
}

}  // namespace
}  // namespace tarvela
