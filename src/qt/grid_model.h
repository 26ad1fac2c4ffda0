#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <string>

#include "ui/controls.h"
#include "ui/row_filter.h"

namespace tarvela::qt {

// Reads a StringGrid of the model: its row 0 is the horizontal header, rows 1..
// are the table's rows. No per-cell objects, so large catalogues stay cheap.
// With a search, the table's rows are the grid rows the search shows, read
// through its row map.
class GridModel : public QAbstractTableModel {
 public:
  explicit GridModel(const ui::StringGrid& grid, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // What a row marked by set_row_mark says (its tool tip), under this role.
  static constexpr int kMarkRole = Qt::UserRole + 1;
  // Marks the grid rows for which `tip` gives a text: a warning icon before
  // the name in `column` (no colour alone tells it), and the text as the
  // tool tip of every cell of the row.
  void set_row_mark(int column, std::function<std::string(int grid_row)> tip);

  // Shows only the rows the filter shows (a filter over this model's grid).
  void set_filter(const ui::RowFilter* filter);
  // The grid row shown on a table row and back (-1 when it is not shown).
  int grid_row(int table_row) const;
  int table_row(int grid_row) const;
  // The grid's current row as the table shows it: with a search, the row it shows.
  int current_grid_row() const;
  // Whether refresh() has something to do.
  bool moved() const;

  // Brings the Qt side up to the grid: a reset when its shape or the rows
  // shown moved, a data change when only texts did. Returns true on a reset.
  bool refresh();

 private:
  int shown_rows() const;

  const ui::StringGrid& grid_;
  const ui::RowFilter* filter_ = nullptr;
  int mark_column_ = -1;
  std::function<std::string(int)> mark_tip_;
  uint64_t seen_revision_;
  uint64_t seen_shape_;
  uint64_t seen_filter_ = 0;
  int rows_;
  int cols_;
};

}  // namespace tarvela::qt
