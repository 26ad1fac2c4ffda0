#include "cli/cli.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "bluda/bluda_unit.h"
#include "calc/calc_unit.h"
#include "cli/catalogue_tools.h"
#include "cli/help.h"
#include "ingred/add_ingred_unit.h"
#include "ingred/edit_massa_unit.h"
#include "store/cp1251.h"
#include "store/data_folder.h"
#include "store/decimal.h"
#include "store/errors.h"
#include "store/literal.h"
#include "store/tables.h"
#include "store/text.h"
#include "ui/application.h"

namespace fs = std::filesystem;

namespace tarvela::cli {
namespace {

struct UsageError {
  std::string message;
};
struct DataError {
  std::string message;
};

struct Options {
  std::string command;
  std::vector<std::string> args;
  std::optional<std::string> data_dir;  // --data DIR
  std::function<DataFolder()> default_data;
  std::string output;
  bool json = false, per100 = false, replace = false, dry_run = false, help = false;
};

Options parse_options(const std::vector<std::string>& argv,
                      const std::function<DataFolder()>& default_data) {
  Options o;
  o.default_data = default_data;
  bool options_done = false;
  for (size_t i = 0; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    auto value = [&](const char* what) {
      if (i + 1 >= argv.size()) throw UsageError{std::string(what) + " needs a value"};
      return argv[++i];
    };
    if (!options_done && a.size() > 1 && a[0] == '-') {
      if (a == "--")
        options_done = true;
      else if (a == "--help" || a == "-h")
        o.help = true;
      else if (a == "--json")
        o.json = true;
      else if (a == "--per100")
        o.per100 = true;
      else if (a == "--replace")
        o.replace = true;
      else if (a == "--dry-run")
        o.dry_run = true;
      else if (a == "--data")
        o.data_dir = value("--data");
      else if (a.rfind("--data=", 0) == 0)
        o.data_dir = a.substr(7);
      else if (a == "-o" || a == "--output")
        o.output = value("-o");
      else if (a.rfind("--output=", 0) == 0)
        o.output = a.substr(9);
      else
        throw UsageError{"unknown option '" + a + "'"};
      continue;
    }
    if (o.command.empty())
      o.command = a;
    else
      o.args.push_back(a);
  }
  return o;
}

void allow_only(const Options& o, std::initializer_list<const char*> allowed) {
  auto ok = [&](const char* name) {
    for (const char* a : allowed)
      if (std::string(a) == name) return true;
    return false;
  };
  if (o.json && !ok("--json")) throw UsageError{"--json does not apply to '" + o.command + "'"};
  if (o.per100 && !ok("--per100"))
    throw UsageError{"--per100 does not apply to '" + o.command + "'"};
  if (o.replace && !ok("--replace"))
    throw UsageError{"--replace does not apply to '" + o.command + "'"};
  if (o.dry_run && !ok("--dry-run"))
    throw UsageError{"--dry-run does not apply to '" + o.command + "'"};
  if (!o.output.empty() && !ok("-o")) throw UsageError{"-o does not apply to '" + o.command + "'"};
}

std::string u8(std::string_view cp1251) {
  return cp1251_to_utf8(cp1251);
}

std::string to_1251(const std::string& utf8, const char* what) {
  auto bytes = utf8_to_cp1251(utf8);
  if (!bytes)
    throw UsageError{std::string(what) + " '" + utf8 +
                     "' holds a character that Windows-1251 cannot hold"};
  return *bytes;
}

// --- the data folder ----------------------------------------------------------

// The folder of --data as it stands; else the program's own, made ready when installed.
fs::path data_folder(const Options& o) {
  if (o.data_dir) return *o.data_dir;
  try {
    const DataFolder folder = o.default_data();
    prepare_data_folder(folder);
    return folder.path;
  } catch (const DataFolderError& e) {
    throw DataError{"cannot create the data folder " + e.folder().string() + " (" + e.reason() +
                    ")"};
  }
}

void open_data(const Options& o) {
  const fs::path dir = data_folder(o);
  std::error_code ec;
  if (!fs::is_directory(dir / "sprav", ec))
    throw DataError{"no catalogue folder: " + (dir / "sprav").string()};
  prog_path = dir;
}

std::string load_error(const char* rel, const std::exception& e) {
  return std::string(rel) + ": " + u8(e.what());
}

void load_ingredients(bool missing_is_empty) {
  try {
    LoadIngred();
  } catch (const EInOutError& e) {
    std::error_code ec;
    if (missing_is_empty && !fs::exists(prog_path / kIngredFile, ec)) return;
    throw DataError{load_error(kIngredFile, e)};
  }
}

void load_dishes() {
  try {
    LoadBluda();
  } catch (const EInOutError& e) {
    throw DataError{load_error(kBludaFile, e)};
  }
}

std::vector<TSpravRow> read_raw(const char* rel) {
  try {
    return parse_catalogue(read_file(prog_path / rel));
  } catch (const EInOutError& e) {
    throw DataError{load_error(rel, e)};
  }
}

// --- driving the windows -----------------------------------------------------------

// The user of the headless windows: the mass dialog answers with the masses
// given on the command line; a message a window shows is kept as an error.
class CliRunner : public ui::ModalRunner {
 public:
  void Run(ui::Form& form) override {
    if (&form == edit_massa_form && !masses.empty()) {
      edit_massa_form->Edit1.SetText(masses.front());
      masses.pop_front();
    }
  }
  std::deque<std::string> masses;
};

class CliMessages : public ui::MessageService {
 public:
  void Show(const std::string&, const std::string& text, Icon) override { shown.push_back(text); }
  bool Confirm(const std::string&, const std::string&) override { return true; }
  std::vector<std::string> shown;
};

// Creates the windows the figures come from, and releases them again.
class Windows {
 public:
  Windows() {
    auto& app = ui::application();
    app.SetModalRunner(runner);
    app.SetMessageService(messages);
    edit_massa_form = new Tedit_massa_form();
    add_ingred_form = new Tadd_ingred_form();
    bludo_form = new Tbludo_form();
    calc_form = new Tcalc_form();
  }
  ~Windows() {
    delete calc_form;
    delete bludo_form;
    delete add_ingred_form;
    delete edit_massa_form;
    calc_form = nullptr;
    bludo_form = nullptr;
    add_ingred_form = nullptr;
    edit_massa_form = nullptr;
  }
  // Runs a handler; an error, or a message it showed, is bad data.
  void call(const std::function<void()>& handler) {
    try {
      handler();
    } catch (const std::exception& e) {
      throw DataError{u8(e.what())};
    }
    if (!messages->shown.empty()) throw DataError{u8(messages->shown.front())};
  }

