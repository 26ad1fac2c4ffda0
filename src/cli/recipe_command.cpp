#include "cli/recipe_command.h"

#include <cmath>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>

#include "bluda/dish.h"
#include "bluda/recipe.h"
#include "cli/catalogue_tools.h"
#include "cli/cli.h"
#include "store/cp1251.h"
#include "store/errors.h"
#include "store/measures.h"
#include "store/rows.h"
#include "store/text.h"

namespace tarvela::cli {
namespace {

using Json = nlohmann::ordered_json;

// The recipe as UTF-8: a file written in Windows-1251 (a notebook kept
// with the old program) is read as such.
std::string read_recipe_text(const std::string& source) {
  std::string bytes;
  if (source == "-") {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    try {
      bytes = read_file(source);
    } catch (const EInOutError& e) {
      throw DataError{source + ": " + u8(e.what())};
    }
  }
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  if (first_malformed_utf8(bytes) != std::string::npos) return cp1251_to_utf8(bytes);
  return bytes;
}

// Grams as a figure, to the tenth a dish line keeps.
Json grams_json(const std::optional<long double>& grams) {
  if (!grams) return nullptr;
  const long double tenths = std::round(*grams * 10);
  if (std::fmod(tenths, 10) == 0) return static_cast<int64_t>(tenths / 10);
  return static_cast<double>(tenths / 10);
}

std::string food_name(const RecipeLine& line) {
  if (!line.food) return {};
  return std::string(ingred_field(ingred_sprav[*line.food], IngredField::Name));
}

void print_table(std::ostream& out, const std::vector<RecipeLine>& lines) {
  out << "text\tfood\tgrams\tstate\n";
  for (const RecipeLine& line : lines) {
    out << line.text << '\t' << u8(food_name(line)) << '\t'
        << (line.grams ? u8(grams_text(*line.grams)) : std::string()) << '\t'
        << u8(state_caption(line.state)) << '\n';
  }
  size_t counts[4] = {};
  for (const RecipeLine& line : lines) ++counts[static_cast<int>(line.state)];
  out << counts[0] << " found, " << counts[1] << " ambiguous, " << counts[2] << " skipped, "
      << counts[3] << " not found\n";
}

// The found lines as a new dish, in their order: no method, no time.
size_t save_dish(Session& s, const std::vector<RecipeLine>& lines) {
  const Request& o = s.request();
  Dish dish;
  dish.name = upper_case_1251(to_1251(*o.save_as, "the dish name"));
  if (dish.name.empty()) throw UsageError{"--save-as needs a name"};
  if (o.dish_type) dish.type = ru_upper(to_1251(*o.dish_type, "the dish type"));
  if (has_catalogue_separator(dish.name) || has_catalogue_separator(dish.type))
    throw UsageError{"'|' and '#' cannot stand in a dish's name or type"};
  for (const RecipeLine& line : lines)
    if (RecipeReader::Addable(line))
      dish.lines.push_back({ru_upper(food_name(line)), grams_text(*line.grams)});
  if (dish.lines.empty()) throw DataError{"no line of the recipe was found: nothing was saved"};
  for (const RowView row : bluda_sprav)
    if (!row.empty() && same_ru_upper(row[0], dish.name))
      throw DataError{"a dish '" + u8(dish.name) + "' is in the catalogue already"};
  bluda_sprav.push_back(dish_to_row(dish));
  try {
    SaveBluda();
  } catch (const EInOutError& e) {
    throw DataError{u8(e.what())};
  }
  return dish.lines.size();
}

}  // namespace

void recipe_args(Request& r) {
  if (r.args.size() != 1) throw UsageError{"recipe takes one FILE, or - for standard input"};
  if (r.dish_type && !r.save_as) throw UsageError{"--type goes with --save-as"};
}

int run_recipe(Session& s) {
  const Request& o = s.request();
  const std::string text = read_recipe_text(o.args[0]);
  // Held from the reading of the dishes to their save, as the program's own saves are.
  std::optional<FolderLock> lock;
  if (o.save_as) lock.emplace(s.lock_folder());
  s.load_ingredients();
  if (o.save_as) s.load_dishes();
  try {
    LoadMeasures();
  } catch (const EInOutError& e) {
    throw DataError{std::string(kMeasuresFile) + ": " + u8(e.what())};
  }
  RecipeReader reader(ingred_sprav, measures);
  const std::vector<RecipeLine> lines = reader.Read(text);

  size_t saved = 0;
  if (o.save_as) saved = save_dish(s, lines);
  if (o.json) {
    Json items = Json::array();
    for (const RecipeLine& line : lines) {
      const std::string food = food_name(line);
      items.push_back({{"text", line.text},
                       {"food", food.empty() ? Json(nullptr) : Json(u8(food))},
                       {"grams", grams_json(line.grams)},
                       {"state", state_key(line.state)}});
    }
    s.out << Json{{"lines", std::move(items)}}.dump(-1, ' ', false, Json::error_handler_t::replace)
          << '\n';
  } else {
    print_table(s.out, lines);
  }
  if (o.save_as)
    s.err << "tarvela-cli: saved the dish '" << *o.save_as << "' with " << saved
          << (saved == 1 ? " line\n" : " lines\n");
  return kOk;
}

}  // namespace tarvela::cli
