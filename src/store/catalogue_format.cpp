#include "store/catalogue_format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <string_view>
#include <vector>

#include "store/rows.h"

namespace tarvela {

namespace {

// The bytes that end a run of ordinary field bytes while reading.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> t{};
  for (unsigned char c : {'|', '#', '\r', '\n', '\x1a'}) t[c] = true;
  return t;
}();

// The special bytes of a text in order, found 64 bytes at a time: a mask of
// them per block, then taken bit by bit. A fresh process's load of 100,000
// ingredients (6.7 MB) took 20.3-20.7 ms with a byte-by-byte scan, 16.9-17.4
// with the vectors reserved, and 11.7-12.2 with this as well, where its goal
// is three times a plain read of the file in a fresh process (3.3-3.5 ms).
class SpecialBytes {
 public:
  SpecialBytes(const char* text, size_t size) : text_(text), size_(size) { restart(0); }

  // The offset of the next special byte, or the size of the text.
  size_t next() {
    while (mask_ == 0) {
      block_ += 64;
      if (block_ >= size_) return size_;
      mask_ = scan(block_);
    }
    const auto bit = static_cast<size_t>(__builtin_ctzll(mask_));
    mask_ &= mask_ - 1;
    return block_ + bit;
  }
  // Goes on from the offset, wherever the last one was.
  void restart(size_t at) {
    block_ = at;
    mask_ = at < size_ ? scan(at) : 0;
  }

 private:
  uint64_t scan(size_t at) const {
    const char* const p = text_ + at;
    const size_t n = std::min<size_t>(64, size_ - at);
    uint64_t mask = 0;
#ifdef __SSE2__
    if (n == 64) {
      for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('|')),
                                   _mm_cmpeq_epi8(v, _mm_set1_epi8('#')));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8('\x1a')));
        mask |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(hit))) << (16 * k);
      }
      return mask;
    }
#endif
    for (size_t i = 0; i < n; ++i)
      if (kSpecial[static_cast<unsigned char>(p[i])]) mask |= uint64_t{1} << i;
    return mask;
  }

  const char* text_;
  size_t size_;
  size_t block_ = 0;   // where the current block starts
  uint64_t mask_ = 0;  // its special bytes not yet taken
};

// Notes [from, to) of the file as skipped, less the line breaks and
// end-of-file marks at its ends.
void note_ignored(std::vector<IgnoredText>* ignored, const char* base, const char* from,
                  const char* to) {
  if (!ignored) return;
  const auto blank = [](char c) { return c == '\r' || c == '\n' || c == 26; };
  while (from < to && blank(*from)) ++from;
  while (to > from && blank(to[-1])) --to;
  if (from < to)
    ignored->push_back({static_cast<size_t>(from - base), static_cast<size_t>(to - from)});
}

void normalise_ingredient(TSpravRow& row) {
  if (row.size() < 3) return;
  for (size_t i = 2; i < row.size(); ++i) {
    auto& f = row[i];
    if (f.empty()) {
      f = "0";
      continue;
    }
    for (char& ch : f)
      if (ch == '.') ch = ',';
  }
}

void pad_ingredient(TSpravRow& row) {
  if (row.size() < kIngredFieldCount) row.resize(kIngredFieldCount, "0");
}

}  // namespace

