#include "qt/grid_model.h"

#include "qt/convert.h"

namespace tarvela::qt {

GridModel::GridModel(const ui::StringGrid& grid, QObject* parent)
    : QAbstractTableModel(parent),
      grid_(grid),
      seen_revision_(grid.revision()),
      seen_shape_(grid.shape_revision()),
      rows_(grid.RowCount() - 1),
      cols_(grid.ColCount()) {}

int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : cols_;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_ || index.column() >= cols_) return {};
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  return to_q(grid_.Cell(index.column(), index.row() + 1));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= cols_) return {};
    return to_q(grid_.Cell(section, 0));
  }
  return section + 1;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool GridModel::refresh() {
  if (grid_.revision() == seen_revision_) return false;
  seen_revision_ = grid_.revision();
  if (grid_.shape_revision() != seen_shape_ || grid_.RowCount() - 1 != rows_ ||
      grid_.ColCount() != cols_) {
    seen_shape_ = grid_.shape_revision();
    beginResetModel();
    rows_ = grid_.RowCount() - 1;
    cols_ = grid_.ColCount();
    endResetModel();
    return true;
  }
  if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
  if (cols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
  return false;
}

}  // namespace tarvela::qt
