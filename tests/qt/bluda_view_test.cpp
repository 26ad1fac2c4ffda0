#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "bluda/bluda_unit.h"
#include "bluda/portions.h"
#include "column_checks.h"
#include "fakes.h"
#include "ingred/add_ingred_unit.h"
#include "ingred/edit_massa_unit.h"
#include "qt/grid_model.h"
#include "qt/view.h"
#include "qt/window_helpers.h"
#include "screenshot.h"
#include "store/tables.h"
#include "ui/scoped_form.h"
#include "user_input.h"

namespace tarvela {
namespace {

using testing::U;
using testing::W;

class BludaViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteUtf8("sprav/ingred.dat",
                  "Крупы|Рис|0|0,7|7|79|344|14#\n"
                  "Молочные|Молоко|0|3,2|2,8|4,7|60|88#\n"
                  "Овощи|Морковь|0|0,1|1,3|6,9|35|88#\n");
    dir.WriteUtf8("sprav/bluda.dat",
                  "КАША|РИС|200|МОЛОКО|150|Варить на медленном огне|20|ЗАВТРАК#\n"
                  "ОМЛЕТ|МОЛОКО|50|Взбить|10|ЗАВТРАК#\n"
                  "ЩИ|МОРКОВЬ|100|Варить|60|ОБЕД#\n");
    LoadIngred();
    LoadBluda();
    mass_dialog.emplace(edit_massa_form);
    picker.emplace(add_ingred_form);
    dish_window.emplace(bludo_form);
    // Shown as its modal show would, without blocking.
    bludo_form->FormShow();
    qt::View& view = qt::view_of(*bludo_form);
    view.sync(true);
    window = view.widget();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  void TearDown() override {
    qt::destroy_views();
    dish_window.reset();
    picker.reset();
    mass_dialog.reset();
    bludo_buf.clear();
  }
  template <typename T>
  T* Find(const char* name) {
    T* w = window->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QString Text(const char* label) { return Find<QLabel>(label)->text(); }
  void ClickDish(int row) {
    auto* list = Find<QListView>("ListBox1");
    const QRect r = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  }
  QString GridCell(int row, int col) {
    auto* grid = Find<QTableView>("StringGrid1");
    return grid->model()->data(grid->model()->index(row, col)).toString();
  }
  // Right-clicks line `row` of the grid and picks the pop-up menu's item `name`.
  void ChooseFromPopup(int row, const char* name) {
    auto* grid = Find<QTableView>("StringGrid1");
    const QPoint at = grid->visualRect(grid->model()->index(row, 1)).center();
    bool chosen = false;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      for (QAction* a : menu->actions()) {
        if (a->objectName() == name) {
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
          chosen = true;
        }
      }
    });
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menu_event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &menu_event);
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
    EXPECT_TRUE(chosen) << name;
  }

  testing::ProgramDir dir;
  testing::Fakes fakes;
  std::optional<ui::ScopedForm<Tedit_massa_form>> mass_dialog;
  std::optional<ui::ScopedForm<Tadd_ingred_form>> picker;
  std::optional<ui::ScopedForm<Tbludo_form>> dish_window;
  QWidget* window = nullptr;
};

// No shown child of the panel covers another; labels show their whole text.
// (The lines per portion are hidden without a count.)
void ExpectNothingCovered(QWidget* panel) {
  std::vector<QWidget*> children;
  for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isHidden()) children.push_back(w);
  for (QWidget* a : children) {
    if (auto* label = qobject_cast<QLabel*>(a)) {
      EXPECT_GE(label->width(), label->sizeHint().width()) << a->objectName().toStdString();
    }
    EXPECT_TRUE(panel->rect().contains(a->geometry())) << a->objectName().toStdString();
    for (QWidget* b : children) {
      if (a != b) {
        EXPECT_FALSE(a->geometry().intersects(b->geometry()))
            << a->objectName().toStdString() << " / " << b->objectName().toStdString();
      }
    }
  }
}

