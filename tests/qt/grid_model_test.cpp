/*
 * Checks the adapters that let Qt item views and other widgets show plain ui controls. In one
 * direction a test changes a control and calls refresh or push_all, and the model compares its
 * shape with the control and resets if that has moved; in the other, the user's selection and keys
 * reach the control and its handlers. Row 0 of a grid is its header, so table row n is grid row n
 * + 1 as long as no search hides rows. The last test checks that this link ends with the bindings.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "fakes.h"
#include "qt/grid_model.h"
#include "qt/list_model.h"
#include "qt/view.h"
#include "ui/controls.h"

namespace tarvela {
namespace {

// The adapter must signal every change of shape correctly: the tester fails
// at once on a row count that moved without the right signals.
TEST(GridModel, FollowsTheGridUnderTheModelTester) {
  // Three columns and two rows, of which the first becomes the header, so one table row is left.
  // The grid is declared before the model that reads it and so outlives it.
  ui::StringGrid grid("StringGrid1", 3, 2);
  grid.SetCell(0, 0, "A");
  grid.SetCell(1, 0, "B");
  qt::GridModel model(grid);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "A");

  grid.SetRowCount(100001);
  // Writes the rows 1, 1001, 2001 and so on, each with its own number, so table row 1000 must read
  // "1001".
  for (int r = 1; r < 100001; r += 1000) grid.SetCell(2, r, std::to_string(r));
  EXPECT_TRUE(model.refresh());
  EXPECT_EQ(model.rowCount(), 100000);
  EXPECT_EQ(model.data(model.index(1000, 2), Qt::DisplayRole).toString(), "1001");

  grid.SetCell(0, 0, testing::W("Наименование"));
  EXPECT_FALSE(model.refresh());  // texts only: no reset
  EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
            QString::fromUtf8("Наименование"));

  // Only the header row is left, which the table shows as no rows at all.
  grid.SetRowCount(1);
  EXPECT_TRUE(model.refresh());
  EXPECT_EQ(model.rowCount(), 0);
  grid.SetColCount(7);
  model.refresh();
  EXPECT_EQ(model.columnCount(), 7);
}

// With a search the table shows the grid rows it finds, read in place.
TEST(GridModel, ShowsTheRowsASearchFindsUnderTheModelTester) {
  // One header row and four names; the filter below looks in column 1 only, where the names are.
  ui::StringGrid grid("StringGrid1", 2, 5);
  const char* names[] = {"Творог", "Молоко", "Творожок", "Кефир"};
  for (int r = 1; r <= 4; ++r) grid.SetCell(1, r, testing::W(names[r - 1]));
  ui::Edit search("Search1");
  ui::RowFilter filter(search, grid, {1});
  qt::GridModel model(grid);
  model.set_filter(&filter);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(model.rowCount(), 4);
  EXPECT_FALSE(model.moved());

  search.SetText(testing::W("твор"));
  // moved() reports that the rows found have changed before refresh() acts on it.
  EXPECT_TRUE(model.moved());
  EXPECT_TRUE(model.refresh());
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toString(),
            QString::fromUtf8("Творожок"));
  // "твор" finds the names in grid rows 1 and 3, so table row 1 is grid row 3. The two mappings
  // are inverse, with -1 for a row that is not shown.
  EXPECT_EQ(model.grid_row(1), 3);
  EXPECT_EQ(model.table_row(3), 1);
  EXPECT_EQ(model.table_row(2), -1);  // hidden
  EXPECT_EQ(model.current_grid_row(), 1);

  grid.SetRow(2);  // hidden: the table's current row is the first one shown
  EXPECT_EQ(model.current_grid_row(), 1);

  // "Кефир" becomes a match, so the count goes from 2 to 3 though the search text is the same: the
  // refresh must look at the cells again.
  grid.SetCell(1, 4, testing::W("Творог 5%"));  // a refill under the search
  EXPECT_TRUE(model.refresh());
  EXPECT_EQ(model.rowCount(), 3);

  search.SetText("");
  EXPECT_TRUE(model.refresh());
  EXPECT_EQ(model.rowCount(), 4);
  // The grid's own row stayed 2 while it was hidden, so it is current again once the search is
  // empty.
  EXPECT_EQ(model.current_grid_row(), 2);
}

TEST(GridBinding, UserSelectionMovesTheCurrentRowAndKeysReachTheModel) {
  testing::Fakes fakes;
  ui::StringGrid grid("StringGrid1", 2, 4);
  grid.RowSelect = true;
  char typed = 0;
  grid.OnKeyPress = [&](char& k) { typed = k; };
  QTableView view;
  qt::Bindings bindings;
  bindings.grid(grid, &view);
  bindings.push_all(true);
  view.show();
  // Table row 2 is grid row 3. The column is carried over as well, even with RowSelect set.
  view.setCurrentIndex(view.model()->index(2, 1));
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(grid.Col(), 1);
  // The key press handler takes characters, so the event carries the text "\r" along with the key
  // code.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(&view, &enter);
  EXPECT_EQ(typed, ui::kEnter);
  // The binding names the widget after its control, which lets a widget be found by the control's
  // name.
  EXPECT_EQ(view.objectName(), "StringGrid1");
}

}  // namespace
}  // namespace tarvela

namespace tarvela {
namespace {

TEST(ListBinding, TakingTheFocusChoosesNothingButArrowKeysDo) {
  testing::Fakes fakes;
  ui::ListBox list("ListBox1");
  for (const char* item : {"a", "b", "c"}) list.Add(item);
  int clicks = 0;
  list.OnClick = [&] { ++clicks; };
  QListView widget;
  qt::Bindings bindings;
  bindings.list(list, &widget);
  bindings.push_all(true);
  widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  widget.setFocus();
  // An item view with no current item makes its first one current when it gets the focus. The
  // event is sent by hand so that the case is met even if the window is not active.
  QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(&widget, &focus);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(list.ItemIndex(), -1);
  QTest::keyClick(&widget, Qt::Key_Down);
  EXPECT_EQ(clicks, 1);
  // Whether the key lands on the first or the second item is left open; it must only count as a
  // choice, with one click.
  EXPECT_GE(list.ItemIndex(), 0);
}

// A list is read through a model with no object per item: a change of the
// selection alone is pushed as that one index, the items only when they move.
TEST(ListBinding, AClickPushesTheSelectionAloneAndItemsOnlyWhenTheyMove) {
  testing::Fakes fakes;
  ui::ListBox list("ListBox1");
  for (const char* item : {"a", "b", "c"}) list.Add(item);
  QListView widget;
  qt::Bindings bindings;
  qt::ListModel* model = bindings.list(list, &widget);
  QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  int resets = 0;
  QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });
  bindings.push_all(true);
  // The model already matched the list when it was bound, so even a full push has nothing to
  // reset.
  EXPECT_EQ(resets, 0);

  list.SetItemIndex(2);
  bindings.push_all(false);
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(widget.currentIndex().row(), 2);
  EXPECT_TRUE(widget.selectionModel()->isRowSelected(2, {}));

  list.Add("d");
  bindings.push_all(false);
  EXPECT_EQ(resets, 1);
  ASSERT_EQ(model->rowCount(), 4);
  EXPECT_EQ(model->index(3, 0).data().toString(), "d");
  // A model reset drops the view's current index, so the push has to set the selection again after
  // it.
  EXPECT_EQ(widget.currentIndex().row(), 2);

  list.Clear();
  bindings.push_all(false);
  EXPECT_EQ(model->rowCount(), 0);
  EXPECT_FALSE(widget.currentIndex().isValid());
}

// Widgets may outlive their bindings (a view test's locals, a window torn down
// in parts): what the user then does to them reaches no binding and no model.
TEST(Bindings, AWidgetThatOutlivesItsBindingCallsNothingOfIt) {
  testing::Fakes fakes;
  ui::ListBox list("ListBox1");
  for (const char* item : {"a", "b", "c"}) list.Add(item);
  ui::Button button("Button1");
  ui::Edit edit("Edit1");
  ui::ComboBox combo("ComboBox1");
  ui::Memo memo("Memo1");
  ui::StringGrid grid("StringGrid1", 2, 3);
  int calls = 0;
  list.OnClick = [&] { ++calls; };
  button.OnClick = [&] { ++calls; };
  edit.OnKeyPress = [&](char&) { ++calls; };
  combo.OnKeyPress = [&](char&) { ++calls; };
  grid.OnKeyPress = [&](char&) { ++calls; };
  QListView widget;
  QPushButton push;
  QLineEdit edit_widget;
  QComboBox combo_widget;
  QPlainTextEdit memo_widget;
  QTableView grid_widget;
  {
    qt::Bindings bindings;
    bindings.list(list, &widget);
    bindings.button(button, &push);
    bindings.edit(edit, &edit_widget);
    bindings.combo(combo, &combo_widget);
    bindings.memo(memo, &memo_widget);
    bindings.grid(grid, &grid_widget);
    bindings.push_all(true);
  }
  widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  widget.setFocus();
  QTest::keyClick(&widget, Qt::Key_Down);
  // The loss of focus is sent directly, since an event filter or a connection left behind could
  // react to it just as to a key.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&widget, &out);
  QTest::mouseClick(widget.viewport(), Qt::LeftButton, {},
                    widget.visualRect(widget.model()->index(1, 0)).center());
  push.click();
  QTest::keyClicks(&edit_widget, "1");
  QTest::keyClicks(combo_widget.lineEdit(), "2");
  QTest::keyClicks(&memo_widget, "3");
  QTest::keyClick(&grid_widget, Qt::Key_A);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(list.ItemIndex(), -1);
  // What was typed went to the widgets; the controls still hold what they had before.
  EXPECT_EQ(edit.Text(), "");
  EXPECT_EQ(combo.Text(), "");
  EXPECT_EQ(memo.Text(), "");
}

}  // namespace
}  // namespace tarvela
