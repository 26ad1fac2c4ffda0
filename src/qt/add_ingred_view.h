#pragma once

#include "ingred/add_ingred_unit.h"
#include "qt/view.h"

namespace tarvela::qt {

// The ingredient picker: a tool bar over the catalogue, chosen by whole rows.
class AddIngredView : public DialogView {
 public:
  explicit AddIngredView(Tadd_ingred_form& form);
};

}  // namespace tarvela::qt
