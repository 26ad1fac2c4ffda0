#pragma once

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <string>
#include <utility>

namespace tarvela::testing {

// The first and last rows of the grid in view.
inline std::pair<int, int> RowsInView(QTableView* grid) {
  const int below = grid->rowAt(grid->viewport()->height() - 1);
  return {std::max(0, grid->rowAt(0)), below < 0 ? grid->model()->rowCount() - 1 : below};
}

// The column is as wide as each of its cells in view needs.
inline void ExpectCellsFit(QTableView* grid, int col, int width, const QString& title) {
  const auto [first, last] = RowsInView(grid);
  for (int r = first; r <= last; ++r) {
    const QModelIndex cell = grid->model()->index(r, col);
    EXPECT_GE(width, grid->sizeHintForIndex(cell).width())
        << title.toStdString() << " row " << r << ": " << cell.data().toString().toStdString();
  }
}

// Each column is at least as wide as its header asks (and wider than its
// title when title_whole), and from column cells_from on as wide as its cells
// in view need. Returns the columns' total width.
inline int ExpectColumnWidths(QTableView* grid, bool title_whole, int cells_from) {
  QHeaderView* header = grid->horizontalHeader();
  const int cols = grid->model()->columnCount();
  int total = 0;
  for (int c = 0; c < cols; ++c) {
    const int width = header->sectionSize(c);
    total += width;
    const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_GE(width, header->sectionSizeHint(c)) << title.toStdString();
    if (title_whole) {
      EXPECT_GT(width, header->fontMetrics().horizontalAdvance(title)) << title.toStdString();
    }
    if (c >= cells_from) ExpectCellsFit(grid, c, width, title);
  }
  return total;
}

// Every column is as wide as its header title and the cells of the rows in
// view need, no title is cut, and the name column takes what room is left.
inline void ExpectColumnsFit(QTableView* grid, int name_col, const std::string& what) {
  SCOPED_TRACE(what);
  const int total = ExpectColumnWidths(grid, true, 0);
  if (total <= grid->viewport()->width()) {
    EXPECT_EQ(total, grid->viewport()->width()) << "the name column takes the spare width";
  }
  EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(name_col), QHeaderView::Interactive);
}

// Every column lies in the table's view with no sideways scroll, and the
// numbers (the columns from first_number on) show whole on the rows in view;
// a text column may be cut, but never below its title.
inline void ExpectEveryColumnInView(QTableView* grid, int first_number, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(ExpectColumnWidths(grid, false, first_number), grid->viewport()->width());
  EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
}

}  // namespace tarvela::testing
