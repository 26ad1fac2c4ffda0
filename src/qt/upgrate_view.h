#pragma once

#include "qt/view.h"
#include "upgrate/upgrate_unit.h"

namespace tarvela::qt {

// The upload window: the two warning lines, the status line, the progress bar with the
// "Обновить" button, and the notice. Laid out, so that it follows a resize.
class UpgrateView : public DialogView {
 public:
  explicit UpgrateView(Tupgrate_form& form);
};

}  // namespace tarvela::qt
