#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvela::qt {

// Reads the items of a list or a combo box of the model, with no object per
// item, so that 20,000 dishes stay cheap; row i is item i.
class ListModel : public QAbstractListModel {
 public:
  // `items_revision` moves on whenever `items` change.
  ListModel(const std::vector<std::string>& items, std::function<uint64_t()> items_revision,
            QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Brings the Qt side up to the items: a reset when they moved, nothing
  // otherwise. Returns true on a reset.
  bool refresh();

 private:
  const std::vector<std::string>& items_;
  std::function<uint64_t()> items_revision_;
  uint64_t seen_items_;
  int rows_;
};

}  // namespace tarvela::qt
