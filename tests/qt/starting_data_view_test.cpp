// The three main windows over the starting catalogue, at their designed
// sizes: every table shows its "ККал" column whole without a sideways scroll.
// The pictures they leave are the ones the README shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/main_unit.h"
#include "bluda/bluda_unit.h"
#include "calc/calc_unit.h"
#include "column_checks.h"
#include "fakes.h"
#include "ingred/add_ingred_unit.h"
#include "ingred/edit_massa_unit.h"
#include "ingred/ingred_unit.h"
#include "qt/view.h"
#include "screenshot.h"
#include "show_window.h"
#include "store/tables.h"
#include "user_input.h"

namespace tarvela {
namespace {

using testing::U;

class StartingData : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path data = std::filesystem::path(TARVELA_SOURCE_DIR) / "data/sprav";
    for (const char* file : {"ingred.dat", "bluda.dat", "portions.json"})
      std::filesystem::copy_file(data / file, dir / (std::string("sprav/") + file),
                                 std::filesystem::copy_options::overwrite_existing);
    CreateForms(dir.path());
  }
  void TearDown() override {
    qt::destroy_views();
    DestroyForms();
  }
  // The last column, "ККал", lies whole inside the table's view.
  static void ExpectKcalInView(QWidget* window, const char* table) {
    auto* t = window->findChild<QTableView*>(table);
    ASSERT_NE(t, nullptr) << table;
    QHeaderView* header = t->horizontalHeader();
    const int last = t->model()->columnCount() - 1;
    EXPECT_EQ(t->model()->headerData(last, Qt::Horizontal).toString(), QString::fromUtf8("ККал"));
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last),
              t->viewport()->width())
        << table;
    EXPECT_GE(header->sectionSize(last), header->sectionSizeHint(last)) << table;
  }

  testing::ProgramDir dir;
  testing::Fakes fakes;
};

TEST_F(StartingData, TheIngredientWindowWithASearch) {
  QWidget* w = testing::show_window(*ingred_form);
  ExpectKcalInView(w, "StringGrid1");
  testing::type_text(w->findChild<QLineEdit*>("Search1"), QString::fromUtf8("творог"));
  EXPECT_EQ(w->findChild<QTableView*>("StringGrid1")->model()->rowCount(), 5);
  ExpectKcalInView(w, "StringGrid1");
  testing::SaveScreenshot(w, "readme_ingred_search");
}

// The columns follow the rows a search shows, and the rows shown when it goes;
// a search kept from the last showing is no different.
TEST_F(StartingData, ColumnsFitTheRowsEachSearchShows) {
  struct Case {
    ui::Form* form;
    const char* table;
    const char* field;
    int name_col;
    const char* text;
  };
  for (const Case& c : {Case{ingred_form, "StringGrid1", "Search1", 1, "укроп"},
                        Case{calc_form, "StringGrid1", "Search1", 1, "укроп"},
                        Case{calc_form, "StringGrid2", "Search2", 0, "пуст"}}) {
    SCOPED_TRACE(c.text);
    QWidget* w = testing::show_window(*c.form);
    auto* table = w->findChild<QTableView*>(c.table);
    auto* field = w->findChild<QLineEdit*>(c.field);
    testing::type_text(field, QString::fromUtf8(c.text));
    const int found = table->model()->rowCount();
    ASSERT_GT(found, 0);
    testing::ExpectColumnsFit(table, c.name_col, "searched");
    w->hide();
    testing::show_window(*c.form);
    ASSERT_EQ(field->text(), QString::fromUtf8(c.text));
    QTest::keyClick(field, Qt::Key_Escape);
    ASSERT_GT(table->model()->rowCount(), found);
    testing::ExpectColumnsFit(table, c.name_col, "search cleared");
    w->hide();
  }
}

// An add clears the search and scrolls the new ingredient, last of 800, into
// sight; the current row is the first, as after every refresh.
TEST_F(StartingData, AnIngredientAddedIsScrolledIntoSight) {
  QWidget* w = testing::show_window(*ingred_form);
  auto* grid = w->findChild<QTableView*>("StringGrid1");
  testing::type_text(w->findChild<QLineEdit*>("Search1"), QString::fromUtf8("творог"));
  auto* name = w->findChild<QLineEdit*>("Edit2");
  testing::type_text(name, QString::fromUtf8("Творожок"));
  QTest::keyClick(name, Qt::Key_Return);
  ASSERT_EQ(static_cast<int>(ingred_sprav.size()), grid->model()->rowCount());
  const QModelIndex added = grid->model()->index(grid->model()->rowCount() - 1, 1);
  EXPECT_EQ(added.data().toString(), QString::fromUtf8("Творожок"));
  EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(added)));
  EXPECT_EQ(ingred_form->StringGrid1.Row(), 1);
  testing::SaveScreenshot(w, "starting_data_ingred_added");
}

// Rows scrolled into view show their numbers whole too.
TEST_F(StartingData, NumbersScrolledIntoViewShowWhole) {
  QWidget* w = testing::show_window(*calc_form);
  for (const auto& [table, first_number] :
       {std::pair{"StringGrid1", 2}, std::pair{"StringGrid2", 1}}) {
    auto* t = w->findChild<QTableView*>(table);
    QScrollBar* rows = t->verticalScrollBar();
    for (int at = 0; at <= rows->maximum(); at += rows->pageStep()) {
      rows->setValue(at);
      testing::ExpectEveryColumnInView(t, first_number,
                                       std::string(table) + " scrolled to " + std::to_string(at));
    }
  }
}

