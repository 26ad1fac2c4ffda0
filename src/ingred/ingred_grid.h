#pragma once

#include <array>

#include "store/rows.h"
#include "ui/controls.h"

namespace tarvela {

// The ingredient field that each grid column shows, in both the ingredient
// window and the picker. The reserved field 2 is shown nowhere.
inline constexpr std::array<IngredField, 7> kIngredGridFields = {
    IngredField::Category,      IngredField::Name,    IngredField::Fat, IngredField::Water,
    IngredField::Carbohydrates, IngredField::Protein, IngredField::Kcal};

// The header row of an ingredient grid: the texts of its columns.
void write_ingredient_headers(ui::StringGrid& grid);
// One grid row per ingredient of ingred_sprav from row 1 on; the grid has the
// rows already.
void write_ingredient_rows(ui::StringGrid& grid);

// Lists ingred_sprav in the grid, one row per ingredient under the header row.
// Cutting the grid to two rows first puts the current row back on the first
// ingredient. An empty catalogue leaves the grid's enabled state as it was
// and empties row 1, so that a deleted ingredient does not linger there.
void fill_ingredient_grid(ui::StringGrid& grid);

}  // namespace tarvela
