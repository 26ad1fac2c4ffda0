// Saves replace their file atomically and never cost the user a catalogue.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fakes.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/folder_lock.h"
#include "store/tables.h"

namespace tarvela {
namespace {

namespace fs = std::filesystem;
using testing::ProgramDir;
using Rows = std::vector<TSpravRow>;

// One record in the on-disk form: fields parted by a bar, the record closed by a hash sign and CR
// LF. No test here saves a row with this content, so finding these bytes again proves that a file
// was left alone.
const std::string kOld = "old|dish|1#\r\n";

// Runs f and hands back the message of the EInOutError it raises; an exception of another type
// passes through to the test. When nothing is raised the test is marked as failed and the text is
// empty, so a search for a file name in it fails as well.
template <typename F>
std::string io_error_text(F f) {
  try {
    f();
  } catch (const EInOutError& e) {
    return e.what();
  }
  ADD_FAILURE() << "no EInOutError raised";
  return {};
}

// The entries of a folder; symbolic links are marked with a trailing "@".
std::set<std::string> names_in(const fs::path& dir) {
  // The error code makes a missing folder read as an empty set instead of raising, which the
  // "missing directory" case relies on when it lists sprav before and after the save.
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    names.insert(e.path().filename().string() + (e.is_symlink() ? "@" : ""));
  return names;
}

// stat follows links, so for a link this is the mode of the file it leads to. The mask keeps the
// permission, set-id and sticky bits and drops the file type.
unsigned mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

// A failed ASSERT only leaves this helper; the calling test goes on with the old mode and is
// reported as failed.
void set_mode(const fs::path& p, unsigned mode) {
  ASSERT_EQ(::chmod(p.c_str(), mode), 0) << p;
}

void loaded_dishes(Rows rows) {
  bluda_sprav.assign(rows);
  bluda_sprav.set_load_state(LoadState::Loaded);
}

// Arranges a folder in which saving sprav/bluda.dat cannot complete, then
// checks that the save raises an error naming the file (or, when the folder
// refuses the temporary file, the folder and why) and changes nothing.
void expect_failed_save(const std::function<void(ProgramDir&)>& arrange,
                        const std::string& named = "sprav/bluda.dat") {
  ProgramDir dir;
  dir.WriteBytes("sprav/bluda.dat", kOld);
  arrange(dir);
  const fs::path file = dir / "sprav/bluda.dat";
  std::error_code ec;
  // Asked after arrange has run, since some cases take the file away. The check follows links, so
  // a link to a real file counts, while a link loop gives false through the error code instead of
  // raising.
  const bool had_file = fs::is_regular_file(file, ec);
  const auto sprav_before = names_in(dir / "sprav");
  // usr is listed too because one case keeps the link's real file there, and a temporary file
  // could be left beside it.
  const auto usr_before = names_in(dir / "usr");

  loaded_dishes({{"new", "dish", "2"}});
  const std::string text = io_error_text([] { SaveBluda(); });
  // The closing quote and colon pin down the end of the quoted path. With "sprav" expected, a
  // message about sprav/bluda.dat does not match, because a slash follows the folder name there
  // instead of the quote.
  EXPECT_NE(text.find(path_to_name(dir / named) + "\": "), std::string::npos) << text;

  if (had_file) {
    EXPECT_EQ(dir.Read("sprav/bluda.dat"), kOld);
  }
  EXPECT_EQ(names_in(dir / "sprav"), sprav_before)
      << "a temporary file left behind, or a link replaced";
  EXPECT_EQ(names_in(dir / "usr"), usr_before)
      << "a temporary file left behind, or a link replaced";
  EXPECT_EQ(bluda_sprav.copy_rows(), (Rows{{"new", "dish", "2"}}));  // memory is intact
}

TEST(AtomicSave, ASaveThatCannotCompleteRaisesAndLeavesTheOldFile) {
  const struct {
    const char* what;
    std::function<void(ProgramDir&)> arrange;
    // Cases that leave this out expect the error to name the catalogue file; the missing folder
    // case expects the folder.
    std::string named = "sprav/bluda.dat";
  } cases[] = {
      // Refused by the write bits, so even for root.
      {"read-only file", [](ProgramDir& d) { set_mode(d / "sprav/bluda.dat", 0444); }},
      {"owner may only read", [](ProgramDir& d) { set_mode(d / "sprav/bluda.dat", 0400); }},
      {"link to a read-only file",
       [](ProgramDir& d) {
         // Moving the file keeps its bytes, so the later comparison with kOld, which reads through
         // the link, still applies to the real file.
         fs::rename(d / "sprav/bluda.dat", d / "usr/real.dat");
         set_mode(d / "usr/real.dat", 0444);
         // A relative link is resolved from the folder that holds it, here sprav, hence the step
         // up before usr.
         fs::create_symlink("../usr/real.dat", d / "sprav/bluda.dat");
       }},
      {"target is a directory",
       [](ProgramDir& d) {
         fs::remove(d / "sprav/bluda.dat");
         fs::create_directory(d / "sprav/bluda.dat");
       }},
      {"missing directory", [](ProgramDir& d) { fs::remove_all(d / "sprav"); }, "sprav"},
      {"symbolic link loop",
       [](ProgramDir& d) {
         fs::remove(d / "sprav/bluda.dat");
         // The two links point at each other, so resolving either never reaches a file. Listing
         // still shows both with their "@", which is how a save that replaced one of them would be
         // noticed.
         fs::create_symlink("loop.dat", d / "sprav/bluda.dat");
         fs::create_symlink("bluda.dat", d / "sprav/loop.dat");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_failed_save(c.arrange, c.named);
  }
}

TEST(AtomicSave, ReadOnlyDirectory) {
  if (testing::RunningAsRoot()) GTEST_SKIP() << "directory permissions do not stop root";
  // Mode 0555 leaves the folder readable and the file itself untouched. What fails is creating the
  // temporary file, so the error names the folder.
  expect_failed_save([](ProgramDir& d) { set_mode(d / "sprav", 0555); }, "sprav");
}

TEST(AtomicSave, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  ProgramDir dir;
  dir.WriteBytes("sprav/bluda.dat", kOld);
  // A reader that opened the old file keeps reading the old bytes: the new
  // file is put in place by rename, never by truncating the old one.
  const int reader = ::open((dir / "sprav/bluda.dat").c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);

  loaded_dishes({{"new", "dish", "2"}});
  SaveBluda();
  // The second save replaces a file that the first one put in place, so a temporary name still in
  // use would show up here.
  SaveBluda();
  EXPECT_EQ(dir.Read("sprav/bluda.dat"), "new|dish|2#\r\n");
  EXPECT_EQ(names_in(dir / "sprav"), (std::set<std::string>{"bluda.dat"}));

  // 64 bytes are more than either version of the file holds, so extra bytes behind the old content
  // would also be seen.
  char buf[64] = {};
  const ssize_t n = ::pread(reader, buf, sizeof buf, 0);
  ::close(reader);
  // A failed read gives -1, which must not be turned into a huge length; it becomes an empty
  // string and the comparison fails cleanly.
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), kOld);
}

TEST(AtomicSave, NewFileKeepsTheOldPermissions) {
  ProgramDir dir;
  // 0200 lets the owner write but not read, so replacing such a file must not depend on reading
  // the old one.
  for (unsigned mode : {0600u, 0640u, 0664u, 0200u}) {
    SCOPED_TRACE(mode);
    dir.WriteBytes("sprav/bluda.dat", kOld);
    set_mode(dir / "sprav/bluda.dat", mode);
    loaded_dishes({{"new"}});
    SaveBluda();
    EXPECT_EQ(mode_of(dir / "sprav/bluda.dat"), mode);
    // The mode has been checked by now; it is opened up because the owner could not read back a
    // file left at 0200.
    set_mode(dir / "sprav/bluda.dat", 0600);
    EXPECT_EQ(dir.Read("sprav/bluda.dat"), "new#\r\n");
  }
  // A file that did not exist gets what a new file gets under the umask.
  fs::remove(dir / "sprav/bluda.dat");
  // The umask belongs to the whole process, so it is put back right after the save. A new file
  // asks for 0666, and 0666 without the bits of 027 is 0640.
  const mode_t old_mask = ::umask(027);
  SaveBluda();
  ::umask(old_mask);
  EXPECT_EQ(mode_of(dir / "sprav/bluda.dat"), 0640u);
}

TEST(AtomicSave, SymbolicLinkIsFollowedAndStaysALink) {
  ProgramDir dir;
  fs::create_directories(dir / "store/deeper");
  dir.WriteBytes("store/deeper/bluda.dat", kOld);
  dir.WriteBytes("store/ingred.dat", kOld);
  // The mode is set on the file at the end of the chain, which differs from what a new file would
  // usually get, so the check below shows that the mode was taken from there.
  set_mode(dir / "store/deeper/bluda.dat", 0640);
  // A relative link through a second link, and an absolute one.
  fs::create_symlink("deeper/bluda.dat", dir / "store/hop.dat");
  fs::create_symlink("../store/hop.dat", dir / "sprav/bluda.dat");
  fs::create_symlink(dir / "store/ingred.dat", dir / "sprav/ingred.dat");

  loaded_dishes({{"new", "dish"}});
  SaveBluda();
  ingred_sprav.assign({{"a", "b", "0", "1", "2", "3", "4", "5"}});
  // Set by hand because the table was filled without a load, while the link leads to an existing
  // file that the guard would protect.
  ingred_sprav.set_load_state(LoadState::Loaded);
  SaveIngred();

  EXPECT_EQ(names_in(dir / "sprav"), (std::set<std::string>{"bluda.dat@", "ingred.dat@"}));
  EXPECT_EQ(fs::read_symlink(dir / "sprav/bluda.dat"), "../store/hop.dat");
  EXPECT_EQ(dir.Read("store/deeper/bluda.dat"), "new|dish#\r\n");
  EXPECT_EQ(mode_of(dir / "store/deeper/bluda.dat"), 0640u);
  EXPECT_EQ(dir.Read("store/ingred.dat"), "a|b|0|1|2|3|4|5#\r\n");
  // The temporary file could have been made beside the first link, the second link or the real
  // file, so all three folders are listed.
  EXPECT_EQ(names_in(dir / "store/deeper"), (std::set<std::string>{"bluda.dat"}));
  EXPECT_EQ(names_in(dir / "store"), (std::set<std::string>{"deeper", "hop.dat@", "ingred.dat"}));
}

TEST(AtomicSave, WriteFileAtomicServesOtherFilesToo) {
  ProgramDir dir;
  const fs::path page = dir / "usr/Борщ.htm";
  write_file_atomic(page, "<html>");
  // The first call creates the page and the second replaces it, so both paths are used without any
  // catalogue or load state.
  write_file_atomic(page, "<html>2");
  EXPECT_EQ(dir.Read("usr/Борщ.htm"), "<html>2");
  set_mode(page, 0444);
  // The refusal comes from the missing write bits of the page, even though its folder would allow
  // a rename over it.
  const std::string text = io_error_text([&] { write_file_atomic(page, "x"); });
  EXPECT_NE(text.find(path_to_name(page)), std::string::npos) << text;
  set_mode(page, 0644);
  EXPECT_EQ(dir.Read("usr/Борщ.htm"), "<html>2");
  EXPECT_EQ(names_in(dir / "usr"), (std::set<std::string>{"Борщ.htm"}));
}

TEST(AtomicSave, ANameAsLongAsTheFileSystemAllowsCanBeSaved) {
  ProgramDir dir;
  // 255 bytes, the longest name a Linux file system takes: a long Cyrillic
  // dish name of 125 letters makes a page name of this length.
  std::string name;
  // Each letter takes two bytes in UTF-8: 125 letters make 250 bytes, and the five of "1.htm"
  // bring the name to 255.
  for (int i = 0; i < 125; ++i) name += "щ";
  name += "1.htm";
  ASSERT_EQ(name.size(), 255u);
  // No room is left in the name, so a temporary name built by adding to the final one would be too
  // long for the file system.
  write_file_atomic(dir / "usr" / name, "<html>");
  write_file_atomic(dir / "usr" / name, "<html>2");
  EXPECT_EQ(dir.Read("usr/" + name), "<html>2");
  EXPECT_EQ(names_in(dir / "usr"), (std::set<std::string>{name}));
}

TEST(AtomicSave, TemporaryNamesOfThisProcessIdLeftFromBeforeDoNotStopASave) {
  ProgramDir dir;
  dir.WriteBytes("sprav/bluda.dat", kOld);
  // What a killed process of the same id would have left, under the names a
  // counter would give.
  const std::string pid = std::to_string(::getpid());
  std::set<std::string> planted;
  // Covers counters 0 to 255, so a scheme that counts up from zero meets a taken name on each of
  // its first 256 tries.
  for (int i = 0; i < 256; ++i) {
    const std::string name = ".tarvela-" + pid + "-" + std::to_string(i) + ".tmp";
    dir.WriteBytes("sprav/" + name, "stale");
    planted.insert(name);
  }
  loaded_dishes({{"new"}});
  SaveBluda();
  EXPECT_EQ(dir.Read("sprav/bluda.dat"), "new#\r\n");
  planted.insert("bluda.dat");
  // The planted files must all survive: saving steps around names that are taken and neither
  // overwrites nor removes them.
  EXPECT_EQ(names_in(dir / "sprav"), planted);
}

TEST(AtomicSave, TheNewFileKeepsTheOwnerAndGroup) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "only root may give a file to another user";
  ProgramDir dir;
  dir.WriteBytes("sprav/bluda.dat", kOld);
  // The ids need not belong to real accounts, since the kernel stores plain numbers.
  ASSERT_EQ(::chown((dir / "sprav/bluda.dat").c_str(), 4321, 4322), 0);
  set_mode(dir / "sprav/bluda.dat", 0600);
  loaded_dishes({{"new"}});
  SaveBluda();
  struct stat st {};
  ASSERT_EQ(::stat((dir / "sprav/bluda.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
  // The mode is checked along with the owner, because a change of owner must not open the file to
  // others.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// --- leftovers of killed saves ------------------------------------------------

pid_t a_finished_process() {
  // The child leaves through _exit so that it does not run the parent's exit handlers or flush its
  // copied output buffers. Waiting for it matters too: an ended child that has not been waited for
  // still holds its process id.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

constexpr const char* kHex = "0123456789abcdef";

// A file of the temporary pattern that a live save holds: made and locked as
// a save makes it, kept until the object goes.
struct LiveTemporary {
  explicit LiveTemporary(const fs::path& file)
      : fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600)) {
    EXPECT_GE(fd, 0) << file;
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  }
  ~LiveTemporary() { ::close(fd); }
  int fd;
};

TEST(StaleTemporaries, OnlyUnlockedFilesOfExactlyOurPatternAreRemoved) {
  ProgramDir dir;
  const std::string gone = std::to_string(a_finished_process());
  const std::string mine = std::to_string(::getpid());
  const std::string alive = std::to_string(::getppid());
  const std::string hex = kHex;
  const std::vector<std::string> leftovers = {
      "sprav/.tarvela-" + gone + "-" + hex + ".tmp", ".tarvela-" + gone + "-" + hex + ".tmp",
      "usr/.tarvela-" + gone + "-ffffffffffffffff.tmp",
      "sprav/.tarvela-" + mine + "-0000000000000000.tmp",
      // Another process's id means nothing: a save in another PID namespace
      // shows an id of its own there. Only the lock tells a live save.
      "sprav/.tarvela-" + alive + "-" + hex + ".tmp"};
  const std::vector<std::string> kept = {"sprav/.tarvela-" + gone + "-3.tmp",
                                         "sprav/.tarvela-" + gone + "-0f3a.tmp",
                                         "sprav/.tarvela-" + gone + "-0123456789ABCDEF.tmp",
                                         "sprav/.tarvela-" + gone + "-0123456789abcdef0.tmp",
                                         "sprav/.tarvela-" + gone + "-0123456789abcdeg.tmp",
                                         "sprav/.tarvela-0" + gone + "-" + hex + ".tmp",
                                         "sprav/.tarvela--" + hex + ".tmp",
                                         "sprav/.tarvela-x-" + hex + ".tmp",
                                         "sprav/.tarvela-" + gone + ".tmp",
                                         "sprav/tarvela-" + gone + "-" + hex + ".tmp",
                                         "sprav/.tarvela-" + gone + "-" + hex + ".tmp.bak",
                                         "sprav/bluda.dat"};
  for (const auto& name : leftovers) dir.WriteBytes(name, "x");
  for (const auto& name : kept) dir.WriteBytes(name, "x");
  const std::string live = "sprav/.tarvela-" + gone + "-fedcba9876543210.tmp";
  LiveTemporary saving(dir / live);
  fs::create_directory(dir / ("sprav/.tarvela-" + gone + "-aaaaaaaaaaaaaaaa.tmp"));

  std::set<fs::path> removed;
  for (const auto& p : remove_stale_temporaries(dir.path())) removed.insert(p);
  std::set<fs::path> expected;
  for (const auto& name : leftovers) expected.insert(dir / name);
  EXPECT_EQ(removed, expected);
  for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::exists(dir / live));
  EXPECT_TRUE(fs::is_directory(dir / ("sprav/.tarvela-" + gone + "-aaaaaaaaaaaaaaaa.tmp")));
  EXPECT_TRUE(remove_stale_temporaries(dir.path()).empty());
}

TEST(StaleTemporaries, NothingIsRemovedWhileAnotherWriterHoldsTheFolder) {
  ProgramDir dir;
  const std::string name =
      "sprav/.tarvela-" + std::to_string(a_finished_process()) + "-" + std::string(kHex) + ".tmp";
  dir.WriteBytes(name, "x");
  const pid_t other = ::fork();
  if (other == 0) {
    const int fd = ::open((dir / kLockFile).c_str(), O_RDWR | O_CREAT, 0600);
    ::_exit(fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? (::sleep(2), 0) : 1);
  }
  // The other writer has the lock once the file shows it held.
  for (int i = 0; i < 200 && FolderLock::try_take(dir.path()); ++i) ::usleep(10000);
  EXPECT_TRUE(remove_stale_temporaries(dir.path()).empty());
  EXPECT_TRUE(fs::exists(dir / name));
  ::kill(other, SIGKILL);
  ::waitpid(other, nullptr, 0);
  EXPECT_EQ(remove_stale_temporaries(dir.path()).size(), 1u);
}

// A folder that cannot hold the lock file (read-only, or a folder in its
// place) has nothing of ours to remove, and the start goes on.
TEST(StaleTemporaries, AFolderWithoutALockFileIsLeftAndStartUpGoesOn) {
  ProgramDir dir;
  fs::create_directory(dir / kLockFile);
  const std::string name =
      "sprav/.tarvela-" + std::to_string(a_finished_process()) + "-" + std::string(kHex) + ".tmp";
  dir.WriteBytes(name, "x");
  EXPECT_TRUE(remove_stale_temporaries(dir.path()).empty());
  EXPECT_TRUE(fs::exists(dir / name));
}

// A program started in a PID namespace of its own (a container sharing the
// data folder) sees none of this process's ids: the save's lock alone keeps
// its temporary file.
TEST(StaleTemporaries, ACleanUpInAnotherPidNamespaceLeavesALiveSave) {
  ProgramDir dir;
  const std::string name =
      "sprav/.tarvela-" + std::to_string(::getpid()) + "-" + std::string(kHex) + ".tmp";
  LiveTemporary saving(dir / name);
  const std::string stale =
      "sprav/.tarvela-" + std::to_string(::getpid()) + "-1111111111111111.tmp";
  dir.WriteBytes(stale, "x");
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    char verdict = 'u';  // unshare refused
    if (::unshare(CLONE_NEWUSER | CLONE_NEWPID) == 0) {
      const pid_t inner = ::fork();  // the first child of the new namespace is its process 1
      if (inner == 0) {
        const auto removed = remove_stale_temporaries(dir.path());
        ::_exit(::getpid() == 1 && removed.size() == 1 ? 0 : 1);
      }
      int status = 0;
      ::waitpid(inner, &status, 0);
      verdict = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 'y' : 'n';
    }
    (void)!::write(report[1], &verdict, 1);
    ::_exit(0);
  }
  ::close(report[1]);
  char verdict = 0;
  (void)!::read(report[0], &verdict, 1);
  ::close(report[0]);
  ::waitpid(child, nullptr, 0);
  if (verdict == 'u') GTEST_SKIP() << "this machine does not let a test unshare a PID namespace";
  EXPECT_EQ(verdict, 'y');
  EXPECT_TRUE(fs::exists(dir / name));
  EXPECT_FALSE(fs::exists(dir / stale));
}

// --- what is not a regular file -------------------------------------------------

TEST(Loads, WhatIsNotARegularFileIsRefusedBeforeAnyRead) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* message;
  } kinds[] = {
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "not a regular file"},
      {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "not a regular file"},
      {"directory", [](const fs::path& p) { fs::create_directory(p); }, "Is a directory"},
  };
  // The three loaders share one signature, so each can be tried against each kind of entry.
  const std::vector<std::pair<const char*, void (*)()>> loads = {{"sprav/bluda.dat", LoadBluda},
                                                                 {"sprav/ingred.dat", LoadIngred},
                                                                 {"profiles.dat", LoadProfiles}};
  for (const auto& k : kinds) {
    for (const auto& [file, load] : loads) {
      SCOPED_TRACE(std::string(k.what) + " " + file);
      ProgramDir dir;
      k.make(dir / file);
      // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end, so a
      // load that did not check the type first would hang here instead of raising.
      const std::string text = io_error_text(load);
      EXPECT_NE(text.find(path_to_name(dir / file)), std::string::npos) << text;
      EXPECT_NE(text.find(k.message), std::string::npos) << text;
    }
  }
}

