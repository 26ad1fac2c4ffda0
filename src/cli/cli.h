#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tarvela::cli {

// Exit statuses.
inline constexpr int kOk = 0;
inline constexpr int kBadData = 1;  // a missing dish, an unreadable file, check findings
inline constexpr int kUsage = 2;

// Runs one command line (argv without the program name). The program's
// portable folder is the default data folder.
int run(const std::vector<std::string>& args, const std::string& default_data_dir,
        std::ostream& out, std::ostream& err);

}  // namespace tarvela::cli
