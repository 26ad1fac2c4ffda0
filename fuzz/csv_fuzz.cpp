// The CSV import: whatever the file, the catalogue it leaves saves and loads
// back unchanged, and with nothing refused every accepted name is in it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "cli/catalogue_tools.h"
#include "fuzz_common.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/tables.h"

using namespace tarvela;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool replace = data[0] & 1;
  const std::string_view csv(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<TSpravRow> rows = parse_catalogue(
      "\xC6\xE8\xF0\xFB|\xCC\xE0\xF1\xEB\xEE|0|82,5|0,5|0,8|748|16#\r\n"
      "Veg|Carrot|0|0,1|1,3|6,9|35|88#\r\n");
  normalise_ingredients(rows);
  pad_ingredients(rows);
  TSprav current;
  current.assign(rows);
  cli::ImportResult result;
  try {
    result = cli::import_ingredients_csv(current, csv, replace);
  } catch (const Exception&) {
    return 0;  // the program's own refusal
  }
  std::vector<TSpravRow> loaded = parse_catalogue(serialize_catalogue(result.rows));
  normalise_ingredients(loaded);
  pad_ingredients(loaded);
  fuzz::require(loaded == result.rows, "the imported catalogue does not load back unchanged",
                serialize_catalogue(result.rows));
  for (const auto& name : result.added) {
    const auto cp = utf8_to_cp1251(name);
    fuzz::require(cp.has_value(), "an added name Windows-1251 cannot hold", name);
    fuzz::require(std::any_of(result.rows.begin(), result.rows.end(),
                              [&](const TSpravRow& r) { return r.size() > 1 && r[1] == *cp; }),
                  "an added name is not in the catalogue", name);
  }
  return 0;
}
