#include "cli/commands.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <unordered_map>

#include "bluda/bluda_unit.h"
#include "bluda/dish.h"
#include "bluda/dish_figures.h"
#include "bluda/nutrition.h"
#include "bluda/portions.h"
#include "calc/calc_unit.h"
#include "cli/catalogue_commands.h"
#include "cli/catalogue_tools.h"
#include "cli/cli.h"
#include "cli/diary_command.h"
#include "cli/help.h"
#include "cli/meal_tools.h"
#include "cli/output.h"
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

// --- the dish window and the calculator ------------------------------------------

// A name as the CLI compares names: in capitals, with the letters the name
// field's upper case shows capitalised first, so that any spelling on the
// command line finds what the window shows.
std::string name_key(std::string_view name) {
  return ru_upper(upper_case_1251(name));
}

// The calculator's tables: the ingredient table holds the name in column 1;
// the dish table and the calculation hold it in column 0, the mass in 1, and
// all three the five values from column 2 on.
constexpr int kIngredientNameCol = 1;
constexpr int kItemNameCol = 0;
constexpr int kItemMassCol = 1;
constexpr int kFirstValueCol = 2;

// The names a command line may mean, looked up as the windows find them: a
// name equal to the given one in capitals (the first, as the windows take the
// first); else the only one that holds it as the windows' search does
// (letter case alike, Ё as Е), named on standard error; several are offered.
// The equal names are indexed once, so that a meal of thousands of items
// stays linear.
class Names {
 public:
  // what: "dish" or "ingredient"; entry i of names is the window's row first + i.
  Names(const char* what, std::vector<std::string> names, int first)
      : what_(what), names_(std::move(names)), first_(first) {
    keys_.reserve(names_.size());
    for (size_t i = 0; i < names_.size(); ++i)
      if (!names_[i].empty()) keys_.try_emplace(name_key(names_[i]), static_cast<int>(i));
  }

  // The row of the name (Windows-1251), or DataError.
  int find(const std::string& name, std::ostream& err) const {
    if (const auto it = keys_.find(name_key(name)); it != keys_.end()) return first_ + it->second;
    const std::string needle = ui::search_fold(name);
    std::vector<int> found;
    for (size_t i = 0; i < names_.size(); ++i)
      if (!names_[i].empty() && ui::search_contains(names_[i], needle))
        found.push_back(static_cast<int>(i));
    const std::string asked = std::string(what_) + " '" + u8(name) + "'";
    if (found.empty()) throw DataError{"no " + asked};
    if (found.size() == 1) {
      err << "tarvela-cli: " << asked << " taken to be '" << u8(names_[found[0]]) << "'\n";
      return first_ + found[0];
    }
    constexpr size_t kOffered = 10;
    std::string offer;
    for (size_t k = 0; k < found.size() && k < kOffered; ++k)
      offer += (k ? ", '" : "'") + u8(names_[found[k]]) + "'";
    if (found.size() > kOffered)
      offer += " and " + std::to_string(found.size() - kOffered) + " more";
    throw DataError{"no " + asked + "; did you mean " + offer + "?"};
  }

 private:
  const char* what_;
  std::vector<std::string> names_;
  int first_;
  std::unordered_map<std::string, int> keys_;
};

Names dish_list_names() {
  return Names("dish", bludo_form->ListBox1.Items(), 0);
}

Names grid_names(const char* what, const ui::StringGrid& g, int col) {
  std::vector<std::string> names;
  for (int r = 1; r < g.RowCount(); ++r) names.push_back(g.Cell(col, r));
  return Names(what, std::move(names), 1);
}

// The first data row whose cell in col holds the name, compared as the windows compare names.
int find_row(const ui::StringGrid& g, int col, const std::string& name) {
  const std::string key = name_key(name);
  // Row 0 holds the headings. Empty cells are passed over, so an empty name finds no row; the
  // result is -1 then.
  for (int r = 1; r < g.RowCount(); ++r)
    if (!g.Cell(col, r).empty() && name_key(g.Cell(col, r)) == key) return r;
  return -1;
}

