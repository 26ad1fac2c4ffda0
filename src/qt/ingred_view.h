#pragma once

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

// The ingredient catalogue: the tool bar, the entry panel, and the grid.
class IngredView : public DialogView {
 public:
  explicit IngredView(Tingred_form& form);
};

}  // namespace tarvela::qt
