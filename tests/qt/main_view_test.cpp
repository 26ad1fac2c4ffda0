#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "app/help_unit.h"
#include "app/main_unit.h"
#include "bluda/bluda_unit.h"
#include "fakes.h"
#include "ingred/ingred_unit.h"
#include "qt/convert.h"
#include "qt/view.h"
#include "screenshot.h"
#include "store/settings.h"
#include "user_input.h"

namespace tarvela {
namespace {

class MainWindowView : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteUtf8("sprav/ingred.dat", "");
    dir.WriteUtf8("sprav/bluda.dat", "");
    CreateForms(dir.path());
    window = qt::view_of(*main_form).widget();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  void TearDown() override {
    qt::destroy_views();
    DestroyForms();
  }
  QPushButton* button(const char* name) { return window->findChild<QPushButton*>(name); }

  testing::ProgramDir dir;
  testing::Fakes fakes;
  QWidget* window = nullptr;
};

TEST_F(MainWindowView, LaysOutTheLauncherAsDesigned) {
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Velmora :: \"Тарвела\" - v.2.0.4 mini :)"));
  // One row taller for the diary's button, which the calculator's has above it.
  EXPECT_EQ(window->size(), QSize(447, 247));
  EXPECT_EQ(window->minimumSize(), window->maximumSize());  // not resizable

  struct Expect {
    const char* name;
    const char* text;
    QRect geometry;
    bool enabled;
  };
  const Expect buttons[] = {
      {"Button1", "Справочник ингредиентов", {8, 56, 169, 25}, true},
      {"Button2", "Авторизация", {8, 248, 169, 25}, false},
      {"Button3", "Справочник блюд", {8, 88, 169, 25}, true},
      {"Button4", "Обновление справочников", {8, 344, 169, 25}, false},
      {"Button5", "Планировщик", {8, 280, 169, 25}, false},
      {"Button6", "Выбор диеты", {8, 312, 169, 25}, false},
      {"Button7", "Помощь", {8, 184, 169, 25}, true},
      {"Button8", "Выход", {8, 216, 169, 25}, true},
      {"Button9", "Калькулятор", {8, 120, 169, 25}, true},
      {"Button10", "Дневник питания", {8, 152, 169, 25}, true},
  };
  for (const auto& e : buttons) {
    SCOPED_TRACE(e.name);
    QPushButton* b = button(e.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), QString::fromUtf8(e.text));
    EXPECT_EQ(b->geometry(), e.geometry);
    EXPECT_EQ(b->isEnabled(), e.enabled);
    if (!e.enabled) {
      // Out of sight and out of reach: below the client area, no focus.
      EXPECT_GE(b->geometry().top(), window->height());
      EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    }
  }
  auto* logo = window->findChild<QLabel*>("Image1");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->geometry(), QRect(8, 8, 169, 41));
  auto* memo = window->findChild<QPlainTextEdit*>("Memo1");
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->geometry(), QRect(184, 32, 257, 169));
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_EQ(memo->document()->blockCount(), 9);
  EXPECT_TRUE(
      memo->toPlainText().startsWith(QString::fromUtf8("Внимание! Данная программа является ")));
  testing::SaveScreenshot(window, "main_form");
}

TEST_F(MainWindowView, KeyboardNeverReachesTheDisabledButtons) {
  button("Button1")->setFocus();
  for (int i = 0; i < 12; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const QString focused =
        QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
    EXPECT_NE(focused, "Button2");
    EXPECT_NE(focused, "Button4");
    EXPECT_NE(focused, "Button5");
    EXPECT_NE(focused, "Button6");
  }
}

TEST_F(MainWindowView, ClickOnIngredientsShowsTheIngredientWindowModally) {
  QTest::mouseClick(button("Button1"), Qt::LeftButton);
  ASSERT_EQ(fakes.runner->shown.size(), 1u);
  EXPECT_EQ(fakes.runner->shown[0], ingred_form);
}

TEST_F(MainWindowView, EnterPressesTheFocusedButton) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  button("Button1")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), button("Button3"));
  QTest::keyClick(button("Button3"), Qt::Key_Return);
  ASSERT_EQ(fakes.runner->shown.size(), 1u);
  EXPECT_EQ(fakes.runner->shown[0], bludo_form);
  QTest::keyClick(button("Button8"), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(ui::application().Terminated());
}

TEST_F(MainWindowView, LogoClickOpensTheHomePage) {
  QTest::mouseClick(window->findChild<QLabel*>("Image1"), Qt::LeftButton);
  ASSERT_EQ(fakes.shell->opened.size(), 1u);
  EXPECT_EQ(fakes.shell->opened[0], settings().site_url);
}

TEST_F(MainWindowView, ExitEndsTheRun) {
  QTest::mouseClick(button("Button8"), Qt::LeftButton);
  EXPECT_TRUE(ui::application().Terminated());
}

// The help window shows the sections of help.rtf from the same source, finds
// what is searched, and opens help.rtf itself on request.
TEST_F(MainWindowView, HelpShowsItsSectionsSearchesAndOpensTheRtf) {
  qt::View& view = qt::view_of(*help_form);
  view.sync(true);
  QWidget* help = view.widget();
  help->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
  auto* text = help->findChild<QTextBrowser*>("HelpText");
  ASSERT_NE(text, nullptr);
  QFile source(TARVELA_SOURCE_DIR "/tools/catalogue/help.txt");
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  const QString plain = text->toPlainText();
  int sections = 0;
  for (const QString& line : QString::fromUtf8(source.readAll()).split('\n')) {
    if (!line.startsWith("== ")) continue;
    ++sections;
    EXPECT_TRUE(plain.contains(line.mid(3).trimmed())) << line.toStdString();
  }
  EXPECT_GE(sections, 4);
  EXPECT_TRUE(plain.startsWith(QString::fromUtf8("Тарвела — справка")));

  auto* search = help->findChild<QLineEdit*>("Search1");
  ASSERT_NE(search, nullptr);
  search->setFocus();
  testing::type_text(search, QString::fromUtf8("ЗВЁЗДОЧКА"));
  EXPECT_FALSE(text->extraSelections().isEmpty());
  EXPECT_EQ(text->textCursor().selectedText().toLower(), QString::fromUtf8("звёздочка"));
  const int first = text->textCursor().selectionStart();
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_GT(text->textCursor().selectionStart(), first);  // the next place found
  testing::SaveScreenshot(help, "help_form");
  search->clear();
  QTest::keyClicks(search, "qqqq");
  EXPECT_TRUE(text->extraSelections().isEmpty());
  EXPECT_FALSE(text->textCursor().hasSelection());
  EXPECT_EQ(help->findChild<QLabel*>("found_label")->text(), QString::fromUtf8("Не найдено"));

  auto* rtf = help->findChild<QPushButton*>("OpenRtf");
  ASSERT_NE(rtf, nullptr);
  EXPECT_EQ(rtf->text(), QString::fromUtf8("Открыть help.rtf"));
  QTest::mouseClick(rtf, Qt::LeftButton);
  ASSERT_FALSE(fakes.shell->opened.empty());
  EXPECT_EQ(fakes.shell->opened.back(), (dir.path() / "help.rtf").string());
}

}  // namespace
}  // namespace tarvela
