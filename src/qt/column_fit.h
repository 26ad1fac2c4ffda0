#pragma once

// Columns that fit what they show: the header and the rows in view are
// measured (never the whole table) at each showing, whenever the rows shown
// change, whenever the grid's width does, and when rows scrolled into view
// hold a longer number. Every column stays in view:
// the name column takes the width left over, and where the room is short the
// text columns give it up (the category first, then the name, each down to its
// title) while the numbers always show whole. A cut text shows whole as a
// tooltip. The user can still drag the columns; once he has, his widths stay
// until the next showing, and only the name column follows the window.

class QAbstractScrollArea;
class QTableView;

namespace tarvela::qt {

void fit_columns(QTableView* grid, int name_col, int category_col = -1);

// Puts the horizontal scroll position back to the left at each showing.
void scroll_left_on_show(QAbstractScrollArea* area);

}  // namespace tarvela::qt
