#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "fakes.h"
#include "store/tables.h"
#include "ui/controls.h"

namespace tarvela::testing {

// A catalogue row from UTF-8 fields.
inline TSpravRow Row(std::initializer_list<const char*> utf8_fields) {
  TSpravRow row;
  for (const char* f : utf8_fields) row.push_back(W(f));
  return row;
}

// Three ingredients whose fields all differ, so a column showing the wrong field shows.
inline std::vector<TSpravRow> ThreeIngredients() {
  return {Row({"Молочные", "Молоко", "0", "3,2", "2,8", "4,7", "60", "88"}),
          Row({"Крупы", "Гречка", "0", "3,4", "12,6", "62,1", "313", "14"}),
          Row({"Овощи", "Морковь", "0", "0,1", "1,3", "6,9", "35", "88,3"})};
}

// The texts of one grid row, in UTF-8.
inline std::vector<std::string> GridRow(const ui::StringGrid& grid, int row) {
  std::vector<std::string> texts;
  for (int c = 0; c < grid.ColCount(); ++c) texts.push_back(U(grid.Cell(c, row)));
  return texts;
}

// The names of the catalogue, in UTF-8.
inline std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const RowView r : ingred_sprav) names.push_back(U(r[1]));
  return names;
}

}  // namespace tarvela::testing
