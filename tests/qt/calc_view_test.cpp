#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "app/main_unit.h"
#include "bluda/portions.h"
#include "calc/calc_unit.h"
#include "column_checks.h"
#include "fakes.h"
#include "ingred/edit_massa_unit.h"
#include "qt/grid_model.h"
#include "qt/view.h"
#include "screenshot.h"
#include "store/tables.h"
#include "user_input.h"

namespace tarvela {
namespace {

using ::testing::ElementsAre;

class CalcView : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteUtf8("sprav/ingred.dat",
                  "Овощи|Картофель|0|0,1|2|16,3|77|78,6#\r\n"
                  "Молочные|Сметана 20%|0|20|2,8|3,2|206|72,7#\r\n"
                  "Хлеб|Хлеб ржаной|0|1,1|6,6|34,2|174|42,4#\r\n");
    dir.WriteUtf8("sprav/bluda.dat",
                  "Пюре|КАРТОФЕЛЬ|300|СМЕТАНА 20%|50|Размять.|20|ГАРНИР#\r\n"
                  "Бутерброд|ХЛЕБ РЖАНОЙ|60|СМЕТАНА 20%|10||5|ЗАВТРАК#\r\n");
    CreateForms(dir.path());
    view = &qt::view_of(*calc_form);
    window = view->widget();
    qt::dispatch([] { calc_form->FormShow(); });
    view->sync(true);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  void TearDown() override {
    qt::destroy_views();
    DestroyForms();
  }

  QTableView* table(const char* name) { return window->findChild<QTableView*>(name); }
  QToolButton* button(const char* name) { return window->findChild<QToolButton*>(name); }
  QString label(const char* name) { return window->findChild<QLabel*>(name)->text(); }
  void AnswerMass(const std::string& text) {
    fakes.runner->Queue(*edit_massa_form, [text](ui::Form&) {
      edit_massa_form->Edit1.SetText(text);
      edit_massa_form->Close();
    });
  }
  void ClickRow(QTableView* t, int row) {
    const QRect cell = t->visualRect(t->model()->index(row, 0));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
  }
  QString Shown(QTableView* t, int row, int col) {
    return t->model()->index(row, col).data().toString();
  }

