#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "store/atomic_file.h"
#include "store/catalogue_format.h"
#include "store/data_folder.h"
#include "store/leftovers.h"
#include "store/profile_file.h"
#include "store/sprav.h"

namespace tarvela {

// The globals of the run.
extern std::filesystem::path prog_path;  // the program's directory
extern TSprav ingred_sprav;
extern TSprav bluda_sprav;
extern std::vector<TProfile> profiles;
extern LoadState profiles_load_state;
extern std::string cur_profile_id;

// Relative places inside prog_path.
inline constexpr const char* kIngredFile = "sprav/ingred.dat";
inline constexpr const char* kBludaFile = "sprav/bluda.dat";
// How many portions each dish makes (UTF-8 JSON, see side_file.h).
inline constexpr const char* kPortionsFile = "sprav/portions.json";
inline constexpr const char* kProfilesFile = "profiles.dat";
inline constexpr const char* kUsrDir = "usr";
inline constexpr const char* kHelpFile = "help.rtf";

// The catalogue operations on the globals (the profiles' are in
// profile_file.h); file errors raise EInOutError.
void LoadIngred();
void LoadBluda();
void SaveIngred();
void SaveBluda();

// A table that was not read whole from its file must not replace that file:
// raises EInOutError when *state is not Loaded and the file exists.
void refuse_unless_loaded(LoadState state, const std::filesystem::path& path);

}  // namespace tarvela
