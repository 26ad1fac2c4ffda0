// Which folder holds the data, and how an installed program's folder is
// filled from the starting data without ever losing what the user has.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
  fs::create_symlink("nowhere.dat", data / "sprav/bluda.dat.tmp");
  fs::remove(data / "sprav/bluda.dat");
  fs::rename(data / "sprav/bluda.dat.tmp", data / "sprav/bluda.dat");  // a link that leads nowhere

  prepare_data_folder(Installed());
  EXPECT_EQ(Data("sprav/ingred.dat"), "edited#\r\n");
  EXPECT_EQ(Data("help.rtf"), "{\\rtf1 help}");
  EXPECT_TRUE(fs::is_symlink(data / "sprav/bluda.dat"));
  EXPECT_FALSE(fs::exists(data / "sprav/nowhere.dat"));
}

TEST_F(PrepareDataFolder, TheStartingPortionsComeOnlyWithTheStartingDishes) {
  prepare_data_folder(Installed());
  fs::remove(Installed().path / "sprav/portions.json");
  prepare_data_folder(Installed());
  EXPECT_FALSE(fs::exists(Installed().path / "sprav/portions.json"))
      << "the user's own dishes would get the shipped counts";
}

TEST_F(PrepareDataFolder, TheStartingMeasuresComeOnlyWithTheStartingFoods) {
  prepare_data_folder(Installed());
  fs::remove(Installed().path / "sprav/measures.json");
  prepare_data_folder(Installed());
  EXPECT_FALSE(fs::exists(Installed().path / "sprav/measures.json"))
      << "the user's own catalogue would get measures for foods it may not have";
}

TEST_F(PrepareDataFolder, AMissingStartingFileIsLeftOut) {
  fs::remove(root / "share/tarvela/sprav/bluda.dat");
  prepare_data_folder(Installed());
  EXPECT_TRUE(fs::exists(Installed().path / "sprav/ingred.dat"));
  EXPECT_FALSE(fs::exists(Installed().path / "sprav/bluda.dat"));
}

TEST_F(PrepareDataFolder, AFolderThatCannotBeCreatedIsNamed) {
  // A plain file where a folder should be stops even root.
  root.WriteBytes("home/.local", "");
  try {
    prepare_data_folder(Installed());
    FAIL() << "no error";
  } catch (const DataFolderError& e) {
    EXPECT_EQ(e.folder(), Installed().path);
    EXPECT_NE(std::string(e.what()).find(Installed().path.string()), std::string::npos);
  }
  root.WriteBytes("elsewhere/tarvela/sprav", "");
  EXPECT_THROW(prepare_data_folder({root / "elsewhere/tarvela", root / "share/tarvela"}),
               DataFolderError);
}

TEST_F(PrepareDataFolder, APortableFolderIsLeftAsItIs) {
  fs::remove_all(root / "usr");
  prepare_data_folder({root.path(), {}});
  EXPECT_FALSE(fs::exists(root / "usr"));
  EXPECT_FALSE(fs::exists(root / "help.rtf"));
}

}  // namespace
}  // namespace tarvela
