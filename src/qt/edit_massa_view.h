#pragma once

#include "ingred/edit_massa_unit.h"
#include "qt/view.h"

namespace tarvela::qt {

// The mass dialog: fixed size at its designed place, no title-bar buttons;
// only its own buttons, Enter and Esc close it.
class EditMassaView : public DialogView {
 public:
  explicit EditMassaView(Tedit_massa_form& form);
};

}  // namespace tarvela::qt
