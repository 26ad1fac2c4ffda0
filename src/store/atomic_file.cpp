#include "store/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "store/cp1251.h"
#include "store/errors.h"
#include "store/folder_lock.h"
#include "store/literal.h"

namespace fs = std::filesystem;

namespace tarvela {

namespace {

// The windows' wording of the failed step and of the system's reason.
std::string russian_step(const std::string& what) {
  if (what == "Cannot write file") return s("Не удалось записать файл"_cp);
  if (what == "Cannot open file") return s("Не удалось открыть файл"_cp);
  if (what == "Cannot read file") return s("Не удалось прочитать файл"_cp);
  if (what == "Cannot replace file") return s("Не удалось заменить файл"_cp);
  if (what == "Cannot create file") return s("Не удалось создать файл"_cp);
  if (what == "Cannot create a temporary file in")
    return s("Не удалось создать временный файл в папке"_cp);
  return what;
}

std::string russian_reason(int err) {
  switch (err) {
    case ENOENT:
      return s("нет такого файла или папки"_cp);
    case ENOTDIR:
      return s("часть пути — не папка"_cp);
    case EISDIR:
      return s("это папка, а не файл"_cp);
    case EACCES:
    case EPERM:
      return s("нет прав на запись или чтение"_cp);
    case EROFS:
      return s("диск доступен только для чтения"_cp);
    case ENOSPC:
      return s("на диске нет места"_cp);
    case EDQUOT:
      return s("превышена дисковая квота"_cp);
    case EEXIST:
      return s("файл уже существует"_cp);
    case ENAMETOOLONG:
      return s("слишком длинное имя"_cp);
    case ELOOP:
      return s("слишком много символических ссылок"_cp);
    case EINVAL:
      return s("недопустимое имя"_cp);
    case EIO:
      return s("ошибка ввода-вывода"_cp);
    case EMFILE:
    case ENFILE:
      return s("открыто слишком много файлов"_cp);
    default:
      return s("ошибка системы: "_cp) + std::strerror(err);
  }
}

}  // namespace

void io_error(const std::string& what, const fs::path& path, int err) {
  const std::string name = path_to_name(path);
  throw EInOutError(what + " \"" + name + "\": " + std::strerror(err),
                    russian_step(what) + s(" «"_cp) + name + s("»: "_cp) + russian_reason(err));
}

namespace {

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
    char random_part[kTempRandomDigits + 1];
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

}  // namespace

std::string read_file(const fs::path& path) {
  return read_file(path, nullptr);
}

std::string read_file(const fs::path& path, FileStamp* stamp) {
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
      throw EInOutError(
          "Cannot open file \"" + path_to_name(path) + "\": not a regular file",
          s("Не удалось открыть файл «"_cp) + path_to_name(path) + s("»: это не обычный файл"_cp));
    io_error("Cannot open file", path, err);
  }
  if (stamp) *stamp = stamp_of(st);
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
    const int made = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // A file just made exclusively: nobody else can hold its lock yet.
    if (made >= 0) ::flock(made, LOCK_EX | LOCK_NB);
    return made;
  });
  if (fd < 0) io_error("Cannot create a temporary file in", dir, errno);
  // A second descriptor of the same open file keeps the lock on past the
  // close that reports the last write errors, up to the rename.
  const int held = ::dup(fd);
  const auto discard = [&](int err, bool still_open) {
    if (still_open) ::close(fd);
    ::unlink(temp.c_str());
    if (held >= 0) ::close(held);
    io_error("Cannot write file", shown_as, err);
  };
  if (held < 0) discard(errno, true);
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
    ::close(held);
    throw;
  }
  if (::fsync(fd) != 0) discard(errno, true);
  if (::close(fd) != 0) discard(errno, false);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    ::close(held);
    io_error("Cannot replace file", shown_as, err);
  }
  ::close(held);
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
    // A FIFO, a device or a socket is no file to replace: a rename over
    // /dev/null would put a plain file in the device's place.
    if (!S_ISREG(old.st_mode))
      throw EInOutError("Cannot write file \"" + path_to_name(path) + "\": not a regular file");
    if (!may_write(target)) io_error("Cannot write file", path, EACCES);
  }
  replace_file(target, path, bytes, existed ? &old : nullptr);
}

fs::path keep_backup(const fs::path& path) {
  const fs::path target = follow_links(path);
  struct stat old {};
  if (::stat(target.c_str(), &old) != 0) io_error("Cannot open file", path, errno);
  const fs::path dir = folder_of(target);
  // link() and a rename that may not replace both fail on a name that is
  // taken, so an older backup is never lost, not even to a backup being made
  // at the same moment by another process.
  std::string bytes;
  bool copied = false;
  for (int n = 0; n < 10000; ++n) {
    fs::path backup = fs::path(target) += ".bak";
    if (n > 0) backup += "." + std::to_string(n);
    // A second name for the old file itself, so that its bytes, permissions
    // and owner all stay as they are.
    if (!copied && ::link(target.c_str(), backup.c_str()) == 0) {
      sync_folder(dir);
      return backup;
    }
    if (!copied && errno == EEXIST) continue;
    // A copy where the file system has no links: a locked temporary file
    // with the old one's bytes and permissions, given the name only if free.
    if (!copied) {
      bytes = read_file(target);
      copied = true;
    }
    fs::path temp;
    const int fd = make_temporary(dir, temp, [](const fs::path& name) {
      const int made = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (made >= 0) ::flock(made, LOCK_EX | LOCK_NB);
      return made;
    });
    if (fd < 0) io_error("Cannot create a temporary file in", dir, errno);
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)!::fchown(fd, -1, old.st_gid);
    int err = ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
    if (!err) {
      try {
        write_all(fd, bytes, backup);
      } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
      }
      if (::fsync(fd) != 0) err = errno;
    }
    if (::close(fd) != 0 && !err) err = errno;
    if (!err &&
        ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, backup.c_str(), RENAME_NOREPLACE) == 0) {
      sync_folder(dir);
      return backup;
    }
    if (!err) err = errno;
    ::unlink(temp.c_str());
    if (err != EEXIST) io_error("Cannot replace file", backup, err);
  }
  io_error("Cannot replace file", fs::path(target) += ".bak", EEXIST);
}

}  // namespace tarvela
