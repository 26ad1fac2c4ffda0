#include "tables.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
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

// The bytes that end a run of ordinary field bytes while reading, as a table:
// one look a byte instead of five comparisons took the reading of 100,000
// ingredients (6.7 MB) from 44 to 35 ms.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> t{};
  for (unsigned char c : {'|', '#', '\r', '\n', '\x1a'}) t[c] = true;
  return t;
}();

// The first special byte in [p, end), or end.
const char* find_special(const char* p, const char* end) {
  while (p != end && !kSpecial[static_cast<unsigned char>(*p)]) ++p;
  return p;
}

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

std::vector<TSpravRow> parse_rows(std::string_view bytes, std::vector<IgnoredText>* ignored,
                                  void (*finish_row)(TSpravRow&));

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

// Each ingredient row is normalised and padded as soon as it is read, while
// its fields are still in the cache.
void finish_ingredient(TSpravRow& row) {
  normalise_ingredient(row);
  pad_ingredient(row);
}

void load_catalogue(TSprav& table, const char* rel, bool ingredients) {
  table.clear();
  table.mark_saved();  // a failed load leaves nothing to save
  table.set_load_state(LoadState::Failed);
  std::vector<IgnoredText> ignored;
  std::vector<TSpravRow> rows =
      parse_rows(read_file(prog_path / rel), &ignored, ingredients ? finish_ingredient : nullptr);
  table.set_ignored(std::move(ignored));
  table.assign(std::move(rows));
  table.mark_saved();
  table.set_load_state(LoadState::Loaded);
}

void save_catalogue(TSprav& table, const char* rel) {
  const fs::path path = prog_path / rel;
  std::error_code ec;
  if (table.load_state() != LoadState::Loaded && fs::exists(path, ec)) refuse_partial(path);
  if (!table.ignored().empty() && fs::exists(path, ec)) keep_backup(path);
  write_file_atomic(path, serialize_catalogue(table.rows()));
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

TSpravRow& TSprav::edit(size_t index) {
  touch();
  return rows_.at(index);
}

void TSprav::set_field(size_t row, size_t field, std::string value) {
  touch();
  rows_.at(row).at(field) = std::move(value);
}

void TSprav::set_row(size_t index, TSpravRow row) {
  touch();
  rows_.at(index) = std::move(row);
}

void TSprav::push_back(TSpravRow row) {
  touch();
  rows_.push_back(std::move(row));
}

void TSprav::erase(size_t index) {
  if (index >= rows_.size()) throw std::out_of_range("TSprav::erase: row index out of range");
  touch();
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TSprav::clear() {
  touch();
  rows_.clear();
}

void TSprav::assign(std::vector<TSpravRow> rows) {
  touch();
  rows_ = std::move(rows);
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

std::vector<TSpravRow> parse_catalogue(std::string_view bytes, std::vector<IgnoredText>* ignored) {
  return parse_rows(bytes, ignored, nullptr);
}

namespace {

std::vector<TSpravRow> parse_rows(std::string_view bytes, std::vector<IgnoredText>* ignored,
                                  void (*finish_row)(TSpravRow&)) {
  std::vector<TSpravRow> rows;
  rows.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '#')));
  TSpravRow record;
  // Holds a field only while it is spread over line breaks; a field in one
  // piece goes straight into the record.
  std::string field;
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  const char* record_start = p;  // just after the last "#"
  // The skipped text of a record counts only once the record is complete;
  // what follows the last "#" is noted whole at the end.
  const auto finish = [&] {
    if (!ignored) return;
    std::erase_if(*ignored, [&](const IgnoredText& t) {
      return t.offset >= static_cast<size_t>(record_start - bytes.data());
    });
    note_ignored(ignored, bytes.data(), record_start, end);
  };
  if (ignored) ignored->clear();
  bool line_start = true;
  for (;;) {
    const char* const run = p;
    p = find_special(p, end);
    if (p == end) break;  // text after the last "#" is dropped
    if (p > run) line_start = false;
    const char* const run_end = p;
    const char c = *p++;
    switch (c) {
      case '#':
      case '|':
        if (field.empty()) {
          record.emplace_back(run, run_end);
        } else {
          field.append(run, run_end);
          record.push_back(std::move(field));
          field.clear();
        }
        line_start = false;
        if (c == '#') {
          const size_t width = record.size();
          if (finish_row) finish_row(record);
          rows.push_back(std::move(record));
          record_start = p;
          record = TSpravRow();
          record.reserve(width);  // rows of a catalogue tend to have one width
        }
        break;
      case '\n':
        field.append(run, run_end);
        line_start = true;
        break;
      case '\r':  // CR LF ends the line at the LF; a lone CR is dropped
        field.append(run, run_end);
        break;
      default:  // 26, the end-of-file mark: the rest of its line is not read,
                // and at the start of a line nothing after it is
        field.append(run, run_end);
        if (line_start) {
          finish();
          return rows;
        }
        const char* const skipped = p;
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (p == nullptr) {
          finish();
          return rows;
        }
        note_ignored(ignored, bytes.data(), skipped, p);
        break;
    }
  }
  finish();
  return rows;
}

}  // namespace

std::string serialize_catalogue(const std::vector<TSpravRow>& rows) {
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
      std::memcpy(w, row[i].data(), row[i].size());
      w += row[i].size();
    }
    *w++ = '#';
    *w++ = '\r';
    *w++ = '\n';
  }
  return out;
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
  std::string out(static_cast<size_t>(st.st_size), '\0');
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