  std::shared_ptr<CliRunner> runner = std::make_shared<CliRunner>();
  std::shared_ptr<CliMessages> messages = std::make_shared<CliMessages>();
};

// The dish list entry of a name, compared as the windows compare names.
int find_dish_item(const std::string& name) {
  const std::string key = ru_upper(upper_case_1251(name));
  for (int i = 0; i < bludo_form->ListBox1.Count(); ++i)
    if (ru_upper(upper_case_1251(bludo_form->ListBox1.Items()[static_cast<size_t>(i)])) == key)
      return i;
  return -1;
}

int find_row(const ui::StringGrid& g, int col, const std::string& name) {
  const std::string key = ru_upper(upper_case_1251(name));
  for (int r = 1; r < g.RowCount(); ++r)
    if (!g.Cell(col, r).empty() && ru_upper(upper_case_1251(g.Cell(col, r))) == key) return r;
  return -1;
}

void show_dish(Windows& w, const std::string& name_utf8) {
  const std::string name = to_1251(name_utf8, "the dish name");
  w.call([] { bludo_form->FormShow(); });
  const int item = find_dish_item(name);
  if (item < 0) throw DataError{"no dish '" + name_utf8 + "'"};
  w.call([item] {
    bludo_form->ListBox1.SetItemIndex(item);
    bludo_form->ListBox1Click();
  });
  if (bludo_buf.size() < 4) throw DataError{"no dish '" + name_utf8 + "'"};
}

// The grid rows the dish window fills: one per line of the dish.
int dish_line_count() {
  return bludo_buf.size() < 4 ? 0 : static_cast<int>((bludo_buf.size() - 4) / 2);
}

// Shows the calculator. Its filling stops at a dish it cannot compute; that
// dish is reported once and left out of this run's catalogue, and the filling
// goes again, so that one bad dish costs only itself.
void show_calculator(Windows& w, std::ostream& err) {
  for (;;) {
    w.messages->shown.clear();
    try {
      calc_form->FormShow();
    } catch (const std::exception& e) {
      throw DataError{u8(e.what())};
    }
    if (w.messages->shown.empty()) return;
    const size_t failed = static_cast<size_t>(calc_form->StringGrid2.RowCount() - 1);
    const std::string reason = u8(w.messages->shown.front());
    w.messages->shown.clear();
    if (failed >= bluda_sprav.size()) throw DataError{reason};
    const std::string& name = bluda_sprav[failed].empty() ? std::string() : bluda_sprav[failed][0];
    err << "tarvela-cli: dish '" << u8(name) << "' cannot be computed: " << reason << '\n';
    bluda_sprav.erase(failed);
  }
}

// --- output --------------------------------------------------------------------

std::string join_tab(const std::vector<std::string>& cells) {
  std::string out;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) out += '\t';
    out += cells[i];
  }
  return out;
}