// The dish of that name as the dish window shows it, and its figures; raises
// DataError for no such dish and for a dish that cannot be computed.
struct ShownDish {
  Dish dish;
  DishFigures figures;
};
ShownDish figure_dish(const std::string& name_utf8, std::ostream& err) {
  // The names as the dish window lists them.
  std::vector<std::string> names;
  names.reserve(bluda_sprav.size());
  for (const RowView row : bluda_sprav)
    names.emplace_back(row.empty() ? std::string_view() : dish_name(row));
  const int item =
      Names("dish", std::move(names), 0).find(to_1251(name_utf8, "the dish name"), err);
  std::optional<Dish> dish = dish_from_row(bluda_sprav[static_cast<size_t>(item)]);
  if (!dish) throw DataError{"no dish '" + name_utf8 + "'"};
  DishFigures figures = dish_figures(*dish, ingredient_index());
  try {
    figures.rethrow_if_failed();
  } catch (const std::exception& e) {
    throw DataError{"dish '" + name_utf8 + "' cannot be computed: " + u8(e.what())};
  }
  return {std::move(*dish), std::move(figures)};
}

void show_dish(Windows& w, const std::string& name_utf8, std::ostream& err) {
  const std::string name = to_1251(name_utf8, "the dish name");
  w.call([] { bludo_form->FormShow(); });
  const int item = dish_list_names().find(name, err);
  try {
    w.call([item] {
      bludo_form->ListBox1.SetItemIndex(item);
      bludo_form->ListBox1Click();
    });
  } catch (const DataError& e) {
    throw DataError{"dish '" + name_utf8 + "' cannot be computed: " + e.message};
  }
  if (!is_dish(bludo_buf)) throw DataError{"no dish '" + name_utf8 + "'"};
}

// Shows the calculator. Its filling stops at a dish it cannot compute; that
// dish is reported once and left out of this run's catalogue, and the filling
// goes again, so that one bad dish costs only itself.
// Returns the names of the dishes left out.
std::vector<std::string> show_calculator(Windows& w, std::ostream& err) {
  // Each round either returns, throws or erases one dish from bluda_sprav, so the loop ends. The
  // erasure is made in the loaded table, and the names collected here are Windows-1251, ready for
  // comparison with name_key().
  std::vector<std::string> left_out;
  for (;;) {
    // Cleared before each filling, because an empty list afterwards is the sign that the filling
    // went through.
    w.messages->shown.clear();
    try {
      calc_form->FormShow();
    } catch (const std::exception& e) {
      throw DataError{u8(e.what())};
    }
    if (w.messages->shown.empty()) return left_out;
    // With the heading in row 0, the last row number serves as the index from 0 of the dish that
    // stopped the filling: 4 rows give index 3, the fourth dish.
    const size_t failed = static_cast<size_t>(calc_form->StringGrid2.RowCount() - 1);
    const std::string reason = u8(w.messages->shown.front());
    w.messages->shown.clear();
    // An index outside the table or the list cannot be tied to a dish, so the message ends the
    // command instead of costing one dish.
    if (failed >= bluda_sprav.size() || failed >= static_cast<size_t>(bludo_form->ListBox1.Count()))
      throw DataError{reason};
    // Copied before the erasure and the next filling, which may change the list.
    const std::string name = bludo_form->ListBox1.Items()[failed];
    err << "tarvela-cli: dish '" << u8(name) << "' cannot be computed: " << reason << '\n';
    bluda_sprav.erase(failed);
    left_out.push_back(name);
  }
}

// Amounts in household measures become grams of their foods, as the mass
// dialog weighs them; the measures are read only for such an amount.
std::vector<MealItem> weighed(std::vector<MealItem> items) {
  bool loaded = false;
  for (auto& it : items) {
    if (!it.amount) continue;
    if (!loaded) {
      try {
        LoadMeasures();
      } catch (const EInOutError& e) {
        throw DataError{std::string(kMeasuresFile) + ": " + u8(e.what())};
      }
      loaded = true;
    }
    const auto row = find_ingredient(it.name);
    if (!row) throw DataError{"no ingredient '" + u8(it.name) + "'"};
    const auto g = amount_grams(measures, ingred_field(*row, IngredField::Name),
                                ingred_field(*row, IngredField::Category), *it.amount);
    if (!g.grams) throw DataError{u8(g.message)};
    it.mass = format_hundredths(*g.grams);
    if (it.mass == "0") throw DataError{"'" + it.amount_text + "' of '" + u8(it.name) + "' is 0 g"};
    if (*g.grams > kMostGrams)
      throw DataError{"'" + it.amount_text + "' of '" + u8(it.name) + "' is above 1 000 000 000 g"};
  }
  return items;
}

}  // namespace