  testing::ProgramDir dir;
  testing::Fakes fakes;
  qt::View* view = nullptr;
  QWidget* window = nullptr;
};

TEST_F(CalcView, DocksTheTablesAndPanelsFromTopToBottom) {
  EXPECT_EQ(window->windowTitle(), "calc_form");
  const int search = window->findChild<QWidget*>("Search1Row")->height();
  EXPECT_GT(search, 20);
  // The designed 542 x 539, the two search fields, and the room the energy
  // and the day's shares take under the totals.
  EXPECT_EQ(window->size(), QSize(542, 539 + 2 * search + 29));
  struct Part {
    const char* name;
    int height;
  };
  const Part parts[] = {{"Search1Row", search}, {"StringGrid1", 129}, {"Panel1", 31},
                        {"Search2Row", search}, {"StringGrid2", 129}, {"Panel2", 31},
                        {"StringGrid3", 111},   {"Panel3", 137}};
  int top = 0;
  for (const Part& p : parts) {
    SCOPED_TRACE(p.name);
    auto* w = window->findChild<QWidget*>(p.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry().top(), top);
    EXPECT_EQ(w->width(), window->width());
    EXPECT_EQ(w->height(), p.height);
    top += w->height();
  }
  EXPECT_EQ(top, window->height());
  // A taller window gives its room to the three tables, each at least as high as designed.
  window->resize(700, 929);
  QApplication::processEvents();
  const int heights[] = {table("StringGrid1")->height(), table("StringGrid2")->height(),
                         table("StringGrid3")->height()};
  EXPECT_GT(heights[0], 129 + 50);
  EXPECT_EQ(heights[1], heights[0]);
  EXPECT_NEAR(heights[2], heights[0], 2);
  EXPECT_EQ(window->findChild<QWidget*>("Panel3")->geometry().bottom(), 928);
  // Narrowed, the window keeps the totals whole.
  window->resize(100, 700);
  QApplication::processEvents();
  EXPECT_GT(window->findChild<QWidget*>("Panel3")->width(),
            window->findChild<QWidget*>("Label13")->geometry().right());
}

TEST_F(CalcView, PictureButtonsCarryTheirHints) {
  // The hints, and the keys that do the same.
  const std::pair<const char*, const char*> hints[] = {
      {"SpeedButton1", "Добавить ингредиент (Insert, Enter)"},
      {"SpeedButton2", "Добавить блюдо (Insert, Enter)"},
      {"SpeedButton3", "Удалить элемент (Delete)"},
      {"SpeedButton4", "Экспорт в HTML (Ctrl+S)"},
      {"SpeedButton5", "Очистить таблицу (Ctrl+Shift+Delete)"}};
  for (const auto& [name, hint] : hints) {
    SCOPED_TRACE(name);
    QToolButton* b = button(name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->toolTip(), QString::fromUtf8(hint));
    EXPECT_FALSE(b->icon().isNull());
    EXPECT_TRUE(b->text().isEmpty());
    EXPECT_TRUE(b->isEnabled());
  }
  EXPECT_EQ(button("SpeedButton1")->parentWidget()->objectName(), "Panel1");
  EXPECT_EQ(button("SpeedButton2")->parentWidget()->objectName(), "Panel2");
  EXPECT_EQ(button("SpeedButton4")->parentWidget()->objectName(), "Panel3");
}

TEST_F(CalcView, TablesShowTheCataloguesPer100Grams) {
  QTableView* ingredients = table("StringGrid1");
  EXPECT_EQ(ingredients->model()->rowCount(), 3);
  EXPECT_EQ(ingredients->model()->headerData(0, Qt::Horizontal).toString(), "Категория");
  EXPECT_EQ(Shown(ingredients, 1, 1), "Сметана 20%");
  testing::ExpectColumnsFit(ingredients, 1, "ingredients");
  EXPECT_EQ(ingredients->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(ingredients->editTriggers(), QAbstractItemView::NoEditTriggers);

  QTableView* dishes = table("StringGrid2");
  ASSERT_EQ(dishes->model()->rowCount(), 2);
  EXPECT_EQ(dishes->model()->headerData(1, Qt::Horizontal).toString(), "Масса, г.");
  EXPECT_EQ(Shown(dishes, 0, 0), "ПЮРЕ");
  EXPECT_EQ(Shown(dishes, 0, 1), "100");
  testing::ExpectColumnsFit(dishes, 0, "dishes");
  testing::ExpectColumnsFit(table("StringGrid3"), 0, "calculation");
  EXPECT_EQ(label("Label8"), "0");
}

TEST_F(CalcView, EnterInEachTableAddsItsCurrentRow) {
  QTableView* ingredients = table("StringGrid1");
  ClickRow(ingredients, 1);
  AnswerMass("200");
  QTest::keyClick(ingredients, Qt::Key_Return);
  EXPECT_THAT(fakes.runner->shown, ElementsAre(edit_massa_form));
  QTableView* calc = table("StringGrid3");
  EXPECT_EQ(Shown(calc, 0, 0), "Сметана 20%");
  EXPECT_EQ(Shown(calc, 0, 2), "40");

  QTableView* dishes = table("StringGrid2");
  ClickRow(dishes, 1);
  AnswerMass("70");
  QTest::keyClick(dishes, Qt::Key_Enter);
  EXPECT_EQ(fakes.runner->shown.size(), 2u);
  ASSERT_EQ(calc->model()->rowCount(), 2);
  EXPECT_EQ(Shown(calc, 1, 0), "БУТЕРБРОД");
  EXPECT_EQ(Shown(calc, 1, 1), "70");
  EXPECT_EQ(label("Label8"), "270");
  EXPECT_TRUE(window->findChild<QLabel*>("Label8")->font().bold());
}

TEST_F(CalcView, ButtonsAddRemoveClearAndExport) {
  ClickRow(table("StringGrid1"), 0);
  AnswerMass("100");
  QTest::mouseClick(button("SpeedButton1"), Qt::LeftButton);
  AnswerMass("100");
  QTest::mouseClick(button("SpeedButton2"), Qt::LeftButton);
  QTableView* calc = table("StringGrid3");
  ASSERT_EQ(calc->model()->rowCount(), 2);
  EXPECT_EQ(label("Label8"), "200");

  ClickRow(calc, 0);
  QTest::mouseClick(button("SpeedButton3"), Qt::LeftButton);
  ASSERT_EQ(calc->model()->rowCount(), 1);
  EXPECT_EQ(Shown(calc, 0, 0), "ПЮРЕ");

  fakes.save_dialogs->answers.push_back((dir.path() / "обед").string());
  QTest::mouseClick(button("SpeedButton4"), Qt::LeftButton);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "обед.htm"));
  EXPECT_THAT(fakes.shell->opened, ElementsAre((dir.path() / "обед.htm").string()));