TEST_F(BludaViewTest, LaysOutTheListBesideTheEditorAsDesigned) {
  ClickDish(0);
  testing::SaveScreenshot(window, "bludo_form");
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Справочник блюд"));
  // The outer 640 less the frame, 96 more for the ingredient lines and 56
  // more for the dish names; as tall as six lines in sight need, and the
  // whole window on a 1366 x 768 screen below a title bar, above a panel.
  EXPECT_EQ(window->width(), 784);
  EXPECT_LE(window->height(), 768 - 30 - 40);
  // The designed place (335, 132) is kept where the desktop is large enough;
  // the test's small one moves the window in so that it stays whole.
  const QRect desktop = window->screen()->availableGeometry();
  if (desktop.width() >= 1000 && desktop.height() >= 750) {
    EXPECT_EQ(window->pos(), QPoint(335, 132));
  } else {
    EXPECT_TRUE(desktop.contains(QRect(window->pos(), window->size())));
  }

  auto* list = Find<QListView>("ListBox1");
  auto* panel = Find<QWidget>("Panel1");
  EXPECT_EQ(panel->width(), 544);
  EXPECT_EQ(list->geometry().left(), 0);
  EXPECT_EQ(list->geometry().right() + 1, panel->geometry().left());
  EXPECT_EQ(panel->geometry().right() + 1, window->width());

  // Top to bottom: name, type, grid, the small buttons, method, time, totals
  // with their values per 100 g, the energy, buttons.
  auto top = [&](const char* name) { return Find<QWidget>(name)->geometry().top(); };
  const char* order[] = {"Edit1",       "ComboBox1", "StringGrid1", "SpeedButton1", "Memo1",
                         "Edit2",       "Label8",    "Label10",     "Per100gFat",   "Label16",
                         "Per100gKcal", "EnergyBar", "BitBtn1"};
  for (size_t i = 1; i < std::size(order); ++i)
    EXPECT_LT(top(order[i - 1]), top(order[i])) << order[i];
  auto* grid = Find<QTableView>("StringGrid1");
  EXPECT_EQ(grid->width(), 522);
  EXPECT_GE(grid->viewport()->height(), 6 * grid->verticalHeader()->defaultSectionSize());
  testing::SaveScreenshot(window, "bludo_form_first_size");
  EXPECT_EQ(Find<QWidget>("SpeedButton3")->geometry().right(), grid->geometry().right());
  for (const char* b : {"SpeedButton2", "SpeedButton3"}) EXPECT_EQ(top(b), top("SpeedButton1"));
  EXPECT_EQ(Find<QWidget>("Memo1")->size(), QSize(522, 75));
  // The spinner and "мин" sit on the time field's line.
  for (const char* w : {"UpDown1Up", "Label6", "Label5"})
    EXPECT_LE(std::abs(top(w) - top("Edit2")), 4) << w;
  // Three lines of totals: mass; fat, protein, carbohydrates; kilocalories, water.
  EXPECT_EQ(top("Label10"), top("Label11"));
  EXPECT_EQ(top("Label11"), top("Label13"));
  EXPECT_EQ(top("Label16"), top("Label17"));
  for (const char* v : {"Label8", "Label10", "Label11", "Label13", "Label16", "Label17"})
    EXPECT_TRUE(Find<QLabel>(v)->font().bold()) << v;
  // The four buttons in one row, with their hints and the keys that do the same.
  const std::pair<const char*, const char*> buttons[] = {
      {"BitBtn1", "Новое блюдо (Insert)"},
      {"BitBtn2", "Сохранить изменения (Ctrl+S)"},
      {"BitBtn3", "Удалить блюдо (Delete)"},
      {"BitBtn4", "Экспорт блюда  в HTML формат"}};
  for (const auto& [name, hint] : buttons) {
    EXPECT_EQ(top(name), top("BitBtn1")) << name;
    EXPECT_EQ(Find<QPushButton>(name)->toolTip(), QString::fromUtf8(hint)) << name;
  }
  EXPECT_EQ(Find<QToolButton>("SpeedButton3")->toolTip(),
            QString::fromUtf8("Изменить массу ингредиента (Enter)"));

  ExpectNothingCovered(panel);
  testing::ExpectColumnsFit(grid, 1, "ingredient lines");
}

TEST_F(BludaViewTest, TheEnergyPictureAndTheValuesPer100GramsFollowTheDish) {
  auto* energy = Find<QWidget>("EnergyBar");
  EXPECT_EQ(energy->accessibleName(), QString::fromUtf8("Энергия по составу"));
  EXPECT_EQ(energy->accessibleDescription(),
            QString::fromUtf8("Нет энергии из белков, жиров и углеводов"));
  EXPECT_EQ(Text("Per100gFat"), "");
  testing::SaveScreenshot(window, "bludo_form_no_dish");
  ClickDish(0);
  // 72,8 + 55,8 + 660,2 kcal from protein, fat and carbohydrates; 778 stated.
  EXPECT_EQ(energy->accessibleDescription(),
            QString::fromUtf8("Белки 9 %, Жиры 7 %, Углеводы 84 %"));
  EXPECT_TRUE(energy->isVisible());
  EXPECT_GE(energy->height(), energy->sizeHint().height());
  EXPECT_EQ(Text("Per100gFat"), QString::fromUtf8("на 100 г: 1,77"));
  EXPECT_EQ(Text("Per100gProtein"), QString::fromUtf8("на 100 г: 5,2"));
  EXPECT_EQ(Text("Per100gCarbohydrates"), QString::fromUtf8("на 100 г: 47,16"));
  EXPECT_EQ(Text("Per100gKcal"), QString::fromUtf8("на 100 г: 222,29"));
  EXPECT_EQ(Text("Per100gWater"), QString::fromUtf8("на 100 г: 45,71"));
  testing::SaveScreenshot(window, "bludo_form_energy");
}

