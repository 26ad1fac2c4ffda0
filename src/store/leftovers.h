#pragma once

#include <filesystem>
#include <vector>

namespace tarvela {

// Removes what saves of this program that were killed left in the folder
// (and in its sprav/ and usr/): temporary files whose process is gone. Meant
// for start-up, before this process saves anything. Returns what it removed.
std::vector<std::filesystem::path> remove_stale_temporaries(const std::filesystem::path& folder);

}  // namespace tarvela
