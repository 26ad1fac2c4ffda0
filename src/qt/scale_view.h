#pragma once

#include "bluda/scale_unit.h"
#include "qt/view.h"

namespace tarvela::qt {

// «Пересчитать…» of the dish window: the number and what it counts, the dish
// as it is, and the two buttons.
class ScaleView : public DialogView {
 public:
  explicit ScaleView(Tscale_form& form);
};

}  // namespace tarvela::qt
