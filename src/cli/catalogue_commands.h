#pragma once

#include "cli/session.h"

namespace tarvela::cli {

// The commands on the data folder's files rather than the windows:
// check (the catalogues and side files), measures (sprav/measures.json),
// export-csv and import-csv (the ingredient catalogue as a spreadsheet).
int run_check(Session& session);
void measures_args(Request& request);
int run_measures(Session& session);
void export_args(Request& request);
int run_export(Session& session);
void import_args(Request& request);
int run_import(Session& session);

}  // namespace tarvela::cli
