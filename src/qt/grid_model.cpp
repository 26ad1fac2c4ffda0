#include "qt/grid_model.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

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
  if ((role == kMarkRole || role == Qt::DecorationRole) && mark_tip_) {
    const std::string tip = mark_tip_(grid_row(index.row()));
    if (tip.empty()) return {};
    if (role == kMarkRole) return to_q(tip);
    if (index.column() != mark_column_) return {};
    static const QIcon warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    return warning;
  }
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::EditRole) return {};
  return to_q(grid_.Cell(index.column(), grid_row(index.row())));
}

void GridModel::set_row_mark(int column, std::function<std::string(int grid_row)> tip) {
  beginResetModel();
  mark_column_ = column;
  mark_tip_ = std::move(tip);
  endResetModel();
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
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  return grid_.Editable ? flags | Qt::ItemIsEditable : flags;
}

void GridModel::set_filter(const ui::RowFilter* filter) {
  beginResetModel();
  filter_ = filter;
  seen_filter_ = filter_ ? filter_->revision() : 0;
  rows_ = shown_rows();
  endResetModel();
}

int GridModel::shown_rows() const {
  return filter_ ? filter_->count() : grid_.RowCount() - 1;
}

int GridModel::grid_row(int table_row) const {
  if (table_row < 0 || table_row >= rows_) return -1;
  return filter_ ? filter_->at(table_row) : table_row + 1;
}

int GridModel::table_row(int grid_row) const {
  const int row = filter_ ? filter_->position(grid_row) : grid_row - 1;
  return row < rows_ ? row : -1;
}

int GridModel::current_grid_row() const {
  return filter_ ? filter_->current_row() : grid_.Row();
}

bool GridModel::moved() const {
  return grid_.revision() != seen_revision_ || (filter_ && filter_->revision() != seen_filter_);
}

bool GridModel::refresh() {
  if (!moved()) return false;
  seen_revision_ = grid_.revision();
  const uint64_t filter_revision = filter_ ? filter_->revision() : 0;
  if (grid_.shape_revision() != seen_shape_ || filter_revision != seen_filter_ ||
      shown_rows() != rows_ || grid_.ColCount() != cols_) {
    seen_shape_ = grid_.shape_revision();
    seen_filter_ = filter_revision;
    beginResetModel();
    rows_ = shown_rows();
    cols_ = grid_.ColCount();
    endResetModel();
    return true;
  }
  if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
  if (cols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
  return false;
}

}  // namespace tarvela::qt
