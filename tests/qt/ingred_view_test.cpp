#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <vector>

#include "column_checks.h"
#include "fakes.h"
#include "ingred/add_ingred_unit.h"
#include "ingred/edit_massa_unit.h"
#include "ingred/ingred_unit.h"
#include "qt/view.h"
#include "qt/window_helpers.h"
#include "screenshot.h"
#include "show_window.h"
#include "store/measures.h"
#include "store/tables.h"
#include "ui/scoped_form.h"
#include "user_input.h"

namespace tarvela {
namespace {

using testing::U;
using testing::W;

TSpravRow Row(std::initializer_list<const char*> utf8_fields) {
  TSpravRow row;
  for (const char* f : utf8_fields) row.push_back(W(f));
  return row;
}

std::vector<TSpravRow> SomeIngredients() {
  return {Row({"Молочные продукты", "Молоко 3,2%", "0", "3,25", "3,22", "4,52", "60", "88,32"}),
          Row({"Молочные продукты", "Йогурт натуральный 3,2%", "0", "3,25", "3,47", "4,66", "61",
               "87,9"}),
          Row({"Крупы", "Гречка", "0", "3,4", "12,6", "62,1", "313", "14"}),
          Row({"Овощи", "Морковь", "0", "0,1", "1,3", "6,9", "35", "88,3"})};
}

struct IngredWindows {
  ui::ScopedForm<Tingred_form> ingred{ingred_form};
  ui::ScopedForm<Tedit_massa_form> mass_dialog{edit_massa_form};
  ui::ScopedForm<Tadd_ingred_form> picker{add_ingred_form};
};

// The three windows of the ingredient catalogue, each with its view.
class IngredViews : public ::testing::Test {
 protected:
  void SetUp() override {
    windows.emplace();
    ingred_sprav.assign(SomeIngredients());
    ingred_sprav.mark_saved();  // as a load leaves it
  }
  void TearDown() override {
    QToolTip::hideText();
    qt::destroy_views();
    windows.reset();
  }
  template <typename T>
  static T* Find(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // No child of the panel covers another, and each label shows its whole text.
  // No child of the panel covers another, and each label shows its whole text.
  // (A widget hidden for now, as the mass dialog's «г»/«порций», covers nothing.)
  static void ExpectLaidOutCleanly(QWidget* parent) {
    std::vector<QWidget*> children;
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!w->isHidden()) children.push_back(w);
    for (QWidget* a : children) {
      const std::string name = a->objectName().toStdString();
      if (auto* label = qobject_cast<QLabel*>(a)) {
        EXPECT_GE(label->width(), label->sizeHint().width()) << name;
      }
      EXPECT_TRUE(parent->rect().contains(a->geometry())) << name;
      for (QWidget* b : children) {
        if (a != b) {
          EXPECT_FALSE(a->geometry().intersects(b->geometry()))
              << name << " / " << b->objectName().toStdString();
        }
      }
    }
  }