// --- the lost-data guard ------------------------------------------------------

struct Catalogue {
  const char* file;
  // A reference to the global table, so rows added through it are the ones that save writes.
  TSprav& table;
  void (*load)();
  void (*save)();
};

std::vector<Catalogue> catalogues() {
  return {{"sprav/ingred.dat", ingred_sprav, LoadIngred, SaveIngred},
          {"sprav/bluda.dat", bluda_sprav, LoadBluda, SaveBluda}};
}

TEST(LostDataGuard, ASkippedLoadNeverReplacesTheFile) {
  for (const auto& c : catalogues()) {
    SCOPED_TRACE(c.file);
    ProgramDir dir;
    dir.WriteBytes(c.file, kOld);
    dir.WriteBytes("profiles.dat", "");
    // LoadProfiles raises on a file without write permission, even an empty one.
    set_mode(dir / "profiles.dat", 0444);
    // The start-up chain stops at the read-only profile file, so neither
    // catalogue is loaded; then the user adds one record.
    EXPECT_THROW(LoadProfiles(), EInOutError);
    // The table now holds this single record; saving it would swap the whole old catalogue for one
    // line.
    c.table.push_back({"one", "new", "record"});
    const std::string text = io_error_text(c.save);
    EXPECT_NE(text.find(path_to_name(dir / c.file)), std::string::npos) << testing::U(text);
    EXPECT_EQ(dir.Read(c.file), kOld);
    EXPECT_EQ(names_in(dir / "sprav").size(), 1u);
  }
}

