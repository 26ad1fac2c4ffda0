#include "ingred/ingred_grid.h"

#include <string>

#include "store/literal.h"
#include "store/tables.h"

namespace tarvela {

void write_ingredient_headers(ui::StringGrid& grid) {
  static const std::array<std::string, kIngredGridFields.size()> headers = {
      std::string("Категория"_cp), std::string("Наименование"_cp), std::string("Жиры"_cp),
      std::string("Вода"_cp),      std::string("Углеводы"_cp),     std::string("Белки"_cp),
      std::string("ККал"_cp)};
  grid.SetColCount(static_cast<int>(headers.size()));
  for (size_t c = 0; c < headers.size(); ++c) grid.SetCell(static_cast<int>(c), 0, headers[c]);
}

void write_ingredient_rows(ui::StringGrid& grid) {
  int r = 1;
  for (const RowView row : ingred_sprav) {
    // Loaded rows are padded to 8 fields; a shorter row added by code shows blanks.
    for (size_t c = 0; c < kIngredGridFields.size(); ++c)
      grid.SetCell(static_cast<int>(c), r, ingred_field(row, kIngredGridFields[c]));
    ++r;
  }
}

void fill_ingredient_grid(ui::StringGrid& grid) {
  grid.SetRowCount(2);
  write_ingredient_headers(grid);
  if (ingred_sprav.empty()) {
    grid.ClearRow(1);
    return;
  }

  grid.SetEnabled(false);
  grid.SetRowCount(static_cast<int>(ingred_sprav.size()) + 1);
  write_ingredient_rows(grid);
  grid.SetEnabled(true);
}

}  // namespace tarvela
