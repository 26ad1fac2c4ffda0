#pragma once

// A search as the user types it, over a grid or a list of the model: which
// rows it shows, as a map from the shown position to the model's row. The
// model's rows, their texts and their handlers stay as they are; an empty
// search shows every row, in order, exactly as before.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls.h"

namespace tarvela::ui {

// A text folded as names are compared (ru_upper), with Ё read as Е.
std::string search_fold(std::string_view text);
// Whether `text`, folded, holds `folded_needle` (a search_fold result).
bool search_contains(std::string_view text, std::string_view folded_needle);

class RowFilter {
 public:
  // The grid's rows below the header whose cell in one of `columns` holds the search.
  RowFilter(const Edit& search, const StringGrid& grid, std::vector<int> columns);
  // The list's items that hold the search.
  RowFilter(const Edit& search, const ListBox& list);

  bool active() const { return !search_.Text().empty(); }
  // Rows shown; at(i) is the model row shown at position i (a grid row from 1,
  // a list item from 0), and position(row) the position a row is shown at, -1
  // when the search hides it.
  int count() const;
  int at(int position) const;
  int position(int row) const;

  // The current row (a grid's Row, a list's ItemIndex) while the search shows
  // it, else the first row it shows, else none (0 for a grid, -1 for a list).
  // Without a search it is the current row as it stands.
  int current_row() const;

  // Moves on whenever the rows shown may have changed.
  uint64_t revision() const;

 private:
  void update() const;
  uint64_t source_revision() const;
  int source_first() const { return grid_ ? 1 : 0; }
  int source_end() const { return grid_ ? grid_->RowCount() : list_->Count(); }
  bool matches(int row, std::string_view needle) const;

  const Edit& search_;
  const StringGrid* grid_ = nullptr;
  const ListBox* list_ = nullptr;
  std::vector<int> columns_;

  // The map, good for the search text and the source revision it was made for.
  mutable std::vector<int> rows_;
  mutable std::string needle_;
  mutable uint64_t seen_search_ = 0;
  mutable uint64_t seen_source_ = 0;
  mutable bool built_ = false;
  mutable uint64_t revision_ = 1;
};

}  // namespace tarvela::ui
