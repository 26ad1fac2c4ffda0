#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fstream>

#include <filesystem>

#include "app/help_unit.h"
#include "app/main_unit.h"
#include "fakes.h"
#include "ingred/ingred_unit.h"
#include "store/errors.h"
#include "store/measures.h"
#include "store/settings.h"
#include "store/tables.h"
#include "ui/application.h"

namespace tarvela {
namespace {

using testing::U;
using testing::W;
namespace fs = std::filesystem;

class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteUtf8("sprav/ingred.dat",
                  "Молочные|Молоко|0|3,2|2,8|4,7|60|88#\r\nОвощи|Морковь|0|0,1|1,3|6,9|35|88#\r\n");
    dir.WriteUtf8("sprav/bluda.dat", "САЛАТ|МОРКОВЬ|100|Натереть|5|САЛАТ#\r\n");
  }
  void TearDown() override { DestroyForms(); }

  void Start() { CreateForms(dir.path()); }
  std::vector<std::string> Messages() const { return fakes.messages->texts(); }

  testing::ProgramDir dir;
  testing::Fakes fakes;
};

TEST_F(StartUp, LoadsAllThreeFilesAndCreatesTheWindowsInOrder) {
  Start();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(ingred_sprav.size(), 2u);
  EXPECT_EQ(bluda_sprav.size(), 1u);
  EXPECT_EQ(ui::application().Title(), W("Velmora \"Тарвела\""));
  EXPECT_EQ(main_form->Caption(), W("Velmora :: \"Тарвела\" - v.2.0.4 mini :)"));
  EXPECT_EQ(prog_path, dir.path());
  ASSERT_NE(ingred_form, nullptr);
  EXPECT_FALSE(ingred_form->Visible());
}

TEST_F(StartUp, MissingProfileFileIsCreatedEmptyWithoutAMessage) {
  Start();
  EXPECT_TRUE(Messages().empty());
  ASSERT_TRUE(fs::exists(dir / "profiles.dat"));
  EXPECT_EQ(fs::file_size(dir / "profiles.dat"), 0u);
}

TEST_F(StartUp, MissingIngredientFileStopsTheChainWithOneBox) {
  fs::remove(dir / "sprav/ingred.dat");
  Start();
  ASSERT_EQ(fakes.messages->shown.size(), 1u);
  EXPECT_EQ(fakes.messages->shown[0].text, "File not found.");
  EXPECT_EQ(fakes.messages->shown[0].caption, ui::application().Title());
  EXPECT_EQ(fakes.messages->shown[0].icon, ui::MessageService::Icon::Error);
  EXPECT_TRUE(ingred_sprav.empty());
  EXPECT_TRUE(bluda_sprav.empty());  // skipped: the chain stops at the first error
  EXPECT_TRUE(fs::exists(dir / "profiles.dat"));
}

TEST_F(StartUp, TheMeasuresBesideTheCatalogueAreLoadedAndADamagedFileIsOneBox) {
  dir.WriteBytes("sprav/measures.json", R"({"foods": {"Морковь": {"шт.": 80}}})");
  Start();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(measures.find(W("морковь"), W("Овощи"), Unit::Piece).has_value());
  DestroyForms();

  dir.WriteBytes("sprav/measures.json", "{oops");
  fakes.messages->shown.clear();
  Start();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(U(Messages()[0]).find("measures.json"), std::string::npos) << U(Messages()[0]);
  EXPECT_TRUE(measures.empty());
  EXPECT_EQ(ingred_sprav.size(), 2u);  // the catalogues are there all the same
  EXPECT_EQ(bluda_sprav.size(), 1u);
}

TEST_F(StartUp, MissingDishFileLeavesTheIngredients) {
  fs::remove(dir / "sprav/bluda.dat");
  Start();
  EXPECT_EQ(Messages(), std::vector<std::string>{"File not found."});
  EXPECT_EQ(ingred_sprav.size(), 2u);
  EXPECT_TRUE(bluda_sprav.empty());
}

TEST_F(StartUp, ReadOnlyProfileFileStopsBeforeTheCatalogues) {
  dir.WriteBytes("profiles.dat", "");
  ::chmod((dir / "profiles.dat").c_str(), 0444);
  Start();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("profiles.dat"), std::string::npos);
  EXPECT_TRUE(ingred_sprav.empty());
  EXPECT_TRUE(bluda_sprav.empty());
}

TEST_F(StartUp, AnUnloadedCatalogueIsNeverSavedOverItsFile) {
  // The profile file fails, so neither catalogue is read: saving one now
  // must not replace the file on disk with the (empty) table.
  dir.WriteBytes("profiles.dat", "");
  ::chmod((dir / "profiles.dat").c_str(), 0444);
  Start();
  const std::string before = dir.Read("sprav/bluda.dat");
  bluda_sprav.push_back({"X", "", "", ""});
  EXPECT_THROW(SaveBluda(), EInOutError);
  EXPECT_EQ(dir.Read("sprav/bluda.dat"), before);
}