void TSprav::read_text(std::string bytes, bool ingredient_rows, std::vector<IgnoredText>* ignored) {
  clear();
  // The joined text of fields spread over lines goes after the file's own
  // bytes, so every offset must fit twice the file.
  if (bytes.size() > (kMaxTableText - 1) / 2) too_large();
  text_ = std::move(bytes);
  const size_t file_size = text_.size();
  char* const base = text_.data();
  const char* const end = base + file_size;
  // "0", for empty and missing numbers of ingredient rows, follows the file.
  const FieldSpan zero{static_cast<uint32_t>(file_size), 1};
  // Fields spread over line breaks, joined; they follow the "0".
  std::string joined_fields;
  const auto joined_offset = [&] {
    return static_cast<uint32_t>(file_size + 1 + joined_fields.size());
  };

  // Room for the rows and fields a catalogue of this size holds (fields of
  // 7 bytes and rows of 60 in the starting ones; shorter grow as usual): in a
  // fresh process, growing through the vectors costs a page fault and a copy
  // for every page, and pages reserved but never used cost nothing. Against
  // no reserve the fresh load of 100,000 ingredients went from 13.1-14.1 ms
  // to 8.4-9.2; counting the fields first took 1.5 ms more.
  rows_.reserve(file_size / 40);
  fields_.reserve(file_size / 5);

  // The pieces of the current field before its last line break; empty while
  // the field is in one piece, which then stays where the file has it.
  std::string field;
  const char* record_start = base;  // just after the last "#"
  size_t row_first = 0;             // the record's first field in fields_
  // The skipped text of a record counts only once the record is complete;
  // what follows the last "#" is noted whole at the end.
  const char* eof_mark = nullptr;  // the Ctrl-Z the reading stopped at
  const auto finish = [&] {
    fields_.resize(row_first);  // the record that has no "#"
    if (ignored) {
      std::erase_if(*ignored, [&](const IgnoredText& t) {
        return t.offset >= static_cast<size_t>(record_start - base);
      });
      const size_t before = ignored->size();
      note_ignored(ignored, base, record_start, eof_mark ? eof_mark : end);
      // Every byte after the mark goes unread, its last line break included:
      // one span with an unfinished record before it, else its own.
      if (eof_mark && ignored->size() > before)
        ignored->back().length = static_cast<size_t>(end - base) - ignored->back().offset;
      else if (eof_mark && eof_mark + 1 < end)
        ignored->push_back(
            {static_cast<size_t>(eof_mark + 1 - base), static_cast<size_t>(end - (eof_mark + 1))});
    }
    // Last: this moves the text the pointers above point into.
    text_.push_back('0');
    text_ += joined_fields;
  };
  // Empty numbers become "0" and "." becomes "," from field 2 on; a short
  // row gains "0" fields.
  // Where the file has a "." (found by memchr, fast): a record with none
  // needs no look at its numbers' bytes, which most records are. That look,
  // a loop per number, took the fresh load above from 10.3-10.9 ms to
  // 11.7-12.2.
  std::vector<size_t> dots;
  if (ingredient_rows)
    for (const char* d = base; (d = static_cast<const char*>(std::memchr(d, '.', end - d))); ++d)
      dots.push_back(static_cast<size_t>(d - base));
  size_t next_dot = 0;  // the first of them not before the current record
  const auto finish_ingredient = [&](size_t record_end) {
    const auto record_begin = static_cast<size_t>(record_start - base);
    while (next_dot < dots.size() && dots[next_dot] < record_begin) ++next_dot;
    const bool dotted = next_dot < dots.size() && dots[next_dot] < record_end;
    for (size_t i = row_first + 2; i < fields_.size(); ++i) {
      FieldSpan& f = fields_[i];
      if (f.size == 0) {
        f = zero;
        continue;
      }
      if (f.offset < file_size && !dotted) continue;
      char* const text = f.offset < file_size ? base + f.offset
                                              : joined_fields.data() + (f.offset - file_size - 1);
      std::replace(text, text + f.size, '.', ',');
    }
    while (fields_.size() - row_first < kIngredFieldCount) fields_.push_back(zero);
  };
  if (ignored) ignored->clear();
  bool line_start = true;
  size_t run = 0;  // where the text since the last special byte starts
  SpecialBytes specials(base, file_size);
  for (;;) {
    const size_t stop = specials.next();
    if (stop == file_size) break;  // text after the last "#" is dropped at the end
    const char c = base[stop];
    if (c == '|' || c == '#') {
      if (field.empty()) {
        fields_.push_back({static_cast<uint32_t>(run), static_cast<uint32_t>(stop - run)});
      } else {
        field.append(base + run, base + stop);
        fields_.push_back({joined_offset(), static_cast<uint32_t>(field.size())});
        joined_fields += field;
        field.clear();
      }
      line_start = false;
      run = stop + 1;
      if (c == '#') {
        if (ingredient_rows) finish_ingredient(stop);
        rows_.push_back(
            {static_cast<uint32_t>(row_first), static_cast<uint32_t>(fields_.size() - row_first)});
        row_first = fields_.size();
        record_start = base + run;
      }
      continue;
    }
    if (stop > run) {
      field.append(base + run, base + stop);
      line_start = false;
    }
    run = stop + 1;
    if (c == '\n') {
      line_start = true;
    } else if (c != '\r') {  // a lone CR is dropped; CR LF ends the line at the LF
      // 26, the end-of-file mark: the rest of its line is not read, and at
      // the start of a line nothing after it is
      if (line_start) {
        eof_mark = base + stop;
        break;
      }
      const char* const skipped = base + run;
      const char* const lf = static_cast<const char*>(std::memchr(skipped, '\n', file_size - run));
      if (lf == nullptr) {
        eof_mark = base + stop;
        break;
      }
      note_ignored(ignored, base, skipped, lf);
      run = static_cast<size_t>(lf - base);
      specials.restart(run);  // on at the line feed
    }
  }
  finish();
}

std::vector<TSpravRow> parse_catalogue(std::string_view bytes, std::vector<IgnoredText>* ignored) {
  TSprav table;
  table.read_text(std::string(bytes), false, ignored);
  return table.copy_rows();
}

namespace {

template <typename Rows>
std::string serialize_rows(const Rows& rows) {
  size_t total = 0;
  for (const auto& row : rows) {
    if (row.empty()) continue;
    for (const auto& f : row) total += f.size() + 1;  // the field and its "|" or "#"
    total += 2;
  }
  std::string out(total, '\0');
  char* w = out.data();
  for (const auto& row : rows) {
    if (row.empty()) continue;
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) *w++ = '|';
      const auto& field = row[i];  // a string_view of a table, a string of a row
      std::memcpy(w, field.data(), field.size());
      w += field.size();
    }
    *w++ = '#';
    *w++ = '\r';
    *w++ = '\n';
  }
  return out;
}

}  // namespace

std::string serialize_catalogue(const std::vector<TSpravRow>& rows) {
  return serialize_rows(rows);
}

std::string serialize_catalogue(const TSprav& table) {
  return serialize_rows(table);
}

void normalise_ingredients(std::vector<TSpravRow>& rows) {
  for (auto& row : rows) normalise_ingredient(row);
}

void pad_ingredients(std::vector<TSpravRow>& rows) {
  for (auto& row : rows) pad_ingredient(row);
}

}  // namespace tarvela
