#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "store/data_folder.h"

namespace tarvela::cli {

// Exit statuses.
inline constexpr int kOk = 0;
inline constexpr int kBadData = 1;  // a missing dish, an unreadable file, check findings
inline constexpr int kUsage = 2;

// Runs one command line (argv without the program name). Without --data DIR
// the data folder is the one default_data gives, asked for (and, for an
// installed program, made ready) only by a command that reads the catalogues.
int run(const std::vector<std::string>& args, const std::function<DataFolder()>& default_data,
        std::ostream& out, std::ostream& err);
// The same with a fixed folder in place of the program's own.
int run(const std::vector<std::string>& args, const std::string& default_data_dir,
        std::ostream& out, std::ostream& err);

}  // namespace tarvela::cli