// Builds the meal in the calculator as a user would: picks each row, gives its
// mass. Each item is added to an empty calculation and its row kept, and the
// rows are put back together before the last item is added, so that the
// calculator totals the meal once rather than at every item (8,000 items took
// 6 s, a second added to the first's time four times over); the rows and
// totals are those the user's clicks give.
void build_meal(Windows& w, const std::vector<MealItem>& asked, std::ostream& err) {
  const std::vector<MealItem> items = weighed(asked);
  const std::vector<std::string> left_out = show_calculator(w, err);
  auto was_left_out = [&](const std::string& name) {
    const std::string key = name_key(name);
    return std::any_of(left_out.begin(), left_out.end(),
                       [&](const std::string& other) { return name_key(other) == key; });
  };
  const Names ingredients = grid_names("ingredient", calc_form->StringGrid1, kIngredientNameCol);
  const Names dishes = grid_names("dish", calc_form->StringGrid2, kItemNameCol);
  Tcalc_form::Calculation meal;
  for (size_t i = 0; i < items.size(); ++i) {
    const MealItem& it = items[i];
    if (it.dish && was_left_out(it.name))
      throw DataError{"dish '" + u8(it.name) + "' cannot be computed"};
    ui::StringGrid& source = it.dish ? calc_form->StringGrid2 : calc_form->StringGrid1;
    const int row = (it.dish ? dishes : ingredients).find(it.name, err);
    const bool last = i + 1 == items.size();
    if (last)
      calc_form->restore_calculation(meal);
    else
      calc_form->SpeedButton5Click();
    source.SetRow(row);
    w.runner->masses.push_back(it.mass);
    w.runner->next_in_portions = !it.portions.empty();
    try {
      w.call([&] {
        if (it.dish)
          calc_form->SpeedButton2Click();
        else
          calc_form->SpeedButton1Click();
      });
    } catch (const DataError& e) {
      throw DataError{std::string(it.dish ? "dish '" : "ingredient '") +
                      u8(source.Cell(it.dish ? kItemNameCol : kIngredientNameCol, row)) + "' of " +
                      u8(it.mass) + " g cannot be computed: " + e.message};
    }
    if (w.runner->next_in_portions) {
      w.runner->next_in_portions = false;
      throw DataError{"dish '" + u8(it.name) + "' has no count of portions"};
    }
    if (!last) meal.items.push_back(calc_form->calculation().items.at(0));
  }
}

namespace {

// --- reading the arguments ----------------------------------------------------------

void no_args(Request& r) {
  if (!r.args.empty()) throw UsageError{r.command + " takes no arguments"};
}

}  // namespace

