// Which folder holds the data, and how an installed program's folder is
// filled from the starting data without ever losing what the user has.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "fakes.h"
#include "store/data_folder.h"

namespace tarvela {
namespace {

namespace fs = std::filesystem;
using testing::ProgramDir;

TEST(LocateDataFolder, PortableWhenTheProgramsFolderHoldsSprav) {
  ProgramDir root;  // holds sprav/
  const DataFolder f = locate_data_folder(root.path(), {"/elsewhere", "/home/u"});
  EXPECT_EQ(f.path, root.path());
  EXPECT_TRUE(f.seed_from.empty());
}

TEST(LocateDataFolder, InstalledFolderFollowsTheEnvironment) {
  ProgramDir root;
  const fs::path bin = root / "usr/bin";
  fs::create_directories(bin);
  // A file named sprav does not make the folder portable.
  root.WriteBytes("usr/bin/sprav", "");
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/data/home", "/home/u", "/data/home/tarvela"},
      {"", "/home/u", "/home/u/.local/share/tarvela"},
      {"relative/data", "/home/u", "/home/u/.local/share/tarvela"},
      {"/data/home/", "/home/u", "/data/home/tarvela"},
  };
  for (const Case& c : cases) {
    const DataFolder f = locate_data_folder(bin, {c.xdg, c.home});
    EXPECT_EQ(f.path.lexically_normal(), fs::path(c.expected)) << "XDG_DATA_HOME=" << c.xdg;
    EXPECT_EQ(f.seed_from, root / "usr/share/tarvela");
  }
}

class PrepareDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root.WriteBytes("share/tarvela/sprav/ingred.dat", "Овощи|Морковь|0|0|0|0|0|0#\r\n");
    root.WriteBytes("share/tarvela/sprav/bluda.dat", "САЛАТ|МОРКОВЬ|100|||#\r\n");
    root.WriteBytes("share/tarvela/help.rtf", "{\\rtf1 help}");
    root.WriteBytes("share/tarvela/sprav/portions.json", "{\"САЛАТ\": 4}\n");
    root.WriteBytes("share/tarvela/sprav/measures.json", "{\"foods\": {}}\n");
    fs::create_directories(root / "share/tarvela/usr");
  }
  DataFolder Installed() const {
    return {root / "home/.local/share/tarvela", root / "share/tarvela"};
  }
  std::string Data(const std::string& rel) const {
    return root.Read("home/.local/share/tarvela/" + rel);
  }

  ProgramDir root;
};

