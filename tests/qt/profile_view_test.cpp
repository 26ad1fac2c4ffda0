/*
 * Exercises the profile window from stored records to the user's choice. The fixture writes three
 * profiles to disk, loads them into the shared profiles list, creates the form and syncs its view,
 * then keeps pointers to the widgets. Tests click and type on those widgets and compare three
 * places that must agree: the Qt widgets, the form's own controls, and the globals profiles and
 * cur_profile_id. Loading has to precede FormShow, and the window must be active before focus can
 * be tested.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include "fakes.h"
#include "profile/profile_unit.h"
#include "qt/view.h"
#include "screenshot.h"
#include "store/tables.h"

namespace tarvela {
namespace {

using testing::W;

// Literals hold UTF-8 bytes, so Cyrillic captions are decoded explicitly before being compared
// with Qt strings.
QString Q(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Types text as key presses that carry their characters, Cyrillic included.
void Type(QWidget* w, const QString& text) {
  // The line edit inserts the event's text, so Key_unknown is enough as the key code. The loop
  // goes by UTF-16 unit, which is one per Cyrillic letter. sendEvent delivers at once and does not
  // take ownership, so events on the stack are fine.
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

// Rows 0, 1 and 2 match the three records in the order written, so a test can tell from the
// repeated digit in cur_profile_id which row was chosen: row 1 gives the id made of 2s.
class ProfileWindowView : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string bytes;
    for (const auto& [name, id] :
         {std::pair{"Анна Петровна", "1111111111111111"}, std::pair{"Борис", "2222222222222222"},
          std::pair{"Вера Николаевна Соколова", "3333333333333333"}}) {
      TProfile p;
      p.set_name(W(name));
      p.set_id(id);
      // Records are joined as raw blocks of kSize bytes with no separator, so the file is exactly
      // three times kSize long.
      bytes.append(reinterpret_cast<const char*>(p.bytes.data()), TProfile::kSize);
    }
    dir.WriteBytes("profiles.dat", bytes);
    LoadProfiles();
    profile_form = new Tprofile_form;
    // Called directly because the test shows the widget itself instead of having the form shown by
    // the program. The view is synced afterwards, so that it meets the form in its shown state.
    profile_form->FormShow();
    auto& view = qt::view_of(*profile_form);
    view.sync(true);
    window = view.widget();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    list = window->findChild<QListView*>("ListBox1");
    edit = window->findChild<QLineEdit*>("Edit1");
    label = window->findChild<QLabel*>("Label1");
    // Object names count from 1 and the array from 0: buttons[0] is BitBtn1 (choose), [1] creates,
    // [2] changes, [3] deletes.
    for (int i = 0; i < 4; ++i)
      buttons[i] = window->findChild<QPushButton*>(QString("BitBtn%1").arg(i + 1));
  }
  void TearDown() override {
    // The view must go before the form it refers to. The global is then cleared so that it does
    // not point at a deleted form.
    qt::destroy_views();
    delete profile_form;
    profile_form = nullptr;
  }

  // The first click selects the row, then the double click lands on the same point. Both go to the
  // viewport because visualRect gives viewport coordinates.
  void DoubleClickLine(int row) {
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }

  testing::ProgramDir dir;
  testing::Fakes fakes;
  QWidget* window = nullptr;
  QListView* list = nullptr;
  QLineEdit* edit = nullptr;
  QLabel* label = nullptr;
  QPushButton* buttons[4] = {};
};

TEST_F(ProfileWindowView, LaysOutListNameFieldAndOneRowOfButtons) {
  ASSERT_TRUE(list && edit && label);
  EXPECT_EQ(window->windowTitle(), Q("Выбор профиля"));
  EXPECT_EQ(window->size(), QSize(396, 230));
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  // The mask is tested as a whole: a single one of the three hints would make the result non-zero
  // and fail.
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                        Qt::WindowContextHelpButtonHint));

  ASSERT_EQ(list->model()->rowCount(), 3);
  EXPECT_EQ(list->model()->index(2, 0).data().toString(), Q("Вера Николаевна Соколова"));
  // An invalid index reports row -1, meaning that no line is current when the window opens.
  EXPECT_EQ(list->currentIndex().row(), -1);
  EXPECT_EQ(label->text(), Q("Имя"));

  const QRect client = window->rect();
  EXPECT_LT(list->geometry().bottom(), edit->geometry().top());
  EXPECT_GE(list->height(), 100);
  // Integer arithmetic: for a client width of 396 the list must be at least 3564 / 10 = 356 pixels
  // wide.
  EXPECT_GE(list->width(), client.width() * 9 / 10);
  EXPECT_LE(label->geometry().right(), edit->geometry().left());
  EXPECT_EQ(label->geometry().center().y(), edit->geometry().center().y());
  EXPECT_GE(label->width(), label->sizeHint().width());  // "Имя" whole
  const char* captions[] = {"Выбрать", "Создать", "Изменить", "Удалить"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(captions[i]);
    ASSERT_NE(buttons[i], nullptr);
    EXPECT_EQ(buttons[i]->text(), Q(captions[i]));
    EXPECT_FALSE(buttons[i]->icon().isNull());
    EXPECT_FALSE(buttons[i]->isDefault());
    EXPECT_EQ(buttons[i]->y(), buttons[0]->y());
    EXPECT_GT(buttons[i]->geometry().top(), edit->geometry().bottom());
    EXPECT_TRUE(client.contains(buttons[i]->geometry()));
    EXPECT_GE(buttons[i]->width(), buttons[i]->sizeHint().width());  // caption and icon fit
    // The first button has no left neighbour. For the others, starting beyond the previous right
    // edge proves both the order and the lack of overlap.
    if (i > 0) {
      EXPECT_GT(buttons[i]->x(), buttons[i - 1]->geometry().right());
    }
  }
  // A selected line in the picture (the list takes the user's click, not a row set by code).
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(list->model()->index(1, 0)).center());
  // The click was made on the Qt list, so this shows that the selection travels back to the form's
  // control.
  EXPECT_EQ(profile_form->ListBox1.ItemIndex(), 1);
  testing::SaveScreenshot(window, "profile_form");
}

TEST_F(ProfileWindowView, TabGoesFromTheListToTheFieldThenTheButtons) {
  list->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), list);
  // The list closes the sequence: the sixth Tab has to return to the start, so no further widget
  // can sit in the focus chain.
  const QWidget* expected[] = {edit, buttons[0], buttons[1], buttons[2], buttons[3], list};
  for (const QWidget* w : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w)
        << QApplication::focusWidget()->objectName().toStdString();
  }
}

TEST_F(ProfileWindowView, FocusOnTheListSelectsNoLineUntilTheUserMoves) {
  // Qt's item views by default make the first row current when they gain focus with none current.
  // Here that must not reach ItemIndex, or the delete button below would act on a line the user
  // never chose.
  list->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), list);
  EXPECT_EQ(profile_form->ListBox1.ItemIndex(), -1);
  QTest::mouseClick(buttons[3], Qt::LeftButton);  // "Удалить" with nothing chosen
  EXPECT_EQ(profiles.size(), 3u);

  list->setFocus(Qt::TabFocusReason);
  QTest::keyClick(list, Qt::Key_Down);
  // The first Down lands on row 0. Had focus alone already taken that row, the key would have
  // moved on to row 1.
  EXPECT_EQ(profile_form->ListBox1.ItemIndex(), 0);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(profile_form->ListBox1.ItemIndex(), 1);
}

TEST_F(ProfileWindowView, TypedNameAndClickCreateAProfileShownInTheList) {
  Type(edit, Q("Дина"));
  // The form's control holds the text before any button is pressed, so the click handler can read
  // it there.
  EXPECT_EQ(profile_form->Edit1.Text(), W("Дина"));
  QTest::mouseClick(buttons[1], Qt::LeftButton);
  ASSERT_EQ(profiles.size(), 4u);
  // The new profile is appended after the three loaded ones, so it has index 3 both in profiles
  // and in the list model.
  EXPECT_EQ(profiles[3].name(), W("Дина"));
  ASSERT_EQ(list->model()->rowCount(), 4);
  EXPECT_EQ(list->model()->index(3, 0).data().toString(), Q("Дина"));
  EXPECT_EQ(edit->text(), "");
  EXPECT_TRUE(fakes.messages->shown.empty());
}

TEST_F(ProfileWindowView, ShortNameBringsTheMessage) {
  // Two characters, one below the minimum of three, so the create button must yield a message and
  // leave the list at three rows.
  QTest::keyClicks(edit, "ab");
  QTest::mouseClick(buttons[1], Qt::LeftButton);
  ASSERT_EQ(fakes.messages->texts().size(), 1u);
  EXPECT_EQ(fakes.messages->texts()[0], W("Поле \"ИМЯ\" должно содержать не менее 3-х символов"));
  EXPECT_EQ(list->model()->rowCount(), 3);
}

TEST_F(ProfileWindowView, DoubleClickOnALineChoosesItAndClosesTheWindow) {
  DoubleClickLine(1);
  EXPECT_EQ(cur_profile_id, "2222222222222222");
  EXPECT_FALSE(window->isVisible());
}

TEST_F(ProfileWindowView, EnterOnTheListChoosesTheLine) {
  list->setFocus(Qt::TabFocusReason);
  QTest::keyClick(list, Qt::Key_Return);  // nothing selected yet: the window stays
  EXPECT_TRUE(window->isVisible());
  // From no selection, the first Down goes to row 0 and the second to row 1, whose id is the one
  // made of 2s.
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(cur_profile_id, "2222222222222222");
  EXPECT_FALSE(window->isVisible());
}

TEST_F(ProfileWindowView, ChooseWithNothingSelectedLeavesTheWindowOpen) {
  QTest::mouseClick(buttons[0], Qt::LeftButton);
  EXPECT_EQ(cur_profile_id, "");
  EXPECT_TRUE(window->isVisible());

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(list->model()->index(2, 0)).center());
  EXPECT_EQ(profile_form->ListBox1.ItemIndex(), 2);
  // The same button that did nothing without a selection now takes row 2, the third record, and
  // closes the window.
  QTest::mouseClick(buttons[0], Qt::LeftButton);
  EXPECT_EQ(cur_profile_id, "3333333333333333");
  EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace tarvela