  testing::ProgramDir dir;
  testing::Fakes fakes;
  std::optional<IngredWindows> windows;
};

TEST_F(IngredViews, IngredientWindowHasItsToolBarPanelAndGrid) {
  QWidget* w = testing::show_window(*ingred_form);
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Справочник ингредиентов"));
  EXPECT_NE(w->minimumSize(), w->maximumSize());  // sizeable

  auto* bar = Find<QToolBar>(w, "ToolBar1");
  EXPECT_EQ(bar->height(), 29);
  int separators = 0;
  for (QAction* a : bar->actions()) separators += a->isSeparator();
  EXPECT_EQ(separators, 4);
  // The hints, with the keys that do the same.
  const std::pair<const char*, const char*> hints[] = {
      {"ToolButton2", "Добавить ингредиент (Insert, Enter)"},
      {"ToolButton3", "Удалить ингредиент (Delete)"},
      {"ToolButton5", "Сохранить справочник ингредиентов (Ctrl+S)"},
      {"ToolButton7", "Выход"}};
  for (const auto& [name, hint] : hints) {
    auto* b = Find<QToolButton>(w, name);
    EXPECT_EQ(b->toolTip(), QString::fromUtf8(hint)) << name;
    EXPECT_FALSE(b->icon().isNull()) << name;
    EXPECT_TRUE(b->text().isEmpty()) << name;
  }

  auto* panel = Find<QFrame>(w, "Panel1");
  EXPECT_EQ(panel->height(), 60);
  const std::pair<const char*, int> widths[] = {{"Edit1", 199}, {"Edit2", 191}, {"Edit3", 49},
                                                {"Edit4", 49},  {"Edit5", 49},  {"Edit6", 49},
                                                {"Edit7", 49}};
  for (const auto& [name, width] : widths)
    EXPECT_EQ(Find<QLineEdit>(w, name)->width(), width) << name;
  EXPECT_EQ(Find<QLineEdit>(w, "Edit3")->text(), "0");
  const std::pair<const char*, const char*> labels[] = {
      {"Label1", "Edit1"}, {"Label2", "Edit2"}, {"Label3", "Edit3"}, {"Label4", "Edit4"},
      {"Label5", "Edit5"}, {"Label6", "Edit6"}, {"Label7", "Edit7"}};
  for (const auto& [label, edit] : labels) {
    // Each label stands to the left of its field, on its line.
    const QRect l = Find<QLabel>(w, label)->geometry(), e = Find<QLineEdit>(w, edit)->geometry();
    EXPECT_LT(l.right(), e.left()) << label;
    EXPECT_TRUE(l.center().y() > e.top() && l.center().y() < e.bottom()) << label;
  }
  EXPECT_EQ(Find<QLabel>(w, "Label5")->text(), QString::fromUtf8("Углеводы"));
  ExpectLaidOutCleanly(panel);

  auto* grid = Find<QTableView>(w, "StringGrid1");
  EXPECT_EQ(grid->model()->rowCount(), 4);
  testing::ExpectColumnsFit(grid, 1, "ingredient window");
  EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 18);
  EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal).toString(), QString::fromUtf8("Вода"));
  EXPECT_EQ(grid->model()->index(2, 1).data().toString(), QString::fromUtf8("Гречка"));
  EXPECT_TRUE(grid->showGrid());
  // Cells edited in place, ranges of cells, resizable columns.
  EXPECT_EQ(grid->editTriggers(),
            QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectItems);
  EXPECT_EQ(grid->selectionMode(), QAbstractItemView::ContiguousSelection);
  EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
  EXPECT_GT(grid->geometry().top(), panel->geometry().bottom());
  testing::SaveScreenshot(w, "ingred_form");
}

TEST_F(IngredViews, HintIsShownOnHover) {
  QWidget* w = testing::show_window(*ingred_form);
  auto* b = Find<QToolButton>(w, "ToolButton5");
  QHelpEvent hover(QEvent::ToolTip, b->rect().center(), b->mapToGlobal(b->rect().center()));
  QApplication::sendEvent(b, &hover);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), QString::fromUtf8("Сохранить справочник ингредиентов (Ctrl+S)"));
}

