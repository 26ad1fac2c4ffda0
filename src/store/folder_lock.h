#pragma once

// Two writers of one data folder (the program and tarvela-cli, or two runs of
// either) must never lose each other's changes. Every save of a file in the
// folder, catalogue or side file alike, runs under the folder's one advisory
// lock, taken before the read that the save depends on and held until the
// rename; and a file that changed on disk since this process read it is
// replaced only when the user says so.
//
// A save of a side file looks like this:
//
//   FolderLock lock(prog_path);                      // waits, or EInOutError
//   if (!may_replace(prog_path, "sprav/portions.json")) return;  // "Нет"
//   write_file_atomic(prog_path / "sprav/portions.json", bytes);
//   remember_file(prog_path, "sprav/portions.json");
//
// and its load calls remember_file() once the file has been read (under the
// lock when the load is the start of a save, as tarvela-cli's are).

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tarvela {

// The lock file, at the top of the data folder.
inline constexpr const char* kLockFile = ".tarvela.lock";
// How long a writer waits for another one before giving up with an error: a
// save takes milliseconds, an import of a large catalogue a few seconds.
inline constexpr std::chrono::milliseconds kLockWait{15000};

// The data folder's lock (flock on kLockFile, exclusive). Taken again by the
// same process while held, it only counts: a save inside a command that
// already holds the lock goes straight on. Released with the last holder.
class FolderLock {
 public:
  // Waits at most `wait`; raises EInOutError naming the folder when another
  // writer keeps it longer, or when the lock file cannot be opened.
  explicit FolderLock(const std::filesystem::path& folder,
                      std::chrono::milliseconds wait = kLockWait);
  // Without waiting: nullopt when another process holds it.
  static std::optional<FolderLock> try_take(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&&) = delete;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Whether this process holds the folder's lock now.
  static bool held(const std::filesystem::path& folder);

 private:
  FolderLock() = default;
  std::string key_;  // empty once moved from
};

// What a file is on disk: enough to tell that another program replaced or
// rewrote it. A missing file has exists == false and nothing else.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t mtime_ns = 0;
  bool operator==(const FileStamp&) const = default;
};
// Follows a symbolic link, as reading and saving do.
FileStamp stamp_of(const std::filesystem::path& path);
FileStamp stamp_of(const struct stat& st);

// What each file was when this process last read or wrote it, by its
// relative name inside the folder ("sprav/ingred.dat").
void remember_file(const std::filesystem::path& folder, const std::string& relative);
// The same with the stamp of the file as it was read (fstat of the descriptor
// read from), which no later replacement can change.
void remember_file(const std::filesystem::path& folder, const std::string& relative,
                   const FileStamp& as_read);
void forget_remembered_files();
// Whether the file is no longer what was remembered. A file never
// remembered, or one that is gone, has not changed: a save over it loses
// nothing of another program's.
bool changed_since_remembered(const std::filesystem::path& folder, const std::string& relative);

// Asked, under the lock, before a save replaces a file that changed since it
// was read; given the relative name, true replaces it. The program asks the
// user; left unset, a changed file is replaced (as a tool that read it under
// the lock never meets one).
extern std::function<bool(const std::string& relative)> confirm_replace_changed;
// Whether a save may replace the file: it has not changed, or the answer to
// the question was yes. Call it holding the lock.
bool may_replace(const std::filesystem::path& folder, const std::string& relative);

}  // namespace tarvela