TEST_F(BludaViewTest, ACountOfPortionsShowsWhatOnePortionHoldsUnderEachTotal) {
  dir.WriteBytes("sprav/portions.json", R"({"КАША": 2})");
  ASSERT_EQ(dish_portions.load(), "");
  const char* portion_labels[] = {"PortionMass",          "PortionFat",  "PortionProtein",
                                  "PortionCarbohydrates", "PortionKcal", "PortionWater"};
  ClickDish(0);
  EXPECT_EQ(Find<QLineEdit>("Edit3")->text(), "2");
  EXPECT_EQ(Text("PortionMass"), QString::fromUtf8("на порцию: 175 г"));
  EXPECT_EQ(Text("PortionFat"), QString::fromUtf8("на порцию: 3,1"));
  EXPECT_EQ(Text("PortionKcal"), QString::fromUtf8("на порцию: 389"));
  EXPECT_EQ(Text("Per100gFat"), QString::fromUtf8("на 100 г: 1,77"));
  for (const char* name : portion_labels) EXPECT_TRUE(Find<QLabel>(name)->isVisible()) << name;
  EXPECT_GT(Find<QLabel>("PortionFat")->y(), Find<QLabel>("Per100gFat")->y());
  EXPECT_LT(Find<QLabel>("PortionFat")->y(), Find<QLabel>("Label16")->y());
  ExpectNothingCovered(Find<QWidget>("Panel1"));
  testing::SaveScreenshot(window, "bludo_form_portions");

  // A dish without a count looks as it always did; typing one shows its portion.
  ClickDish(1);
  for (const char* name : portion_labels) EXPECT_FALSE(Find<QLabel>(name)->isVisible()) << name;
  QTest::keyClicks(Find<QLineEdit>("Edit3"), "0a2");
  EXPECT_EQ(bludo_form->Edit3.Text(), "2");
  EXPECT_EQ(Text("PortionMass"), QString::fromUtf8("на порцию: 25 г"));
  EXPECT_TRUE(Find<QLabel>("PortionMass")->isVisible());

  // «Пересчитать…» to 4 portions, as the user would answer it.
  fakes.runner->Queue(bludo_form->ScaleForm, [](ui::Form& f) {
    auto& d = static_cast<Tscale_form&>(f);
    qt::View& v = qt::view_of(d);
    v.sync(true);
    v.widget()->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(v.widget()));
    auto* kind = v.widget()->findChild<QComboBox*>("ComboBox1");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->currentText(), QString::fromUtf8("порций"));
    EXPECT_EQ(v.widget()->findChild<QLineEdit*>("Edit1")->text(), "2");
    testing::SaveScreenshot(v.widget(), "scale_form");
    QLineEdit* number = v.widget()->findChild<QLineEdit*>("Edit1");
    number->selectAll();
    QTest::keyClicks(number, "4");
    QTest::mouseClick(v.widget()->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    v.widget()->hide();
  });
  QTest::mouseClick(Find<QPushButton>("BitBtn5"), Qt::LeftButton);
  EXPECT_EQ(GridCell(0, 2), "100");
  EXPECT_EQ(Text("Label8"), QString::fromUtf8("100г."));
  EXPECT_EQ(Find<QLineEdit>("Edit3")->text(), "4");

  // One step back undoes the whole of it, the count included.
  auto* undo = window->findChild<QAction*>("Undo");
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->text(), QString::fromUtf8("Отменить: пересчёт блюда"));
  undo->trigger();
  EXPECT_EQ(GridCell(0, 2), "50");
  EXPECT_EQ(Find<QLineEdit>("Edit3")->text(), "2");
  EXPECT_EQ(undo->text(), QString::fromUtf8("Отменить: изменение числа порций"));
  dish_portions.reset();
}

TEST_F(BludaViewTest, AClickOnTheListShowsTheDishInTheWidgets) {
  ClickDish(0);
  EXPECT_EQ(bludo_form->ListBox1.ItemIndex(), 0);
  EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), QString::fromUtf8("КАША"));
  EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentText(), QString::fromUtf8("ЗАВТРАК"));
  EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(),
            QString::fromUtf8("Варить на медленном огне"));
  EXPECT_EQ(Find<QLineEdit>("Edit2")->text(), "20");
  auto* grid = Find<QTableView>("StringGrid1");
  EXPECT_EQ(grid->model()->rowCount(), 2);
  EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8("Масса, г"));
  EXPECT_EQ(GridCell(1, 1), QString::fromUtf8("МОЛОКО"));
  EXPECT_EQ(GridCell(1, 5), "7,05");
  EXPECT_EQ(Text("Label8"), QString::fromUtf8("350г."));
  EXPECT_EQ(Text("Label13"), "165,05");
  EXPECT_EQ(Text("Label17"), "160");

  ClickDish(2);
  EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), QString::fromUtf8("ЩИ"));
  EXPECT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(Text("Label16"), "35");
}

TEST_F(BludaViewTest, TheFocusAloneChoosesNoDishTheKeysDo) {
  auto* list = Find<QListView>("ListBox1");
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  // The window shown again over a changed catalogue, the focus coming to the
  // list from the name field.
  Find<QLineEdit>("Edit1")->setFocus(Qt::OtherFocusReason);
  bluda_sprav.erase(2);
  qt::dispatch([] { bludo_form->FormShow(); });
  list->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(list->hasFocus());
  EXPECT_EQ(bludo_form->ListBox1.ItemIndex(), -1);
  EXPECT_EQ(bludo_form->Edit1.Text(), "");
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(bludo_form->ListBox1.ItemIndex(), 0);
  EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), QString::fromUtf8("КАША"));
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), QString::fromUtf8("ОМЛЕТ"));
}