TEST_F(IngredViews, ACellShowsItsTextAsATooltipOnlyWhereItIsCut) {
  QWidget* w = testing::show_window(*ingred_form);
  auto* grid = Find<QTableView>(w, "StringGrid1");
  auto tip_over = [grid](int row, int col) {
    QToolTip::hideText();  // the last tip fades for a moment
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    const QPoint at = grid->visualRect(grid->model()->index(row, col)).center();
    QHelpEvent hover(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &hover);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(tip_over(1, 1), "");  // the columns fit what they show
  grid->setColumnWidth(1, 100);   // the user narrows one
  EXPECT_EQ(tip_over(1, 1), QString::fromUtf8("Йогурт натуральный 3,2%"));
  EXPECT_EQ(tip_over(1, 2), "");  // "3,25" fits
  EXPECT_EQ(tip_over(0, 1), "");
}

TEST_F(IngredViews, TypedKeysGoThroughTheFilters) {
  QWidget* w = testing::show_window(*ingred_form);
  auto* fat = Find<QLineEdit>(w, "Edit3");
  fat->setFocus();
  fat->selectAll();
  QTest::keyClicks(fat, "16.7,.2a-");  // a point is the decimal comma
  EXPECT_EQ(fat->text(), "16,72");
  QTest::keyClick(fat, Qt::Key_Backspace);
  EXPECT_EQ(fat->text(), "16,7");
  EXPECT_EQ(ingred_form->Edit3.Text(), "16,7");
  QTest::keyClick(fat, Qt::Key_Home);  // keys without a character are not filtered
  QTest::keyClick(fat, Qt::Key_Delete);
  EXPECT_EQ(ingred_form->Edit3.Text(), "6,7");
  auto* name = Find<QLineEdit>(w, "Edit2");
  name->setFocus();
  testing::type_text(name, QString::fromUtf8("Сыр|#"));
  EXPECT_EQ(name->text(), QString::fromUtf8("Сыр"));
  EXPECT_EQ(U(ingred_form->Edit2.Text()), "Сыр");
}

// A paste keeps exactly what typing its characters one by one would keep,
// however it is made.
TEST_F(IngredViews, APasteKeepsWhatTypingWould) {
  QWidget* w = testing::show_window(*ingred_form);
  struct Case {
    ui::Edit Tingred_form::*field;
    const char* pasted;
    const char* kept;
  };
  const Case cases[] = {
      {&Tingred_form::Edit3, "1,,5", "1,5"},
      {&Tingred_form::Edit3, "-5", "5"},
      {&Tingred_form::Edit4, "12.5", "12,5"},
      {&Tingred_form::Edit6, "1.5.3", "1,53"},
      {&Tingred_form::Edit7, "1 000", "1000"},
      {&Tingred_form::Edit1, "a|b#c", "abc"},
      {&Tingred_form::Edit2, "Сыр|гауда", "Сыргауда"},
      {&Tingred_form::Edit2, "Сыр\nгауда", "Сыргауда"},
      {&Tingred_form::Edit2, "Сыр日本", "Сыр"},
  };
  for (testing::PasteBy by : testing::kEveryPaste) {
    for (const Case& c : cases) {
      const ui::Edit& model = ingred_form->*c.field;
      SCOPED_TRACE(model.Name() + " '" + c.pasted + "' by " + testing::name_of(by));
      auto* field = Find<QLineEdit>(w, model.Name().c_str());
      testing::PasteOver(field, QString::fromUtf8(c.pasted), by);
      EXPECT_EQ(field->text(), QString::fromUtf8(c.kept));
      EXPECT_EQ(U(model.Text()), c.kept);
    }
  }
}

// A click on a header may resize a column but never changes the row that
// "Удалить" deletes.
TEST_F(IngredViews, AHeaderClickNeverMovesTheRowADeleteTakes) {
  QWidget* w = testing::show_window(*ingred_form);
  auto* grid = Find<QTableView>(w, "StringGrid1");
  testing::ExpectHeaderClicksKeepTheRow(grid);
  EXPECT_EQ(ingred_form->StringGrid1.Row(), 4);
  QTest::mouseClick(Find<QToolButton>(w, "ToolButton3"), Qt::LeftButton);
  ASSERT_EQ(ingred_sprav.size(), 3u);
  EXPECT_EQ(U(ingred_sprav[2][1]), "Гречка");
  EXPECT_EQ(U(ingred_sprav[0][1]), "Молоко 3,2%");

  testing::show_window(*add_ingred_form);
  testing::ExpectHeaderClicksKeepTheRow(
      Find<QTableView>(qt::view_of(*add_ingred_form).widget(), "StringGrid1"));
}

TEST_F(IngredViews, ACellChangesInPlaceByKeysAndCtrlZTakesItBack) {
  QWidget* w = testing::show_window(*ingred_form);
  auto* grid = Find<QTableView>(w, "StringGrid1");
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(2, 5));  // Гречка's protein
  QTest::keyClick(grid, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "12,6");
  testing::type_text(editor, "13.5x");  // the point is the comma; no letter gets in
  EXPECT_EQ(editor->text(), "13,5");
  testing::SaveScreenshot(w, "ingred_form_cell_edit");
  QTest::keyClick(editor, Qt::Key_Return);
  // The commit reaches the catalogue once the editor is gone.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(U(ingred_sprav[2][4]), "13,5");
  EXPECT_EQ(grid->model()->index(2, 5).data().toString(), "13,5");
  EXPECT_TRUE(w->isWindowModified());

  // Esc leaves a cell as it was; Enter starts an edit as F2 does.
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Return);
  editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  testing::type_text(editor, "9");
  QTest::keyClick(editor, Qt::Key_Escape);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(U(ingred_sprav[2][4]), "13,5");

  // Undone back to the file's state, the unsaved mark goes; redone, it is back.
  auto* undo = w->findChild<QAction*>("Undo");
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->text(), QString::fromUtf8("Отменить: изменение «Гречка»"));
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(U(ingred_sprav[2][4]), "12,6");
  EXPECT_FALSE(ingred_sprav.unsaved_changes());
  EXPECT_FALSE(w->isWindowModified());
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(U(ingred_sprav[2][4]), "13,5");
  EXPECT_TRUE(w->isWindowModified());

  // A delete comes back in its place; a save is as far back as undo goes.
  grid->setCurrentIndex(grid->model()->index(1, 0));
  QTest::keyClick(grid, Qt::Key_Delete);
  ASSERT_EQ(ingred_sprav.size(), 3u);
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(ingred_sprav.size(), 4u);
  EXPECT_EQ(U(ingred_sprav[1][1]), "Йогурт натуральный 3,2%");
  QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_TRUE(grid->actions().contains(undo));
  EXPECT_EQ(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
}

