#pragma once

#include "cli/session.h"

namespace tarvela::cli {

// tarvela-cli diary add|show|export-csv|goals: the food diary of the data folder.
void diary_args(Request& request);
int run_diary(Session& session);

}  // namespace tarvela::cli