std::vector<MealItem> read_items(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError{"meal takes at least one ITEM:MASS"};
  std::vector<MealItem> items;
  for (const auto& a : args) {
    const size_t colon = a.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == a.size())
      throw UsageError{"'" + a + "' is not ITEM:MASS"};
    MealItem it;
    std::string name = a.substr(0, colon);
    it.dish = name.rfind("dish:", 0) == 0;
    if (it.dish) name = name.substr(5);
    if (name.empty()) throw UsageError{"'" + a + "' names no item"};
    it.name = to_1251(name, "the item name");
    it.mass = dot_to_comma(a.substr(colon + 1));
    // Portions of a dish: «dish:БОРЩ:2п» (or 2p), a number the mass dialog
    // would take, which it then turns into grams.
    for (const std::string_view suffix : {std::string_view("п"), std::string_view("p")}) {
      if (!it.dish || it.mass.size() <= suffix.size() || !it.mass.ends_with(suffix)) continue;
      std::string number = it.mass.substr(0, it.mass.size() - suffix.size());
      while (!number.empty() && number.back() == ' ') number.pop_back();
      const std::string problem = number_problem(number, kMaxPortions);
      if (!problem.empty()) throw UsageError{"the portions in '" + a + "' " + problem};
      if (parse_decimal(number) == 0) throw UsageError{"the portions in '" + a + "' are 0"};
      it.portions = it.mass = number;
    }
    if (!it.portions.empty()) {
      items.push_back(std::move(it));
      continue;
    }
    // The mass dialog's rule: a number of its form, none at all when it reads
    // as 0 ("0", "00", "0,0" alike), at most 1 000 000 000 g.
    const std::string why = number_problem(it.mass, kMostGrams);
    if (why == "is not a number") {
      // An amount as a cook writes it: grams now, a household measure once
      // the food's measures are read.
      const std::string written = a.substr(colon + 1);
      const auto amount = parse_amount(written);
      // A number without a unit stays what the mass dialog takes.
      if (!amount || !amount->unit_given)
        throw UsageError{"the mass in '" + a + "' is not a number or an amount"};
      it.amount_text = written;
      if (is_mass_unit(amount->unit)) {
        it.mass = format_hundredths(amount->unit == Unit::Kilogram ? amount->value * 1000
                                                                   : amount->value);
      } else {
        if (it.dish) throw UsageError{"a dish has no household measures: '" + a + "'"};
        it.amount = amount;
        it.mass.clear();
      }
    } else if (!why.empty()) {
      throw UsageError{"the mass in '" + a + "' " + why};
    }
    if (!it.mass.empty() && parse_decimal(it.mass) == 0)
      throw UsageError{"the mass in '" + a + "' is 0"};
    if (!it.mass.empty() && parse_decimal(it.mass) > kMostGrams)
      throw UsageError{"the mass in '" + a + "' is above 1 000 000 000 g"};
    items.push_back(std::move(it));
  }
  return items;
}

