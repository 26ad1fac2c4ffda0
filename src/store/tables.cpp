#include "tables.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>

#include "cp1251.h"
#include "errors.h"
#include "literal.h"
#include "rows.h"
#include "text.h"

namespace fs = std::filesystem;

namespace tarvela {

fs::path prog_path;
TSprav ingred_sprav;
TSprav bluda_sprav;
std::vector<TProfile> profiles;
LoadState profiles_load_state = LoadState::NotLoaded;
std::string cur_profile_id;

namespace {

uint64_t next_revision() {
  static uint64_t counter = 0;
  return ++counter;
}

std::string shown(const fs::path& path) {
  return path_to_name(path);
}

[[noreturn]] void io_error(const std::string& what, const fs::path& path, int err) {
  throw EInOutError(what + " \"" + shown(path) + "\": " + std::strerror(err));
}

// The bytes that end a run of ordinary field bytes while reading.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> t{};
  for (unsigned char c : {'|', '#', '\r', '\n', '\x1a'}) t[c] = true;
  return t;
}();

// Whether the n <= 8 bytes at p may hold a ".", reading 8 bytes there: most
// numbers have none, and with a byte loop for each the load of 100,000
// ingredients took 11.5 ms rather than 9.3.
bool may_hold_a_point(const char* p, size_t n) {
  if constexpr (std::endian::native != std::endian::little) return true;
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  const uint64_t x = word ^ 0x2e2e2e2e2e2e2e2eULL;  // a zero byte for each "."
  uint64_t zero = (x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL;
  if (n < 8) zero &= (uint64_t{1} << (8 * n)) - 1;  // little-endian: the first n bytes
  return zero != 0;
}

// The special bytes of a text in order. They are found 64 bytes at a time, a
// mask of them per block that is then taken bit by bit: with a byte-by-byte
// scan the load of 100,000 ingredients (6.7 MB) took 16.8 ms, and 11.5 ms so,
// where its goal is three times a plain read of the file (2 ms).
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

void write_all(int fd, std::string_view bytes, const fs::path& shown_as) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      io_error("Cannot write file", shown_as, errno);
    }
    done += static_cast<size_t>(n);
  }
}

fs::path follow_links(fs::path path) {
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(path, ec); ++hops) {
    const fs::path link = fs::read_symlink(path, ec);
    if (ec) break;
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  return path;
}