std::vector<std::string> grid_row(const ui::StringGrid& g, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < g.ColCount(); ++c) cells.push_back(u8(g.Cell(c, row)));
  return cells;
}

std::string json_object(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string out = "{";
  for (size_t i = 0; i < members.size(); ++i) {
    if (i) out += ", ";
    out += json_string(members[i].first) + ": " + members[i].second;
  }
  return out + "}";
}

std::string json_array(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    out += items[i];
  }
  return out + "]";
}

// The mass label carries "г." after the number, as the dish window shows it.
std::string without_grams(const std::string& label) {
  const std::string suffix(std::string_view("г."_cp));
  if (label.size() >= suffix.size() &&
      label.compare(label.size() - suffix.size(), suffix.size(), suffix) == 0)
    return label.substr(0, label.size() - suffix.size());
  return label;
}

struct Total {
  const char* key;
  const ui::Label* caption;
  const ui::Label* value;
};

std::vector<Total> dish_totals() {
  Tbludo_form& f = *bludo_form;
  return {{"mass", &f.Label7, &f.Label8},      {"fat", &f.Label9, &f.Label10},
          {"protein", &f.Label12, &f.Label11}, {"carbohydrates", &f.Label14, &f.Label13},
          {"water", &f.Label18, &f.Label17},   {"kcal", &f.Label15, &f.Label16}};
}

std::vector<Total> meal_totals() {
  Tcalc_form& f = *calc_form;
  return {{"mass", &f.Label7, &f.Label8},      {"fat", &f.Label9, &f.Label10},
          {"protein", &f.Label12, &f.Label11}, {"carbohydrates", &f.Label14, &f.Label13},
          {"water", &f.Label18, &f.Label17},   {"kcal", &f.Label15, &f.Label16}};
}

void print_totals(std::ostream& out, const std::vector<Total>& totals) {
  for (const auto& t : totals)
    out << u8(t.caption->Caption()) << ' ' << u8(t.value->Caption()) << '\n';
}

std::string json_totals(const std::vector<Total>& totals) {
  std::vector<std::pair<std::string, std::string>> m;
  for (const auto& t : totals) {
    const std::string v =
        t.key == std::string("mass") ? without_grams(t.value->Caption()) : t.value->Caption();
    m.emplace_back(t.key, json_string(u8(v)));
  }
  return json_object(m);
}

// The calculator's columns 2..6, by name.
const char* const kValueKeys[] = {"fat", "water", "carbohydrates", "protein", "kcal"};

std::string json_values(const ui::StringGrid& g, int row, int first_value_col) {
  std::vector<std::pair<std::string, std::string>> m;
  for (int k = 0; k < 5; ++k)
    m.emplace_back(kValueKeys[k], json_string(u8(g.Cell(first_value_col + k, row))));
  return json_object(m);
}

