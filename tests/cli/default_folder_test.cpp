// Without --data the companion works in the program's own data folder, and an
// installed program's folder is made ready only by a command that needs it.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "fakes.h"

namespace tarvela::cli {
namespace {

namespace fs = std::filesystem;

// Keeps the shared data and the user's folder under one temporary root, so that a test can see
// which of the two a command read or wrote.
class DefaultFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root.WriteUtf8("share/sprav/ingred.dat", "Овощи|Морковь|0|0,24|0,93|9,58|41|88,29#\r\n");
    root.WriteUtf8("share/sprav/bluda.dat", "САЛАТ|МОРКОВЬ|100|Натереть|5|САЛАТ#\r\n");
  }
  // Passes a callback instead of a path; run calls it when it needs the default folder, and asked
  // counts those calls.
  int Run(std::vector<std::string> args) {
    std::ostringstream out, err_text;
    const int status = run(
        args,
        [&] {
          ++asked;
          return installed;
        },
        out, err_text);
    err = err_text.str();
    return status;
  }

  testing::ProgramDir root;
  // Built from root, so it must stay declared below it. The first path is the user's folder, which
  // does not exist at the start; the second holds the data it is filled from.
  DataFolder installed{root / "home/tarvela", root / "share"};
  int asked = 0;
  std::string err;
};

TEST_F(DefaultFolder, ACommandFillsTheInstalledFolderOnceAndKeepsTheUsersEdits) {
  EXPECT_EQ(Run({"check"}), kOk) << err;
  EXPECT_EQ(root.Read("home/tarvela/sprav/bluda.dat"), root.Read("share/sprav/bluda.dat"));
  EXPECT_TRUE(fs::is_directory(installed.path / "usr"));

  // The edit differs from the shared file, so a second filling would bring back САЛАТ and the next
  // command would not find the soup.
  root.WriteUtf8("home/tarvela/sprav/bluda.dat", "СУП|МОРКОВЬ|300|Варить|30|СУП#\r\n");
  EXPECT_EQ(Run({"dish", "суп"}), kOk) << err;
  EXPECT_EQ(root.Read("home/tarvela/sprav/bluda.dat"),
            testing::W("СУП|МОРКОВЬ|300|Варить|30|СУП#\r\n"));
}

TEST_F(DefaultFolder, HelpAndDataElsewhereLeaveItAlone) {
  testing::ProgramDir other;
  other.WriteUtf8("sprav/ingred.dat", "Овощи|Лук|0|0|0|0|0|0#\r\n");
  other.WriteUtf8("sprav/bluda.dat", "");
  EXPECT_EQ(Run({"--help"}), kOk);
  EXPECT_EQ(Run({"help", "check"}), kOk);
  EXPECT_EQ(Run({"--data", other.path().string(), "check"}), kOk) << err;
  // Neither help nor an explicit folder may even ask for the default one.
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(fs::exists(installed.path));
}

TEST_F(DefaultFolder, AFolderThatCannotBeCreatedIsBadData) {
  // An ordinary file takes the name of the parent directory, so the folder below it cannot be
  // created.
  root.WriteBytes("home", "");
  EXPECT_EQ(Run({"check"}), kBadData);
  EXPECT_NE(err.find("cannot create the data folder " + installed.path.string()), std::string::npos)
      << err;
}

}  // namespace
}  // namespace tarvela::cli
