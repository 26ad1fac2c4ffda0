#include "qt/add_ingred_view.h"

#include <QBoxLayout>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "qt/grid_view.h"
#include "qt/window_helpers.h"

namespace tarvela::qt {

AddIngredView::AddIngredView(Tadd_ingred_form& f) : DialogView(f) {
  // The outer 453 x 275 less a sizeable frame and the caption.
  dialog_->resize(445, 248);
  centre_on_screen(dialog_);

  auto* layout = new QVBoxLayout(dialog_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(make_tool_bar(dialog_, bindings_,
                                  {{&f.ToolButton1, IconKind::Choose},
                                   {&f.ToolButton2, IconKind::Choose},
                                   {&f.ToolButton3, IconKind::Choose},
                                   {&f.ToolButton4, IconKind::Close}}));

  auto* grid = make_grid(dialog_);
  bindings_.grid(f.StringGrid1, grid);  // RowSelect is set: whole rows, one at a time
  tidy_grid(grid);
  // The tool bar takes no focus, so the keys on the grid stand for its two
  // buttons: Enter chooses the row, Esc closes without a choice.
  keys_click(grid, {Qt::Key_Return, Qt::Key_Enter},
             dialog_->findChild<QToolButton*>(QString::fromStdString(f.ToolButton2.Name())));
  keys_click(grid, {Qt::Key_Escape},
             dialog_->findChild<QToolButton*>(QString::fromStdString(f.ToolButton4.Name())));
  layout->addWidget(grid, 1);
}

TARVELA_REGISTER_VIEW(Tadd_ingred_form, AddIngredView);

}  // namespace tarvela::qt
