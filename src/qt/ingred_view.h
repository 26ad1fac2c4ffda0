#pragma once

#include <memory>

#include "ingred/ingred_unit.h"
#include "qt/undo.h"
#include "qt/view.h"

namespace tarvela::qt {

// The ingredient catalogue: the tool bar, the entry panel, and the grid.
class IngredView : public DialogView {
 public:
  explicit IngredView(Tingred_form& form);

 private:
  // Adds, deletes and cells changed since the window was opened; a save is
  // as far back as it goes.
  std::unique_ptr<UndoHistory> history_;
};

}  // namespace tarvela::qt