  QTest::mouseClick(button("SpeedButton5"), Qt::LeftButton);
  EXPECT_EQ(calc->model()->rowCount(), 1);
  EXPECT_EQ(Shown(calc, 0, 0), "");
  EXPECT_EQ(label("Label16"), "0");
}

TEST_F(CalcView, TabGoesFromTableToTableAndDeleteRemovesTheItem) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTableView* ingredients = table("StringGrid1");
  QTableView* dishes = table("StringGrid2");
  QTableView* calc = table("StringGrid3");
  ingredients->setFocus();
  // Top to bottom: each source table after its search field, its button after it.
  for (const char* next : {"SpeedButton1", "Search2", "StringGrid2"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
  }
  // The table the keys go to stands out: the others draw their current row pale.
  const auto highlight = [](QTableView* t) { return t->palette().color(QPalette::Highlight); };
  EXPECT_NE(highlight(dishes), highlight(ingredients));
  for (const char* mass : {"100", "70"}) {
    AnswerMass(mass);
    QTest::keyClick(dishes, Qt::Key_Return);
  }
  QTest::keyClick(dishes, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "SpeedButton2");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), calc);
  ASSERT_EQ(calc->model()->rowCount(), 2);
  EXPECT_NE(highlight(calc), highlight(dishes));

  ClickRow(calc, 0);
  QTest::keyClick(calc, Qt::Key_Delete);
  ASSERT_EQ(calc->model()->rowCount(), 1);
  EXPECT_EQ(Shown(calc, 0, 1), "70");
  EXPECT_EQ(label("Label8"), "70");
}

TEST_F(CalcView, EveryActionByKeyboardAndTheSearchesFindWhatIsAdded) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTableView* ingredients = table("StringGrid1");
  QTableView* dishes = table("StringGrid2");
  QTableView* calc = table("StringGrid3");
  auto* search1 = window->findChild<QLineEdit*>("Search1");
  auto* search2 = window->findChild<QLineEdit*>("Search2");
  EXPECT_EQ(search1->placeholderText(), QString::fromUtf8("Поиск по названию"));
  EXPECT_TRUE(search1->isClearButtonEnabled());

  // Ctrl+F goes to the search of the table the focus is in.
  ingredients->setFocus();
  QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(QApplication::focusWidget(), search1);
  testing::type_text(search1, QString::fromUtf8("хлеб"));
  ASSERT_EQ(ingredients->model()->rowCount(), 1);
  AnswerMass("50");
  QTest::keyClick(search1, Qt::Key_Return);  // Enter in the field adds what it found
  EXPECT_EQ(Shown(calc, 0, 0), QString::fromUtf8("Хлеб ржаной"));
  QTest::keyClick(search1, Qt::Key_Escape);
  EXPECT_EQ(search1->text(), "");
  EXPECT_EQ(calc_form->Search1.Text(), "");
  EXPECT_EQ(ingredients->model()->rowCount(), 3);

  dishes->setFocus();
  QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), search2);
  testing::type_text(search2, QString::fromUtf8("бутер"));
  AnswerMass("100");
  QTest::keyClick(search2, Qt::Key_Insert);
  ASSERT_EQ(calc->model()->rowCount(), 2);
  EXPECT_EQ(Shown(calc, 1, 0), QString::fromUtf8("БУТЕРБРОД"));
  ClickRow(ingredients, 0);
  AnswerMass("100");
  QTest::keyClick(ingredients, Qt::Key_Insert);
  ASSERT_EQ(calc->model()->rowCount(), 3);
  EXPECT_EQ(Shown(calc, 2, 0), QString::fromUtf8("Картофель"));

  fakes.save_dialogs->answers.push_back((dir.path() / "обед").string());
  QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "обед.htm"));

  QTest::keyClick(window, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(calc->model()->rowCount(), 1);
  EXPECT_EQ(label("Label8"), "0");
}