TEST_F(BludaViewTest, TheSearchHidesTheDishesItDoesNotFindAndTheKeysWorkTheDish) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  auto* list = Find<QListView>("ListBox1");
  auto* search = Find<QLineEdit>("Search1");
  list->setFocus();
  QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(QApplication::focusWidget(), search);
  testing::type_text(search, QString::fromUtf8("щ"));
  const auto hidden = [list] {
    std::vector<bool> h;
    for (int i = 0; i < list->model()->rowCount(); ++i) h.push_back(list->isRowHidden(i));
    return h;
  };
  EXPECT_EQ(hidden(), (std::vector<bool>{true, true, false}));
  // Down in the field moves the list to the first dish it shows, which is shown.
  QTest::keyClick(search, Qt::Key_Down);
  EXPECT_EQ(bludo_form->ListBox1.ItemIndex(), 2);
  EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), QString::fromUtf8("ЩИ"));
  QTest::keyClick(search, Qt::Key_Escape);
  EXPECT_EQ(search->text(), "");
  EXPECT_EQ(hidden(), (std::vector<bool>{false, false, false}));

  // Ctrl+S saves the dish on display, wherever the focus is.
  Find<QLineEdit>("Edit1")->setFocus();
  Find<QLineEdit>("Edit1")->end(false);
  testing::type_text(Find<QLineEdit>("Edit1"), QString::fromUtf8(" ЛЕНИВЫЕ"));
  QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(U(bluda_sprav[2][0]), "ЩИ ЛЕНИВЫЕ");
  // On the list, Delete deletes the dish chosen and Insert begins a new one.
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Delete);
  ASSERT_EQ(bluda_sprav.size(), 2u);
  QTest::keyClick(list, Qt::Key_Insert);
  EXPECT_EQ(U(bludo_form->Caption()), "Справочник блюд [Новое блюдо]");
  EXPECT_EQ(bludo_form->ListBox1.ItemIndex(), -1);
}

// Under a search the dish the list highlights is the dish in the editor, and
// the one Delete names, however the list's current item moves.
TEST_F(BludaViewTest, UnderASearchTheHighlightedDishIsTheEditedOne) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  bluda_sprav.push_back({W("ГРЕЧНЕВАЯ КАША"), W("РИС"), "100", "", "1", W("ЗАВТРАК")});
  qt::dispatch([] { bludo_form->FormShow(); });
  auto* list = Find<QListView>("ListBox1");
  auto* search = Find<QLineEdit>("Search1");
  auto* name = Find<QLineEdit>("Edit1");
  const auto highlighted = [list] {
    return list->selectionModel()->isSelected(list->currentIndex()) &&
                   !list->isRowHidden(list->currentIndex().row())
               ? list->currentIndex().row()
               : -1;
  };
  ClickDish(1);  // ОМЛЕТ, which the search hides
  search->setFocus();
  testing::type_text(search, QString::fromUtf8("каша"));
  EXPECT_EQ(bludo_form->ListBox1.ItemIndex(), 0);
  EXPECT_EQ(name->text(), QString::fromUtf8("КАША"));
  EXPECT_EQ(highlighted(), 0);

  QTest::keyClick(search, Qt::Key_Tab);
  ASSERT_TRUE(list->hasFocus());
  struct Step {
    Qt::Key key;
    int item;
    const char* dish;
  };
  const Step steps[] = {{Qt::Key_End, 3, "ГРЕЧНЕВАЯ КАША"},
                        {Qt::Key_Home, 0, "КАША"},
                        {Qt::Key_Down, 3, "ГРЕЧНЕВАЯ КАША"},
                        {Qt::Key_Up, 0, "КАША"},
                        {Qt::Key_PageDown, 3, "ГРЕЧНЕВАЯ КАША"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.dish);
    QTest::keyClick(list, s.key);
    EXPECT_EQ(bludo_form->ListBox1.ItemIndex(), s.item);
    EXPECT_EQ(name->text(), QString::fromUtf8(s.dish));
    EXPECT_EQ(highlighted(), s.item);
  }
  fakes.messages->confirm_answer = false;
  QTest::keyClick(list, Qt::Key_Delete);
  ASSERT_EQ(fakes.messages->questions.size(), 1u);
  EXPECT_EQ(U(fakes.messages->questions[0]), "Удалить блюдо «ГРЕЧНЕВАЯ КАША»?");

  // Down and Enter in the field go into the list, on the dish it shows.
  search->setFocus();
  QTest::keyClick(search, Qt::Key_Down);
  EXPECT_TRUE(list->hasFocus());
  search->setFocus();
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_TRUE(list->hasFocus());
  EXPECT_EQ(highlighted(), bludo_form->ListBox1.ItemIndex());
  testing::SaveScreenshot(window, "bluda_search_keys");
}

