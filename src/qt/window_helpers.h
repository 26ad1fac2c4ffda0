#pragma once

// Pieces of a window that several windows share: the tool bar, the place on the
// screen, the totals.

#include <QPoint>
#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

#include "qt/bindings.h"
#include "qt/icons.h"

class QGridLayout;
class QToolBar;
class QWidget;

namespace tarvela::qt {

// A tool bar of icon buttons in the window's order; separators are gaps.
// The hints of the buttons become their tooltips through the bindings.
QToolBar* make_tool_bar(QWidget* parent, Bindings& bindings,
                        std::initializer_list<std::pair<ui::ToolButton*, IconKind>> buttons);

// Places a window at the centre of the desktop.
void centre_on_screen(QWidget* window);

// Places a window at its designed place, moved in only as far as it takes for
// the whole window to stay on a smaller desktop.
void place_on_screen(QWidget* window, QPoint designed);

// Centres a dialog on the window that showed it (the modal window below it);
// it stays on the screen. False, and the dialog left where it is, when no
// shown window asked.
bool centre_on_asker(QWidget* dialog, const ui::Form& form);

// The width a window needs for its caption to show whole in a title bar: the
// caption in a bold face, with room for the window's icon and buttons.
int caption_room(const QString& caption);

// A grid of totals, line under line, each a caption and its value in a
// column of its own.
QGridLayout* make_totals();

// A total's caption and, in bold, its value, side by side on line `row` from
// `column` on; a long caption or value may reach over the next columns.
void place_total(QGridLayout* totals, Bindings& bindings, ui::Label& caption, ui::Label& value,
                 int row, int column, int caption_columns = 1, int value_columns = 1);

// Tab goes through the widgets in this order, as they read on the screen.
void set_tab_order(const std::vector<QWidget*>& order);

}  // namespace tarvela::qt
