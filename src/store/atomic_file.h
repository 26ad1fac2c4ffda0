#pragma once

#include <filesystem>

#include <string>
#include <string_view>
#include "store/folder_lock.h"

namespace tarvela {

// Whole-file helpers. read_file raises "File not found" for a missing file
// and refuses, before reading anything, what is not a regular file (a FIFO
// would block, a device might never end).
std::string read_file(const std::filesystem::path& path);
// The same, and what the file read was (fstat of the descriptor it was read from).
std::string read_file(const std::filesystem::path& path, FileStamp* stamp);
// Replaces the file atomically: a temporary file in the same directory,
// flushed and synced, renamed over the old one. A symbolic link is followed;
// the new file keeps the old one's permissions, and its owner and group where
// the process may set them; a file the user may not write is not replaced.
// On any failure the old file stays whole and no temporary file is left.
// What is there and is not a regular file (a FIFO, a device) is refused.
// The temporary file is locked (flock) from its creation to the rename, so
// that a clean-up in another process, whatever process ids it sees, leaves it.
void write_file_atomic(const std::filesystem::path& path, std::string_view bytes);
// Keeps the file as it is now beside it as "<name>.bak", with its
// permissions and owner. An older backup is never replaced: when "<name>.bak"
// is taken the next free "<name>.bak.N" (N from 1) is used. Returns the
// backup's path.
std::filesystem::path keep_backup(const std::filesystem::path& path);
// Whether the user may write the file (write permission bits and access).
bool may_write(const std::filesystem::path& path);

// The temporary files a save makes are named ".tarvela-<pid>-<random>.tmp",
// the random part 16 lower-case hex digits, so that the leftovers of a killed
// save can be told from other files.
inline constexpr std::string_view kTempPrefix = ".tarvela-";
inline constexpr std::string_view kTempSuffix = ".tmp";
inline constexpr size_t kTempRandomDigits = 16;

// Raises EInOutError naming what failed, the path and the system's reason.
[[noreturn]] void io_error(const std::string& what, const std::filesystem::path& path, int err);

}  // namespace tarvela
