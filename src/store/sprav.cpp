#include "store/sprav.h"

#include <stdexcept>

#include "store/errors.h"
#include "store/literal.h"

namespace tarvela {

namespace {

uint64_t next_revision() {
  static uint64_t counter = 0;
  return ++counter;
}

}  // namespace

TSprav::TSprav() : revision_(next_revision()), saved_revision_(revision_) {}

void TSprav::touch() {
  revision_ = next_revision();
}

void TSprav::too_large() {
  throw EInOutError("The catalogue is too large (over 2 GiB of text)",
                    s("Справочник слишком велик (больше 2 ГиБ текста)"_cp));
}

std::string_view RowView::at(size_t i) const {
  if (i >= count_) throw std::out_of_range("RowView::at: field index out of range");
  return (*this)[i];
}

RowView TSprav::at(size_t index) const {
  if (index >= rows_.size()) throw std::out_of_range("TSprav::at: row index out of range");
  return (*this)[index];
}

std::vector<TSpravRow> TSprav::copy_rows() const {
  std::vector<TSpravRow> out;
  out.reserve(rows_.size());
  for (const RowView row : *this) out.push_back(row.to_row());
  return out;
}

void TSprav::make_room(size_t bytes, size_t fields) {
  const auto fits = [&] {
    return bytes <= kMaxTableText - text_.size() && fields <= kMaxTableText - fields_.size();
  };
  if (fits()) return;
  compact_if_worth_it(true);
  if (!fits()) too_large();
}

FieldSpan TSprav::append_text(std::string_view text) {
  const FieldSpan span{static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(text.size())};
  text_.append(text);
  return span;
}

TSprav::RowSpan TSprav::append_row(const TSpravRow& row) {
  size_t bytes = 0;
  for (const auto& f : row) bytes += f.size();
  make_room(bytes, row.size());
  const RowSpan span{static_cast<uint32_t>(fields_.size()), static_cast<uint32_t>(row.size())};
  for (const auto& f : row) {
    const FieldSpan field = append_text(f);
    fields_.push_back(field);
  }
  return span;
}

void TSprav::drop(RowSpan row) {
  dead_fields_ += row.count;
  for (uint32_t i = 0; i < row.count; ++i) dead_text_ += fields_[row.first + i].size;
}

void TSprav::compact_if_worth_it(bool needed) {
  constexpr size_t kSlack = size_t{16} << 20;
  const bool text_worth = dead_text_ > kSlack && dead_text_ > text_.size() / 2;
  const bool fields_worth =
      dead_fields_ > kSlack / sizeof(FieldSpan) && dead_fields_ > fields_.size() / 2;
  if (!needed && !text_worth && !fields_worth) return;
  std::string text;
  std::vector<FieldSpan> fields;
  text.reserve(text_.size() - std::min(dead_text_, text_.size()));
  fields.reserve(fields_.size() - std::min(dead_fields_, fields_.size()));
  for (RowSpan& row : rows_) {
    const auto first = static_cast<uint32_t>(fields.size());
    for (uint32_t i = 0; i < row.count; ++i) {
      const FieldSpan f = fields_[row.first + i];
      fields.push_back({static_cast<uint32_t>(text.size()), f.size});
      text.append(text_, f.offset, f.size);
    }
    row.first = first;
  }
  text_ = std::move(text);
  fields_ = std::move(fields);
  dead_text_ = 0;
  dead_fields_ = 0;
}

void TSprav::set_field(size_t row, size_t field, std::string_view value) {
  touch();
  const RowSpan r = rows_.at(row);
  if (field >= r.count) throw std::out_of_range("TSprav::set_field: field index out of range");
  // The new text may be a field of this table, which appending can move.
  const bool inside = value.data() >= text_.data() && value.data() < text_.data() + text_.size();
  const std::string copy(inside ? value : std::string_view());
  if (inside) value = copy;
  make_room(value.size(), 0);  // may move the row's fields
  FieldSpan& span = fields_[rows_[row].first + field];
  dead_text_ += span.size;
  span = append_text(value);
  compact_if_worth_it(false);
}

void TSprav::set_row(size_t index, const TSpravRow& row) {
  touch();
  (void)rows_.at(index);
  const RowSpan span = append_row(row);
  drop(rows_[index]);
  rows_[index] = span;
  compact_if_worth_it(false);
}

void TSprav::push_back(const TSpravRow& row) {
  touch();
  const RowSpan span = append_row(row);
  rows_.push_back(span);
}

void TSprav::insert(size_t index, const TSpravRow& row) {
  if (index > rows_.size()) throw std::out_of_range("TSprav::insert: row index out of range");
  touch();
  const RowSpan span = append_row(row);
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), span);
}

void TSprav::erase(size_t index) {
  if (index >= rows_.size()) throw std::out_of_range("TSprav::erase: row index out of range");
  touch();
  drop(rows_[index]);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  compact_if_worth_it(false);
}

void TSprav::clear() {
  touch();
  text_.clear();
  fields_.clear();
  rows_.clear();
  dead_text_ = 0;
  dead_fields_ = 0;
}

void TSprav::assign(const std::vector<TSpravRow>& rows) {
  clear();
  rows_.reserve(rows.size());
  for (const auto& row : rows) {
    const RowSpan span = append_row(row);
    rows_.push_back(span);
  }
}

}  // namespace tarvela
