// The questions before work is lost, as real message boxes: their buttons,
// the default and the escape, answered with keys; and the caption's mark.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <stdexcept>

#include "app/main_unit.h"
#include "bluda/bluda_unit.h"
#include "fakes.h"
#include "ingred/ingred_unit.h"
#include "qt/services.h"
#include "qt/view.h"
#include "qt/window_helpers.h"
#include "screenshot.h"
#include "show_window.h"
#include "store/tables.h"
#include "ui/application.h"
#include "user_input.h"

namespace tarvela {
namespace {

using testing::W;

QString Q(const char* utf8) {
  return QString::fromUtf8(utf8);
}

class QuestionViews : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteUtf8("sprav/ingred.dat",
                  "Крупы|Рис|0|0,7|7|79|344|14#\n"
                  "Молочные|Молоко|0|3,2|2,8|4,7|60|88#\n");
    dir.WriteUtf8("sprav/bluda.dat",
                  "КАША|РИС|200|МОЛОКО|150|Варить|20|ЗАВТРАК#\n"
                  "ОМЛЕТ|МОЛОКО|50|Взбить|10|ЗАВТРАК#\n");
    CreateForms(dir.path());
    ui::application().SetMessageService(qt::make_message_service());
  }
  void TearDown() override {
    qt::destroy_views();
    DestroyForms();
  }
  // Runs `act`, which opens a message box; when it is up, `answer` looks at it
  // (a picture is saved as `shot`) and answers it.
  void WithBox(const QString& shot, const std::function<void()>& act,
               const std::function<void(QMessageBox*)>& answer) {
    bool seen = false;
    int ticks_after = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      if (!seen) {
        seen = true;
        testing::SaveScreenshot(box, shot);
        answer(box);
      } else if (++ticks_after > 300) {  // the answer did not close it: fail, never hang
        ADD_FAILURE() << shot.toStdString() << " stayed open";
        box->done(QMessageBox::Cancel);
      }
    });
    poll.start();
    act();
    poll.stop();
    EXPECT_TRUE(seen) << shot.toStdString();
  }
  // A key the box receives as the user's key press.
  static void Key(QMessageBox* box, Qt::Key key) { QTest::keyClick(box, key); }
  static QStringList ButtonTexts(QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* b : box->buttons()) texts << b->text();
    texts.sort();
    return texts;
  }
  static void ClickItem(QListView* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 0)).center());
  }

  testing::ProgramDir dir;
  testing::Fakes fakes;
};

// A short message, a question and an error all leave room for the whole caption.
TEST_F(QuestionViews, EveryBoxIsWideEnoughForItsCaption) {
  const QString title = Q("Velmora \"Тарвела\"");
  ui::application().SetTitle(W("Velmora \"Тарвела\""));
  const std::pair<QString, std::function<void()>> boxes[] = {
      {"message_box_short", [] { ui::application().ShowMessage(W("Да.")); }},
      {"confirm_box_short", [] { ui::application().Confirm(W("Да?")); }},
      {"question_box_short", [] { ui::application().Ask(W("Да?")); }},
      {"error_box_short", [] { ui::application().HandleException(std::runtime_error("x")); }},
  };
  for (const auto& [shot, act] : boxes) {
    SCOPED_TRACE(shot.toStdString());
    WithBox(shot, act, [&](QMessageBox* box) {
      EXPECT_EQ(box->windowTitle(), title);
      EXPECT_GE(box->width(), qt::caption_room(title));
      box->done(QMessageBox::Cancel);
    });
  }
}

TEST_F(QuestionViews, TheIngredientCaptionCarriesTheMarkUntilASave) {
  QWidget* w = testing::show_window(*ingred_form);
  EXPECT_FALSE(w->isWindowModified());
  auto* name = w->findChild<QLineEdit*>("Edit2");
  ASSERT_NE(name, nullptr);
  testing::type_text(name, Q("Свёкла"));
  auto* bar = w->findChild<QToolBar*>("ToolBar1");
  ASSERT_NE(bar, nullptr);
  auto press = [&](const char* button) {
    auto* b = bar->findChild<QToolButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  };
  press("ToolButton2");  // add
  EXPECT_TRUE(w->isWindowModified());
  EXPECT_EQ(w->windowTitle(), Q("Справочник ингредиентов[*]"));
  press("ToolButton5");  // save
  EXPECT_FALSE(w->isWindowModified());
  EXPECT_EQ(w->windowTitle(), Q("Справочник ингредиентов"));
}

