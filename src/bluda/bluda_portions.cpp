// The dish window beyond the dish itself: the count of portions and what one
// holds, the dish scaled to portions or a mass, and lines read from a recipe.

#include <optional>
#include <string>
#include <vector>

#include "bluda/bluda_unit.h"
#include "bluda/portions.h"
#include "store/rows.h"
#include "store/text.h"

namespace tarvela {

void Tbludo_form::Edit3KeyPress(char& key) {
  // A whole number of portions; it cannot start with a nought.
  if (key == ui::kBackspace) return;
  if (key < '0' || key > '9' || (key == '0' && Edit3.Text().empty())) key = 0;
}

std::optional<Totals> Tbludo_form::PortionTotals() const {
  const std::optional<int> count = parse_portions(Edit3.Text());
  if (!count || !is_dish(bludo_buf)) return std::nullopt;
  const DishFigures figures = dish_figures(*dish_from_row(bludo_buf), ingredient_index());
  if (!figures.ok()) return std::nullopt;
  return per_portion(figures.totals, *count);
}

void Tbludo_form::BitBtn6Click() {
  AddLines(RecipeForm.Ask());
}

void Tbludo_form::AddLines(const std::vector<DishLine>& lines) {
  if (lines.empty()) return;
  if (!is_dish(bludo_buf)) BitBtn1Click();  // nothing in the editor to lose
  TakeMethodAndTime();
  for (const DishLine& line : lines)
    if (!has_catalogue_separator(line.ingredient) && !has_catalogue_separator(line.mass))
      AddBufIngred(line.ingredient, line.mass);
  ShowBuf();
  CalcTotals();
  StringGrid1.ScrollIntoView(StringGrid1.RowCount() - 1);
}

void Tbludo_form::BitBtn5Click() {
  if (!is_dish(bludo_buf) || dish_line_count(bludo_buf) == 0) return;
  const DishFigures now = dish_figures(*dish_from_row(bludo_buf), ingredient_index());
  now.rethrow_if_failed();
  const std::optional<ScaleTarget> target =
      ScaleForm.Ask(now.amounts.mass, parse_portions(Edit3.Text()));
  if (target) ScaleDish(*target);
}

// Every line's mass is changed as if the user had typed it, and the count
// follows the dish.
void Tbludo_form::ScaleDish(const ScaleTarget& target) {
  if (!is_dish(bludo_buf) || dish_line_count(bludo_buf) == 0) return;
  const DishFigures now = dish_figures(*dish_from_row(bludo_buf), ingredient_index());
  now.rethrow_if_failed();
  const std::optional<int> count = parse_portions(Edit3.Text());
  const long double factor = scale_factor(target, now.amounts.mass, count);
  std::vector<std::string> masses;
  for (size_t line = 0; line < dish_line_count(bludo_buf); ++line)
    masses.emplace_back(dish_line_mass(bludo_buf, line));
  const std::vector<std::string> scaled = scale_masses(masses, factor);
  const int row = StringGrid1.Row();
  TakeMethodAndTime();
  for (size_t line = 0; line < scaled.size(); ++line)
    dish_line_mass(bludo_buf, line) = scaled[line];
  Edit3.SetText(portions_text(scaled_portions(target, factor, count)));
  ShowBuf();
  CalcTotals();
  KeepCurrentLine(row);
}

}  // namespace tarvela