namespace {

// --- the commands ---------------------------------------------------------------

void dish_args(Request& r) {
  if (r.args.size() != 1) throw UsageError{"dish takes one dish name"};
  if (r.scale) {
    if (!parse_scale_target(*r.scale))
      throw UsageError{"--scale takes how many times (2x), portions (4p) or grams (1500g), not '" +
                       *r.scale + "'"};
    // The calculator's row is of the dish as stored, not as scaled.
    if (r.per100) throw UsageError{"--per100 does not go with --scale"};
  }
}

// What one portion of the dish holds, and the count.
struct PortionFigures {
  int count = 0;
  Totals totals;
};
void print_per_portion(std::ostream& out, const PortionFigures& portion) {
  const auto captions = total_captions(*bludo_form);
  out << u8("на порцию (1 из "_cp) << portion.count << "): ";
  for (size_t k = 0; k < std::size(kTotalLines); ++k)
    out << (k ? ", " : "") << u8(captions[k]->Caption()) << ' '
        << u8(portion.totals.*kTotalLines[k].value);
  out << '\n';
}

int run_dish(Session& s) {
  const Request& o = s.request();
  Windows& w = s.windows();
  ShownDish shown = figure_dish(o.args[0], s.err);
  Dish& dish = shown.dish;
  DishFigures f = std::move(shown.figures);
  // The name and the type as the dish window's upper-case fields show them.
  const std::string name = upper_case_1251(dish.name);
  const std::string type = upper_case_1251(ru_upper(dish.type));
  std::optional<int> count = dish_portions.count(name);
  // Scaled as «Пересчитать…» scales it, and not saved.
  if (o.scale && !dish.lines.empty()) {
    try {
      const ScaleTarget target = *parse_scale_target(*o.scale);
      const long double factor = scale_factor(target, f.amounts.mass, count);
      std::vector<std::string> masses;
      for (const DishLine& line : dish.lines) masses.push_back(line.mass);
      const std::vector<std::string> scaled = scale_masses(masses, factor);
      for (size_t line = 0; line < scaled.size(); ++line) dish.lines[line].mass = scaled[line];
      count = scaled_portions(target, factor, count);
      f = dish_figures(dish, ingredient_index());
      f.rethrow_if_failed();
    } catch (const std::exception& e) {
      throw DataError{u8(e.what())};
    }
  }
  std::optional<PortionFigures> portion;
  if (count) portion = PortionFigures{*count, per_portion(f.totals, *count)};

  // The calculator's row for the dish, if asked for.
  int per100_row = -1;
  if (o.per100) {
    show_calculator(w, s.err);
    per100_row = find_row(calc_form->StringGrid2, kItemNameCol, shown.dish.name);
    if (per100_row < 0) throw DataError{"the calculator lists no dish '" + o.args[0] + "'"};
  }

  // As the window says it under the totals: on stderr, the output stays the dish's.
  const std::string missing = missing_count_text(f.missing);
  if (!missing.empty()) s.err << u8(missing) << '\n' << u8(missing_names_text(f.missing)) << '\n';

  if (o.json) {
    Json items = Json::array();
    for (const LineFigures& line : f.lines) {
      Json m = {{"ingredient", u8(line.name)},
                {"category", u8(line.category)},
                {"mass", figure(line.shown.mass)},
                {"missing", line.missing}};
      const Totals& t = line.shown;
      const std::string* values[] = {&t.fat, &t.water, &t.carbohydrates, &t.protein, &t.kcal};
      for (size_t k = 0; k < std::size(values); ++k) m[kValueKeys[k]] = figure(*values[k]);
      items.push_back(std::move(m));
    }
    Json doc = {{"dish", u8(name)},
                {"type", u8(type)},
                {"lines", std::move(items)},
                {"totals", json_totals(f.totals)}};
    Json per100 = Json::object();
    if (o.per100) {
      add_values(per100, calc_form->StringGrid2, per100_row, kFirstValueCol);
    } else {
      const Totals values = dish_per_100g(f.totals);
      for (const auto& t : kTotalLines)
        if (t.value != &Totals::mass) per100[t.key] = figure(values.*t.value);
    }
    doc["per100"] = std::move(per100);
    doc["portions"] = portion ? Json(portion->count) : Json(nullptr);
    doc["per_portion"] = portion ? json_totals(portion->totals) : Json(nullptr);
    doc["energy"] = json_energy(f.totals);
    print_json(s.out, doc);
    return kOk;
  }
  std::ostream& out = s.out;
  out << u8(name);
  if (!type.empty()) out << " (" << u8(type) << ')';
  out << '\n';
  // The ingredient first, then its category, then the figures in the dish window's order.
  std::vector<std::string> header(kDishGridHeaders.begin(), kDishGridHeaders.end());
  std::swap(header[0], header[1]);
  for (std::string& cell : header) cell = u8(cell);
  out << join_tab(header) << '\n';
  for (const LineFigures& line : f.lines) {
    const Totals& t = line.shown;
    out << join_tab({u8(line.name), u8(line.category), u8(t.mass), u8(t.fat), u8(t.water),
                     u8(t.carbohydrates), u8(t.protein), u8(t.kcal)})
        << '\n';
  }
  print_totals(out, *bludo_form, f.totals);
  print_per_100g(out, f.totals);
  if (portion) print_per_portion(out, *portion);
  print_energy(out, f.totals);
  if (o.per100) {
    out << join_tab(grid_row(calc_form->StringGrid2, 0)) << '\n';
    out << join_tab(grid_row(calc_form->StringGrid2, per100_row)) << '\n';
  }
  return kOk;
}

void meal_args(Request& r) {
  // Parsed during the argument check, so a malformed item is refused before the session and its
  // windows are set up.
  r.items = read_items(r.args);
}

int run_meal(Session& s) {
  const Request& o = s.request();
  Windows& w = s.windows();
  build_meal(w, o.items, s.err);
  const ui::StringGrid& g = calc_form->StringGrid3;
  if (o.json) {
    Json rows = Json::array();
    for (int r = 1; r < g.RowCount(); ++r) {
      Json m = {{"item", u8(g.Cell(kItemNameCol, r))}, {"mass", figure(g.Cell(kItemMassCol, r))}};
      // A dish with a count of portions: how many of them the mass is.
      if (const std::string n = calc_form->ItemPortions(r); !n.empty()) m["portions"] = figure(n);
      add_values(m, g, r, kFirstValueCol);
      rows.push_back(std::move(m));
    }
    const Totals totals = calc_form->ShownTotals();
    print_json(s.out, {{"items", std::move(rows)},
                       {"totals", json_totals(totals)},
                       {"energy", json_energy(totals)},
                       {"daily", json_daily_shares(totals)}});
    return kOk;
  }
  for (int r = 0; r < g.RowCount(); ++r) s.out << join_tab(grid_row(g, r)) << '\n';
  print_totals(s.out, *calc_form, calc_form->ShownTotals());
  print_energy(s.out, calc_form->ShownTotals());
  print_daily_shares(s.out, calc_form->ShownTotals());
  return kOk;
}

void page_args(Request& r) {
  if (r.args.empty()) throw UsageError{"page takes 'dish NAME' or 'meal ITEM:MASS ...'"};
  // Here -o is required, unlike in export-csv, which falls back to standard output.
  if (!r.output || r.output->empty()) throw UsageError{"page needs -o FILE"};
  const std::string& kind = r.args[0];
  if (kind == "dish") {
    if (r.args.size() != 2) throw UsageError{"page dish takes one dish name"};
  } else if (kind == "meal") {
    // The words after "meal" follow the same rules as those of the meal command; an empty list is
    // refused there too.
    r.items = read_items({r.args.begin() + 1, r.args.end()});
  } else {
    throw UsageError{"page makes a 'dish' or a 'meal' page, not '" + kind + "'"};
  }
}

int run_page(Session& s) {
  const Request& o = s.request();
  Windows& w = s.windows();
  std::string bytes;
  std::string path = *o.output;
  if (o.args[0] == "dish") {
    show_dish(w, o.args[1], s.err);
    w.call([&] { bytes = bludo_form->PageText(); });
  } else {
    build_meal(w, o.items, s.err);
    // Named as the calculator names its page: ".htm" is added unless the name
    // has it, and the title carries the name without it.
    std::string title = path;
    if (path == "-")
      title = "meal";
    else if (ends_with_htm(title))
      title.resize(title.size() - 4);
    else
      path += ".htm";
    w.call([&] { bytes = calc_form->PageText(utf8_to_cp1251_lossy(title)); });
  }
  if (*o.output == "-") {
    s.out << bytes;  // the page's own bytes, Windows-1251
    return kOk;
  }
  s.write(path, bytes);
  s.out << path << '\n';
  return kOk;
}

void help_args(Request& r) {
  if (r.args.size() > 1) throw UsageError{"help takes one command"};
  // The name is checked here, so run_help() can pass it on without looking it up again.
  if (!r.args.empty() && !find_command(r.args[0]))
    throw UsageError{"no help on '" + r.args[0] + "': no such command"};
}

int run_help(Session& s) {
  const Request& o = s.request();
  // An empty name asks for the general text, the same one that --help without a command prints.
  s.out << help_text(o.args.empty() ? "" : o.args[0]);
  return kOk;
}

}  // namespace

