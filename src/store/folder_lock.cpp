#include "store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "store/cp1251.h"
#include "store/errors.h"
#include "store/literal.h"

namespace fs = std::filesystem;

namespace tarvela {
namespace {

// flock conflicts between two descriptors of one process too, so the process
// keeps one descriptor per folder and counts its holders.
struct Held {
  int fd = -1;
  int count = 0;
};

std::mutex& held_mutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, Held>& held_locks() {
  static std::map<std::string, Held> locks;
  return locks;
}

std::string key_of(const fs::path& folder) {
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(folder, ec);
  return (ec ? folder.lexically_normal() : canonical).string();
}

[[noreturn]] void fail(const std::string& key, std::string_view why) {
  throw EInOutError(s("Папка данных «"_cp) + path_to_name(key) + s("» "_cp) + std::string(why));
}

int open_lock_file(const std::string& key) {
  const fs::path file = fs::path(key) / kLockFile;
  // Not followed through a link, nor made readable to others: it holds nothing.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0 && errno == EACCES) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0)
    fail(key, s("не может быть заблокирована для записи: "_cp) +
                  utf8_to_cp1251_lossy(std::system_category().message(errno)));
  return fd;
}

// Takes the lock for the key, waiting at most `wait`; false when it stayed busy.
bool take(const std::string& key, std::chrono::milliseconds wait) {
  std::lock_guard guard(held_mutex());
  auto it = held_locks().find(key);
  if (it != held_locks().end()) {
    ++it->second.count;
    return true;
  }
  const int fd = open_lock_file(key);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    const int err = errno;
    if (err != EWOULDBLOCK && err != EINTR) {
      ::close(fd);
      fail(key, s("не может быть заблокирована для записи: "_cp) +
                    utf8_to_cp1251_lossy(std::system_category().message(err)));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return false;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  held_locks()[key] = Held{fd, 1};
  return true;
}

void release(const std::string& key) {
  std::lock_guard guard(held_mutex());
  auto it = held_locks().find(key);
  if (it == held_locks().end() || --it->second.count > 0) return;
  ::close(it->second.fd);  // closing the last descriptor releases the flock
  held_locks().erase(it);
}

std::map<std::string, FileStamp>& remembered() {
  static std::map<std::string, FileStamp> files;
  return files;
}

std::string file_key(const fs::path& folder, const std::string& relative) {
  return key_of(folder) + '\n' + relative;
}

}  // namespace

std::function<bool(const std::string& relative)> confirm_replace_changed;

FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds wait)
    : key_(key_of(folder)) {
  if (!take(key_, wait))
    fail(key_, s("занята другой программой (Тарвела или tarvela-cli). Повторите позже"_cp));
}

std::optional<FolderLock> FolderLock::try_take(const fs::path& folder) {
  FolderLock lock;
  lock.key_ = key_of(folder);
  if (!take(lock.key_, std::chrono::milliseconds(0))) return std::nullopt;
  return lock;
}

FolderLock::~FolderLock() {
  if (!key_.empty()) release(key_);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : key_(std::move(other.key_)) {
  other.key_.clear();
}

bool FolderLock::held(const fs::path& folder) {
  std::lock_guard guard(held_mutex());
  return held_locks().count(key_of(folder)) > 0;
}

FileStamp stamp_of(const struct stat& st) {
  return {true, st.st_dev, st.st_ino, st.st_size,
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

FileStamp stamp_of(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return stamp_of(st);
}

void remember_file(const fs::path& folder, const std::string& relative) {
  remember_file(folder, relative, stamp_of(folder / relative));
}

void remember_file(const fs::path& folder, const std::string& relative, const FileStamp& as_read) {
  remembered()[file_key(folder, relative)] = as_read;
}

void forget_remembered_files() {
  remembered().clear();
}

bool changed_since_remembered(const fs::path& folder, const std::string& relative) {
  auto it = remembered().find(file_key(folder, relative));
  if (it == remembered().end()) return false;
  // A file gone since holds nothing that a save could overwrite.
  const FileStamp now = stamp_of(folder / relative);
  return now.exists && it->second != now;
}

bool may_replace(const fs::path& folder, const std::string& relative) {
  if (!changed_since_remembered(folder, relative)) return true;
  return !confirm_replace_changed || confirm_replace_changed(relative);
}

}  // namespace tarvela
