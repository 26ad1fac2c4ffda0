#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela {

// One catalogue record: an ordered list of Windows-1251 fields. Rows built or
// edited by code are held this way; a table keeps its rows packed and hands
// them out as RowView.
using TSpravRow = std::vector<std::string>;

// Where a field's text lies in a table's text.
struct FieldSpan {
  uint32_t offset = 0;
  uint32_t size = 0;
};

// A row of a table, read in place. Like an iterator it stays valid only until
// the table next changes.
class RowView {
 public:
  class iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    iterator() = default;
    std::string_view operator*() const { return {base_ + at_->offset, at_->size}; }
    std::string_view operator[](difference_type n) const { return *(*this + n); }
    iterator& operator++() { return ++at_, *this; }
    iterator operator++(int) { return iterator(base_, at_++); }
    iterator& operator--() { return --at_, *this; }
    iterator operator--(int) { return iterator(base_, at_--); }
    iterator& operator+=(difference_type n) { return at_ += n, *this; }
    iterator& operator-=(difference_type n) { return at_ -= n, *this; }
    friend iterator operator+(iterator i, difference_type n) { return i += n; }
    friend iterator operator+(difference_type n, iterator i) { return i += n; }
    friend iterator operator-(iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(iterator a, iterator b) { return a.at_ - b.at_; }
    friend bool operator==(iterator a, iterator b) { return a.at_ == b.at_; }
    friend auto operator<=>(iterator a, iterator b) { return a.at_ <=> b.at_; }

   private:
    friend class RowView;
    iterator(const char* base, const FieldSpan* at) : base_(base), at_(at) {}
    const char* base_ = nullptr;
    const FieldSpan* at_ = nullptr;
  };
  using const_iterator = iterator;

  RowView() = default;
  RowView(const char* base, const FieldSpan* fields, size_t count)
      : base_(base), fields_(fields), count_(count) {}

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](size_t i) const {
    return {base_ + fields_[i].offset, fields_[i].size};
  }
  std::string_view at(size_t i) const;  // throws std::out_of_range past the end
  std::string_view back() const { return (*this)[count_ - 1]; }
  iterator begin() const { return iterator(base_, fields_); }
  iterator end() const { return iterator(base_, fields_ + count_); }

  TSpravRow to_row() const { return TSpravRow(begin(), end()); }
  friend bool operator==(const RowView& a, const TSpravRow& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator==(const RowView& a, const RowView& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  const char* base_ = nullptr;
  const FieldSpan* fields_ = nullptr;
  size_t count_ = 0;
};

struct IgnoredText {
  size_t offset = 0;  // in bytes from the start of the file
  size_t length = 0;
  bool operator==(const IgnoredText&) const = default;
};

// Whether a table holds its whole file. A table that is not Loaded is never
// written over an existing file: a load that failed or was skipped must not
// cost the user the catalogue on disk.
enum class LoadState { NotLoaded, Loaded, Failed };

// A catalogue: rows in file order. Every change bumps the revision, so that an
// index built over the table can tell it is stale. Revisions are unique across
// all tables of the run.
//
// The rows are packed: the text of every field in one string (a loaded file
// stays in place there, as read) and one span per field, so that a load of
// 100,000 rows makes no string per field. A changed field's new text goes to
// the end; what it replaced is reclaimed once it outweighs the rest.
class TSprav {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = RowView;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = RowView;

    const_iterator() = default;
    RowView operator*() const { return (*table_)[index_]; }
    RowView operator[](difference_type n) const { return *(*this + n); }
    const_iterator& operator++() { return ++index_, *this; }
    const_iterator operator++(int) { return const_iterator(table_, index_++); }
    const_iterator& operator--() { return --index_, *this; }
    const_iterator operator--(int) { return const_iterator(table_, index_--); }
    const_iterator& operator+=(difference_type n) {
      return index_ += static_cast<size_t>(n), *this;
    }
    const_iterator& operator-=(difference_type n) {
      return index_ -= static_cast<size_t>(n), *this;
    }
    friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
    friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
    friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const_iterator a, const_iterator b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const_iterator a, const_iterator b) { return a.index_ == b.index_; }
    friend auto operator<=>(const_iterator a, const_iterator b) { return a.index_ <=> b.index_; }

   private:
    friend class TSprav;
    const_iterator(const TSprav* table, size_t index) : table_(table), index_(index) {}
    const TSprav* table_ = nullptr;
    size_t index_ = 0;
  };

  TSprav();

  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  RowView operator[](size_t index) const {
    const RowSpan r = rows_[index];
    return RowView(text_.data(), fields_.data() + r.first, r.count);
  }
  RowView at(size_t index) const;  // throws std::out_of_range past the end
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, rows_.size()); }
  // A copy of every row, for tools and comparisons.
  std::vector<TSpravRow> copy_rows() const;

  // Changes; each call counts as one, and invalidates every RowView.
  void set_field(size_t row, size_t field, std::string_view value);
  void set_row(size_t index, const TSpravRow& row);
  void push_back(const TSpravRow& row);
  // Puts the row before the one at index (last when index is size()).
  void insert(size_t index, const TSpravRow& row);
  void erase(size_t index);
  void clear();
  void assign(const std::vector<TSpravRow>& rows);
  // Replaces the rows with those of a catalogue file's text (see
  // parse_catalogue); ingredient rows are normalised and padded as
  // LoadIngred does. What the reading skips goes to *ignored when given.
  void read_text(std::string bytes, bool ingredient_rows, std::vector<IgnoredText>* ignored);

  uint64_t revision() const { return revision_; }
  // Whether the table changed since it was last loaded or saved.
  bool unsaved_changes() const { return revision_ != saved_revision_; }
  void mark_saved() { saved_revision_ = revision_; }
  LoadState load_state() const { return load_state_; }
  void set_load_state(LoadState state) { load_state_ = state; }
  // What the last load skipped of the file: the first save keeps the old
  // file as "<name>.bak" before replacing it, so that nothing is lost unseen.
  const std::vector<IgnoredText>& ignored() const { return ignored_; }
  void set_ignored(std::vector<IgnoredText> ignored) { ignored_ = std::move(ignored); }

 private:
  struct RowSpan {
    uint32_t first = 0;  // in fields_
    uint32_t count = 0;
  };

  // Offsets are 32-bit: a table's text stays under 4 GiB.
  static constexpr size_t kMaxTableText = std::numeric_limits<uint32_t>::max();
  [[noreturn]] static void too_large();

  void touch();
  // Room for so many more bytes and fields, or EInOutError.
  void make_room(size_t bytes, size_t fields);
  FieldSpan append_text(std::string_view text);
  RowSpan append_row(const TSpravRow& row);
  void drop(RowSpan row);
  // Rewrites the text and spans without what no row refers to any more:
  // when needed, or once that is over 16 MiB and half the whole.
  void compact_if_worth_it(bool needed);

  std::string text_;
  std::vector<FieldSpan> fields_;
  std::vector<RowSpan> rows_;
  size_t dead_text_ = 0;  // bytes of text_ that no field refers to any more
  size_t dead_fields_ = 0;
  uint64_t revision_;
  uint64_t saved_revision_;
  LoadState load_state_ = LoadState::NotLoaded;
  std::vector<IgnoredText> ignored_;
};

}  // namespace tarvela
