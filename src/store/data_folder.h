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
  enum class Kind {
    CannotCreate,  // the folder, or its sprav/ or usr/, cannot be made
    NotSafe,       // it is another user's, or others may write it
    CannotCopy,    // a starting file could not be written into it (a full disk)
  };
  DataFolderError(std::filesystem::path folder, const std::string& reason,
                  Kind kind = Kind::CannotCreate);
  const std::filesystem::path& folder() const { return folder_; }
  const std::string& reason() const { return reason_; }
  Kind kind() const { return kind_; }

 private:
  std::filesystem::path folder_;
  std::string reason_;
  Kind kind_;
};

// Makes an installed data folder ready: creates it with sprav/ and usr/, and
// copies in each starting file that is missing. A file already there is
// never touched. Does nothing for a portable folder. Raises DataFolderError
// when a folder cannot be created or a starting file cannot be written (with
// the system's reason, such as "No space left on device"); a starting file
// missing from the installation is left out, and its load reports it.
//
// The folder, its sprav/ and its usr/ are used only when they belong to the
// user and neither group nor others may write them, and a data file in them
// that is a symbolic link only when its target is there and is the user's:
// otherwise DataFolderError (NotSafe). A folder planted where another user
// may write (a shared XDG_DATA_HOME) cannot then lead a save to a file of
// theirs.
void prepare_data_folder(const DataFolder& folder);

}  // namespace tarvela
