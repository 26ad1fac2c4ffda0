#pragma once

#include <QAbstractTableModel>

#include "ui/controls.h"

namespace tarvela::qt {

// Reads a StringGrid of the model: its row 0 is the horizontal header, rows 1..
// are the table's rows. No per-cell objects, so large catalogues stay cheap.
class GridModel : public QAbstractTableModel {
 public:
  explicit GridModel(const ui::StringGrid& grid, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Brings the Qt side up to the grid: a reset when its shape moved, a data
  // change when only texts did. Returns true when the shape changed.
  bool refresh();

 private:
  const ui::StringGrid& grid_;
  uint64_t seen_revision_;
  uint64_t seen_shape_;
  int rows_;
  int cols_;
};

}  // namespace tarvela::qt