// --- the commands ---------------------------------------------------------------

int cmd_dish(const Options& o, std::ostream& out, std::ostream& err) {
  allow_only(o, {"--json", "--per100"});
  if (o.args.size() != 1) throw UsageError{"dish takes one dish name"};
  open_data(o);
  load_ingredients(false);
  load_dishes();
  Windows w;
  show_dish(w, o.args[0]);
  const ui::StringGrid& g = bludo_form->StringGrid1;
  const int lines = dish_line_count();

  // The calculator's row for the dish, if asked for: the calculator lists the
  // dishes in the dish window's order, one row per entry.
  int per100_row = -1;
  if (o.per100) {
    const std::string name = bludo_buf[0];
    show_calculator(w, err);
    per100_row = find_row(calc_form->StringGrid2, 0, name);
    if (per100_row < 0) throw DataError{"the calculator lists no dish '" + o.args[0] + "'"};
    show_dish(w, o.args[0]);  // the calculator's filling moved the dish window on
  }

  if (o.json) {
    std::vector<std::string> items;
    for (int r = 1; r <= lines; ++r) {
      std::vector<std::pair<std::string, std::string>> m = {
          {"ingredient", json_string(u8(g.Cell(1, r)))},
          {"category", json_string(u8(g.Cell(0, r)))},
          {"mass", json_string(u8(g.Cell(2, r)))}};
      for (int k = 0; k < 5; ++k) m.emplace_back(kValueKeys[k], json_string(u8(g.Cell(3 + k, r))));
      items.push_back(json_object(m));
    }
    std::vector<std::pair<std::string, std::string>> doc = {
        {"dish", json_string(u8(bludo_form->Edit1.Text()))},
        {"type", json_string(u8(bludo_form->ComboBox1.Text()))},
        {"lines", json_array(items)},
        {"totals", json_totals(dish_totals())}};
    if (o.per100) doc.emplace_back("per100", json_values(calc_form->StringGrid2, per100_row, 2));
    out << json_object(doc) << '\n';
    return kOk;
  }
  out << u8(bludo_form->Edit1.Text());
  if (!bludo_form->ComboBox1.Text().empty()) out << " (" << u8(bludo_form->ComboBox1.Text()) << ')';
  out << '\n';
  std::vector<std::string> header = grid_row(g, 0);
  std::swap(header[0], header[1]);
  out << join_tab(header) << '\n';
  for (int r = 1; r <= lines; ++r) {
    std::vector<std::string> cells = grid_row(g, r);
    std::swap(cells[0], cells[1]);  // the ingredient first, then its category
    out << join_tab(cells) << '\n';
  }
  print_totals(out, dish_totals());
  if (o.per100) {
    out << join_tab(grid_row(calc_form->StringGrid2, 0)) << '\n';
    out << join_tab(grid_row(calc_form->StringGrid2, per100_row)) << '\n';
  }
  return kOk;
}

struct MealItem {
  bool dish;
  std::string name;  // Windows-1251
  std::string mass;  // Windows-1251, with a decimal comma
};

