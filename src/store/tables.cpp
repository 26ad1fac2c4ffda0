#include "tables.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string shown(const fs::path& path) { return path_to_name(path); }

[[noreturn]] void io_error(const std::string& what, const fs::path& path, int err) {
  throw EInOutError(what + " \"" + shown(path) + "\": " + std::strerror(err));
}

// The bytes that end a run of ordinary field bytes while reading.
constexpr bool special(unsigned char c) {
  return c == '|' || c == '#' || c == '\r' || c == '\n' || c == 26;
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
  throw EInOutError(std::string("Файл \""_cp) + shown(path) +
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

void TSprav::touch() { revision_ = next_revision(); }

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
  TSpravRow record;
  std::string field;
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  bool line_start = true;
  while (p < end) {
    const char* run = p;
    while (p < end && !special(static_cast<unsigned char>(*p))) ++p;
    if (p > run) {
      field.append(run, p);
      line_start = false;
      continue;
    }
    const char c = *p++;
    switch (c) {
      case '#':
        record.push_back(std::move(field));
        field.clear();
        rows.push_back(std::move(record));
        record.clear();
        line_start = false;
        break;
      case '|':
        record.push_back(std::move(field));
        field.clear();
        line_start = false;
        break;
      case '\n':
        line_start = true;
        break;
      case '\r':
        break;  // CR LF ends the line at the LF; a lone CR is dropped
      case 26:
        // End-of-file mark: the rest of its line is not read, and at the start
        // of a line nothing after it is.
        if (line_start) return rows;
        while (p < end && *p != '\n') ++p;
        break;
    }
  }
  return rows;  // text after the last "#" is dropped
}

std::string serialize_catalogue(const std::vector<TSpravRow>& rows) {
  size_t total = 0;
  for (const auto& row : rows) {
    for (const auto& f : row) total += f.size() + 1;
    total += 2;
  }
  std::string out;
  out.reserve(total);
  for (const auto& row : rows) {
    if (row.empty()) continue;
    out += row[0];
    for (size_t i = 1; i < row.size(); ++i) {
      out += '|';
      out += row[i];
    }
    out += "#\r\n";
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
  struct stat st {};
  std::string out;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) out.reserve(static_cast<size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      io_error("Cannot read file", path, err);
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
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
  const fs::path temp = dir / ("." + target.filename().string() + ".tmp-" +
                               std::to_string(::getpid()) + "-" + std::to_string(counter++));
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

void LoadIngred() { load_catalogue(ingred_sprav, kIngredFile, true); }

void LoadBluda() { load_catalogue(bluda_sprav, kBludaFile, false); }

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

void SaveIngred() { save_catalogue(ingred_sprav, kIngredFile); }

void SaveBluda() { save_catalogue(bluda_sprav, kBludaFile); }

}  // namespace tarvela