TEST_F(CalcView, UndoTakesBackAddsRemovesAndTheEmptyingAndRedoDoesThemAgain) {
  QTableView* ingredients = table("StringGrid1");
  QTableView* calc = table("StringGrid3");
  for (const char* mass : {"200", "50"}) {
    AnswerMass(mass);
    QTest::keyClick(ingredients, Qt::Key_Return);
  }
  ASSERT_EQ(calc->model()->rowCount(), 2);
  const QString mass = label("Label8");
  const QString kcal = label("Label16");
  EXPECT_EQ(mass, "250");

  // Emptying asks nothing: it can be taken back whole, totals and all.
  QTest::keyClick(window, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(Shown(calc, 0, 0), "");
  auto* undo = window->findChild<QAction*>("Undo");
  auto* redo = window->findChild<QAction*>("Redo");
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->toolTip(), QString::fromUtf8("Отменить: очистку калькуляции (Ctrl+Z)"));
  QTest::keyClick(calc, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(calc->model()->rowCount(), 2);
  EXPECT_EQ(Shown(calc, 1, 1), "50");
  EXPECT_EQ(label("Label8"), mass);
  EXPECT_EQ(label("Label16"), kcal);

  // Back past the second add, then the first: the calculation is empty again.
  QTest::keyClick(calc, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(calc->model()->rowCount(), 1);
  EXPECT_EQ(label("Label8"), "200");
  QTest::keyClick(calc, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Shown(calc, 0, 0), "");
  EXPECT_EQ(label("Label8"), "0");
  EXPECT_FALSE(undo->isEnabled());

  QTest::keyClick(calc, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Shown(calc, 0, 1), "200");
  EXPECT_EQ(redo->toolTip(), QString::fromUtf8("Повторить: добавление «Картофель» (Ctrl+Shift+Z)"));

  // A remove is a step too; a new change forgets what was undone.
  ClickRow(calc, 0);
  QTest::keyClick(calc, Qt::Key_Delete);
  EXPECT_EQ(Shown(calc, 0, 0), "");
  EXPECT_FALSE(redo->isEnabled());
  QTest::keyClick(calc, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Shown(calc, 0, 1), "200");

  // The calculation's pop-up menu offers both.
  EXPECT_EQ(calc->contextMenuPolicy(), Qt::ActionsContextMenu);
  EXPECT_TRUE(calc->actions().contains(undo));
  EXPECT_TRUE(calc->actions().contains(redo));
}

TEST_F(CalcView, ScreenshotOfASmallMeal) {
  const std::pair<const char*, int> ingredients[] = {{"150", 0}, {"30", 2}};
  for (const auto& [mass, row] : ingredients) {
    ClickRow(table("StringGrid1"), row);
    AnswerMass(mass);
    QTest::keyClick(table("StringGrid1"), Qt::Key_Return);
  }
  ClickRow(table("StringGrid2"), 0);
  AnswerMass("250");
  QTest::keyClick(table("StringGrid2"), Qt::Key_Return);
  EXPECT_EQ(table("StringGrid3")->model()->rowCount(), 3);
  EXPECT_EQ(label("Label8"), "430");
  // The energy of the meal, and its shares of a day's reference under the totals.
  auto* energy = window->findChild<QWidget*>("EnergyBar");
  ASSERT_NE(energy, nullptr);
  EXPECT_EQ(energy->accessibleDescription(),
            QString::fromUtf8("Белки 10 %, Жиры 18 %, Углеводы 72 %"));
  EXPECT_EQ(label("DailyKcal"), QString::fromUtf8("20 % суточной нормы"));  // 406,28 of 2000
  EXPECT_EQ(label("DailyFat"), QString::fromUtf8("11 % суточной нормы"));
  EXPECT_TRUE(window->findChild<QLabel*>("DailyProtein")->toolTip().contains("1169/2011"));
  testing::SaveScreenshot(window, "calc_form");
}

TEST_F(CalcView, HeaderClicksNeverMoveTheCurrentRowOfAnyTable) {
  AnswerMass("100");
  ClickRow(table("StringGrid1"), 0);
  QTest::keyClick(table("StringGrid1"), Qt::Key_Return);
  AnswerMass("100");
  ClickRow(table("StringGrid1"), 1);
  QTest::keyClick(table("StringGrid1"), Qt::Key_Return);
  for (const char* name : {"StringGrid1", "StringGrid2", "StringGrid3"})
    testing::ExpectHeaderClicksKeepTheRow(table(name));
}

}  // namespace
}  // namespace tarvela

