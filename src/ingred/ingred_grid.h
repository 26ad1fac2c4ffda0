#pragma once

#include <array>

#include "ui/controls.h"

namespace tarvela {

// The ingredient field that each grid column shows, in both the ingredient
// window and the picker. The reserved field 2 is shown nowhere.
inline constexpr std::array<size_t, 7> kIngredGridFields = {0, 1, 3, 7, 5, 4, 6};

// Lists ingred_sprav in the grid, one row per ingredient under the header row.
// Cutting the grid to two rows first puts the current row back on the first
// ingredient. An empty catalogue leaves the grid's enabled state as it was
// and empties row 1, so that a deleted ingredient does not linger there.
void fill_ingredient_grid(ui::StringGrid& grid);

}  // namespace tarvela