TEST_F(IngredViews, OpenedAgainTheWindowKeepsItsUnsavedChangesForTheExitQuestion) {
  QWidget* w = testing::show_window(*ingred_form);
  auto* grid = Find<QTableView>(w, "StringGrid1");
  auto edit = [&](int row, int col, const char* keys) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, col));
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    testing::type_text(editor, keys);
    QTest::keyClick(editor, Qt::Key_Return);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  edit(2, 5, "4");  // Гречка's protein, 12,6 -> 4
  ASSERT_EQ(U(ingred_sprav[2][4]), "4");
  w->hide();
  w = testing::show_window(*ingred_form);
  EXPECT_TRUE(ingred_sprav.unsaved_changes());
  EXPECT_TRUE(w->isWindowModified());
  auto* undo = w->findChild<QAction*>("Undo");
  EXPECT_FALSE(undo->isEnabled());  // what the last opening did is not this one's to undo

  // Undone to where this opening began is not the file's state: still unsaved.
  qt::dispatch([] { ingred_form->StringGrid1.UserSetEditText(6, 1, "7"); });
  ASSERT_TRUE(undo->isEnabled());
  undo->trigger();
  EXPECT_EQ(U(ingred_sprav[0][6]), "60");
  EXPECT_EQ(U(ingred_sprav[2][4]), "4");
  EXPECT_TRUE(ingred_sprav.unsaved_changes());
  EXPECT_TRUE(w->isWindowModified());
}

TEST_F(IngredViews, APasteIntoACellKeepsWhatTypingWould) {
  QWidget* w = testing::show_window(*ingred_form);
  auto* grid = Find<QTableView>(w, "StringGrid1");
  for (const testing::PasteBy by : testing::kEveryPaste) {
    SCOPED_TRACE(testing::name_of(by));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    testing::PasteOver(editor, QString::fromUtf8("7.25 г"), by);
    EXPECT_EQ(editor->text(), "7,25");
    QTest::keyClick(editor, Qt::Key_Escape);
  }
}

