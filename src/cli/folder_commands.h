#pragma once

// The commands on the data folder's files alone: check, export-csv and
// import-csv. They open no window.

#include "cli/session.h"

namespace tarvela::cli {

int run_check(Session& s);
void export_args(Request& r);
int run_export(Session& s);
void import_args(Request& r);
int run_import(Session& s);

}  // namespace tarvela::cli
