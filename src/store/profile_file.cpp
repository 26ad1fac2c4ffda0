#include "store/profile_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "store/atomic_file.h"
#include "store/folder_lock.h"
#include "store/tables.h"

namespace fs = std::filesystem;

namespace tarvela {

size_t profiles_ignored_bytes = 0;

std::string TProfile::text_at(size_t offset) const {
  const size_t len = bytes[offset];
  return std::string(reinterpret_cast<const char*>(bytes.data()) + offset + 1, len);
}

void TProfile::set_text_at(size_t offset, std::string_view text) {
  const size_t len = std::min(text.size(), kMaxText);
  bytes[offset] = static_cast<unsigned char>(len);
  std::memcpy(bytes.data() + offset + 1, text.data(), len);
}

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
  profiles_ignored_bytes = 0;
  // The file is opened for reading and writing, so a read-only one fails here.
  if (!may_write(path)) io_error("Cannot open file", path, EACCES);
  FileStamp read{};
  const std::string bytes = read_file(path, &read);
  remember_file(prog_path, kProfilesFile, read);
  const size_t count = bytes.size() / TProfile::kSize;
  profiles_ignored_bytes = bytes.size() % TProfile::kSize;
  profiles.resize(count);
  for (size_t i = 0; i < count; ++i)
    std::memcpy(profiles[i].bytes.data(), bytes.data() + i * TProfile::kSize, TProfile::kSize);
  profiles_load_state = LoadState::Loaded;
}

void SaveProfiles() {
  const fs::path path = prog_path / kProfilesFile;
  FolderLock lock(prog_path);
  refuse_unless_loaded(profiles_load_state, path);
  if (!may_replace(prog_path, kProfilesFile)) return;
  std::error_code ec;
  if (profiles_ignored_bytes > 0 && fs::exists(path, ec)) keep_backup(path);
  std::string bytes;
  bytes.reserve(profiles.size() * TProfile::kSize);
  for (const auto& p : profiles)
    bytes.append(reinterpret_cast<const char*>(p.bytes.data()), TProfile::kSize);
  write_file_atomic(path, bytes);
  remember_file(prog_path, kProfilesFile);
  profiles_ignored_bytes = 0;
  profiles_load_state = LoadState::Loaded;
}

}  // namespace tarvela