TEST_F(IngredViews, ToolBarButtonsAddDeleteAndExit) {
  QWidget* w = testing::show_window(*ingred_form);
  auto* grid = Find<QTableView>(w, "StringGrid1");
  QTest::keyClicks(Find<QLineEdit>(w, "Edit2"), "Ab");
  QTest::mouseClick(Find<QToolButton>(w, "ToolButton2"), Qt::LeftButton);
  ASSERT_EQ(fakes.messages->texts().size(), 1u);
  EXPECT_EQ(U(fakes.messages->texts()[0]), "Название должно быть не менее 3-х символов!");

  QTest::keyClicks(Find<QLineEdit>(w, "Edit2"), "c");
  QTest::mouseClick(Find<QToolButton>(w, "ToolButton2"), Qt::LeftButton);
  ASSERT_EQ(ingred_sprav.size(), 5u);
  EXPECT_EQ(grid->model()->rowCount(), 5);
  EXPECT_EQ(grid->model()->index(4, 1).data().toString(), "Abc");
  EXPECT_EQ(Find<QLineEdit>(w, "Edit2")->text(), "");

  grid->setCurrentIndex(grid->model()->index(2, 0));
  EXPECT_EQ(ingred_form->StringGrid1.Row(), 3);
  QTest::mouseClick(Find<QToolButton>(w, "ToolButton3"), Qt::LeftButton);
  EXPECT_EQ(grid->model()->rowCount(), 4);
  EXPECT_EQ(grid->model()->index(2, 1).data().toString(), QString::fromUtf8("Морковь"));
  EXPECT_EQ(grid->currentIndex().row(), 2);  // the row that followed the deleted one

  QTest::mouseClick(Find<QToolButton>(w, "ToolButton7"), Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(IngredViews, EnterInAnEntryFieldAddsAndTabLeavesTheGrid) {
  QWidget* w = testing::show_window(*ingred_form);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  auto* name = Find<QLineEdit>(w, "Edit2");
  name->setFocus();
  QTest::keyClicks(name, "Ab");
  QTest::keyClick(name, Qt::Key_Return);
  ASSERT_EQ(fakes.messages->texts().size(), 1u);  // refused: the name wants correcting
  EXPECT_EQ(ingred_sprav.size(), 4u);
  EXPECT_EQ(QApplication::focusWidget(), name);

  QTest::keyClicks(name, "c");
  QTest::keyClick(name, Qt::Key_Tab);
  auto* fat = Find<QLineEdit>(w, "Edit3");
  ASSERT_EQ(QApplication::focusWidget(), fat);
  QTest::keyClicks(fat, "12");  // Tab selected the "0"
  QTest::keyClick(fat, Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_EQ(ingred_sprav.size(), 5u);
  EXPECT_EQ(ingred_sprav[4][1], "Abc");
  EXPECT_EQ(ingred_sprav[4][3], "12");
  EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>(w, "Edit1"));  // the next one
  EXPECT_EQ(fakes.messages->texts().size(), 1u);

  // The grid is one stop of the tab order, not a walk through its cells: the
  // next is the tool bar's first button, at the top of the window.
  auto* grid = Find<QTableView>(w, "StringGrid1");
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Find<QToolButton>(w, "ToolButton2"));
  for (const char* next :
       {"ToolButton3", "ToolButton5", "ToolButton7", "measures_button", "Edit1"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
  }
}

TEST_F(IngredViews, PickerChoosesWholeRowsByDoubleClick) {
  QWidget* w = testing::show_window(*add_ingred_form);
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Добавление ингредиентов"));
  EXPECT_NE(w->minimumSize(), w->maximumSize());
  EXPECT_EQ(Find<QToolButton>(w, "ToolButton2")->toolTip(), QString::fromUtf8("Выбрать (Enter)"));
  EXPECT_EQ(Find<QToolButton>(w, "ToolButton4")->toolTip(),
            QString::fromUtf8("Просто закрыть (Esc)"));
  EXPECT_FALSE(Find<QToolButton>(w, "ToolButton2")->icon().isNull());
  auto* grid = Find<QTableView>(w, "StringGrid1");
  testing::ExpectColumnsFit(grid, 1, "picker");
  EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 22);
  EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(grid->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_TRUE(grid->selectionModel()->isRowSelected(0, {}));  // each showing selects the first
  testing::SaveScreenshot(w, "add_ingred_form");

  const QPoint third = grid->visualRect(grid->model()->index(2, 3)).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third);
  EXPECT_TRUE(grid->selectionModel()->isRowSelected(2, {}));
  EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), 7);

  // A cancelled mass keeps the picker open; a mass closes it with the row.
  fakes.runner->Queue(*edit_massa_form, [](ui::Form&) { edit_massa_form->Button2.UserClick(); });
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, third);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(add_ingred_form->Tag(), -1);
  fakes.runner->Queue(*edit_massa_form, [](ui::Form&) {
    edit_massa_form->Edit1.SetText("200");
    edit_massa_form->Button1.UserClick();
  });
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, third);
  EXPECT_EQ(add_ingred_form->Tag(), 3);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(fakes.runner->shown.size(), 2u);
}