TEST_F(StartingData, ThePickerWithASearch) {
  QWidget* w = testing::show_window(*add_ingred_form);
  ExpectKcalInView(w, "StringGrid1");
  testing::type_text(w->findChild<QLineEdit*>("Search1"), QString::fromUtf8("сыр"));
  EXPECT_GT(w->findChild<QTableView*>("StringGrid1")->model()->rowCount(), 3);
  testing::SaveScreenshot(w, "starting_data_picker");
}

TEST_F(StartingData, TheDishWindowShowingADish) {
  QWidget* w = testing::show_window(*bludo_form);
  auto* list = w->findChild<QListView*>("ListBox1");
  const QRect first = list->visualRect(list->model()->index(0, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
  ASSERT_EQ(bludo_form->ListBox1.ItemIndex(), 0);
  ExpectKcalInView(w, "StringGrid1");
  // The borscht of the starting catalogue is a pot for 8.
  EXPECT_EQ(w->findChild<QLineEdit*>("Edit3")->text(), "8");
  EXPECT_EQ(w->findChild<QLabel*>("PortionMass")->text(), QString::fromUtf8("на порцию: 565,75 г"));
  testing::SaveScreenshot(w, "readme_dish");
}

// Dishes whose lines hold the longest categories and names: at the designed
// size every column is in view and the numbers whole; in a large window the
// editor takes the room and every text shows whole.
TEST_F(StartingData, TheDishLinesShowEveryColumnWithLongCategories) {
  QWidget* w = testing::show_window(*bludo_form);
  auto* list = w->findChild<QListView*>("ListBox1");
  auto* grid = w->findChild<QTableView*>("StringGrid1");
  auto show_each = [&](const std::function<void(const char*)>& check) {
    for (const char* dish : {"МОЛОЧНЫЙ КОКТЕЙЛЬ С БАНАНОМ", "ГОРОХОВЫЙ СУП", "ЗЕЛЁНЫЕ ЩИ",
                             "САЛАТ ИЗ КРАБОВЫХ ПАЛОЧЕК"}) {
      const QModelIndexList found =
          list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, QString::fromUtf8(dish),
                               1, Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1) << dish;
      list->scrollTo(found[0]);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(found[0]).center());
      ASSERT_EQ(U(bludo_form->Edit1.Text()), dish);
      QApplication::processEvents();
      check(dish);
    }
  };
  show_each([&](const char* dish) { testing::ExpectEveryColumnInView(grid, 2, dish); });
  testing::SaveScreenshot(w, "starting_data_dish_long_categories");

  w->resize(1200, 900);
  QApplication::processEvents();
  // The list grows no wider than its longest name needs.
  int widest = 0;
  for (int i = 0; i < list->model()->rowCount(); ++i)
    widest = std::max(widest, list->fontMetrics().horizontalAdvance(
                                  list->model()->index(i, 0).data().toString()));
  EXPECT_LE(list->width(), widest + 40);
  EXPECT_GE(grid->width(), 1200 - list->width() - 30);
  show_each([&](const char* dish) { testing::ExpectColumnsFit(grid, 1, dish); });
  testing::SaveScreenshot(w, "starting_data_dish_large");
}

// The calculator walks the hidden dish window through every dish; the dish
// window opens after it with its list at the top, and at the dish chosen when
// shown again.
TEST_F(StartingData, TheDishListOpensAtItsChoice) {
  testing::show_window(*calc_form)->hide();
  QWidget* w = testing::show_window(*bludo_form);
  auto* list = w->findChild<QListView*>("ListBox1");
  ASSERT_EQ(bludo_form->ListBox1.ItemIndex(), -1);
  EXPECT_EQ(list->verticalScrollBar()->value(), 0);

  const int last = list->model()->rowCount() - 1;
  list->scrollToBottom();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(list->model()->index(last, 0)).center());
  ASSERT_EQ(bludo_form->ListBox1.ItemIndex(), last);
  list->scrollToTop();
  w->hide();
  bludo_form->ListBox1.SetItemIndex(last);
  qt::view_of(*bludo_form).sync(true);
  w->show();
  EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->model()->index(last, 0))));
}

TEST_F(StartingData, TheCalculatorWithAMeal) {
  QWidget* w = testing::show_window(*calc_form);
  for (const auto& [table, row, mass] :
       {std::tuple{"StringGrid1", 6, "150"}, std::tuple{"StringGrid1", 20, "30"},
        std::tuple{"StringGrid2", 0, "300"}}) {
    auto* t = w->findChild<QTableView*>(table);
    t->setCurrentIndex(t->model()->index(row, 0));
    fakes.runner->Queue(*edit_massa_form, [mass = std::string(mass)](ui::Form&) {
      edit_massa_form->Edit1.SetText(mass);
    });
    QTest::keyClick(t, Qt::Key_Return);
  }
  EXPECT_EQ(w->findChild<QTableView*>("StringGrid3")->model()->rowCount(), 3);
  for (const char* table : {"StringGrid1", "StringGrid2", "StringGrid3"})
    ExpectKcalInView(w, table);
  testing::SaveScreenshot(w, "readme_calc");
}

}  // namespace
}  // namespace tarvela
