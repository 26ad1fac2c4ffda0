#include "cli/catalogue_commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <unordered_map>

#include "bluda/bluda_unit.h"
#include "bluda/nutrition.h"
#include "bluda/portions.h"
#include "calc/calc_unit.h"
#include "cli/catalogue_commands.h"
#include "cli/catalogue_tools.h"
#include "cli/cli.h"
#include "cli/diary_command.h"
#include "cli/help.h"
#include "cli/meal_tools.h"
#include "cli/recipe_command.h"
#include "store/cp1251.h"
#include "store/decimal.h"
#include "store/errors.h"
#include "store/folder_lock.h"
#include "store/literal.h"
#include "store/measures.h"
#include "store/rows.h"
#include "store/side_file.h"
#include "store/text.h"
#include "store/totals.h"
#include "ui/row_filter.h"

namespace fs = std::filesystem;

namespace tarvela::cli {

namespace {

// sprav/portions.json as the dish window reads it: what it cannot use, and
// counts of names that are no dish of the catalogue. A missing file is none.
void check_portions(const TSprav& dishes, std::vector<Finding>& found) {
  SideFile file(kPortionsFile);
  if (!file.load().empty()) {
    found.push_back({kPortionsFile, 0, "not read: " + file.damage()});
    return;
  }
  const PortionEntries entries = read_portion_entries(file.content());
  for (const std::string& problem : entries.problems) found.push_back({kPortionsFile, 0, problem});
  std::set<std::string> names;
  for (const RowView row : dishes)
    if (is_dish(row)) names.insert(ru_upper(dish_name(row)));
  for (const auto& [name, count] : entries.counts)
    if (!names.count(name))
      found.push_back({kPortionsFile, 0, "'" + u8(name) + "' is no dish of " + kBludaFile});
}

}  // namespace

int run_check(Session& s) {
  std::vector<IgnoredText> ignored[2];
  const auto ingredients = s.read_raw(kIngredFile, &ignored[0]);
  const auto dishes = s.read_raw(kBludaFile, &ignored[1]);
  auto found = check_catalogues(ingredients, dishes);
  for (int i = 0; i < 2; ++i)
    for (const auto& t : ignored[i])
      found.push_back({i == 0 ? kIngredFile : kBludaFile, 0,
                       "text the reading ignores: " + std::to_string(t.length) +
                           " bytes at byte offset " + std::to_string(t.offset)});
  // The household measures beside the catalogue: a damaged file, and sets
  // that no ingredient of the catalogue answers to.
  try {
    s.load_measures();
    for (const auto& problem : measures_problems(measures, ingredients))
      found.push_back({kMeasuresFile, 0, u8(problem)});
  } catch (const DataError& e) {
    const std::string prefix = std::string(kMeasuresFile) + ": ";
    found.push_back({kMeasuresFile, 0,
                     e.message.starts_with(prefix) ? e.message.substr(prefix.size()) : e.message});
  }
  // A last profile record cut short: its bytes go at the first save (kept as .bak).
  std::error_code ec;
  const auto profiles_size = fs::file_size(prog_path / kProfilesFile, ec);
  if (!ec && profiles_size % TProfile::kSize != 0) {
    const auto whole = profiles_size - profiles_size % TProfile::kSize;
    found.push_back(
        {kProfilesFile, 0,
         "partial record the reading ignores: " + std::to_string(profiles_size - whole) +
             " bytes at byte offset " + std::to_string(whole)});
  }
  for (const auto& p : s.leftovers_removed())
    found.push_back({p.lexically_relative(prog_path).string(), 0,
                     "temporary file left by an interrupted save, removed"});
  check_portions(dishes, found);
  if (s.request().json) {
    Json problems = Json::array();
    for (const auto& f : found)
      problems.push_back({{"file", f.file}, {"record", f.record}, {"problem", f.problem}});
    print_json(s.out, {{"ingredients", ingredients.size()},
                       {"dishes", dishes.size()},
                       {"problems", std::move(problems)}});
  } else {
    for (const auto& f : found) {
      s.out << f.file;
      if (f.record) s.out << ':' << f.record;
      s.out << ": " << f.problem << '\n';
    }
    s.out << ingredients.size() << " ingredients, " << dishes.size() << " dishes, " << found.size()
          << (found.size() == 1 ? " problem" : " problems") << '\n';
  }
  return found.empty() ? kOk : kBadData;
}

void measures_args(Request& r) {
  if (r.args.size() != 1) throw UsageError{"measures takes one ingredient name"};
}

namespace {

const char* scope_word(MeasureScope scope) {
  switch (scope) {
    case MeasureScope::Food:
      return "food";
    case MeasureScope::NameRule:
      return "name_rule";
    case MeasureScope::Category:
      return "category";
  }
  return "food";
}

// Where a measure comes from, as a reader of the file finds it there.
std::string source_text(const FoundMeasure& f) {
  std::string text;
  switch (f.scope) {
    case MeasureScope::Food:
      text = u8(f.from);
      break;
    case MeasureScope::NameRule:
      text = u8(f.from) + "…";
      break;
    case MeasureScope::Category:
      text = u8("категория "_cp) + u8(f.from);
      break;
  }
  if (f.derived) text += u8(", по плотности"_cp);
  return text;
}

}  // namespace

int run_measures(Session& s) {
  const Request& o = s.request();
  s.load_ingredients();
  s.load_measures();
  const std::string name = to_1251(o.args[0], "the ingredient name");
  const auto row = find_ingredient(name);
  if (!row) throw DataError{"no ingredient '" + o.args[0] + "'"};
  const std::string_view food = ingred_field(*row, IngredField::Name);
  const std::string_view category = ingred_field(*row, IngredField::Category);
  const auto found = measures.measures_of(food, category);
  const std::string note = measures.note_of(food);
  if (o.json) {
    Json list = Json::array();
    for (const auto& f : found)
      list.push_back({{"unit", std::string(unit_name(f.unit))},
                      {"grams", figure(format_hundredths(f.grams))},
                      {"from", scope_word(f.scope)},
                      {"source", u8(f.from)},
                      {"by_density", f.derived}});
    print_json(s.out, {{"ingredient", u8(food)},
                       {"category", u8(category)},
                       {"note", u8(note)},
                       {"measures", std::move(list)}});
    return kOk;
  }
  s.out << u8(food) << " (" << u8(category) << ")\n";
  if (!note.empty()) s.out << u8(note) << '\n';
  for (const auto& f : found)
    s.out << unit_name(f.unit) << '\t' << u8(format_hundredths(f.grams)) << u8(" г"_cp) << '\t'
          << source_text(f) << '\n';
  if (found.empty()) s.out << "no household measures\n";
  return kOk;
}

void export_args(Request& r) {
  if (r.args.size() != 1 || (r.args[0] != "ingredients" && r.args[0] != "dishes"))
    throw UsageError{"export-csv takes 'ingredients' or 'dishes'"};
}

int run_export(Session& s) {
  const Request& o = s.request();
  std::string csv;
  if (o.args[0] == "ingredients") {
    s.load_ingredients();
    csv = export_ingredients_csv(ingred_sprav, o.semicolon ? ';' : ',');
  } else {
    s.load_dishes();
    size_t skipped = 0;
    csv = export_dishes_csv(bluda_sprav, &skipped, o.semicolon ? ';' : ',');
    if (skipped)
      s.err << "tarvela-cli: skipped " << skipped << " dish records of fewer than 4 fields\n";
  }
  if (!o.output || o.output->empty() || *o.output == "-")
    s.out << csv;
  else
    s.write(*o.output, csv);
  return kOk;
}

void import_args(Request& r) {
  if (r.args.size() != 2 || r.args[0] != "ingredients")
    throw UsageError{"import-csv takes 'ingredients FILE'"};
}

int run_import(Session& s) {
  const Request& o = s.request();
  std::string csv;
  try {
    csv = read_file(o.args[1]);
  } catch (const EInOutError& e) {
    throw DataError{o.args[1] + ": " + u8(e.what())};
  }
  // Held from the read the import merges into to the save, so that a save of
  // the program or another import meanwhile is waited for, never overwritten.
  FolderLock lock = s.lock_folder();
  s.load_ingredients(true);
  ImportResult r = import_ingredients_csv(ingred_sprav, csv, o.replace);
  if (r.refused.empty() && !o.dry_run) {
    apply_import(r, ingred_sprav);
    try {
      SaveIngred();
    } catch (const EInOutError& e) {
      throw DataError{u8(e.what())};
    }
  }
  std::ostream& out = s.out;
  for (const auto& n : r.added) out << "added: " << n << '\n';
  for (const auto& n : r.changed) out << "changed: " << n << '\n';
  for (const auto& n : r.removed) out << "removed: " << n << '\n';
  for (const auto& n : r.refused) out << "refused: " << n << '\n';
  out << r.added.size() << " added, " << r.changed.size() << " changed, ";
  if (o.replace) out << r.removed.size() << " removed, ";
  out << r.refused.size() << " refused";
  if (!r.refused.empty()) {
    out << "; nothing was written\n";
    return kBadData;
  }
  out << (o.dry_run ? "; nothing was written (dry run)\n" : "\n");
  return kOk;
}

}  // namespace tarvela::cli