// A double click anywhere on the picker's grid chooses the current row: on the
// header and on the blank below the rows as on a cell.
TEST_F(IngredViews, PickerTakesADoubleClickAnywhereOnItsGrid) {
  struct Place {
    const char* name;
    std::function<std::pair<QWidget*, QPoint>(QTableView*)> at;
  };
  const Place places[] = {
      {"header",
       [](QTableView* g) -> std::pair<QWidget*, QPoint> {
         QHeaderView* h = g->horizontalHeader();
         return {h->viewport(), QPoint(h->sectionViewportPosition(1) + 10, h->height() / 2)};
       }},
      {"blank",
       [](QTableView* g) -> std::pair<QWidget*, QPoint> {
         const QRect last = g->visualRect(g->model()->index(g->model()->rowCount() - 1, 1));
         return {g->viewport(), QPoint(last.center().x(), last.bottom() + 20)};
       }},
      {"cell", [](QTableView* g) -> std::pair<QWidget*, QPoint> {
         return {g->viewport(), g->visualRect(g->model()->index(1, 1)).center()};
       }}};
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    QWidget* w = testing::show_window(*add_ingred_form);
    auto* grid = Find<QTableView>(w, "StringGrid1");
    grid->setCurrentIndex(grid->model()->index(1, 0));
    const auto [target, at] = p.at(grid);
    ASSERT_TRUE(target->rect().contains(at));
    fakes.runner->Queue(*edit_massa_form, [](ui::Form&) {
      edit_massa_form->Edit1.SetText("200");
      edit_massa_form->Button1.UserClick();
    });
    QTest::mouseDClick(target, Qt::LeftButton, {}, at);
    EXPECT_EQ(add_ingred_form->Tag(), 2);
    EXPECT_FALSE(w->isVisible());
  }
  EXPECT_EQ(fakes.runner->shown.size(), 3u);
}

TEST_F(IngredViews, PickerJustCloses) {
  QWidget* w = testing::show_window(*add_ingred_form);
  QTest::mouseClick(Find<QToolButton>(w, "ToolButton4"), Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(add_ingred_form->Tag(), -1);
}

TEST_F(IngredViews, PickerKeysChooseWithEnterAndCloseWithEsc) {
  QWidget* w = testing::show_window(*add_ingred_form);
  auto* grid = Find<QTableView>(w, "StringGrid1");
  fakes.runner->Queue(*edit_massa_form, [](ui::Form&) {
    edit_massa_form->Edit1.SetText("150");
    edit_massa_form->Button1.UserClick();
  });
  QTest::keyClick(grid, Qt::Key_Down);
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(add_ingred_form->Tag(), 2);
  EXPECT_FALSE(w->isVisible());

  w = testing::show_window(*add_ingred_form);
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(add_ingred_form->Tag(), -1);
  EXPECT_EQ(fakes.runner->shown.size(), 1u);
}

TEST_F(IngredViews, PickerSearchHandsBackTheCatalogueRowOfWhatItShows) {
  QWidget* w = testing::show_window(*add_ingred_form);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  auto* grid = Find<QTableView>(w, "StringGrid1");
  auto* search = Find<QLineEdit>(w, "Search1");
  EXPECT_EQ(search->placeholderText(), QString::fromUtf8("Поиск по названию"));
  EXPECT_TRUE(search->isClearButtonEnabled());
  // Tab: the tool bar's two buttons, the search, the grid.
  EXPECT_EQ(QApplication::focusWidget(), grid);
  for (const char* next : {"ToolButton2", "ToolButton4", "Search1", "StringGrid1"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
  }
  QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(QApplication::focusWidget(), search);
  testing::type_text(search, QString::fromUtf8("МОР"));  // "Морковь", the fourth ingredient
  ASSERT_EQ(grid->model()->rowCount(), 1);
  EXPECT_TRUE(grid->selectionModel()->isRowSelected(0, {}));
  fakes.runner->Queue(*edit_massa_form, [](ui::Form&) {
    edit_massa_form->Edit1.SetText("150");
    edit_massa_form->Button1.UserClick();
  });
  QTest::keyClick(search, Qt::Key_Return);
  ASSERT_EQ(add_ingred_form->Tag(), 4);
  EXPECT_EQ(U(add_ingred_form->StringGrid1.Cell(1, 4)), "Морковь");
  EXPECT_FALSE(w->isVisible());

  // The first Esc empties the search, the second closes as Esc on the grid does.
  w = testing::show_window(*add_ingred_form);
  search->setFocus();
  QTest::keyClick(search, Qt::Key_Escape);
  EXPECT_EQ(search->text(), "");
  EXPECT_EQ(grid->model()->rowCount(), 4);
  EXPECT_TRUE(w->isVisible());
  QTest::keyClick(search, Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(add_ingred_form->Tag(), -1);
}

TEST_F(IngredViews, SearchKeysTabOrderAndTheLeftEdgeAtEachShowing) {
  QWidget* w = testing::show_window(*ingred_form);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  auto* grid = Find<QTableView>(w, "StringGrid1");
  auto* search = Find<QLineEdit>(w, "Search1");

  // Tab: the entry fields, the search, the grid.
  Find<QLineEdit>(w, "Edit7")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), search);
  QTest::keyClick(search, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), grid);

  // Delete on the grid removes the ingredient the search shows there.
  testing::type_text(search, QString::fromUtf8("мол"));
  ASSERT_EQ(grid->model()->rowCount(), 2);
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(1, 1));
  QTest::keyClick(grid, Qt::Key_Delete);
  ASSERT_EQ(ingred_sprav.size(), 3u);
  EXPECT_EQ(U(ingred_sprav[0][1]), "Молоко 3,2%");
  EXPECT_EQ(U(ingred_sprav[1][1]), "Гречка");
  EXPECT_EQ(grid->model()->rowCount(), 1);

  // Insert adds from the entry fields and clears the search; Ctrl+S saves.
  Find<QLineEdit>(w, "Edit2")->setText("Abc");
  ingred_form->Edit2.SetText("Abc");
  QTest::keyClick(w, Qt::Key_Insert);
  ASSERT_EQ(ingred_sprav.size(), 4u);
  EXPECT_EQ(search->text(), "");
  EXPECT_EQ(grid->model()->rowCount(), 4);
  QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
  EXPECT_THAT(dir.Read("sprav/ingred.dat"), ::testing::HasSubstr("Abc"));

  // Scrolled sideways, the grid is back at its left edge when shown again.
  grid->setColumnWidth(1, 2000);
  QApplication::processEvents();
  grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
  ASSERT_GT(grid->horizontalScrollBar()->value(), 0);
  w->hide();
  testing::show_window(*ingred_form);
  EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
  testing::ExpectColumnsFit(grid, 1, "shown again");
}