TEST_F(QuestionViews, TheDishQuestionIsAnsweredByKeysEscKeepsEnterSaves) {
  QWidget* w = testing::show_window(*bludo_form);
  auto* list = w->findChild<QListView*>("ListBox1");
  auto* name = w->findChild<QLineEdit*>("Edit1");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(name, nullptr);
  ClickItem(list, 0);
  name->setFocus();
  name->end(false);
  testing::type_text(name, Q(" ГРЕЧНЕВАЯ"));
  EXPECT_TRUE(w->isWindowModified());
  EXPECT_EQ(w->windowTitle(), Q("Справочник блюд[*]"));

  // Esc is "Отмена": the editor and the list's selection stay.
  WithBox(
      "question_dish_changed", [&] { ClickItem(list, 1); },
      [&](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), Q("Velmora \"Тарвела\""));
        EXPECT_EQ(box->text(), Q("Блюдо «КАША ГРЕЧНЕВАЯ» изменено. Сохранить изменения?"));
        EXPECT_EQ(ButtonTexts(box), (QStringList{Q("Да"), Q("Нет"), Q("Отмена")}));
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->defaultButton()->text(), Q("Да"));
        EXPECT_EQ(list->currentIndex().row(),
                  0);  // while asked, the list shows the dish in the editor
        Key(box, Qt::Key_Escape);
      });
  EXPECT_EQ(list->currentIndex().row(), 0);
  EXPECT_EQ(name->text(), Q("КАША ГРЕЧНЕВАЯ"));
  EXPECT_TRUE(w->isWindowModified());

  // Enter takes the default, "Да": saved, and the other dish is shown.
  WithBox(
      "question_dish_changed_enter", [&] { ClickItem(list, 1); },
      [&](QMessageBox* box) { Key(box, Qt::Key_Return); });
  EXPECT_TRUE(testing::U(dir.Read("sprav/bluda.dat")).starts_with("КАША ГРЕЧНЕВАЯ|"));
  EXPECT_EQ(list->currentIndex().row(), 1);
  EXPECT_EQ(name->text(), Q("ОМЛЕТ"));
  EXPECT_FALSE(w->isWindowModified());
}

TEST_F(QuestionViews, DeleteDefaultsToNoAndANewDishIsAskedAbout) {
  QWidget* w = testing::show_window(*bludo_form);
  auto* list = w->findChild<QListView*>("ListBox1");
  ClickItem(list, 1);
  const std::string before = dir.Read("sprav/bluda.dat");
  WithBox(
      "question_delete_dish",
      [&] { QTest::mouseClick(w->findChild<QPushButton*>("BitBtn3"), Qt::LeftButton); },
      [&](QMessageBox* box) {
        EXPECT_EQ(box->text(), Q("Удалить блюдо «ОМЛЕТ»?"));
        EXPECT_EQ(ButtonTexts(box), (QStringList{Q("Да"), Q("Нет")}));
        EXPECT_EQ(box->defaultButton()->text(), Q("Нет"));
        Key(box, Qt::Key_Return);
      });
  EXPECT_EQ(dir.Read("sprav/bluda.dat"), before);

  QTest::mouseClick(w->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
  QTest::keyClicks(w->findChild<QLineEdit*>("Edit2"), "5");
  WithBox(
      "question_new_dish", [&] { ClickItem(list, 0); },
      [&](QMessageBox* box) {
        EXPECT_EQ(box->text(), Q("Новое блюдо не сохранено. Сохранить его?"));
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
      });
  EXPECT_EQ(list->currentIndex().row(), 0);
  EXPECT_FALSE(w->isWindowModified());
}

TEST_F(QuestionViews, TheDishWindowsCloseBoxAsksAndCancelKeepsItOpen) {
  QWidget* w = testing::show_window(*bludo_form);
  ClickItem(w->findChild<QListView*>("ListBox1"), 0);
  auto* name = w->findChild<QLineEdit*>("Edit1");
  name->setFocus();
  name->end(false);
  testing::type_text(name, Q("!"));
  WithBox(
      "question_close_dish", [&] { w->close(); },
      [&](QMessageBox* box) {
        EXPECT_EQ(box->text(), Q("Блюдо «КАША!» изменено. Сохранить изменения?"));
        Key(box, Qt::Key_Escape);
      });
  EXPECT_TRUE(w->isVisible());
  WithBox(
      "question_close_dish_no", [&] { w->close(); },
      [&](QMessageBox* box) { QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton); });
  EXPECT_FALSE(w->isVisible());
}

TEST_F(QuestionViews, ClosingTheMainWindowAsksAboutUnsavedIngredients) {
  QWidget* main_window = testing::show_window(*main_form);
  ingred_form->Edit2.SetText(W("Свёкла"));
  ingred_form->ToolButton2Click();
  WithBox(
      "question_exit", [&] { main_window->close(); },
      [&](QMessageBox* box) {
        EXPECT_EQ(box->text(), Q("Справочник ингредиентов изменён. Сохранить изменения?"));
        Key(box, Qt::Key_Escape);
      });
  EXPECT_FALSE(ui::application().Terminated());
  EXPECT_TRUE(main_window->isVisible());
}

}  // namespace
}  // namespace tarvela