// A line whose ingredient is missing carries a warning icon and a tool tip,
// and the count stands under the totals, its names as the tool tip.
TEST_F(BludaViewTest, ALineWithoutItsIngredientIsMarkedAndCounted) {
  bluda_sprav.push_back({W("СЫРНИКИ"), W("ТВОРОГ 9%"), "200", W("РИС"), "50", "", "1", ""});
  qt::dispatch([] { bludo_form->FormShow(); });
  ClickDish(3);
  auto* grid = Find<QTableView>("StringGrid1");
  const QModelIndex curd = grid->model()->index(0, 1);
  const QModelIndex rice = grid->model()->index(1, 1);
  EXPECT_FALSE(curd.data(Qt::DecorationRole).value<QIcon>().isNull());
  EXPECT_TRUE(rice.data(Qt::DecorationRole).isNull());
  EXPECT_EQ(grid->model()->index(0, 4).data(qt::GridModel::kMarkRole).toString(),
            QString::fromUtf8("Нет в справочнике ингредиентов"));
  auto* missing = Find<QLabel>("missing_label");
  EXPECT_TRUE(missing->isVisible());
  EXPECT_EQ(missing->text(), QString::fromUtf8("⚠ Не найдено в справочнике: 1 ингр."));
  EXPECT_EQ(missing->toolTip(), QString::fromUtf8("Нет в справочнике ингредиентов: ТВОРОГ 9%"));
  testing::SaveScreenshot(window, "bludo_form_missing_ingredient");
  ClickDish(0);
  EXPECT_FALSE(missing->isVisible());
}

// A press dragged to another dish before its release chooses that dish.
TEST_F(BludaViewTest, APressDraggedToAnotherDishChoosesIt) {
  auto* list = Find<QListView>("ListBox1");
  const auto centre = [list](int row) {
    return list->visualRect(list->model()->index(row, 0)).center();
  };
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre(0));
  QMouseEvent drag(QEvent::MouseMove, centre(2), list->viewport()->mapToGlobal(centre(2)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &drag);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre(2));
  QApplication::processEvents();
  EXPECT_EQ(list->currentIndex().row(), 2);
  EXPECT_EQ(bludo_form->ListBox1.ItemIndex(), 2);
  EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), QString::fromUtf8("ЩИ"));
}

// The mass dialog opens centred on the window that asked, wide enough for its
// caption, and names what is weighed above its field.
TEST_F(BludaViewTest, TheMassDialogIsCentredOnTheAskerAndNamesTheFood) {
  window->move(200, 150);
  ClickDish(0);
  ui::application().push_modal(bludo_form);  // as its modal show would have it
  QRect dialog_frame;
  QString named;
  int width = 0;
  fakes.runner->Queue(*edit_massa_form, [&](ui::Form& f) {
    qt::View& view = qt::view_of(f);
    view.sync(true);
    view.widget()->show();
    QApplication::processEvents();
    dialog_frame = view.widget()->frameGeometry();
    named = view.widget()->findChild<QLabel*>("what_label")->text();
    width = view.widget()->width();
    testing::SaveScreenshot(view.widget(), "edit_massa_form_named");
    view.widget()->hide();
    edit_massa_form->Button2.UserClick();
  });
  auto* grid = Find<QTableView>("StringGrid1");
  grid->setCurrentIndex(grid->model()->index(1, 0));
  QTest::mouseClick(Find<QToolButton>("SpeedButton3"), Qt::LeftButton);
  ui::application().pop_modal();
  EXPECT_EQ(named, QString::fromUtf8("МОЛОКО"));
  EXPECT_LE((dialog_frame.center() - window->frameGeometry().center()).manhattanLength(), 2);
  EXPECT_GE(width, qt::caption_room(QString::fromUtf8("Масса, грамм")));
  EXPECT_EQ(GridCell(1, 2), "150");  // closed: nothing changed
}

// The grid shows three lines whole: each line added beyond them, by the small
// button or the pop-up menu, is scrolled to; the current line stays the first.
TEST_F(BludaViewTest, ALineAddedIsScrolledIntoSight) {
  ClickDish(0);
  auto* grid = Find<QTableView>("StringGrid1");
  auto add = [&](bool from_menu) {
    fakes.runner->Queue(*add_ingred_form, [](ui::Form& f) {
      add_ingred_form->StringGrid1.SetRowCount(4);
      add_ingred_form->StringGrid1.SetCell(1, 3, W("Морковь"));
      edit_massa_form->Edit1.SetText("100");
      f.SetTag(3);
    });
    if (from_menu)
      ChooseFromPopup(0, "N1");
    else
      QTest::mouseClick(Find<QToolButton>("SpeedButton1"), Qt::LeftButton);
  };
  for (bool from_menu : {false, true, false, true}) {
    const int lines = grid->model()->rowCount();
    add(from_menu);
    ASSERT_EQ(grid->model()->rowCount(), lines + 1);
    const QRect added = grid->visualRect(grid->model()->index(lines, 0));
    EXPECT_TRUE(grid->viewport()->rect().contains(added)) << lines + 1 << " lines";
    EXPECT_EQ(bludo_form->StringGrid1.Row(), 1);
  }
}