TEST_F(IngredViews, MassDialogSitsAtItsPlaceWithoutTitleBarButtons) {
  edit_massa_form->Edit1.SetText("150");
  QWidget* w = testing::show_window(*edit_massa_form);
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Масса, грамм"));
  // Wider than designed for the whole caption, a line taller for the food's name.
  EXPECT_EQ(w->size(),
            QSize(std::max(167, qt::caption_room(QString::fromUtf8("Масса, грамм"))), 123));
  EXPECT_EQ(w->minimumSize(), w->maximumSize());
  EXPECT_EQ(w->pos(), QPoint(192, 114));
  const Qt::WindowFlags flags = w->windowFlags();
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
  EXPECT_FALSE(w->close());  // no close box, and Alt+F4 does not close it either
  EXPECT_TRUE(w->isVisible());
  QTest::keyClick(w, Qt::Key_Escape);  // Esc outside the field does nothing
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(Find<QPushButton>(w, "Button1")->text(), QString::fromUtf8("Принять"));
  EXPECT_EQ(Find<QPushButton>(w, "Button2")->text(), QString::fromUtf8("Закрыть"));
  EXPECT_EQ(Find<QLineEdit>(w, "Edit1")->width(), 121);
  EXPECT_EQ(Find<QLabel>(w, "Label1")->text(), QString::fromUtf8("Введите массу ингредиента"));
  ExpectLaidOutCleanly(w);
  testing::SaveScreenshot(w, "edit_massa_form");
}