TEST(LostDataGuard, AFailedLoadNeverReplacesAFileThatExists) {
  for (const auto& c : catalogues()) {
    SCOPED_TRACE(c.file);
    ProgramDir dir;
    fs::create_directory(dir / c.file);  // the load fails on reading
    EXPECT_THROW(c.load(), EInOutError);
    // The obstacle is replaced by a good file after the load has failed. The save must still
    // refuse, so it has to go by the remembered load state and not by how the file looks now.
    fs::remove(dir / c.file);
    dir.WriteBytes(c.file, kOld);
    c.table.push_back({"x"});
    EXPECT_THROW(c.save(), EInOutError);
    EXPECT_EQ(dir.Read(c.file), kOld);
  }
}

TEST(LostDataGuard, AMissingFileSavesNormallyAndThenAlways) {
  for (const auto& c : catalogues()) {
    SCOPED_TRACE(c.file);
    {
      ProgramDir dir;  // skipped load, no file
      c.table.push_back({"a"});
      // With no file on disk there is nothing to lose, so a table that was never loaded may be
      // saved.
      c.save();
      EXPECT_EQ(dir.Read(c.file), "a#\r\n");
    }
    ProgramDir dir;  // failed load: file not found
    EXPECT_THROW(c.load(), EInOutError);
    c.table.push_back({"a"});
    c.save();
    EXPECT_EQ(dir.Read(c.file), "a#\r\n");
    // Once saved, the table is the file's content: later saves go through.
    c.table.push_back({"b"});
    c.save();
    EXPECT_EQ(dir.Read(c.file), "a#\r\nb#\r\n");
    c.load();
    c.table.push_back({"c"});
    c.save();
    // The load replaces the rows: two from the file and the added one make three. Had it appended
    // to the two in memory, there would be five.
    EXPECT_EQ(c.table.size(), 3u);
  }
}