// «Помощь» shows the program's own help window; its link opens help.rtf as
// the button once did.
TEST_F(StartUp, ShowAndLogoOpenTheHomePageAndHelpOpensTheDocument) {
  Start();
  main_form->FormShow();
  main_form->Image1.UserClick();
  fakes.runner->Queue(*help_form, [](ui::Form& f) {
    help_form->OpenRtf.UserClick();
    f.Close();
  });
  main_form->Button7.UserClick();
  ASSERT_EQ(fakes.runner->shown, std::vector<ui::Form*>{help_form});
  EXPECT_EQ(U(help_form->Caption()), "Справка");
  EXPECT_EQ(U(help_form->OpenRtf.Caption()), "Открыть help.rtf");
  ASSERT_EQ(fakes.shell->opened.size(), 3u);
  EXPECT_EQ(fakes.shell->opened[0], settings().site_url);
  EXPECT_EQ(fakes.shell->opened[1], settings().site_url);
  EXPECT_EQ(fakes.shell->opened[2], (dir / "help.rtf").string());
}

TEST_F(StartUp, ButtonsShowTheirWindowsModallyAndExitEndsTheRun) {
  Start();
  main_form->Button1.UserClick();
  ASSERT_EQ(fakes.runner->shown.size(), 1u);
  EXPECT_EQ(fakes.runner->shown[0], ingred_form);
  // The buttons below the visible area are disabled and do nothing.
  for (ui::Button* b :
       {&main_form->Button2, &main_form->Button4, &main_form->Button5, &main_form->Button6}) {
    EXPECT_FALSE(b->Enabled());
    b->UserClick();
  }
  EXPECT_EQ(fakes.runner->shown.size(), 1u);
  main_form->Button8.UserClick();
  EXPECT_TRUE(ui::application().Terminated());
}

TEST_F(StartUp, ExitAsksAboutUnsavedIngredientsAndDoesAsTheUserAnswers) {
  using Answer = ui::MessageService::Answer;
  const std::string kQuestion = W("Справочник ингредиентов изменён. Сохранить изменения?");
  struct Case {
    const char* what;
    Answer answer;
    bool ends;
    bool saved;
  };
  const Case cases[] = {
      {"yes saves and ends", Answer::Yes, true, true},
      {"no ends without saving", Answer::No, true, false},
      {"cancel (Esc) keeps the program running", Answer::Cancel, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ProgramDir run_dir;
    run_dir.WriteUtf8("sprav/ingred.dat", "Овощи|Морковь|0|0,1|1,3|6,9|35|88#\r\n");
    run_dir.WriteUtf8("sprav/bluda.dat", "");
    testing::Fakes run;
    CreateForms(run_dir.path());
    const std::string before = run_dir.Read("sprav/ingred.dat");
    ingred_form->Edit2.SetText(W("Свёкла"));
    ingred_form->ToolButton2.UserClick();
    run.messages->answers = {c.answer};
    main_form->Button8.UserClick();
    EXPECT_EQ(run.messages->questions, std::vector<std::string>{kQuestion});
    EXPECT_EQ(run.messages->shown.front().caption, ui::application().Title());
    EXPECT_EQ(ui::application().Terminated(), c.ends);
    EXPECT_EQ(run_dir.Read("sprav/ingred.dat") != before, c.saved);
    EXPECT_EQ(ingred_form->Modified(), !c.saved);
    DestroyForms();
  }
}

// The question names the saved dishes that use an ingredient never saved, so
// that "Нет" is an informed answer; a dish of saved ingredients is not named.
TEST_F(StartUp, TheExitQuestionNamesTheDishesThatUseAnUnsavedIngredient) {
  Start();
  ingred_form->Edit2.SetText(W("Творог 9%"));
  ingred_form->ToolButton2Click();
  bluda_sprav.push_back(
      {W("СЫРНИКИ ДОМАШНИЕ"), W("ТВОРОГ 9%"), "200", W("МОРКОВЬ"), "10", "", "1", ""});
  bluda_sprav.push_back({W("ЗАПЕКАНКА"), W("творог 9%"), "300", "", "1", ""});
  fakes.messages->answers = {ui::MessageService::Answer::Cancel};
  main_form->Button8.UserClick();
  ASSERT_EQ(fakes.messages->questions.size(), 1u);
  EXPECT_EQ(U(fakes.messages->questions[0]),
            "Справочник ингредиентов изменён. Сохранить изменения?\n"
            "Блюда, где он используется: СЫРНИКИ ДОМАШНИЕ, ЗАПЕКАНКА");

  // A deletion alone puts no dish at risk.
  ingred_form->ToolButton5Click();
  ingred_form->StringGrid1.UserSelect(0, 1);
  ingred_form->ToolButton3Click();
  fakes.messages->questions.clear();
  fakes.messages->answers = {ui::MessageService::Answer::Cancel};
  main_form->Button8.UserClick();
  EXPECT_EQ(fakes.messages->questions,
            std::vector<std::string>{W("Справочник ингредиентов изменён. Сохранить изменения?")});
}

TEST_F(StartUp, ExitWithNothingUnsavedAsksNothing) {
  Start();
  ingred_form->Edit2.SetText(W("Свёкла"));
  ingred_form->ToolButton2Click();
  ingred_form->ToolButton5Click();  // saved
  main_form->Button8.UserClick();
  EXPECT_TRUE(fakes.messages->questions.empty());
  EXPECT_TRUE(ui::application().Terminated());
}

TEST_F(StartUp, AFailedSaveAtExitShowsItsErrorAndTheProgramStays) {
  Start();
  ingred_form->Edit2.SetText(W("Свёкла"));
  ingred_form->ToolButton2Click();
  fs::remove_all(dir / "sprav");
  fakes.messages->answers = {ui::MessageService::Answer::Yes};
  // A handler's error goes to the default handler, as the front end dispatches it.
  try {
    main_form->Button8.UserClick();
  } catch (const std::exception& e) {
    ui::application().HandleException(e);
  }
  EXPECT_FALSE(ui::application().Terminated());
  ASSERT_EQ(fakes.messages->shown.size(), 2u);
  EXPECT_EQ(fakes.messages->shown[1].icon, ui::MessageService::Icon::Error);
  EXPECT_TRUE(ingred_form->Modified());
  // Asked again, the user may still leave without saving.
  fakes.messages->answers = {ui::MessageService::Answer::No};
  EXPECT_TRUE(main_form->CloseQuery());
}

// The errors the program words itself for its files are Russian in the
// windows, naming the file and the system's reason.
TEST_F(StartUp, AFileErrorIsShownInRussianWithTheFileAndTheReason) {
  Start();
  ingred_form->Edit2.SetText(W("Свёкла"));
  ingred_form->ToolButton2Click();
  fs::remove_all(dir / "sprav");
  {
    std::ofstream not_a_folder(dir / "sprav");  // a folder that is not a folder
  }
  fakes.messages->answers = {ui::MessageService::Answer::Yes};
  try {
    main_form->Button8.UserClick();
  } catch (const std::exception& e) {
    ui::application().HandleException(e);
  }
  ASSERT_EQ(fakes.messages->shown.size(), 2u);
  EXPECT_EQ(U(fakes.messages->shown[1].text), "Не удалось записать файл «" +
                                                  (dir / "sprav/ingred.dat").string() +
                                                  "»: часть пути — не папка.");
}

TEST_F(StartUp, NoticeHoldsNineLinesWithTheContactAndSite) {
  Start();
  const auto lines = main_form->Memo1.Lines();
  ASSERT_EQ(lines.size(), 9u);
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].back(), ' ') << i;
  EXPECT_EQ(lines[0], W("Внимание! Данная программа является "));
  EXPECT_EQ(lines[6], W("электронный ящик: ") + settings().contact_email + W(" . За "));
  EXPECT_EQ(lines[8], W("сайт: ") + settings().site_url + " .");
}

