#pragma once

// The commands of tarvela-cli as a table: what each takes and needs, and the
// handler that carries it out over one session.

#include <string>
#include <vector>

#include "cli/session.h"

namespace tarvela::cli {

// The options a command takes besides --data and --help.
enum Option : unsigned {
  kJsonOption = 1u << 0,       // --json
  kPer100Option = 1u << 1,     // --per100
  kReplaceOption = 1u << 2,    // --replace
  kDryRunOption = 1u << 3,     // --dry-run
  kOutputOption = 1u << 4,     // -o, --output FILE
  kWeekOption = 1u << 5,       // --week
  kGoalOptions = 1u << 6,      // --kcal N, --fat N, --protein N, --carbohydrates N
  kSaveAsOptions = 1u << 7,    // --save-as NAME, --type T
  kScaleOption = 1u << 8,      // --scale 2x|4p|1500g
  kSemicolonOption = 1u << 9,  // --semicolon
};

struct Command {
  const char* name;
  unsigned options;  // Option bits
  Needs needs;
  // Reads the arguments before anything is opened; a usage error throws
  // UsageError. May keep what it read in the request.
  void (*check_args)(Request& request);
  int (*run)(Session& session);  // the exit status
};

const std::vector<Command>& commands();
// The command of that name, or nullptr.
const Command* find_command(const std::string& name);

}  // namespace tarvela::cli