TEST(LostDataGuard, ProfilesThatFailedToLoadAreNotSaved) {
  ProgramDir dir;
  std::string old(TProfile::kSize, '\0');
  // The first byte is the length of the name and the name follows it; the rest of the record stays
  // zero, so the id is empty.
  old[0] = 3;
  old.replace(1, 3, "Ann");
  dir.WriteBytes("profiles.dat", old);
  set_mode(dir / "profiles.dat", 0444);
  EXPECT_THROW(LoadProfiles(), EInOutError);
  EXPECT_TRUE(profiles.empty());
  // The file is writable again before the save, so the refusal below can only come from the failed
  // load.
  set_mode(dir / "profiles.dat", 0644);
  profiles.emplace_back().set_name("Bob");
  EXPECT_THROW(SaveProfiles(), EInOutError);
  EXPECT_EQ(dir.Read("profiles.dat"), old);
}

// --- what a load skipped ----------------------------------------------------------

TEST(IgnoredText, TheFirstSaveKeepsTheOldFileAsBak) {
  const std::string with_tail = "a|b|1#\r\nhalf|a record";
  for (const auto& c : catalogues()) {
    SCOPED_TRACE(c.file);
    ProgramDir dir;
    dir.WriteBytes(c.file, with_tail);
    set_mode(dir / c.file, 0640);
    c.load();
    // The complete record "a|b|1#" with its CR LF takes bytes 0 to 7. The unfinished text starts
    // at offset 8 and is 13 bytes long.
    ASSERT_EQ(c.table.ignored(), (std::vector<IgnoredText>{{8, 13}}));
    c.table.push_back({"new"});
    c.save();
    const std::string bak = std::string(c.file) + ".bak";
    EXPECT_EQ(dir.Read(bak), with_tail);
    EXPECT_EQ(mode_of(dir / bak), 0640u);
    // "new#" and CR LF are six bytes, so this checks that the added record closes the file.
    EXPECT_EQ(dir.Read(c.file).substr(dir.Read(c.file).size() - 6), "new#\r\n");
    // The table is the file's content now: later saves keep no copy.
    dir.WriteBytes(bak, "older");
    // The marker text in the copy would be overwritten if this save made a backup again.
    c.save();
    EXPECT_EQ(dir.Read(bak), "older");
    EXPECT_EQ(names_in(dir / "sprav").size(), 2u);
  }
  // A file read whole gets no copy.
  ProgramDir dir;
  dir.WriteBytes("sprav/bluda.dat", kOld);
  LoadBluda();
  SaveBluda();
  EXPECT_EQ(names_in(dir / "sprav"), (std::set<std::string>{"bluda.dat"}));
}

