#pragma once

// A dish as a value: what a dish row of the catalogue holds, by name. The
// catalogue keeps dishes as positional rows (name, the lines' name and mass
// pairs, method, time, type); every reader of dish rows takes them through
// dish_from_row, and a dish goes back into the catalogue through dish_to_row.

#include <optional>
#include <string>
#include <vector>

#include "store/tables.h"

namespace tarvela {

// One ingredient line: the ingredient's name as the dish holds it (the dish
// window stores it through ru_upper) and its mass in grams as decimal text,
// which may be empty.
struct DishLine {
  std::string ingredient;
  std::string mass;

  bool operator==(const DishLine&) const = default;
};

struct Dish {
  std::string name;
  std::vector<DishLine> lines;  // in the dish's order; one ingredient may come twice
  std::string method;           // free text
  std::string time;             // minutes as typed, not checked
  std::string type;             // empty when none was chosen

  bool operator==(const Dish&) const = default;
};

// The dish a catalogue row holds, or nothing for a row of fewer than 4
// fields, which is no dish. In a row of an odd number of fields the last
// line's mass is the method's field, as the row's own walk reads it: such a
// row does not come back whole from dish_to_row.
std::optional<Dish> dish_from_row(const RowView& row);
std::optional<Dish> dish_from_row(const TSpravRow& row);

// The row a dish is stored as: 4 + 2 × lines fields.
TSpravRow dish_to_row(const Dish& dish);

}  // namespace tarvela
