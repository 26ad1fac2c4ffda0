#include "qt/add_ingred_view.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "qt/column_fit.h"
#include "qt/grid_model.h"
#include "qt/grid_view.h"
#include "qt/search_field.h"
#include "qt/shortcuts.h"
#include "qt/window_helpers.h"

namespace tarvela::qt {

AddIngredView::AddIngredView(Tadd_ingred_form& f) : DialogView(f) {
  // Wider and taller than the outer 453 x 275 of old, so that the columns and
  // the search field fit without a sideways scroll.
  dialog_->resize(600, 300);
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
  // RowSelect is set: whole rows, one at a time.
  bindings_.grid(f.StringGrid1, grid)->set_filter(&f.Filter1);
  tidy_grid(grid);
  fit_columns(grid, 1, 0);
  grid->setAccessibleName(QString::fromUtf8("Справочник ингредиентов"));
  // The tool bar takes no focus, so the keys on the grid stand for its two
  // buttons: Enter chooses the row, Esc closes without a choice. The search
  // field hands both on to the grid (Esc once it is empty).
  auto* choose = dialog_->findChild<QToolButton*>(QString::fromStdString(f.ToolButton2.Name()));
  auto* close = dialog_->findChild<QToolButton*>(QString::fromStdString(f.ToolButton4.Name()));
  keys_click(grid, {Qt::Key_Return, Qt::Key_Enter}, choose);
  keys_click(grid, {Qt::Key_Escape}, close);
  name_keys(choose, "Enter");
  name_keys(close, "Esc");
  const SearchRow search =
      make_search_row(dialog_, bindings_, f.Search1, grid, QString::fromUtf8("Поиск ингредиентов"));
  layout->addWidget(search.row);
  layout->addWidget(grid, 1);
  search_shortcut(dialog_, {{search.field, grid}});
  set_tab_order({choose, close, search.field, grid});
  grid->setFocus();
}

TARVELA_REGISTER_VIEW(Tadd_ingred_form, AddIngredView);

}  // namespace tarvela::qt