const std::vector<Command>& commands() {
  static const std::vector<Command> table = {
      {"dish", kJsonOption | kPer100Option | kScaleOption, Needs::Windows, dish_args, run_dish},
      {"meal", kJsonOption, Needs::Windows, meal_args, run_meal},
      {"page", kOutputOption, Needs::Windows, page_args, run_page},
      {"check", kJsonOption, Needs::Folder, no_args, run_check},
      {"measures", kJsonOption, Needs::Folder, measures_args, run_measures},
      {"export-csv", kOutputOption | kSemicolonOption, Needs::Folder, export_args, run_export},
      {"import-csv", kReplaceOption | kDryRunOption, Needs::Folder, import_args, run_import},
      {"diary", kJsonOption | kWeekOption | kGoalOptions | kOutputOption, Needs::Folder, diary_args,
       run_diary},
      {"recipe", kJsonOption | kSaveAsOptions, Needs::Folder, recipe_args, run_recipe},
      {"help", 0, Needs::Nothing, help_args, run_help},
  };
  return table;
}

std::optional<RowView> find_ingredient(std::string_view name) {
  const std::string key = name_key(name);
  for (const auto row : ingred_sprav)
    if (name_key(ingred_field(row, IngredField::Name)) == key) return row;
  return std::nullopt;
}

// The spelling must match exactly. An unknown name gives a null pointer, which callers must test
// unless the name came from the table.
const Command* find_command(const std::string& name) {
  for (const Command& c : commands())
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace tarvela::cli
