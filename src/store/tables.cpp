#include "tables.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "cp1251.h"
#include "errors.h"
#include "literal.h"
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
constexpr bool special(unsigned char c) {
  return c == '|' || c == '#' || c == '\r' || c == '\n' || c == 26;
}

// The first special byte in [p, end), or end.
const char* find_special(const char* p, const char* end) {
  return std::find_if(p, end, [](char c) { return special(static_cast<unsigned char>(c)); });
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

// A table that was not read whole from its file must not replace that file.
[[noreturn]] void refuse_partial(const fs::path& path) {
  throw EInOutError(
      std::string("Файл \""_cp) + shown(path) +
      std::string("\" не перезаписан: его содержимое не было загружено полностью"_cp));
}

void load_catalogue(TSprav& table, const char* rel, bool ingredients) {
  table.clear();
  table.set_load_state(LoadState::Failed);
  std::vector<TSpravRow> rows = parse_catalogue(read_file(prog_path / rel));
  if (ingredients) {
    normalise_ingredients(rows);
    pad_ingredients(rows);
  }
  table.assign(std::move(rows));
  table.set_load_state(LoadState::Loaded);
}

void save_catalogue(TSprav& table, const char* rel) {
  const fs::path path = prog_path / rel;
  std::error_code ec;
  if (table.load_state() != LoadState::Loaded && fs::exists(path, ec)) refuse_partial(path);
  write_file_atomic(path, serialize_catalogue(table.rows()));
  table.set_load_state(LoadState::Loaded);
}

}  // namespace

// --- TSprav ---------------------------------------------------------------

TSprav::TSprav() : revision_(next_revision()) {}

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

std::vector<TSpravRow> parse_catalogue(std::string_view bytes) {
  std::vector<TSpravRow> rows;
  rows.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '#')));
  TSpravRow record;
  // Holds a field only while it is spread over line breaks; a field in one
  // piece goes straight into the record.
  std::string field;
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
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
          rows.push_back(std::move(record));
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
        if (line_start) return rows;
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (p == nullptr) return rows;
        break;
    }
  }
  return rows;
}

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
  for (auto& row : rows) {
    if (row.size() < 3) continue;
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
}

void pad_ingredients(std::vector<TSpravRow>& rows) {
  for (auto& row : rows)
    if (row.size() < 8) row.resize(8, "0");
}

// --- files ----------------------------------------------------------------

std::string read_file(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) throw EInOutError("File not found");
    io_error("Cannot open file", path, errno);
  }
  // Read straight into a string of the file's size; a file that grows or
  // shrinks meanwhile is still read to its end.
  struct stat st {};
  std::string out;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) out.resize(static_cast<size_t>(st.st_size));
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
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";

  static std::atomic<unsigned> counter{0};
  // A short name of its own: the target's name may already be as long as the
  // file system allows.
  const fs::path temp =
      dir / (".tarvela-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp");
  // 0666 under the umask, as a newly created file would get.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) io_error("Cannot create file", path, errno);
  const auto discard = [&](int err, bool still_open) {
    if (still_open) ::close(fd);
    ::unlink(temp.c_str());
    io_error("Cannot write file", path, err);
  };
  // The old permissions go on before any byte is written, so that the content
  // of a private file is never readable by others, not even for a moment.
  if (existed && ::fchmod(fd, old.st_mode & 07777) != 0) discard(errno, true);
  try {
    write_all(fd, bytes, path);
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
    io_error("Cannot replace file", path, err);
  }
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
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
