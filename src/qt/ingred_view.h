#pragma once

#include <QPoint>
#include <initializer_list>
#include <utility>

#include "ingred/ingred_unit.h"
#include "qt/icons.h"
#include "qt/view.h"

class QToolBar;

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

// The ingredient catalogue: the tool bar, the entry panel, and the grid.
class IngredView : public DialogView {
 public:
  explicit IngredView(Tingred_form& form);
};

}  // namespace tarvela::qt
