#pragma once

#include <memory>

#include "bluda/bluda_unit.h"
#include "qt/undo.h"
#include "qt/view.h"

namespace tarvela::qt {

// The dish catalogue: the dish list on the left, the editor of the dish on the right.
class BludaView : public DialogView {
 public:
  explicit BludaView(Tbludo_form& form);

 private:
  // The edits of the dish in the editor, until it is saved or another is chosen.
  std::unique_ptr<UndoHistory> history_;
};

}  // namespace tarvela::qt