TEST_F(BludaViewTest, TheSmallButtonsAndThePopupMenuChangeTheLines) {
  ClickDish(0);
  // Add: the picker reports Морковь, the mass dialog 100.
  fakes.runner->Queue(*add_ingred_form, [](ui::Form& f) {
    add_ingred_form->StringGrid1.SetRowCount(4);
    add_ingred_form->StringGrid1.SetCell(1, 3, W("Морковь"));
    edit_massa_form->Edit1.SetText("100");
    f.SetTag(3);
  });
  QTest::mouseClick(Find<QToolButton>("SpeedButton1"), Qt::LeftButton);
  auto* grid = Find<QTableView>("StringGrid1");
  ASSERT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(GridCell(2, 1), QString::fromUtf8("МОРКОВЬ"));
  EXPECT_EQ(Text("Label8"), QString::fromUtf8("450г."));

  // Re-weigh the milk from the pop-up menu, on the line right-clicked.
  std::string offered;
  fakes.runner->Queue(*edit_massa_form, [&](ui::Form&) {
    offered = edit_massa_form->Edit1.Text();
    edit_massa_form->Edit1.SetText("50");
  });
  ChooseFromPopup(1, "N3");
  EXPECT_EQ(offered, "150");
  EXPECT_EQ(GridCell(1, 2), "50");
  EXPECT_EQ(Text("Label8"), QString::fromUtf8("350г."));

  // Remove the carrot with the small button.
  grid->setCurrentIndex(grid->model()->index(2, 0));
  QTest::mouseClick(Find<QToolButton>("SpeedButton2"), Qt::LeftButton);
  EXPECT_EQ(grid->model()->rowCount(), 2);
  EXPECT_EQ(Text("Label8"), QString::fromUtf8("250г."));

  // Remove the rice through the menu.
  ChooseFromPopup(0, "N2");
  EXPECT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(GridCell(0, 1), QString::fromUtf8("МОЛОКО"));
  EXPECT_EQ(Text("Label8"), QString::fromUtf8("50г."));

  // And add from the menu; the picker closed with nothing chosen adds nothing.
  fakes.runner->Queue(*add_ingred_form, [](ui::Form& f) { f.SetTag(-1); });
  ChooseFromPopup(0, "N1");
  EXPECT_EQ(fakes.runner->shown.back(), add_ingred_form);
  EXPECT_EQ(grid->model()->rowCount(), 1);
}

TEST_F(BludaViewTest, EditsOfTheDishAreUndoneStepByStepUntilItIsSavedOrAnotherIsChosen) {
  ClickDish(0);
  auto* grid = Find<QTableView>("StringGrid1");
  auto* name = Find<QLineEdit>("Edit1");
  fakes.runner->Queue(*add_ingred_form, [](ui::Form& f) {
    add_ingred_form->StringGrid1.SetRowCount(4);
    add_ingred_form->StringGrid1.SetCell(1, 3, W("Морковь"));
    edit_massa_form->Edit1.SetText("100");
    f.SetTag(3);
  });
  QTest::keyClick(grid, Qt::Key_Insert);
  ASSERT_EQ(grid->model()->rowCount(), 3);
  name->setFocus();
  name->end(false);
  testing::type_text(name, "ВАЯ");  // three keys, one step
  EXPECT_EQ(name->text(), QString::fromUtf8("КАШАВАЯ"));
  auto* undo = window->findChild<QAction*>("Undo");
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->text(), QString::fromUtf8("Отменить: изменение названия"));

  // Ctrl+Z in the name field is the window's, not the field's own.
  QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(name->text(), QString::fromUtf8("КАША"));
  EXPECT_EQ(grid->model()->rowCount(), 3);
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(grid->model()->rowCount(), 2);
  EXPECT_EQ(Text("Label8"), QString::fromUtf8("350г."));
  EXPECT_FALSE(window->isWindowModified());
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(GridCell(2, 1), QString::fromUtf8("МОРКОВЬ"));
  EXPECT_EQ(Text("Label8"), QString::fromUtf8("450г."));
  EXPECT_TRUE(window->isWindowModified());

  // The pop-up menu of the lines offers both after its own items.
  EXPECT_TRUE(grid->actions().contains(undo));

  // Another dish chosen starts again: nothing of the porridge to undo there.
  fakes.messages->answers = {ui::MessageService::Answer::No};
  ClickDish(1);
  EXPECT_FALSE(undo->isEnabled());
}

TEST_F(BludaViewTest, TheSpinnerStepsTheTimeByFiveWithinOneToAThousand) {
  auto* up = Find<QToolButton>("UpDown1Up");
  auto* down = Find<QToolButton>("UpDown1Down");
  auto* time = Find<QLineEdit>("Edit2");
  EXPECT_EQ(time->text(), "1");
  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(time->text(), "6");
  QTest::mouseClick(down, Qt::LeftButton);
  QTest::mouseClick(down, Qt::LeftButton);
  EXPECT_EQ(time->text(), "1");
  for (int i = 0; i < 210; ++i) up->click();
  EXPECT_EQ(time->text(), "1000");
  QTest::mouseClick(down, Qt::LeftButton);
  EXPECT_EQ(time->text(), "995");
  EXPECT_EQ(bludo_form->Edit2.Text(), "995");
  // Typed text is the field's own; the spinner goes on from a number typed.
  time->selectAll();
  QTest::keyClicks(time, "42");
  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(bludo_form->Edit2.Text(), "47");
}