// Installed, the data lives in the user's folder, filled from the starting data.
TEST_F(StartUp, AnInstalledProgramStartsOnItsFilledDataFolder) {
  const DataFolder installed{dir / "home/tarvela", dir.path()};
  const auto folder = OpenDataFolder([&] { return installed; });
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, installed.path);
  CreateForms(*folder);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(prog_path, installed.path);
  EXPECT_EQ(ingred_sprav.size(), 2u);
  EXPECT_EQ(bluda_sprav.size(), 1u);
  EXPECT_TRUE(fs::exists(installed.path / "profiles.dat"));
}

TEST_F(StartUp, ADataFolderThatCannotBeCreatedIsNamedInOneErrorBox) {
  dir.WriteBytes("home", "");  // a file where the folder should go
  const DataFolder installed{dir / "home/tarvela", dir.path()};
  EXPECT_FALSE(OpenDataFolder([&] { return installed; }));
  ASSERT_EQ(fakes.messages->shown.size(), 1u);
  const auto& box = fakes.messages->shown[0];
  EXPECT_EQ(box.caption, W("Velmora \"Тарвела\""));
  EXPECT_EQ(box.icon, ui::MessageService::Icon::Error);
  EXPECT_EQ(
      box.text.rfind(
          W("Не удаётся создать папку данных программы \"") + installed.path.string() + "\"", 0),
      0u)
      << U(box.text);
  EXPECT_EQ(box.text.back(), '.');
}

TEST_F(StartUp, ADataFolderOthersMayWriteIsNamedInOneErrorBoxAndNotUsed) {
  const DataFolder installed{dir / "home/tarvela", dir.path()};
  ASSERT_TRUE(OpenDataFolder([&] { return installed; }));
  ::chmod(installed.path.c_str(), 0777);
  EXPECT_FALSE(OpenDataFolder([&] { return installed; }));
  ASSERT_EQ(fakes.messages->shown.size(), 1u);
  const std::string text = U(fakes.messages->shown[0].text);
  EXPECT_EQ(text.rfind("Папка данных программы \"" + installed.path.string() +
                           "\" не используется: она или её файлы доступны другим пользователям (",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("other users may write the folder"), std::string::npos) << text;
  ::chmod(installed.path.c_str(), 0700);
}

}  // namespace
}  // namespace tarvela
