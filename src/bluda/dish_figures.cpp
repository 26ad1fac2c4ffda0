#include "bluda/dish_figures.h"

#include <algorithm>
#include <array>

#include "store/decimal.h"
#include "store/errors.h"
#include "store/literal.h"
#include "store/rows.h"
#include "store/text.h"

namespace tarvela {
namespace {

// The five values of a line in the order the dish window's grid shows them,
// which is the order they are scaled and summed in.
struct Value {
  std::string Totals::*text;
  long double Amounts::*amount;
  IngredField field;
};
constexpr Value kLineValues[] = {
    {&Totals::fat, &Amounts::fat, IngredField::Fat},
    {&Totals::water, &Amounts::water, IngredField::Water},
    {&Totals::carbohydrates, &Amounts::carbohydrates, IngredField::Carbohydrates},
    {&Totals::protein, &Amounts::protein, IngredField::Protein},
    {&Totals::kcal, &Amounts::kcal, IngredField::Kcal},
};
constexpr size_t kValueCount = std::size(kLineValues);

// Which of a line's texts are already known as numbers: the mass, then the
// values in grid order. The others are read when they are summed.
using Known = std::array<bool, 1 + kValueCount>;

// A catalogue field as the grid shows it: with a decimal comma.
std::string as_shown(std::string_view field) {
  return std::find(field.begin(), field.end(), '.') == field.end() ? std::string(field)
                                                                   : dot_to_comma(field);
}

// Fills the line; false when a value stopped it.
bool figure_line(const DishLine& line, const IngredientIndex& ingredients, LineFigures& out,
                 Known& known, DishFigures& figures) {
  out.name = ru_upper(line.ingredient);
  out.shown.mass = line.mass;
  if (ingredients.table().empty()) return true;  // nothing to match: the cells stay empty

  const IngredientIndex::Ingredient* found = ingredients.lookup_folded(out.name);
  if (!found) {
    for (size_t k = 0; k < kValueCount; ++k) {
      out.shown.*kLineValues[k].text = "0";
      known[1 + k] = true;  // and its amount is 0
    }
    return true;
  }
  out.category = as_shown(found->category);
  const auto show_as_read = [&](size_t from) {
    const RowView row = ingredients.table()[found->row];
    for (size_t k = from; k < kValueCount; ++k)
      out.shown.*kLineValues[k].text = as_shown(ingred_field(row, kLineValues[k].field));
  };
  if (line.mass.empty()) {  // the values per 100 g stand
    show_as_read(0);
    return true;
  }
  // The mass is read after the first value, once: a value that does not read
  // is what is reported when both do not.
  for (size_t k = 0; k < kValueCount; ++k) {
    try {
      if (!found->readable[k]) {  // raises what reading it raises
        parse_decimal(
            as_shown(ingred_field(ingredients.table()[found->row], kLineValues[k].field)));
      }
      const long double value = found->values[k];
      if (!known[0]) {
        out.amounts.mass = parse_decimal(line.mass);
        known[0] = true;
      }
      out.shown.*kLineValues[k].text = format_hundredths(
          fp_to_double(value / 100.0L * out.amounts.mass), out.amounts.*kLineValues[k].amount);
      known[1 + k] = true;
    } catch (...) {
      show_as_read(k);
      figures.error = std::current_exception();
      return false;
    }
  }
  return true;
}

// The texts and numbers of one column of the grid: the mass, or a value.
struct Column {
  std::string Totals::*text;
  long double Amounts::*amount;
};

void figure_totals(DishFigures& figures, std::vector<Known>& known) {
  std::array<Column, 1 + kValueCount> columns{Column{&Totals::mass, &Amounts::mass}};
  for (size_t k = 0; k < kValueCount; ++k)
    columns[1 + k] = {kLineValues[k].text, kLineValues[k].amount};

  // An empty text counts as "0", and shows so.
  for (size_t j = 0; j < figures.lines.size(); ++j)
    for (size_t c = 0; c < columns.size(); ++c) {
      std::string& text = figures.lines[j].shown.*columns[c].text;
      if (!text.empty()) continue;
      text = "0";
      figures.lines[j].amounts.*columns[c].amount = 0;
      known[j][c] = true;
    }

  Totals totals;
  Amounts amounts;
  try {
    for (size_t c = 0; c < columns.size(); ++c) {
      double sum = 0;
      for (size_t j = 0; j < figures.lines.size(); ++j) {
        LineFigures& line = figures.lines[j];
        long double& value = line.amounts.*columns[c].amount;
        if (!known[j][c]) {
          value = parse_decimal(line.shown.*columns[c].text);
          known[j][c] = true;
        }
        sum = fp_to_double(sum + value);
      }
      totals.*columns[c].text = format_hundredths(sum, amounts.*columns[c].amount);
    }
  } catch (...) {
    figures.error = std::current_exception();
    return;
  }
  totals.mass += "г."_cp;
  figures.totals = std::move(totals);
  figures.amounts = amounts;
}

}  // namespace

IngredientIndex::IngredientIndex(const TSprav& ingredients)
    : table_(&ingredients), revision_(ingredients.revision()) {
  static_assert(kValues == kValueCount);
  by_name_.reserve(ingredients.size());
  std::string key;
  for (size_t i = 0; i < ingredients.size(); ++i) {
    const RowView row = ingredients[i];
    if (row.size() <= field_index(IngredField::Name)) continue;  // a row with a name is listed
    assign_ru_upper(key, ingred_field(row, IngredField::Name));
    if (by_name_.contains(key)) continue;  // the first of the name supplies the values
    Ingredient& ingredient = by_name_[key];
    ingredient.row = i;
    ingredient.category = ingred_field(row, IngredField::Category);
    for (size_t k = 0; k < kValues; ++k) {
      try {
        ingredient.values[k] = parse_decimal(as_shown(ingred_field(row, kLineValues[k].field)));
        ingredient.readable[k] = true;
      } catch (const Exception&) {
        ingredient.values[k] = 0;
        ingredient.readable[k] = false;
      }
    }
  }
}

const IngredientIndex::Ingredient* IngredientIndex::lookup_folded(std::string_view key) const {
  const auto it = by_name_.find(key);
  return it != by_name_.end() ? &it->second : nullptr;
}

std::optional<RowView> IngredientIndex::find_folded(std::string_view key) const {
  const Ingredient* ingredient = lookup_folded(key);
  if (!ingredient) return std::nullopt;
  return (*table_)[ingredient->row];
}

const IngredientIndex& ingredient_index() {
  static std::optional<IngredientIndex> index;
  if (!index || !index->current()) index.emplace(ingred_sprav);
  return *index;
}

DishFigures dish_figures(const Dish& dish, const IngredientIndex& ingredients) {
  DishFigures figures;
  figures.lines.resize(dish.lines.size());
  std::vector<Known> known(dish.lines.size(), Known{});
  for (size_t j = 0; j < dish.lines.size(); ++j) {
    if (!figure_line(dish.lines[j], ingredients, figures.lines[j], known[j], figures)) {
      figures.in_lines = true;
      figures.failed_line = j;
      return figures;
    }
  }
  figure_totals(figures, known);
  return figures;
}

}  // namespace tarvela