// What the mass dialog lets through: digits and at most one decimal comma
// (typed as "," or "."), and a number.
bool is_mass_text(const std::string& mass) {
  if (mass.find_first_not_of("0123456789,") != std::string::npos ||
      mass.find_first_of("0123456789") == std::string::npos ||
      std::count(mass.begin(), mass.end(), ',') > 1)
    return false;
  try {
    parse_decimal(mass);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

std::vector<MealItem> parse_items(const std::vector<std::string>& args) {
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
    if (!is_mass_text(it.mass)) throw UsageError{"the mass in '" + a + "' is not a number"};
    if (it.mass == "0") throw UsageError{"the mass in '" + a + "' is 0"};
    items.push_back(std::move(it));
  }
  return items;
}

// Builds the meal in the calculator as a user would: picks each row, gives its mass.
void build_meal(Windows& w, const std::vector<MealItem>& items, std::ostream& err) {
  show_calculator(w, err);
  for (const auto& it : items) {
    ui::StringGrid& source = it.dish ? calc_form->StringGrid2 : calc_form->StringGrid1;
    const int row = find_row(source, it.dish ? 0 : 1, it.name);
    if (row < 0)
      throw DataError{std::string(it.dish ? "no dish '" : "no ingredient '") + u8(it.name) + "'"};
    source.SetRow(row);
    w.runner->masses.push_back(it.mass);
    w.call([&] {
      if (it.dish)
        calc_form->SpeedButton2Click();
      else
        calc_form->SpeedButton1Click();
    });
  }
}

int cmd_meal(const Options& o, std::ostream& out, std::ostream& err) {
  allow_only(o, {"--json"});
  const auto items = parse_items(o.args);
  open_data(o);
  load_ingredients(false);
  load_dishes();
  Windows w;
  build_meal(w, items, err);
  const ui::StringGrid& g = calc_form->StringGrid3;
  if (o.json) {
    std::vector<std::string> rows;
    for (int r = 1; r < g.RowCount(); ++r) {
      std::vector<std::pair<std::string, std::string>> m = {
          {"item", json_string(u8(g.Cell(0, r)))}, {"mass", json_string(u8(g.Cell(1, r)))}};
      for (int k = 0; k < 5; ++k) m.emplace_back(kValueKeys[k], json_string(u8(g.Cell(2 + k, r))));
      rows.push_back(json_object(m));
    }
    out << json_object({{"items", json_array(rows)}, {"totals", json_totals(meal_totals())}})
        << '\n';
    return kOk;
  }
  for (int r = 0; r < g.RowCount(); ++r) out << join_tab(grid_row(g, r)) << '\n';
  print_totals(out, meal_totals());
  return kOk;
}

int cmd_page(const Options& o, std::ostream& out, std::ostream& err) {
  allow_only(o, {"-o"});
  if (o.args.empty()) throw UsageError{"page takes 'dish NAME' or 'meal ITEM:MASS ...'"};
  if (o.output.empty()) throw UsageError{"page needs -o FILE"};
  const std::string kind = o.args[0];
  const std::vector<std::string> rest(o.args.begin() + 1, o.args.end());
  std::string bytes;
  std::string path = o.output;
  if (kind == "dish") {
    if (rest.size() != 1) throw UsageError{"page dish takes one dish name"};
    open_data(o);
    load_ingredients(false);
    load_dishes();
    Windows w;
    show_dish(w, rest[0]);
    w.call([&] { bytes = bludo_form->PageText(); });
  } else if (kind == "meal") {
    const auto items = parse_items(rest);
    open_data(o);
    load_ingredients(false);
    load_dishes();
    Windows w;
    build_meal(w, items, err);
    // Named as the calculator names its page: ".htm" is added unless the name
    // has it, and the title carries the name without it.
    std::string title = o.output;
    if (ends_with_htm(title))
      title.resize(title.size() - 4);
    else
      path += ".htm";
    w.call([&] { bytes = calc_form->PageText(utf8_to_cp1251_lossy(title)); });
  } else {
    throw UsageError{"page makes a 'dish' or a 'meal' page, not '" + kind + "'"};
  }
  try {
    write_file_atomic(path, bytes);
  } catch (const EInOutError& e) {
    throw DataError{u8(e.what())};
  }
  out << path << '\n';
  return kOk;
}

int cmd_check(const Options& o, std::ostream& out) {
  allow_only(o, {"--json"});
  if (!o.args.empty()) throw UsageError{"check takes no arguments"};
  open_data(o);
  const auto ingredients = read_raw(kIngredFile);
  const auto dishes = read_raw(kBludaFile);
  const auto found = check_catalogues(ingredients, dishes);
  if (o.json) {
    std::vector<std::string> items;
    for (const auto& f : found)
      items.push_back(json_object({{"file", json_string(f.file)},
                                   {"record", std::to_string(f.record)},
                                   {"problem", json_string(f.problem)}}));
    out << json_object({{"ingredients", std::to_string(ingredients.size())},
                        {"dishes", std::to_string(dishes.size())},
                        {"problems", json_array(items)}})
        << '\n';
  } else {
    for (const auto& f : found) out << f.file << ':' << f.record << ": " << f.problem << '\n';
    out << ingredients.size() << " ingredients, " << dishes.size() << " dishes, " << found.size()
        << (found.size() == 1 ? " problem" : " problems") << '\n';
  }
  return found.empty() ? kOk : kBadData;
}

int cmd_export(const Options& o, std::ostream& out, std::ostream& err) {
  allow_only(o, {"-o"});
  if (o.args.size() != 1 || (o.args[0] != "ingredients" && o.args[0] != "dishes"))
    throw UsageError{"export-csv takes 'ingredients' or 'dishes'"};
  open_data(o);
  std::string csv;
  if (o.args[0] == "ingredients") {
    load_ingredients(false);
    csv = export_ingredients_csv(ingred_sprav.rows());
  } else {
    load_dishes();
    size_t skipped = 0;
    csv = export_dishes_csv(bluda_sprav.rows(), &skipped);
    if (skipped)
      err << "tarvela-cli: skipped " << skipped << " dish records of fewer than 4 fields\n";
  }
  if (o.output.empty() || o.output == "-") {
    out << csv;
    return kOk;
  }
  try {
    write_file_atomic(o.output, csv);
  } catch (const EInOutError& e) {
    throw DataError{u8(e.what())};
  }
  return kOk;
}

int cmd_import(const Options& o, std::ostream& out) {
  allow_only(o, {"--replace", "--dry-run"});
  if (o.args.size() != 2 || o.args[0] != "ingredients")
    throw UsageError{"import-csv takes 'ingredients FILE'"};
  open_data(o);
  std::string csv;
  try {
    csv = read_file(o.args[1]);
  } catch (const EInOutError& e) {
    throw DataError{o.args[1] + ": " + u8(e.what())};
  }
  load_ingredients(true);
  ImportResult r = import_ingredients_csv(ingred_sprav.rows(), csv, o.replace);
  const bool write = r.refused.empty() && !o.dry_run;
  if (write) {
    ingred_sprav.assign(std::move(r.rows));
    try {
      SaveIngred();
    } catch (const EInOutError& e) {
      throw DataError{u8(e.what())};
    }
  }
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

}  // namespace

int run(const std::vector<std::string>& argv, const std::function<DataFolder()>& default_data,
        std::ostream& out, std::ostream& err) {
  try {
    const Options o = parse_options(argv, default_data);
    if (o.command.empty() || o.command == "help") {
      if (o.command.empty() && !o.help) throw UsageError{"no command given"};
      if (!o.args.empty() && !has_help(o.args[0]))
        throw UsageError{"no help on '" + o.args[0] + "': no such command"};
      if (o.args.size() > 1) throw UsageError{"help takes one command"};
      out << help_text(o.args.empty() ? "" : o.args[0]);
      return kOk;
    }
    if (!has_help(o.command)) throw UsageError{"unknown command '" + o.command + "'"};
    if (o.help) {
      out << help_text(o.command);
      return kOk;
    }
    if (o.command == "dish") return cmd_dish(o, out, err);
    if (o.command == "meal") return cmd_meal(o, out, err);
    if (o.command == "page") return cmd_page(o, out, err);
    if (o.command == "check") return cmd_check(o, out);
    if (o.command == "export-csv") return cmd_export(o, out, err);
    return cmd_import(o, out);
  } catch (const UsageError& e) {
    err << "tarvela-cli: " << e.message << " (see 'tarvela-cli --help')\n";
    return kUsage;
  } catch (const DataError& e) {
    err << "tarvela-cli: " << e.message << '\n';
    return kBadData;
  } catch (const std::exception& e) {
    err << "tarvela-cli: " << u8(e.what()) << '\n';
    return kBadData;
  }
}

int run(const std::vector<std::string>& argv, const std::string& default_data_dir,
        std::ostream& out, std::ostream& err) {
  return run(
      argv,
      [&] {
        return DataFolder{default_data_dir, {}};
      },
      out, err);
}

}  // namespace tarvela::cli
