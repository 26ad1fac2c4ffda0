#include "store/leftovers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <charconv>
#include <optional>
#include <string_view>

#include "store/atomic_file.h"
#include "store/errors.h"
#include "store/folder_lock.h"
#include "store/tables.h"

namespace fs = std::filesystem;

namespace tarvela {

bool is_temporary_name(std::string_view name) {
  if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) return false;
  name.remove_prefix(kTempPrefix.size());
  name.remove_suffix(kTempSuffix.size());
  const size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || name[0] == '0') return false;
  unsigned long pid = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + dash, pid);
  if (ec != std::errc() || end != name.data() + dash || pid == 0) return false;
  const std::string_view random = name.substr(dash + 1);
  return random.size() == kTempRandomDigits &&
         random.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

namespace {

// Removes the file unless a save holds its lock. The lock is asked for on a
// descriptor of the file itself, so a save in another PID namespace, whose
// process id means nothing here, is seen as well.
bool remove_if_unlocked(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  bool removed = false;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) removed = ::unlink(file.c_str()) == 0;
  ::close(fd);
  return removed;
}

}  // namespace

std::vector<fs::path> remove_stale_temporaries(const fs::path& folder) {
  std::vector<fs::path> removed;
  // While another writer saves, its files are not leftovers: try at the next
  // start. A folder that cannot hold the lock (read-only) has none to remove.
  const std::optional<FolderLock> lock = [&]() -> std::optional<FolderLock> {
    try {
      return FolderLock::try_take(folder);
    } catch (const EInOutError&) {
      return std::nullopt;
    }
  }();
  if (!lock) return removed;
  for (const fs::path& dir : {folder, folder / "sprav", folder / kUsrDir}) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (!is_temporary_name(it->path().filename().string())) continue;
      if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
      if (remove_if_unlocked(it->path())) removed.push_back(it->path());
    }
  }
  return removed;
}

}  // namespace tarvela
