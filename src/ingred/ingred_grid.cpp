#include "ingred/ingred_grid.h"

#include <string>

#include "store/literal.h"
#include "store/tables.h"

namespace tarvela {

void fill_ingredient_grid(ui::StringGrid& grid) {
  static const std::array<std::string, 7> headers = {
      std::string("Категория"_cp), std::string("Наименование"_cp), std::string("Жиры"_cp),
      std::string("Вода"_cp),      std::string("Углеводы"_cp),     std::string("Белки"_cp),
      std::string("ККал"_cp)};

  grid.SetRowCount(2);
  grid.SetColCount(static_cast<int>(headers.size()));
  for (size_t c = 0; c < headers.size(); ++c) grid.SetCell(static_cast<int>(c), 0, headers[c]);
  if (ingred_sprav.empty()) {
    grid.ClearRow(1);
    return;
  }

  grid.SetEnabled(false);
  grid.SetRowCount(static_cast<int>(ingred_sprav.size()) + 1);
  int r = 1;
  for (const TSpravRow& row : ingred_sprav) {
    for (size_t c = 0; c < kIngredGridFields.size(); ++c) {
      const size_t field = kIngredGridFields[c];
      // Loaded rows are padded to 8 fields; a shorter row added by code shows blanks.
      grid.SetCell(static_cast<int>(c), r, field < row.size() ? row[field] : std::string());
    }
    ++r;
  }
  grid.SetEnabled(true);
}

}  // namespace tarvela