TEST_F(PrepareDataFolder, FirstStartCreatesThePrivateFolderAndCopiesTheStartingData) {
  prepare_data_folder(Installed());
  const fs::path data = Installed().path;
  for (const char* rel : {"sprav/ingred.dat", "sprav/bluda.dat", "help.rtf", "sprav/portions.json",
                          "sprav/measures.json"})
    EXPECT_EQ(Data(rel), root.Read(std::string("share/tarvela/") + rel)) << rel;
  EXPECT_TRUE(fs::is_directory(data / "usr"));
  EXPECT_TRUE(fs::is_empty(data / "usr"));
  struct stat st {};
  ASSERT_EQ(::stat(data.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_FALSE(fs::exists(data / "profiles.dat"));  // the program's first load creates it
}

TEST_F(PrepareDataFolder, WhatTheUserHasIsNeverReplacedAndWhatIsMissingIsFilledIn) {
  prepare_data_folder(Installed());
  const fs::path data = Installed().path;
  root.WriteBytes("home/.local/share/tarvela/sprav/ingred.dat", "edited#\r\n");
  fs::remove(data / "help.rtf");
  // The user's own link to a file of theirs is followed, and left a link.
  root.WriteBytes("home/dishes.dat", "МОИ|БЛЮДА|1|||#\r\n");
  fs::remove(data / "sprav/bluda.dat");
  fs::create_symlink(root / "home/dishes.dat", data / "sprav/bluda.dat");

  prepare_data_folder(Installed());
  EXPECT_EQ(Data("sprav/ingred.dat"), "edited#\r\n");
  EXPECT_EQ(Data("help.rtf"), "{\\rtf1 help}");
  EXPECT_TRUE(fs::is_symlink(data / "sprav/bluda.dat"));
  EXPECT_EQ(Data("sprav/bluda.dat"), "МОИ|БЛЮДА|1|||#\r\n");
}

// The data folder of a user is theirs alone: one planted in a folder others
// may write (a shared XDG_DATA_HOME), or a catalogue in it that links to a
// file of another user, would let a save of theirs replace that file.
TEST_F(PrepareDataFolder, AFolderOthersMayWriteOrALinkOutOfTheUsersFilesIsRefused) {
  const fs::path data = Installed().path;
  const auto refused = [&](const char* what) {
    SCOPED_TRACE(what);
    try {
      prepare_data_folder(Installed());
      ADD_FAILURE() << "used";
    } catch (const DataFolderError& e) {
      EXPECT_EQ(e.kind(), DataFolderError::Kind::NotSafe);
      EXPECT_EQ(e.folder(), data);
      return e.reason();
    }
    return std::string();
  };
  prepare_data_folder(Installed());
  for (const char* dir : {"", "sprav", "usr"}) {
    for (const unsigned mode : {0770u, 0707u, 0777u}) {
      ::chmod((data / dir).c_str(), mode);
      EXPECT_NE(refused(dir).find("other users may write the folder"), std::string::npos);
      ::chmod((data / dir).c_str(), 0700);
    }
  }
  ::chmod(data.c_str(), 0755);  // readable by others is the usual, and fine
  EXPECT_NO_THROW(prepare_data_folder(Installed()));

  fs::remove(data / "sprav/ingred.dat");
  fs::create_symlink(root / "nowhere.dat", data / "sprav/ingred.dat");
  EXPECT_NE(refused("a link to nothing").find("symbolic link to nothing"), std::string::npos);
  EXPECT_FALSE(fs::exists(root / "nowhere.dat"));
  fs::remove(data / "sprav/ingred.dat");
  // /etc/passwd is root's: for any other user it is another user's file.
  if (::geteuid() != 0) {
    fs::create_symlink("/etc/passwd", data / "sprav/ingred.dat");
    EXPECT_NE(refused("a link to another user's file").find("a file of another user"),
              std::string::npos);
    fs::remove(data / "sprav/ingred.dat");
  }
  EXPECT_NO_THROW(prepare_data_folder(Installed()));
}

// Another user's folder: only root can make one for the test.
TEST_F(PrepareDataFolder, AnotherUsersFolderIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  prepare_data_folder(Installed());
  const fs::path data = Installed().path;
  ASSERT_EQ(::chown(data.c_str(), 65534, 65534), 0);
  EXPECT_THROW(prepare_data_folder(Installed()), DataFolderError);
  ASSERT_EQ(::chown(data.c_str(), 0, 0), 0);
  // As root, a catalogue linked to another user's file.
  root.WriteBytes("theirs.dat", "x#\r\n");
  ASSERT_EQ(::chown((root / "theirs.dat").c_str(), 65534, 65534), 0);
  fs::remove(data / "sprav/ingred.dat");
  fs::create_symlink(root / "theirs.dat", data / "sprav/ingred.dat");
  try {
    prepare_data_folder(Installed());
    ADD_FAILURE() << "used";
  } catch (const DataFolderError& e) {
    EXPECT_NE(e.reason().find("a file of another user"), std::string::npos) << e.reason();
  }
}

// A first start on a full disk says what the copy met, rather than leaving
// the load to report a missing file. A limit on the size of files a process
// may write fails the copy's write as a full disk would (with EFBIG), for
// root too.
TEST_F(PrepareDataFolder, ACopyThatCannotBeWrittenIsReportedWithItsReason) {
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    std::string said = "no error";
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{8, 8};
    ::setrlimit(RLIMIT_FSIZE, &small);
    try {
      prepare_data_folder(Installed());
    } catch (const DataFolderError& e) {
      said = (e.kind() == DataFolderError::Kind::CannotCopy ? "copy: " : "other: ") + e.reason();
    }
    (void)!::write(report[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(report[1]);
  std::string said;
  char buf[512];
  for (ssize_t n; (n = ::read(report[0], buf, sizeof buf)) > 0;)
    said.append(buf, static_cast<size_t>(n));
  ::close(report[0]);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(said.rfind("copy: sprav/ingred.dat: ", 0), 0u) << said;
  EXPECT_NE(said.find(std::system_category().message(EFBIG)), std::string::npos) << said;
  // Nothing half-written is left to pass for the catalogue.
  EXPECT_FALSE(fs::exists(Installed().path / "sprav/ingred.dat"));
}

TEST_F(PrepareDataFolder, APortableFolderIsLeftAsItIs) {
  fs::remove_all(root / "usr");
  prepare_data_folder({root.path(), {}});
  EXPECT_FALSE(fs::exists(root / "usr"));
  EXPECT_FALSE(fs::exists(root / "help.rtf"));
}

}  // namespace
}  // namespace tarvela
