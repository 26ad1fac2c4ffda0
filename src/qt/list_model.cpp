#include "qt/list_model.h"

#include "qt/convert.h"

namespace tarvela::qt {

ListModel::ListModel(const std::vector<std::string>& items,
                     std::function<uint64_t()> items_revision, QObject* parent)
    : QAbstractListModel(parent),
      items_(items),
      items_revision_(std::move(items_revision)),
      seen_items_(items_revision_()),
      rows_(static_cast<int>(items_.size())) {}

int ListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  // Between a change of the items and the refresh the view may still ask.
  if (!index.isValid() || index.row() >= rows_ || index.row() >= static_cast<int>(items_.size()))
    return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole) return {};
  return to_q(items_[static_cast<size_t>(index.row())]);
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool ListModel::refresh() {
  const uint64_t items = items_revision_();
  if (items == seen_items_ && static_cast<int>(items_.size()) == rows_) return false;
  seen_items_ = items;
  beginResetModel();
  rows_ = static_cast<int>(items_.size());
  endResetModel();
  return true;
}

}  // namespace tarvela::qt