namespace tarvela {
namespace {

TEST_F(CalcView, ADishWithACountIsTakenByPortionsAndItsLineShowsThem) {
  dir.WriteBytes("sprav/portions.json", R"({"ПЮРЕ": 2})");
  ASSERT_EQ(dish_portions.load(), "");
  ClickRow(table("StringGrid2"), 0);
  fakes.runner->Queue(*edit_massa_form, [](ui::Form& f) {
    qt::View& v = qt::view_of(f);
    v.sync(true);
    v.widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v.widget()));
    auto* unit = v.widget()->findChild<QPushButton*>("Button3");
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->isVisible());
    EXPECT_EQ(unit->text(), QString::fromUtf8("г"));
    QTest::mouseClick(unit, Qt::LeftButton);
    v.sync();
    EXPECT_EQ(unit->text(), QString::fromUtf8("порций"));
    auto* field = v.widget()->findChild<QLineEdit*>("Edit1");
    field->selectAll();
    QTest::keyClicks(field, "1");
    v.sync();
    EXPECT_EQ(v.widget()->findChild<QLabel*>("grams_label")->text(),
              QString::fromUtf8("= 175 г из 2 порций"));
    testing::SaveScreenshot(v.widget(), "edit_massa_form_portions");
    QTest::mouseClick(v.widget()->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    v.widget()->hide();
  });
  QTest::mouseClick(button("SpeedButton2"), Qt::LeftButton);
  QTableView* calc = table("StringGrid3");
  EXPECT_EQ(Shown(calc, 0, 0), QString::fromUtf8("ПЮРЕ"));
  EXPECT_EQ(Shown(calc, 0, 1), "175");  // the cell keeps the grams
  EXPECT_EQ(label("Label8"), "175");
  // The mass column says both: its cells are drawn with the portions after the grams.
  EXPECT_EQ(testing::U(calc_form->PortionsNote(1)), "1 порц.");
  EXPECT_NE(calc->itemDelegateForColumn(1), nullptr);
  testing::SaveScreenshot(window, "calc_form_portions");
  dish_portions.reset();
}

// A dish whose lines name an ingredient the catalogue lacks is marked in the
// dish table with the names as its tool tip.
TEST_F(CalcView, ADishWithAMissingIngredientIsMarked) {
  using testing::W;
  bluda_sprav.push_back({W("СЫРНИКИ"), W("ТВОРОГ"), "200", W("СМЕТАНА 20%"), "20", "", "1", ""});
  qt::dispatch([] { calc_form->FormShow(); });
  view->sync(true);
  QTableView* dishes = table("StringGrid2");
  ASSERT_EQ(dishes->model()->rowCount(), 3);
  EXPECT_TRUE(dishes->model()->index(0, 0).data(Qt::DecorationRole).isNull());
  EXPECT_FALSE(dishes->model()->index(2, 0).data(Qt::DecorationRole).isNull());
  EXPECT_EQ(dishes->model()->index(2, 3).data(qt::GridModel::kMarkRole).toString(),
            QString::fromUtf8("Нет в справочнике ингредиентов: ТВОРОГ"));
  testing::SaveScreenshot(window, "calc_form_missing_ingredient");
}

}  // namespace
}  // namespace tarvela
