#pragma once

#include <string>

namespace tarvela::cli {

// The overview (empty command) or one command's help, man-page style.
std::string help_text(const std::string& command);
bool has_help(const std::string& command);
// The few lines printed when no argument at all is given.
std::string usage_text();

}  // namespace tarvela::cli
