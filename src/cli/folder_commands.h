#pragma once

// The commands on the data folder's files alone: check, measures,
// export-csv and import-csv. They open no window.

#include <optional>
#include <string>
#include <string_view>

#include "cli/session.h"
#include "store/tables.h"

namespace tarvela::cli {

// A name as the CLI compares names: in capitals, with the letters the name
// field's upper case shows capitalised first, so that any spelling on the
// command line finds what the window shows.
std::string name_key(std::string_view name);
// The ingredient row of a name, compared so.
std::optional<RowView> find_ingredient(std::string_view name);

int run_check(Session& s);
void measures_args(Request& r);
int run_measures(Session& s);
void export_args(Request& r);
int run_export(Session& s);
void import_args(Request& r);
int run_import(Session& s);

}  // namespace tarvela::cli
