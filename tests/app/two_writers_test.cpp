// The program and tarvela-cli (a second process) write one data folder: a
// change of either is never lost without the user's word.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_unit.h"
#include "fakes.h"
#include "ingred/ingred_unit.h"
#include "store/cp1251.h"
#include "store/tables.h"
#include "ui/application.h"

namespace tarvela {
namespace {

using testing::U;
using testing::W;
namespace fs = std::filesystem;

// tarvela-cli on the folder, as another process; its exit status.
pid_t start_cli(const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    std::vector<char*> argv = {const_cast<char*>(TARVELA_CLI)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(TARVELA_CLI, argv.data());
    ::_exit(127);
  }
  return pid;
}
int wait_for(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string csv_of(const std::string& prefix, int count) {
  std::string csv = "category,name,fat,protein,carbohydrates,kcal,water\n";
  for (int i = 0; i < count; ++i) csv += "Крупы," + prefix + std::to_string(i) + ",1.5,2,3,40,50\n";
  return csv;
}

class TwoWriters : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteUtf8("sprav/ingred.dat", "Молочные|Молоко|0|3,2|2,8|4,7|60|88#\r\n");
    dir.WriteUtf8("sprav/bluda.dat", "САЛАТ|МОЛОКО|100|Налить|5|САЛАТ#\r\n");
  }
  void TearDown() override { DestroyForms(); }

  // Imports the CSV into the folder from another process.
  void ImportElsewhere(const std::string& csv, const std::string& name) {
    const fs::path file = dir.path() / name;
    std::ofstream(file) << csv;
    ASSERT_EQ(wait_for(start_cli(
                  {"--data", dir.path().string(), "import-csv", "ingredients", file.string()})),
              0);
  }

  testing::ProgramDir dir;
  testing::Fakes fakes;
};

const std::string kQuestion =
    "Файл «sprav/ingred.dat» изменён другой программой после загрузки. Заменить его вашими "
    "изменениями?";

TEST_F(TwoWriters, AnImportWhileTheProgramIsOpenIsKeptUnlessTheUserSaysYes) {
  CreateForms(dir.path());
  ingred_form->Edit1.SetText(W("Овощи"));
  ingred_form->Edit2.SetText(W("Свёкла"));
  ingred_form->ToolButton2Click();
  ImportElsewhere(csv_of("Гречка ", 1), "import.csv");
  const std::string imported = dir.Read("sprav/ingred.dat");
  ASSERT_NE(U(imported).find("Гречка 0"), std::string::npos);

  // «Нет», the default: the file keeps the import, the window its change.
  fakes.messages->confirm_answer = false;
  ingred_form->ToolButton5Click();
  EXPECT_EQ(fakes.messages->questions, std::vector<std::string>{W(kQuestion)});
  EXPECT_EQ(dir.Read("sprav/ingred.dat"), imported);
  EXPECT_TRUE(ingred_form->Modified());
  EXPECT_EQ(U(ingred_sprav.at(1).at(1)), "Свёкла");

  // «Да» replaces it, and the next save has nothing to ask.
  fakes.messages->confirm_answer = true;
  ingred_form->ToolButton5Click();
  EXPECT_EQ(fakes.messages->questions.size(), 2u);
  EXPECT_EQ(U(dir.Read("sprav/ingred.dat")).find("Гречка"), std::string::npos);
  EXPECT_NE(U(dir.Read("sprav/ingred.dat")).find("Свёкла"), std::string::npos);
  EXPECT_FALSE(ingred_form->Modified());
  ingred_form->ToolButton5Click();
  EXPECT_EQ(fakes.messages->questions.size(), 2u);
}

TEST_F(TwoWriters, EveryFileTheProgramSavesAsksWhenChangedAndOnlyThen) {
  CreateForms(dir.path());
  const struct {
    const char* file;
    void (*change)();
    void (*save)();
  } files[] = {
      {"sprav/bluda.dat",
       [] {
         bluda_sprav.push_back({"СУП", "МОЛОКО", "50", "", "", ""});
       },
       SaveBluda},
      {"sprav/ingred.dat",
       [] {
         ingred_sprav.push_back({"a", "bcd", "0", "0", "0", "0", "0", "0"});
       },
       SaveIngred},
      {"profiles.dat", [] { profiles.emplace_back().set_name("Bob"); }, SaveProfiles},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    fakes.messages->questions.clear();
    f.change();
    f.save();  // unchanged on disk: no question
    EXPECT_TRUE(fakes.messages->questions.empty());
    dir.WriteBytes(f.file, "another program's#\r\n");
    fakes.messages->confirm_answer = false;
    f.change();
    f.save();
    ASSERT_EQ(fakes.messages->questions.size(), 1u);
    EXPECT_EQ(U(fakes.messages->questions[0]),
              "Файл «" + std::string(f.file) +
                  "» изменён другой программой после загрузки. Заменить его вашими изменениями?");
    EXPECT_EQ(dir.Read(f.file), "another program's#\r\n");
  }
}

TEST_F(TwoWriters, TwoImportsAtOnceBothLand) {
  // Large enough that the two overlap: without the folder's lock one of them
  // lost the other's rows about every second time.
  const int rows = 20000;
  std::ofstream(dir / "a.csv") << csv_of("Альфа ", rows);
  std::ofstream(dir / "b.csv") << csv_of("Бета ", rows);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    dir.WriteUtf8("sprav/ingred.dat", "Молочные|Молоко|0|3,2|2,8|4,7|60|88#\r\n");
    const std::string data = dir.path().string();
    const pid_t a =
        start_cli({"--data", data, "import-csv", "ingredients", (dir / "a.csv").string()});
    const pid_t b =
        start_cli({"--data", data, "import-csv", "ingredients", (dir / "b.csv").string()});
    EXPECT_EQ(wait_for(a), 0);
    EXPECT_EQ(wait_for(b), 0);
    LoadIngred();
    EXPECT_EQ(ingred_sprav.size(), 1u + 2 * rows);
  }
}

}  // namespace
}  // namespace tarvela
