#pragma once

// What the commands share: the ingredient lookup, the meal built in the
// calculator from the command line's items, and its figures as JSON.

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/session.h"
#include "store/sprav.h"
#include "store/totals.h"

namespace tarvela::cli {

// Objects keep their members in the order written.
using Json = nlohmann::ordered_json;

void print_json(std::ostream& out, const Json& doc);
// A figure as the windows show it (Windows-1251), as a JSON number with its
// decimal comma read as a point; a text that is no plain number stays a string.
Json figure(std::string_view shown);
// The six totals, named as `meal --json` names them.
Json json_totals(const Totals& totals);
// The ingredient row of a name, compared as the command line compares names.
std::optional<RowView> find_ingredient(std::string_view name);
// ITEM:MASS and dish:NAME:MASS arguments.
std::vector<MealItem> read_items(const std::vector<std::string>& args);
// Builds the meal in the calculator as a user would: picks each row, gives its mass.
void build_meal(Windows& w, const std::vector<MealItem>& items, std::ostream& err);

}  // namespace tarvela::cli