TEST_F(IngredViews, MassDialogForAFoodShowsTheGramsOfAnAmountInWordsAsItIsTyped) {
  measures = Measures::from_json(R"({"foods": {"Гречка": {"ст. л.": 25, "стакан": 210}}})");
  std::string handed;
  fakes.runner->Queue(*edit_massa_form, [&](ui::Form&) {
    QWidget* w = testing::show_window(*edit_massa_form);
    auto* field = Find<QLineEdit>(w, "Edit1");
    auto* grams = Find<QLabel>(w, "grams_label");
    field->selectAll();
    testing::type_text(field, QString::fromUtf8("2 ст. л."));
    EXPECT_EQ(field->text(), QString::fromUtf8("2 ст. л."));
    EXPECT_EQ(grams->text(), QString::fromUtf8("= 50 г"));
    ExpectLaidOutCleanly(w);
    testing::SaveScreenshot(w, "edit_massa_form_measure");
    field->selectAll();
    testing::type_text(field, QString::fromUtf8("1 шт"));
    EXPECT_EQ(grams->text(), QString::fromUtf8("нет меры «шт.»"));
    field->selectAll();
    testing::type_text(field, QString::fromUtf8("1/2 стакана"));
    EXPECT_EQ(grams->text(), QString::fromUtf8("= 105 г"));
    QTest::keyClick(field, Qt::Key_Return);
    handed = edit_massa_form->Edit1.Text();
    w->hide();
  });
  edit_massa_form->ShowModalFor(W("Гречка"));
  EXPECT_EQ(handed, "105");
  measures = Measures();
}

TEST_F(IngredViews, MeasuresOfTheCurrentIngredientOpenFromTheToolBar) {
  measures = Measures::from_json(R"({"foods": {"Гречка": {"стакан": 165, "note": "ядрица"}},
                                     "categories": {"Крупы": {"ст. л.": 25}}})");
  QWidget* w = testing::show_window(*ingred_form);
  auto* button = Find<QToolButton>(w, "measures_button");
  EXPECT_EQ(button->text(), QString::fromUtf8("Меры…"));
  ingred_form->StringGrid1.SetRow(3);  // Гречка
  bool shown = false;
  fakes.runner->Queue(ingred_form->MeasuresForm, [&](ui::Form& form) {
    QWidget* d = testing::show_window(form);
    auto* list = Find<QListView>(d, "ListBox1");
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(1, 0).data().toString(),
              QString::fromUtf8("стакан — 165 г (своя)"));
    EXPECT_EQ(Find<QLabel>(d, "Label2")->text(), QString::fromUtf8("ядрица"));
    // A click on a line puts it below for changing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(Find<QComboBox>(d, "ComboBox1")->currentText(), QString::fromUtf8("стакан"));
    EXPECT_EQ(Find<QLineEdit>(d, "Edit1")->text(), "165");
    testing::SaveScreenshot(d, "measures_form");
    shown = true;
    d->hide();
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(shown);
  measures = Measures();
}

TEST_F(IngredViews, MassDialogTakesAMassAndClosesOnEnterOrEsc) {
  edit_massa_form->Edit1.SetText("150");
  QWidget* w = testing::show_window(*edit_massa_form);
  auto* field = Find<QLineEdit>(w, "Edit1");
  EXPECT_EQ(field->selectedText(), "150");  // typing replaces the last mass
  QTest::keyClicks(field, "1.5.a-");
  EXPECT_EQ(field->text(), "1,5");
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(edit_massa_form->Edit1.Text(), "1,");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(edit_massa_form->Edit1.Text(), "1,");

  w = testing::show_window(*edit_massa_form);
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClick(field, Qt::Key_Enter);  // nothing typed: no answer yet
  EXPECT_TRUE(w->isVisible());
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(edit_massa_form->Edit1.Text(), "0");
  EXPECT_TRUE(fakes.messages->shown.empty());

  // Pasted, a mass keeps what typing would; one too large is refused with its message.
  w = testing::show_window(*edit_massa_form);
  testing::PasteOver(field, "-1.5", testing::PasteBy::CtrlV);
  EXPECT_EQ(edit_massa_form->Edit1.Text(), "1,5");
  testing::PasteOver(field, "2000000000", testing::PasteBy::ContextMenu);
  QTest::mouseClick(Find<QPushButton>(w, "Button1"), Qt::LeftButton);
  ASSERT_EQ(fakes.messages->texts().size(), 1u);
  EXPECT_EQ(U(fakes.messages->texts()[0]), "Масса должна быть не больше 1 000 000 000 г.");
  EXPECT_TRUE(w->isVisible());
  QTest::mouseClick(Find<QPushButton>(w, "Button2"), Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(edit_massa_form->Edit1.Text(), "0");
}

}  // namespace
}  // namespace tarvela
