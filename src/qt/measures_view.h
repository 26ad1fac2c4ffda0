#pragma once

#include "ingred/measures_unit.h"
#include "qt/view.h"

namespace tarvela::qt {

// «Меры…» of the ingredient window: the food, its measures, and a line for
// adding or changing one.
class MeasuresView : public DialogView {
 public:
  explicit MeasuresView(Tmeasures_form& form);
};

}  // namespace tarvela::qt
