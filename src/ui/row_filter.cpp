#include "ui/row_filter.h"

#include <algorithm>
#include <array>

#include "store/text.h"

namespace tarvela::ui {
namespace {

using FoldTable = std::array<unsigned char, 256>;

const FoldTable& fold_table() {
  static const FoldTable table = [] {
    FoldTable t{};
    for (int b = 0; b < 256; ++b)
      t[static_cast<size_t>(b)] =
          static_cast<unsigned char>(ru_upper(std::string(1, static_cast<char>(b)))[0]);
    for (unsigned char& folded : t)
      if (folded == 0xA8) folded = 0xC5;  // Ё (ё upper-cased) reads as Е
    return t;
  }();
  return table;
}

}  // namespace

std::string search_fold(std::string_view text) {
  const FoldTable& fold = fold_table();
  std::string out(text);
  for (char& c : out) c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
  return out;
}

bool search_contains(std::string_view text, std::string_view needle) {
  if (needle.size() > text.size()) return false;
  if (needle.empty()) return true;
  const FoldTable& fold = fold_table();
  const auto first = static_cast<unsigned char>(needle[0]);
  const size_t last_start = text.size() - needle.size();
  for (size_t i = 0; i <= last_start; ++i) {
    if (fold[static_cast<unsigned char>(text[i])] != first) continue;
    size_t k = 1;
    while (k < needle.size() &&
           fold[static_cast<unsigned char>(text[i + k])] == static_cast<unsigned char>(needle[k]))
      ++k;
    if (k == needle.size()) return true;
  }
  return false;
}

RowFilter::RowFilter(const Edit& search, const StringGrid& grid, std::vector<int> columns)
    : search_(search), grid_(&grid), columns_(std::move(columns)) {}

RowFilter::RowFilter(const Edit& search, const ListBox& list) : search_(search), list_(&list) {}

uint64_t RowFilter::source_revision() const {
  return grid_ ? grid_->cells_revision() : list_->items_revision();
}

bool RowFilter::matches(int row, std::string_view needle) const {
  if (list_) return search_contains(list_->Items()[static_cast<size_t>(row)], needle);
  for (int col : columns_)
    if (search_contains(grid_->Cell(col, row), needle)) return true;
  return false;
}

void RowFilter::update() const {
  if (!active()) {
    if (built_) {
      built_ = false;
      rows_.clear();
      needle_.clear();
      ++revision_;
    }
    return;
  }
  if (built_ && seen_search_ == search_.revision() && seen_source_ == source_revision()) return;
  std::string needle = search_fold(search_.Text());
  seen_search_ = search_.revision();
  if (built_ && needle == needle_ && seen_source_ == source_revision()) return;
  rows_.clear();
  for (int r = source_first(), end = source_end(); r < end; ++r)
    if (matches(r, needle)) rows_.push_back(r);
  needle_ = std::move(needle);
  seen_source_ = source_revision();
  built_ = true;
  ++revision_;
}

int RowFilter::count() const {
  update();
  return built_ ? static_cast<int>(rows_.size()) : source_end() - source_first();
}

int RowFilter::at(int position) const {
  update();
  if (position < 0 || position >= count()) return -1;
  return built_ ? rows_[static_cast<size_t>(position)] : position + source_first();
}

int RowFilter::position(int row) const {
  update();
  if (!built_) return row >= source_first() && row < source_end() ? row - source_first() : -1;
  const auto it = std::lower_bound(rows_.begin(), rows_.end(), row);
  return it != rows_.end() && *it == row ? static_cast<int>(it - rows_.begin()) : -1;
}

int RowFilter::current_row() const {
  const int current = grid_ ? grid_->Row() : list_->ItemIndex();
  if (!active()) return current;
  if (position(current) >= 0) return current;
  return count() > 0 ? at(0) : (grid_ ? 0 : -1);
}

uint64_t RowFilter::revision() const {
  update();
  return revision_;
}

}  // namespace tarvela::ui
