#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace tarvela {

// Removes what saves of this program that were killed left in the folder
// (and in its sprav/ and usr/): temporary files of exactly our name pattern
// that no live save holds locked. Skipped while another writer holds the
// folder's lock. Meant for start-up. Returns what it removed.
// Whether the name is one a save gives its temporary file.
bool is_temporary_name(std::string_view name);
std::vector<std::filesystem::path> remove_stale_temporaries(const std::filesystem::path& folder);

}  // namespace tarvela
