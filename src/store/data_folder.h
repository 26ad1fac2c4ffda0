#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tarvela {

// Where the program keeps its catalogues, profiles and help: the folder that
// becomes prog_path.
struct DataFolder {
  std::filesystem::path path;
  // The installed starting data to fill the folder from; empty for a portable folder.
  std::filesystem::path seed_from;
};

// What the choice reads from the environment.
struct DataFolderEnv {
  std::string xdg_data_home;
  std::string home;
};

// A folder that holds its own sprav/ beside the executable is portable: the
// program works in it. Otherwise the program is installed and its data lives
// in $XDG_DATA_HOME/tarvela (~/.local/share/tarvela when that is unset or not
// absolute), filled from <prefix>/share/tarvela.
DataFolder locate_data_folder(const std::filesystem::path& exe_dir, const DataFolderEnv& env);
// The same for the running executable and the process's environment.
DataFolder locate_data_folder();
// The directory of the running executable.
std::filesystem::path executable_dir();

class DataFolderError : public std::runtime_error {
 public:
  DataFolderError(std::filesystem::path folder, const std::string& reason);
  const std::filesystem::path& folder() const { return folder_; }
  const std::string& reason() const { return reason_; }

 private:
  std::filesystem::path folder_;
  std::string reason_;
};

// Makes an installed data folder ready: creates it with sprav/ and usr/, and
// copies in each starting file that is missing. A file already there is
// never touched. Does nothing for a portable folder. Raises DataFolderError
// when a folder cannot be created; a starting file that cannot be copied is
// left out, and its load reports it as a missing file.
void prepare_data_folder(const DataFolder& folder);

}  // namespace tarvela
