#pragma once

#include "ingred/ingred_unit.h"
#include "qt/view.h"

namespace tarvela::qt {

// The ingredient catalogue: the tool bar, the entry panel, and the grid.
class IngredView : public DialogView {
 public:
  explicit IngredView(Tingred_form& form);
};

}  // namespace tarvela::qt
