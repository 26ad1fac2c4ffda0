#pragma once

// The catalogue commands that work on the tables alone: the check, CSV export
// and CSV import. All texts they return are UTF-8.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "store/cp1251.h"
#include "store/tables.h"

namespace tarvela::cli {

// A Windows-1251 text of the model as the UTF-8 the commands print.
inline std::string u8(std::string_view cp1251) {
  return cp1251_to_utf8(cp1251);
}

struct Finding {
  std::string file;   // "sprav/ingred.dat" or "sprav/bluda.dat"
  size_t record = 0;  // from 1, in file order; 0 for the file as a whole
  std::string problem;
};

// What would trouble the windows in the two catalogues as they are loaded.
std::vector<Finding> check_catalogues(const TSprav& raw_ingredients, const TSprav& raw_dishes);

// The ingredient columns in file order, as the CSV header names them.
extern const std::vector<std::string> kIngredientColumns;
extern const std::vector<std::string> kDishColumns;

// The same columns as a Russian-locale spreadsheet writes them: separated by
// ";", named as the windows name them, in the ingredient window's order.
extern const std::vector<std::string> kIngredientColumnsRu;  // UTF-8
extern const std::vector<std::string> kDishColumnsRu;

// With ',' numbers have a decimal point; with ';' the header is Russian and
// numbers keep their decimal comma.
std::string export_ingredients_csv(const TSprav& rows, char separator = ',');
// One CSV row per ingredient line; a dish without lines gets one row with
// empty ingredient and mass. Records of fewer than 4 fields are skipped and
// counted in *skipped.
std::string export_dishes_csv(const TSprav& rows, size_t* skipped, char separator = ',');

// What the windows' number fields let through: digits with at most one
// decimal comma, no sign and no exponent, at most `most` (an
// ingredient's value 1 000 000, a mass 1 000 000 000 g). Returns why not
// ("is not a number", "is negative", "is above 1 000 000"), empty when it is.
// An empty text is 0.
std::string number_problem(std::string_view text, long double most);
inline constexpr long double kMostValue = 1'000'000;
inline constexpr long double kMostGrams = 1'000'000'000;
// The longest category or name the windows' entry fields take (a line
// edit's limit), in bytes.
inline constexpr size_t kMaxNameBytes = 32767;

struct ImportResult {
  bool replace = false;
  // With replace, the whole new catalogue; otherwise the rows to append.
  std::vector<TSpravRow> rows;
  // Without replace: rows of the current catalogue to put in place, by index.
  std::vector<std::pair<size_t, TSpravRow>> updates;
  std::vector<std::string> added;  // names, UTF-8
  std::vector<std::string> changed;
  std::vector<std::string> removed;  // with replace only
  std::vector<std::string> refused;  // "line N: why"
};

// Reads the CSV against the current catalogue; nothing is changed yet.
ImportResult import_ingredients_csv(const TSprav& current, std::string_view csv, bool replace);
// Makes the table what the import leaves: only the rows that change are touched.
void apply_import(ImportResult& result, TSprav& table);

}  // namespace tarvela::cli
