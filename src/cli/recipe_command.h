#pragma once

#include "cli/session.h"

namespace tarvela::cli {

// tarvela-cli recipe FILE|- [--json] [--save-as NAME [--type T]]: a pasted
// recipe's lines read into foods of the catalogue and their grams.
void recipe_args(Request& request);
int run_recipe(Session& session);

}  // namespace tarvela::cli
