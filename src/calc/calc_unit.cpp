#include "calc/calc_unit.h"

#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "bluda/bluda_unit.h"
#include "bluda/dish.h"
#include "bluda/dish_figures.h"
#include "bluda/nutrition.h"
#include "bluda/portions.h"
#include "bluda/shown_totals.h"
#include "ingred/edit_massa_unit.h"
#include "ingred/ingred_grid.h"
#include "store/cp1251.h"
#include "store/decimal.h"
#include "store/errors.h"
#include "store/html_page.h"
#include "store/literal.h"
#include "store/tables.h"
#include "store/text.h"
#include "ui/application.h"

namespace tarvela {

Tcalc_form* calc_form = nullptr;

namespace {

namespace fs = std::filesystem;

constexpr int kColumns = Tcalc_form::kColumns;
using Row = Tcalc_form::DishRow;

// The dish table and the calculation share their headers.
const std::array<std::string_view, kColumns> kItemHeaders = {
    "Наименование"_cp, "Масса, г."_cp, "Жиры"_cp, "Вода"_cp, "Углеводы"_cp, "Белки"_cp, "ККал"_cp};
static_assert(kIngredGridFields.size() == kColumns);

void set_headers(ui::StringGrid& grid, const std::array<std::string_view, kColumns>& headers) {
  grid.SetColCount(kColumns);
  for (int c = 0; c < kColumns; ++c) grid.SetCell(c, 0, std::string(headers[c]));
}

void set_grid_row(ui::StringGrid& grid, int row, const Row& cells) {
  for (int c = 0; c < kColumns; ++c) grid.SetCell(c, row, cells[c]);
}

// The mass and the count of portions of the dish of that name, as its
// figures give them; nothing for a dish without a count, or of no mass.
struct DishPortionsOf {
  long double mass = 0;
  int count = 0;
};
std::optional<DishPortionsOf> dish_portions_of(const std::string& name) {
  const std::optional<int> count = dish_portions.count(name);
  if (!count || !bludo_form) return std::nullopt;
  const int index = bludo_form->FindBludo(name);
  if (index < 0) return std::nullopt;
  const std::optional<Dish> dish = dish_from_row(bluda_sprav[static_cast<size_t>(index)]);
  if (!dish) return std::nullopt;
  const DishFigures figures = dish_figures(*dish, ingredient_index());
  if (!figures.ok() || !(figures.amounts.mass > 0)) return std::nullopt;
  return DishPortionsOf{figures.amounts.mass, *count};
}

void setup_grid(ui::StringGrid& grid) {
  grid.SetDefaultRowHeight(18);
  grid.RowSelect = true;
  grid.Editable = false;
  grid.SetColWidths({129, 128, 64, 64, 64});
  grid.SetEnabled(false);
}

}  // namespace

std::string for_mass(const std::string& value, const std::string& mass) {
  const double v = fp_to_double(parse_decimal(value));
  const double per_gram = fp_to_double(static_cast<long double>(v) / 100.0L);
  const long double m = parse_decimal(mass);
  const double product = fp_to_double(static_cast<long double>(per_gram) * m);
  return format_hundredths(product);
}

bool ends_with_htm(std::string_view name) {
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return tail == ".htm";
}

Tcalc_form::Tcalc_form()
    : ui::Form("calc_form", "calc_form"),
      StringGrid1("StringGrid1", 5, 5),
      Panel1("Panel1"),
      SpeedButton1("SpeedButton1"),
      StringGrid2("StringGrid2", 5, 5),
      Panel2("Panel2"),
      SpeedButton2("SpeedButton2"),
      StringGrid3("StringGrid3", 5, 5),
      Panel3("Panel3"),
      SpeedButton3("SpeedButton3"),
      SpeedButton4("SpeedButton4"),
      SpeedButton5("SpeedButton5"),
      Label7("Label7", std::string("Общая масса"_cp)),
      Label8("Label8", "000"),
      Label9("Label9", std::string("Жиры:"_cp)),
      Label10("Label10", "000"),
      Label12("Label12", std::string("Белки:"_cp)),
      Label11("Label11", "000"),
      Label14("Label14", std::string("Углеводы:"_cp)),
      Label13("Label13", "000"),
      Label18("Label18", std::string("Вода:"_cp)),
      Label17("Label17", "000"),
      Label15("Label15", std::string("ККал:"_cp)),
      Label16("Label16", "000"),
      SaveDialog1("SaveDialog1"),
      Search1("Search1"),
      Filter1(Search1, StringGrid1, {0, 1}),
      Search2("Search2"),
      Filter2(Search2, StringGrid2, {0}),
      DiaryButton("DiaryButton") {
  for (ui::StringGrid* grid : {&StringGrid1, &StringGrid2, &StringGrid3}) setup_grid(*grid);
  SpeedButton1.SetHint(std::string("Добавить ингредиент"_cp));
  SpeedButton2.SetHint(std::string("Добавить блюдо"_cp));
  SpeedButton3.SetHint(std::string("Удалить элемент"_cp));
  SpeedButton4.SetHint(std::string("Экспорт в HTML"_cp));
  SpeedButton5.SetHint(std::string("Очистить таблицу"_cp));
  DiaryButton.SetHint(std::string("В дневник…"_cp));
  SaveDialog1.Filter = "*.htm|*.htm";

  OnShow = [this] { FormShow(); };
  SpeedButton1.OnClick = [this] { SpeedButton1Click(); };
  SpeedButton2.OnClick = [this] { SpeedButton2Click(); };
  SpeedButton3.OnClick = [this] { SpeedButton3Click(); };
  SpeedButton4.OnClick = [this] { SpeedButton4Click(); };
  SpeedButton5.OnClick = [this] { SpeedButton5Click(); };
  StringGrid1.OnKeyPress = [this](char& key) { StringGrid1KeyPress(key); };
  StringGrid2.OnKeyPress = [this](char& key) { StringGrid2KeyPress(key); };
}

bool Tcalc_form::CalculationEmpty() const {
  return StringGrid3.Cell(0, 1).empty();
}

void Tcalc_form::FormShow() {
  // The source tables hold only what this showing lists: shrinking them to the
  // header first empties every row an earlier showing filled.
  write_ingredient_headers(StringGrid1);
  StringGrid1.SetRowCount(1);
  set_headers(StringGrid2, kItemHeaders);
  StringGrid2.SetRowCount(1);
  // The calculation survives the showing whole, with totals that match it.
  set_headers(StringGrid3, kItemHeaders);
  if (CalculationEmpty()) StringGrid3.SetRowCount(2);
  CalcTotals();

  if (ingred_sprav.empty()) return;
  FillIngredients();
  FillDishes();
  StringGrid1.SetEnabled(true);
  StringGrid2.SetEnabled(true);
  StringGrid3.SetEnabled(true);
}

void Tcalc_form::FillIngredients() {
  StringGrid1.SetEnabled(false);
  StringGrid1.SetRowCount(static_cast<int>(ingred_sprav.size()) + 1);
  write_ingredient_rows(StringGrid1);
  if (StringGrid1.Row() < 1) StringGrid1.SetRow(1);
}

void Tcalc_form::FillDishes() {
  StringGrid2.SetEnabled(false);
  StringGrid2.SetRowCount(static_cast<int>(bluda_sprav.size()) + 1);
  int listed = 0;
  // A dish that cannot be computed is reported once; the dishes before it stay
  // listed and the window stays usable.
  try {
    bludo_form->FormShow();
    const int count = bludo_form->ListBox1.Count();
    if (StringGrid2.RowCount() < count + 1) StringGrid2.SetRowCount(count + 1);
    const std::pair<uint64_t, uint64_t> revisions{ingred_sprav.revision(), bluda_sprav.revision()};
    std::exception_ptr failure;
    if (dish_rows_revisions_ != revisions || dish_rows_.size() != static_cast<size_t>(count)) {
      dish_rows_revisions_ = {};
      failure = compute_dish_rows(count);
      if (!failure) dish_rows_revisions_ = revisions;
    }
    for (const DishRow& row : dish_rows_) set_grid_row(StringGrid2, ++listed, row);
    // The dish window is left showing the last dish, or the one that failed,
    // as showing every dish in it would leave it; it raises that failure.
    const int last_shown = failure ? listed : count - 1;
    if (last_shown >= 0) {
      bludo_form->ListBox1.SetItemIndex(last_shown);
      bludo_form->ListBox1Click();
    }
    if (failure) std::rethrow_exception(failure);
  } catch (...) {
    ui::application().HandleCurrentException();
  }
  StringGrid2.SetRowCount(listed + 1);
  if (StringGrid2.Row() < 1) StringGrid2.SetRow(1);
}

std::exception_ptr Tcalc_form::compute_dish_rows(int count) {
  dish_rows_.clear();
  dish_rows_.reserve(static_cast<size_t>(count));
  dish_missing_.clear();
  const IngredientIndex& ingredients = ingredient_index();
  for (int i = 0; i < count; ++i) {
    const int index = bludo_form->BludoAtListItem(i);
    const std::optional<Dish> dish =
        index >= 0 ? dish_from_row(bluda_sprav[static_cast<size_t>(index)]) : std::nullopt;
    try {
      const DishFigures figures =
          dish_figures(dish ? *dish : Dish{}, ingredients, FigureLines::Skipped);
      figures.rethrow_if_failed();
      Totals per_100g = dish_per_100g(figures.amounts);
      dish_missing_.push_back(missing_names_text(figures.missing));
      // The name as the dish window's name field shows it.
      dish_rows_.push_back({dish ? upper_case_1251(dish->name) : std::string(),
                            std::move(per_100g.mass), std::move(per_100g.fat),
                            std::move(per_100g.water), std::move(per_100g.carbohydrates),
                            std::move(per_100g.protein), std::move(per_100g.kcal)});
    } catch (...) {
      return std::current_exception();
    }
  }
  return nullptr;
}

void Tcalc_form::AddItem(ui::StringGrid& source, const ui::RowFilter& shown, int name_col) {
  // An empty source table, or a search that shows nothing, has nothing to offer.
  const int r = shown.current_row();
  if (source.RowCount() < 2 || r < 1) return;
  CalcTotals();

  edit_massa_form->Edit1.SetText("0");
  if (&source == &StringGrid1) {
    edit_massa_form->ShowModalFor(source.Cell(name_col, r));  // an ingredient has its measures
  } else if (const auto portions = dish_portions_of(source.Cell(name_col, r))) {
    // A dish with a count may be taken by portions.
    edit_massa_form->ShowModalForDish(source.Cell(name_col, r), portions->mass, portions->count);
  } else {
    edit_massa_form->ShowModalNamed(source.Cell(name_col, r));
  }
  const std::optional<std::string> given = edit_massa_form->given_mass();
  if (!given) return;
  const std::string& mass = *given;

  // Scaled before anything is written: a mass or value that does not parse
  // leaves the calculation as it was.
  Row cells;
  cells[0] = source.Cell(name_col, r);
  cells[1] = mass;
  for (int c = 2; c < kColumns; ++c) cells[c] = for_mass(source.Cell(c, r), mass);

  int target = 1;
  if (!CalculationEmpty()) {
    StringGrid3.SetRowCount(StringGrid3.RowCount() + 1);
    target = StringGrid3.RowCount() - 1;
  }
  set_grid_row(StringGrid3, target, cells);
  CalcTotals();
}

void Tcalc_form::SpeedButton1Click() {
  AddItem(StringGrid1, Filter1, 1);
}

void Tcalc_form::SpeedButton2Click() {
  AddItem(StringGrid2, Filter2, 0);
}

void Tcalc_form::SpeedButton3Click() {
  CalcTotals();
  const int r = StringGrid3.Row();
  if (r < 1) return;
  const int last = StringGrid3.RowCount() - 1;
  for (int k = r; k < last; ++k)
    for (int c = 0; c < StringGrid3.ColCount(); ++c)
      StringGrid3.SetCell(c, k, StringGrid3.Cell(c, k + 1));
  StringGrid3.ClearRow(last);
  if (StringGrid3.RowCount() > 2) StringGrid3.SetRowCount(StringGrid3.RowCount() - 1);
  CalcTotals();
}

void Tcalc_form::SpeedButton5Click() {
  for (int r = 0; r < StringGrid3.RowCount(); ++r) StringGrid3.ClearRow(r);
  StringGrid3.SetRowCount(2);
  set_headers(StringGrid3, kItemHeaders);
  CalcTotals();
}

void Tcalc_form::SetCalculation(const std::vector<DishRow>& rows) {
  for (int r = 1; r < StringGrid3.RowCount(); ++r) StringGrid3.ClearRow(r);
  StringGrid3.SetRowCount(std::max(2, static_cast<int>(rows.size()) + 1));
  for (size_t i = 0; i < rows.size(); ++i)
    set_grid_row(StringGrid3, static_cast<int>(i) + 1, rows[i]);
  CalcTotals();
}

std::string Tcalc_form::PortionsNote(int row) const {
  const std::string n = ItemPortions(row);
  return n.empty() ? n : n + s(" порц."_cp);
}

std::string Tcalc_form::ItemPortions(int row) const {
  if (row < 1 || row >= StringGrid3.RowCount()) return {};
  const std::string& name = StringGrid3.Cell(0, row);
  // An item of a name that an ingredient bears too may be that ingredient:
  // it is said nothing of. (Looked up by name, not by a walk of the tables:
  // the view asks for every line it draws.)
  if (name.empty() || !dish_portions.count(name) || ingredient_index().find_folded(ru_upper(name)))
    return {};
  try {
    const auto portions = dish_portions_of(name);
    if (!portions) return {};
    const long double n =
        parse_decimal(StringGrid3.Cell(1, row)) * portions->count / portions->mass;
    return format_hundredths(n);
  } catch (const Exception&) {
    return {};  // a mass that reads as no number has no portions either
  }
}

Tcalc_form::Calculation Tcalc_form::calculation() const {
  Calculation state;
  for (int r = 1; r < StringGrid3.RowCount(); ++r) {
    ItemRow& item = state.items.emplace_back();
    for (int c = 0; c < kColumns; ++c) item[c] = StringGrid3.Cell(c, r);
  }
  const ui::Label* const totals[] = {&Label8, &Label10, &Label17, &Label13, &Label11, &Label16};
  for (size_t i = 0; i < state.totals.size(); ++i) state.totals[i] = totals[i]->Caption();
  return state;
}

void Tcalc_form::restore_calculation(const Calculation& state) {
  StringGrid3.SetRowCount(std::max(2, static_cast<int>(state.items.size()) + 1));
  StringGrid3.ClearRow(1);
  for (size_t i = 0; i < state.items.size(); ++i)
    set_grid_row(StringGrid3, static_cast<int>(i) + 1, state.items[i]);
  ui::Label* const totals[] = {&Label8, &Label10, &Label17, &Label13, &Label11, &Label16};
  for (size_t i = 0; i < state.totals.size(); ++i) totals[i]->SetCaption(state.totals[i]);
}

void Tcalc_form::StringGrid1KeyPress(char& key) {
  if (key == ui::kEnter) SpeedButton1Click();
}

void Tcalc_form::StringGrid2KeyPress(char& key) {
  if (key == ui::kEnter) SpeedButton2Click();
}

void Tcalc_form::CalcTotals() {
  ui::Label* const totals[] = {&Label8, &Label10, &Label17, &Label13, &Label11, &Label16};
  if (CalculationEmpty()) {
    for (ui::Label* label : totals) label->SetCaption("0");
    return;
  }
  for (int col = 1; col < kColumns; ++col) {
    double sum = 0;
    for (int r = 1; r < StringGrid3.RowCount(); ++r)
      sum = fp_to_double(sum + parse_decimal(StringGrid3.Cell(col, r)));
    totals[col - 1]->SetCaption(format_hundredths(sum));
  }
}

void Tcalc_form::SpeedButton4Click() {
  if (StringGrid3.Cell(1, 1).empty()) return;
  SaveDialog1.FileName.clear();
  SaveDialog1.Execute();
  const std::string chosen = SaveDialog1.FileName;
  if (chosen.empty()) return;

  // A name that already ends in .htm is the page itself; the title never shows the extension.
  std::string path = chosen;
  std::string title = chosen;
  if (ends_with_htm(chosen))
    title.resize(title.size() - 4);
  else
    path += ".htm";

  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec))) {
    const std::string question = std::string("Файл «"_cp) + utf8_to_cp1251_lossy(path) +
                                 std::string("» уже существует. Заменить его?"_cp);
    if (!ui::application().Confirm(question)) return;
  }
  write_file_atomic(path, PageText(utf8_to_cp1251_lossy(title)));
  ui::application().shell().Open(path);
}

Totals Tcalc_form::ShownTotals() const {
  return shown_totals(*this);
}

std::string Tcalc_form::PageText(const std::string& title_name) const {
  HtmlPage page;
  page.line("<html>");
  page.line("<head>");
  page.text_line("<title> калькуляция :: "_cp, title_name, "</title>");
  page.line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">");
  page.line("</head>");
  page.line("<body>");
  page.line("<table border=\"1\">");
  page.table_rows(StringGrid3.RowCount(), StringGrid3.ColCount(),
                  [this](int c, int r) -> const std::string& { return StringGrid3.Cell(c, r); });
  page.line("</table>");
  page.totals_block("<br> Общая масса :"_cp, ShownTotals());
  page.line("</body>");
  page.line("</html>");
  return page.bytes();
}

}  // namespace tarvela
