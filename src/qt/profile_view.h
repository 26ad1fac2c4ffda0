#pragma once

#include "profile/profile_unit.h"
#include "qt/view.h"

namespace tarvela::qt {

// The profile window: the list of profiles on top, "Имя" with its field, and
// the four buttons in one row. Fixed size, close box only.
class ProfileView : public DialogView {
 public:
  explicit ProfileView(Tprofile_form& form);
};

}  // namespace tarvela::qt
