#pragma once

#include <memory>

#include "calc/calc_unit.h"
#include "qt/undo.h"
#include "qt/view.h"

namespace tarvela::qt {

// The calculator: the ingredient table and the dish table, each with its add
// button under it, the calculation filling the rest, the totals at the bottom.
class CalcView : public DialogView {
 public:
  explicit CalcView(Tcalc_form& form);

 private:
  // Items added and removed and the calculation emptied, since the program started.
  std::unique_ptr<UndoHistory> history_;
};

}  // namespace tarvela::qt
