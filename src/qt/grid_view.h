#pragma once

// Looks and keys that the grids and lists of several windows share.

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QAbstractItemView;
class QListView;
class QTableView;
class QWidget;

namespace tarvela::qt {

// A table for a grid's binding whose header titles end in "…" where they are
// too long for their column.
QTableView* make_grid(QWidget* parent);

// After the grid's binding: Tab leaves the grid for the next control instead
// of walking its cells, a header title or a cell cut by its column shows whole
// as a tooltip (and only then), and the current row of a grid without the focus is drawn pale, so
// that the grid the keys go to stands out.
void tidy_grid(QTableView* grid);

// A list line too long for the list ends in "…" at its edge and shows whole as
// a tooltip; the list never scrolls sideways; its current line is drawn pale
// while the list has not the focus, as a grid's is.
void elide_lines(QListView* list);

// The width a list needs to show a line of text_width whole beside its scroll bar.
int list_width_for(QListView* list, int text_width);

// At each showing the view scrolls to its current item, or to its top when
// none is chosen.
void current_in_view_on_show(QAbstractItemView* view);

// Makes keys (without modifiers) on a widget run an action, or press a button, as a click on it
// would, and then runs `then`. Install it after the widget's binding: the last filter installed
// sees the key first, before the model's key filter would.
void on_keys(QWidget* widget, std::initializer_list<int> keys, std::function<void()> action);
void keys_click(QWidget* widget, std::initializer_list<int> keys, QAbstractButton* button,
                std::function<void()> then = {});

}  // namespace tarvela::qt
