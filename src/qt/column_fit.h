#pragma once

// Columns that fit what they show: each showing of the window measures the
// header and the rows in view (never the whole table), gives the name column
// the width left over, and scrolls back to the left. The user can still
// drag the columns.

class QAbstractScrollArea;
class QTableView;

namespace tarvela::qt {

// Fits the grid's columns at each showing. The name column also follows the
// width of the window. With follow_contents the columns are fitted again
// whenever new rows come in (a small table whose contents change with each
// action), until the user resizes a column himself.
void fit_columns(QTableView* grid, int name_col, bool follow_contents = false);

// Puts the horizontal scroll position back to the left at each showing.
void scroll_left_on_show(QAbstractScrollArea* area);

}  // namespace tarvela::qt