TEST_F(BludaViewTest, TabGoesDownTheEditorAndTheArrowsWorkTheSpinner) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  // From the search over the list, down the list and the editor, and round again.
  Find<QLineEdit>("Search1")->setFocus(Qt::TabFocusReason);
  const char* order[] = {"ListBox1",     "Edit1",        "ComboBox1",    "StringGrid1", "BitBtn6",
                         "SpeedButton1", "SpeedButton2", "SpeedButton3", "Memo1",       "Edit2",
                         "Edit3",        "BitBtn5",      "BitBtn1",      "BitBtn2",     "BitBtn3",
                         "BitBtn4",      "Search1"};
  for (const char* name : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focused = QApplication::focusWidget();
    if (qobject_cast<QComboBox*>(focused->parentWidget())) focused = focused->parentWidget();
    EXPECT_EQ(focused->objectName(), name);
  }

  auto* time = Find<QLineEdit>("Edit2");
  QTest::keyClick(time, Qt::Key_Up);
  QTest::keyClick(time, Qt::Key_Up);
  EXPECT_EQ(time->text(), "11");
  QTest::keyClick(time, Qt::Key_Down);
  EXPECT_EQ(bludo_form->Edit2.Text(), "6");
}

TEST_F(BludaViewTest, TheGridsKeysStandForTheSmallButtonsAndKeepTheLine) {
  ClickDish(0);  // РИС 200, МОЛОКО 150
  auto* grid = Find<QTableView>("StringGrid1");
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(1, 0));
  fakes.runner->Queue(*edit_massa_form, [](ui::Form&) { edit_massa_form->Edit1.SetText("50"); });
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(GridCell(1, 2), "50");
  EXPECT_EQ(grid->currentIndex().row(), 1);  // still on the milk
  EXPECT_EQ(bludo_form->StringGrid1.Row(), 2);

  fakes.runner->Queue(*add_ingred_form, [](ui::Form& f) {
    add_ingred_form->StringGrid1.SetRowCount(4);
    add_ingred_form->StringGrid1.SetCell(1, 3, W("Морковь"));
    edit_massa_form->Edit1.SetText("100");
    f.SetTag(3);
  });
  QTest::keyClick(grid, Qt::Key_Insert);
  ASSERT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(GridCell(2, 1), QString::fromUtf8("МОРКОВЬ"));

  // Two presses of Delete on the milk take the milk and then the carrot after it.
  grid->setCurrentIndex(grid->model()->index(1, 0));
  QTest::keyClick(grid, Qt::Key_Delete);
  QTest::keyClick(grid, Qt::Key_Delete);
  ASSERT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(GridCell(0, 1), QString::fromUtf8("РИС"));
}

TEST_F(BludaViewTest, ATallerWindowGivesTheRoomToTheLinesAndTheMethod) {
  ClickDish(0);
  auto* grid = Find<QTableView>("StringGrid1");
  auto* method = Find<QPlainTextEdit>("Memo1");
  auto* panel = Find<QWidget>("Panel1");
  const int first_height = window->height();
  const int lines_height = grid->height();
  const int button_top = Find<QWidget>("BitBtn1")->geometry().top();
  window->resize(784, first_height + 300);
  QApplication::processEvents();
  // The two share the editor's height, three parts to the lines for one to the method.
  EXPECT_EQ(grid->width(), 522);
  EXPECT_EQ(grid->height() + method->height(), lines_height + 75 + 300);
  EXPECT_NEAR(grid->height(), 3 * method->height(), 3);
  EXPECT_EQ(Find<QWidget>("BitBtn1")->geometry().bottom(), panel->height() - 15);
  ExpectNothingCovered(panel);

  window->resize(784, first_height);
  QApplication::processEvents();
  EXPECT_EQ(grid->height(), lines_height);
  EXPECT_EQ(Find<QWidget>("BitBtn1")->geometry().top(), button_top);

  // A wider window widens the editor and its lines; the lines' names take the
  // room, and the list, whose names show whole, stays as it is.
  auto* list = Find<QListView>("ListBox1");
  EXPECT_EQ(list->width(), 240);
  const int name_width = grid->columnWidth(1);
  window->resize(1084, first_height);
  QApplication::processEvents();
  EXPECT_EQ(list->width(), 240);
  EXPECT_EQ(grid->width(), 522 + 300);
  EXPECT_EQ(Find<QWidget>("Edit1")->width(), grid->width());
  EXPECT_EQ(grid->columnWidth(1), name_width + grid->width() - 522);
}

