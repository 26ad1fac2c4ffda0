#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvela {

// Whole-file helpers. read_file raises "File not found" for a missing file
// and refuses, before reading anything, what is not a regular file (a FIFO
// would block, a device might never end).
std::string read_file(const std::filesystem::path& path);
// Replaces the file atomically: a temporary file in the same directory,
// flushed and synced, renamed over the old one. A symbolic link is followed;
// the new file keeps the old one's permissions, and its owner and group where
// the process may set them; a file the user may not write is not replaced.
// On any failure the old file stays whole and no temporary file is left.
void write_file_atomic(const std::filesystem::path& path, std::string_view bytes);
// Keeps the file as it is now beside it as "<name>.bak" (replacing an older
// one), with its permissions and owner.
void keep_backup(const std::filesystem::path& path);
// Whether the user may write the file (write permission bits and access).
bool may_write(const std::filesystem::path& path);

// The temporary files a save makes are named ".tarvela-<pid>-<random>.tmp",
// so that the leftovers of a killed save can be told from other files.
inline constexpr std::string_view kTempPrefix = ".tarvela-";
inline constexpr std::string_view kTempSuffix = ".tmp";

// Raises EInOutError naming what failed, the path and the system's reason.
[[noreturn]] void io_error(const std::string& what, const std::filesystem::path& path, int err);

}  // namespace tarvela
