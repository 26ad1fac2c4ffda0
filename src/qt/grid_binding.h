#pragma once

#include <QTableView>
#include <cstdint>

#include "qt/control_binding.h"
#include "qt/grid_model.h"

namespace tarvela::qt {

// A grid bound to a QTableView over a GridModel that reads its cells in place;
// an editable grid edits a cell where it stands, through its key filter.
class GridBinding : public ControlBinding<ui::StringGrid, QTableView> {
 public:
  GridBinding(ui::StringGrid& m, QTableView* w);
  void push(bool force) override;
  GridModel* model() const { return model_; }

 private:
  void apply_geometry();

  GridModel* model_;
  bool pushing_ = false;
  uint64_t seen_scroll_ = 0;
};

}  // namespace tarvela::qt