TEST_F(BludaViewTest, ACutHeaderOrDishNameShowsWholeAsATooltip) {
  auto tip_at = [](QWidget* w, QPoint at) {
    QToolTip::hideText();  // the last tip fades for a moment
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    QHelpEvent hover(QEvent::ToolTip, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &hover);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  auto* header = Find<QTableView>("StringGrid1")->horizontalHeader();
  const auto middle = [&](int section) {
    return QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                  header->height() / 2);
  };
  EXPECT_EQ(tip_at(header->viewport(), middle(1)), "");  // fitted to its title
  header->resizeSection(1, 40);                          // and narrowed by the user
  EXPECT_EQ(tip_at(header->viewport(), middle(1)), QString::fromUtf8("Наименование"));
  EXPECT_EQ(tip_at(header->viewport(), middle(0)), "");  // "Категория" fits

  bluda_sprav.push_back({W("САЛАТ ИЗ СВЕЖИХ ОВОЩЕЙ С ЗЕЛЕНЬЮ И СМЕТАНОЙ"), "", "1", ""});
  qt::dispatch([] { bludo_form->FormShow(); });
  auto* list = Find<QListView>("ListBox1");
  // The long name ends in "…" at the list's edge: the list has no sideways scroll.
  QApplication::processEvents();
  EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(list->visualRect(list->model()->index(3, 0)).width(), list->viewport()->width());
  EXPECT_EQ(tip_at(list->viewport(), list->visualRect(list->model()->index(3, 0)).center()),
            QString::fromUtf8("САЛАТ ИЗ СВЕЖИХ ОВОЩЕЙ С ЗЕЛЕНЬЮ И СМЕТАНОЙ"));
  EXPECT_EQ(tip_at(list->viewport(), list->visualRect(list->model()->index(0, 0)).center()), "");
  QToolTip::hideText();
}

TEST_F(BludaViewTest, KeysTheCatalogueCannotHoldAreNotTaken) {
  ClickDish(1);
  auto* name = Find<QLineEdit>("Edit1");
  name->selectAll();
  QTest::keyClicks(name, "x|y#z");
  EXPECT_EQ(U(bludo_form->Edit1.Text()), "XYZ");
  EXPECT_EQ(name->text(), "XYZ");
  EXPECT_EQ(U(bludo_buf[0]), "XYZ");

  auto* method = Find<QPlainTextEdit>("Memo1");
  method->moveCursor(QTextCursor::End);
  QTest::keyClicks(method, "|#!");
  EXPECT_EQ(U(bludo_form->Memo1.Text()), "Взбить!");

  auto* type = Find<QComboBox>("ComboBox1");
  type->lineEdit()->selectAll();
  testing::type_text(type->lineEdit(), QString::fromUtf8("де|серт"));
  EXPECT_EQ(U(bludo_form->ComboBox1.Text()), "ДЕСЕРТ");
  EXPECT_EQ(U(bludo_buf.back()), "ДЕСЕРТ");
}

// A paste into the name, the type or the time keeps what typing would.
TEST_F(BludaViewTest, APasteKeepsWhatTypingWould) {
  ClickDish(1);
  struct Case {
    const char* field;
    const char* pasted;
    const char* kept;
  };
  const Case cases[] = {{"Edit1", "сыр\tx", "СЫРX"},
                        {"Edit1", "щи|#борщ", "ЩИБОРЩ"},
                        {"ComboBox1", "сыр\tx#", "СЫРX"},
                        {"ComboBox1", "обед|ужин", "ОБЕДУЖИН"},
                        {"Edit2", "1|5#", "15"}};
  for (testing::PasteBy by : testing::kEveryPaste) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.field) + " by " + testing::name_of(by));
      QLineEdit* field = std::string(c.field) == "ComboBox1" ? Find<QComboBox>(c.field)->lineEdit()
                                                             : Find<QLineEdit>(c.field);
      testing::PasteOver(field, QString::fromUtf8(c.pasted), by);
      EXPECT_EQ(field->text(), QString::fromUtf8(c.kept));
      EXPECT_EQ(field->cursorPosition(), field->text().size());
    }
    EXPECT_EQ(U(bludo_form->Edit1.Text()), "ЩИБОРЩ");
    EXPECT_EQ(U(bludo_form->ComboBox1.Text()), "ОБЕДУЖИН");
    EXPECT_EQ(bludo_form->Edit2.Text(), "15");
  }
}

// A header click leaves the current line where it was; after a remove or a
// re-weigh the current line is the same by the button, the key and the menu.
TEST_F(BludaViewTest, TheCurrentLineIsTheSameByEveryPath) {
  ClickDish(0);
  auto* grid = Find<QTableView>("StringGrid1");
  testing::ExpectHeaderClicksKeepTheRow(grid);
  EXPECT_EQ(bludo_form->StringGrid1.Row(), 2);

  const std::string paths[] = {"button", "key", "menu"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    ClickDish(0);
    fakes.runner->Queue(*edit_massa_form, [](ui::Form& f) {
      edit_massa_form->Edit1.SetText("75");
      f.Close();
    });
    grid->setCurrentIndex(grid->model()->index(1, 0));
    if (path == "button")
      QTest::mouseClick(Find<QToolButton>("SpeedButton3"), Qt::LeftButton);
    else if (path == "key")
      QTest::keyClick(grid, Qt::Key_Return);
    else
      ChooseFromPopup(1, "N3");
    EXPECT_EQ(GridCell(1, 2), "75");
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(bludo_form->StringGrid1.Row(), 2);
  }
}

}  // namespace
}  // namespace tarvela
