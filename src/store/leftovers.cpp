#include "store/leftovers.h"

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>

#include "store/atomic_file.h"
#include "store/tables.h"

namespace fs = std::filesystem;

namespace tarvela {

namespace {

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

}  // namespace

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

}  // namespace tarvela