TEST(IgnoredText, AnOlderBackupIsNeverReplacedTheNextFreeNumberIsTaken) {
  ProgramDir dir;
  const std::vector<std::string> tails = {"first lost text", "second", "third"};
  for (const auto& tail : tails) {
    dir.WriteBytes("sprav/bluda.dat", "a|b|1#\r\n" + tail);
    LoadBluda();
    SaveBluda();
  }
  EXPECT_EQ(dir.Read("sprav/bluda.dat.bak"), "a|b|1#\r\nfirst lost text");
  EXPECT_EQ(dir.Read("sprav/bluda.dat.bak.1"), "a|b|1#\r\nsecond");
  EXPECT_EQ(dir.Read("sprav/bluda.dat.bak.2"), "a|b|1#\r\nthird");
  // A gap is filled before the numbers go on.
  fs::remove(dir / "sprav/bluda.dat.bak.1");
  EXPECT_EQ(keep_backup(dir / "sprav/bluda.dat"), dir / "sprav/bluda.dat.bak.1");
}

TEST(IgnoredText, AProfileFileWithAPartialRecordIsKeptAsBakAtTheFirstSave) {
  ProgramDir dir;
  std::string bytes(TProfile::kSize + 76, '\0');
  bytes[0] = 3;
  bytes.replace(1, 3, "Ann");
  bytes.replace(TProfile::kSize, 5, "tail!");
  dir.WriteBytes("profiles.dat", bytes);
  set_mode(dir / "profiles.dat", 0600);
  LoadProfiles();
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_EQ(profiles_ignored_bytes, 76u);
  SaveProfiles();
  EXPECT_EQ(dir.Read("profiles.dat.bak"), bytes);
  EXPECT_EQ(mode_of(dir / "profiles.dat.bak"), 0600u);
  EXPECT_EQ(dir.Read("profiles.dat").size(), TProfile::kSize);
  // Whole now: no further copy.
  SaveProfiles();
  EXPECT_FALSE(fs::exists(dir / "profiles.dat.bak.1"));
}

}  // namespace
}  // namespace tarvela
