#pragma once

#include "bluda/bluda_unit.h"
#include "qt/view.h"

namespace tarvela::qt {

// The dish catalogue: the dish list on the left, the editor of the dish on the right.
class BludaView : public DialogView {
 public:
  explicit BludaView(Tbludo_form& form);
};

}  // namespace tarvela::qt