fs::path folder_of(const fs::path& file) {
  fs::path dir = file.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

void sync_folder(const fs::path& dir) {
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

constexpr std::string_view kTempPrefix = ".tarvela-";
constexpr std::string_view kTempSuffix = ".tmp";

// A short name of its own (the target's name may already be as long as the
// file system allows) that no other process can hold: the process id and a
// random part. make(name) creates the file exclusively and returns a
// descriptor (or 0), or -1 with errno; a name that exists already is tried
// again with another random part. Returns what make returned last.
template <typename Make>
int make_temporary(const fs::path& dir, fs::path& temp, Make make) {
  static std::random_device device;
  static std::mt19937_64 random(
      (static_cast<uint64_t>(device()) << 32) ^ device() ^
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  int err = EEXIST;
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    char random_part[17];
    std::snprintf(random_part, sizeof random_part, "%016llx",
                  static_cast<unsigned long long>(random()));
    temp = dir / (std::string(kTempPrefix) + std::to_string(::getpid()) + "-" + random_part +
                  std::string(kTempSuffix));
    const int fd = make(temp);
    if (fd >= 0) return fd;
    err = errno;
  }
  errno = err;
  return -1;
}

// The process id in the name of one of our temporary files, if it is one.
std::optional<pid_t> temporary_owner(std::string_view name) {
  if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) return std::nullopt;
  name.remove_prefix(kTempPrefix.size());
  name.remove_suffix(kTempSuffix.size());
  const size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size()) return std::nullopt;
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + dash, pid);
  if (ec != std::errc() || end != name.data() + dash || pid <= 0) return std::nullopt;
  for (const char c : name.substr(dash + 1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
  return pid;
}

// A table that was not read whole from its file must not replace that file.
[[noreturn]] void refuse_partial(const fs::path& path) {
  throw EInOutError(
      std::string("Файл \""_cp) + shown(path) +
      std::string("\" не перезаписан: его содержимое не было загружено полностью"_cp));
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

void load_catalogue(TSprav& table, const char* rel, bool ingredients) {
  table.clear();
  table.mark_saved();  // a failed load leaves nothing to save
  table.set_load_state(LoadState::Failed);
  std::vector<IgnoredText> ignored;
  table.read_text(read_file(prog_path / rel), ingredients, &ignored);
  table.set_ignored(std::move(ignored));
  table.mark_saved();
  table.set_load_state(LoadState::Loaded);
}

void save_catalogue(TSprav& table, const char* rel) {
  const fs::path path = prog_path / rel;
  std::error_code ec;
  if (table.load_state() != LoadState::Loaded && fs::exists(path, ec)) refuse_partial(path);
  if (!table.ignored().empty() && fs::exists(path, ec)) keep_backup(path);
  write_file_atomic(path, serialize_catalogue(table));
  table.set_ignored({});
  table.mark_saved();
  table.set_load_state(LoadState::Loaded);
}

}  // namespace

// --- TSprav ---------------------------------------------------------------

TSprav::TSprav() : revision_(next_revision()), saved_revision_(revision_) {}

void TSprav::touch() {
  revision_ = next_revision();
}

namespace {

// Offsets are 32-bit: a table's text stays under 4 GiB.
constexpr size_t kMaxTableText = std::numeric_limits<uint32_t>::max();

[[noreturn]] void too_large() {
  throw EInOutError("The catalogue is too large (over 2 GiB of text)");
}

}  // namespace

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

// --- TProfile -------------------------------------------------------------

std::string TProfile::text_at(size_t offset) const {
  const size_t len = bytes[offset];
  return std::string(reinterpret_cast<const char*>(bytes.data()) + offset + 1, len);
}

void TProfile::set_text_at(size_t offset, std::string_view text) {
  const size_t len = std::min(text.size(), kMaxText);
  bytes[offset] = static_cast<unsigned char>(len);
  std::memcpy(bytes.data() + offset + 1, text.data(), len);
}

// --- the catalogue text format ---------------------------------------------

namespace {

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

  // No reserve: counting the rows first cost more than the vectors' growth.

  // The pieces of the current field before its last line break; empty while
  // the field is in one piece, which then stays where the file has it.
  std::string field;
  const char* record_start = base;  // just after the last "#"
  size_t row_first = 0;             // the record's first field in fields_
  // The skipped text of a record counts only once the record is complete;
  // what follows the last "#" is noted whole at the end.
  const auto finish = [&] {
    fields_.resize(row_first);  // the record that has no "#"
    if (ignored) {
      std::erase_if(*ignored, [&](const IgnoredText& t) {
        return t.offset >= static_cast<size_t>(record_start - base);
      });
      note_ignored(ignored, base, record_start, end);
    }
    // Last: this moves the text the pointers above point into.
    text_.push_back('0');
    text_ += joined_fields;
  };
  // Empty numbers become "0" and "." becomes "," from field 2 on; a short
  // row gains "0" fields.
  const auto finish_ingredient = [&] {
    for (size_t i = row_first + 2; i < fields_.size(); ++i) {
      FieldSpan& f = fields_[i];
      if (f.size == 0) {
        f = zero;
        continue;
      }
      char* const text = f.offset < file_size ? base + f.offset
                                              : joined_fields.data() + (f.offset - file_size - 1);
      if (f.size <= 8 && f.offset + 8 <= file_size && !may_hold_a_point(text, f.size)) continue;
      std::replace(text, text + f.size, '.', ',');
    }
    while (fields_.size() - row_first < kIngredFieldCount) fields_.push_back(zero);
  };
  if (ignored) ignored->clear();
  bool line_start = true;
  SpecialBytes specials(base, file_size);
  size_t run = 0;  // where the text since the last special byte starts
  for (;;) {
    const size_t stop = specials.next();
    if (stop == file_size) break;  // text after the last "#" is dropped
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
        if (ingredient_rows) finish_ingredient();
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
      if (line_start) break;
      const char* const skipped = base + run;
      const char* const lf = static_cast<const char*>(std::memchr(skipped, '\n', file_size - run));
      if (lf == nullptr) break;
      note_ignored(ignored, base, skipped, lf);
      run = static_cast<size_t>(lf - base);
      specials.restart(run);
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
      const auto field = row[i];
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

// --- files ----------------------------------------------------------------

std::string read_file(const fs::path& path) {
  // Not blocking, so that a FIFO is refused here rather than waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) throw EInOutError("File not found");
    io_error("Cannot open file", path, errno);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = errno;
    ::close(fd);
    if (S_ISDIR(st.st_mode)) io_error("Cannot open file", path, EISDIR);
    if (st.st_mode != 0)
      throw EInOutError("Cannot open file \"" + shown(path) + "\": not a regular file");
    io_error("Cannot open file", path, err);
  }
  // Read straight into a string of the file's size; a file that grows or
  // shrinks meanwhile is still read to its end.
  // A little room beyond the file's size, so that a catalogue's reading can
  // add its few bytes without moving the whole text.
  std::string out;
  out.reserve(static_cast<size_t>(st.st_size) + 64);
  out.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  char more[1 << 14];
  for (;;) {
    const bool in_place = done < out.size();
    const ssize_t n =
        in_place ? ::read(fd, out.data() + done, out.size() - done) : ::read(fd, more, sizeof more);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      io_error("Cannot read file", path, err);
    }
    if (!in_place) out.append(more, static_cast<size_t>(n));
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(done);
  return out;
}

bool may_write(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // The write bits count even for a user whom access() would let through (root).
  return (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

namespace {

// Puts bytes in place of target through a temporary file beside it, with the
// owner and permissions of *like when given; errors name shown_as.
void replace_file(const fs::path& target, const fs::path& shown_as, std::string_view bytes,
                  const struct stat* like) {
  const fs::path dir = folder_of(target);
  fs::path temp;
  // 0666 under the umask, as a newly created file would get.
  const int fd = make_temporary(dir, temp, [](const fs::path& name) {
    return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  });
  if (fd < 0) io_error("Cannot create a temporary file in", dir, errno);
  const auto discard = [&](int err, bool still_open) {
    if (still_open) ::close(fd);
    ::unlink(temp.c_str());
    io_error("Cannot write file", shown_as, err);
  };
  if (like) {
    // Owner and group as before where this process may give them (root may;
    // another user may at most keep the group, when they belong to it).
    if (::fchown(fd, like->st_uid, like->st_gid) != 0) (void)!::fchown(fd, -1, like->st_gid);
    // The old permissions go on before any byte is written, so that the
    // content of a private file is never readable by others, not even for a
    // moment; after the owner, since a change of owner clears set-id bits.
    if (::fchmod(fd, like->st_mode & 07777) != 0) discard(errno, true);
  }
  try {
    write_all(fd, bytes, shown_as);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::fsync(fd) != 0) discard(errno, true);
  if (::close(fd) != 0) discard(errno, false);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    io_error("Cannot replace file", shown_as, err);
  }
  sync_folder(dir);
}

}  // namespace

void write_file_atomic(const fs::path& path, std::string_view bytes) {
  const fs::path target = follow_links(path);
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  // Only a file that is simply not there may be created; a link loop or an
  // unreachable folder must not end with the link replaced by a plain file.
  if (!existed && errno != ENOENT) io_error("Cannot write file", path, errno);
  if (existed) {
    if (S_ISDIR(old.st_mode)) io_error("Cannot write file", path, EISDIR);
    if (!may_write(target)) io_error("Cannot write file", path, EACCES);
  }
  replace_file(target, path, bytes, existed ? &old : nullptr);
}

void keep_backup(const fs::path& path) {
  const fs::path target = follow_links(path);
  const fs::path backup = fs::path(target) += ".bak";
  struct stat old {};
  if (::stat(target.c_str(), &old) != 0) io_error("Cannot open file", path, errno);
  // A second name for the old file itself, so that its bytes, permissions
  // and owner all stay as they are; a copy where the file system has no links.
  const fs::path dir = folder_of(target);
  fs::path temp;
  if (make_temporary(dir, temp, [&](const fs::path& name) {
        return ::link(target.c_str(), name.c_str());
      }) < 0) {
    replace_file(backup, backup, read_file(target), &old);
    return;
  }
  if (::rename(temp.c_str(), backup.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    io_error("Cannot replace file", backup, err);
  }
  sync_folder(dir);
}

std::vector<fs::path> remove_stale_temporaries(const fs::path& folder) {
  std::vector<fs::path> removed;
  for (const fs::path& dir : {folder, folder / "sprav", folder / kUsrDir}) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const auto pid = temporary_owner(it->path().filename().string());
      if (!pid || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
      // A process of our own id cannot be saving yet: its file is an older
      // process's (ids come round again, and in a container every start has
      // the same one).
      if (*pid != ::getpid() && !(::kill(*pid, 0) != 0 && errno == ESRCH)) continue;
      if (::unlink(it->path().c_str()) == 0) removed.push_back(it->path());
    }
  }
  return removed;
}

fs::path executable_dir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path();
  return exe.parent_path();
}

// --- the six operations ---------------------------------------------------

void LoadProfiles() {
  const fs::path path = prog_path / kProfilesFile;
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) io_error("Cannot create file", path, errno);
    ::close(fd);
  }
  profiles.clear();
  profiles_load_state = LoadState::Failed;
  // The file is opened for reading and writing, so a read-only one fails here.
  if (!may_write(path)) io_error("Cannot open file", path, EACCES);
  const std::string bytes = read_file(path);
  const size_t count = bytes.size() / TProfile::kSize;
  profiles.resize(count);
  for (size_t i = 0; i < count; ++i)
    std::memcpy(profiles[i].bytes.data(), bytes.data() + i * TProfile::kSize, TProfile::kSize);
  profiles_load_state = LoadState::Loaded;
}

void LoadIngred() {
  load_catalogue(ingred_sprav, kIngredFile, true);
}

void LoadBluda() {
  load_catalogue(bluda_sprav, kBludaFile, false);
}

void SaveProfiles() {
  const fs::path path = prog_path / kProfilesFile;
  std::error_code ec;
  if (profiles_load_state != LoadState::Loaded && fs::exists(path, ec)) refuse_partial(path);
  std::string bytes;
  bytes.reserve(profiles.size() * TProfile::kSize);
  for (const auto& p : profiles)
    bytes.append(reinterpret_cast<const char*>(p.bytes.data()), TProfile::kSize);
  write_file_atomic(path, bytes);
  profiles_load_state = LoadState::Loaded;
}

void SaveIngred() {
  save_catalogue(ingred_sprav, kIngredFile);
}

void SaveBluda() {
  save_catalogue(bluda_sprav, kBludaFile);
}

}  // namespace tarvela
