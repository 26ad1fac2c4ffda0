#include "store/data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "store/errors.h"
#include "store/measures.h"
#include "store/tables.h"

#ifndef TARVELA_SHARE_FROM_BIN
#define TARVELA_SHARE_FROM_BIN "../share/tarvela"
#endif

namespace fs = std::filesystem;

namespace tarvela {
namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool absolute(const std::string& p) {
  return !p.empty() && fs::path(p).is_absolute();
}

std::string home_of_user() {
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found) return "";
  return found->pw_dir ? found->pw_dir : "";
}

// Creates the folder and whatever leads to it, private to the user as the
// base-directory convention asks of folders it makes.
void make_folder(const fs::path& dir, const fs::path& shown_as) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return;
  if (dir.has_relative_path() && dir.parent_path() != dir) make_folder(dir.parent_path(), shown_as);
  if (::mkdir(dir.c_str(), 0700) == 0) return;
  int err = errno;
  if (err == EEXIST) {
    if (fs::is_directory(dir, ec)) return;  // made meanwhile by another start
    err = ENOTDIR;
  }
  throw DataFolderError(shown_as, std::system_category().message(err) + ": " + dir.string());
}

}  // namespace

DataFolderError::DataFolderError(fs::path folder, const std::string& reason, Kind kind)
    : std::runtime_error(folder.string() + ": " + reason),
      folder_(std::move(folder)),
      reason_(reason),
      kind_(kind) {}

namespace {

// Why the folder is not safe to keep the user's data in, or empty.
std::string unsafe_folder(const fs::path& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0)
    return std::system_category().message(errno) + ": " + dir.string();
  if (!S_ISDIR(st.st_mode)) return "not a folder: " + dir.string();
  if (st.st_uid != ::geteuid()) return "the folder belongs to another user: " + dir.string();
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return "other users may write the folder: " + dir.string();
  return {};
}

// Why the data file, when it is a symbolic link, may not be followed, or empty.
std::string unsafe_link(const fs::path& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
  if (::stat(file.c_str(), &st) != 0) return "a symbolic link to nothing: " + file.string();
  if (st.st_uid != ::geteuid())
    return "a symbolic link to a file of another user: " + file.string();
  return {};
}

void refuse_unsafe(const DataFolder& folder) {
  for (const fs::path& dir : {folder.path, folder.path / "sprav", folder.path / kUsrDir})
    if (const std::string why = unsafe_folder(dir); !why.empty())
      throw DataFolderError(folder.path, why, DataFolderError::Kind::NotSafe);
  for (const char* rel : {kIngredFile, kBludaFile, kProfilesFile, kPortionsFile, kMeasuresFile})
    if (const std::string why = unsafe_link(folder.path / rel); !why.empty())
      throw DataFolderError(folder.path, why, DataFolderError::Kind::NotSafe);
}

}  // namespace

DataFolder locate_data_folder(const fs::path& exe_dir, const DataFolderEnv& e) {
  std::error_code ec;
  if (fs::is_directory(exe_dir / "sprav", ec)) return {exe_dir, {}};
  const fs::path seed = (exe_dir / TARVELA_SHARE_FROM_BIN).lexically_normal();
  if (absolute(e.xdg_data_home)) return {fs::path(e.xdg_data_home) / "tarvela", seed};
  const std::string home = absolute(e.home) ? e.home : home_of_user();
  if (home.empty())
    throw DataFolderError("~/.local/share/tarvela", "the user's home folder is not known");
  return {fs::path(home) / ".local/share/tarvela", seed};
}

fs::path executable_dir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path();
  return exe.parent_path();
}

DataFolder locate_data_folder() {
  return locate_data_folder(executable_dir(), {env("XDG_DATA_HOME"), env("HOME")});
}

void prepare_data_folder(const DataFolder& folder) {
  if (folder.seed_from.empty()) return;
  make_folder(folder.path, folder.path);
  for (const char* dir : {"sprav", kUsrDir}) make_folder(folder.path / dir, folder.path);
  refuse_unsafe(folder);
  bool dishes_copied = false, ingredients_copied = false;
  for (const char* rel : {kIngredFile, kBludaFile, kHelpFile, kPortionsFile, kMeasuresFile}) {
    const fs::path target = folder.path / rel;
    std::error_code ec;
    // A link counts as a file that is there, even one that leads nowhere.
    if (fs::symlink_status(target, ec).type() != fs::file_type::not_found) continue;
    // The starting portions belong to the starting dishes: a catalogue of the
    // user's own would get counts for dishes it may not have, or has made
    // for another number of people.
    if (rel == kPortionsFile && !dishes_copied) continue;
    // So do the starting measures to the starting foods.
    if (rel == kMeasuresFile && !ingredients_copied) continue;
    std::string bytes;
    try {
      bytes = read_file(folder.seed_from / rel);
    } catch (const EInOutError&) {
      continue;  // not installed: the program reports the file as missing when it loads it
    }
    try {
      write_file_atomic(target, bytes);
    } catch (const EInOutError& e) {
      // What the copy met (a full disk), rather than a missing file at the load.
      throw DataFolderError(folder.path, std::string(rel) + ": " + e.what(),
                            DataFolderError::Kind::CannotCopy);
    }
    if (rel == kBludaFile) dishes_copied = true;
    if (rel == kIngredFile) ingredients_copied = true;
  }
}

}  // namespace tarvela
