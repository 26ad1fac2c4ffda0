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

// A catalogue field as the grid shows it: with a decimal comma.
std::string as_shown(std::string_view field) {
  return std::find(field.begin(), field.end(), '.') == field.end() ? std::string(field)
                                                                   : dot_to_comma(field);
}

// What the field reads as, shown so.
long double read_as_shown(std::string_view field) {
  if (std::find(field.begin(), field.end(), '.') == field.end()) return parse_decimal(field);
  return parse_decimal(dot_to_comma(field));
}

// The numbers of one column of the grid, the mass or a value, and its texts.
struct Column {
  std::string Totals::*text;
  long double Amounts::*amount;
};
constexpr std::array<Column, 1 + kValueCount> kColumns = [] {
  std::array<Column, 1 + kValueCount> columns{Column{&Totals::mass, &Amounts::mass}};
  for (size_t k = 0; k < kValueCount; ++k)
    columns[1 + k] = {kLineValues[k].text, kLineValues[k].amount};
  return columns;
}();

// A line's numbers while the figures are made: which are known yet (the mass,
// then the values in grid order), and the ingredient that supplies them.
struct LineNumbers {
  Amounts amounts;
  std::array<bool, 1 + kValueCount> known{};
  const IngredientIndex::Ingredient* ingredient = nullptr;
};

// The figures of one dish. The numbers are taken from the dish and the
// index, never read back from the texts, so that the totals come out the
// same whether the lines' texts are made or not.
class Figuring {
 public:
  Figuring(const Dish& dish, const IngredientIndex& ingredients, bool texts, DishFigures& out)
      : dish_(dish), ingredients_(ingredients), out_(out), numbers_(dish.lines.size()) {
    if (texts) out_.lines.resize(dish.lines.size());
  }

  void run() {
    for (size_t j = 0; j < dish_.lines.size(); ++j) {
      if (!line(j)) {
        out_.in_lines = true;
        out_.failed_line = j;
        keep_line_amounts();
        return;
      }
    }
    totals();
    keep_line_amounts();
  }

 private:
  LineFigures* shown(size_t j) { return out_.lines.empty() ? nullptr : &out_.lines[j]; }

  // The texts of the values from `from` on as the catalogue holds them.
  void show_as_read(size_t j, size_t from) {
    LineFigures* text = shown(j);
    if (!text) return;
    const RowView row = ingredients_.table()[numbers_[j].ingredient->row];
    for (size_t k = from; k < kValueCount; ++k)
      text->shown.*kLineValues[k].text = as_shown(ingred_field(row, kLineValues[k].field));
  }

  void mark_missing(LineFigures* text) {
    out_.missing.push_back(key_);
    if (text) text->missing = true;
  }

  // False when a value stopped the line.
  bool line(size_t j) {
    const DishLine& line = dish_.lines[j];
    LineNumbers& numbers = numbers_[j];
    LineFigures* text = shown(j);
    assign_ru_upper(key_, line.ingredient);
    if (text) {
      text->name = key_;
      text->shown.mass = line.mass;
    }
    if (ingredients_.table().empty()) {  // nothing to match: the cells stay empty
      mark_missing(text);
      return true;
    }

    numbers.ingredient = ingredients_.lookup_folded(key_);
    const IngredientIndex::Ingredient* ingredient = numbers.ingredient;
    if (!ingredient) {  // no category, and zeros
      mark_missing(text);
      for (size_t k = 0; k < kValueCount; ++k) {
        numbers.known[1 + k] = true;
        if (text) text->shown.*kLineValues[k].text = "0";
      }
      return true;
    }
    if (text) text->category = as_shown(ingredient->category);
    if (line.mass.empty()) {  // the values per 100 g stand
      show_as_read(j, 0);
      return true;
    }
    // The mass is read after the first value, once: a value that does not
    // read is what is reported when both do not.
    for (size_t k = 0; k < kValueCount; ++k) {
      try {
        if (!ingredient->readable[k]) {  // raises what reading it raises
          read_as_shown(ingred_field(ingredients_.table()[ingredient->row], kLineValues[k].field));
        }
        if (!numbers.known[0]) {
          numbers.amounts.mass = parse_decimal(line.mass);
          numbers.known[0] = true;
        }
        const double scaled = fp_to_double(ingredient->values[k] / 100.0L * numbers.amounts.mass);
        long double& amount = numbers.amounts.*kLineValues[k].amount;
        if (text)
          text->shown.*kLineValues[k].text = format_hundredths(scaled, amount);
        else
          amount = hundredths_read_back(scaled);
        numbers.known[1 + k] = true;
      } catch (...) {
        show_as_read(j, k);
        out_.error = std::current_exception();
        return false;
      }
    }
    return true;
  }

  // What a cell not yet known reads as: its text is the line's mass, or a
  // value as the catalogue holds it, and an empty text reads as 0.
  long double unknown(size_t j, size_t c) {
    const IngredientIndex::Ingredient* ingredient = numbers_[j].ingredient;
    if (c == 0) {
      const std::string& mass = dish_.lines[j].mass;
      return mass.empty() ? 0 : parse_decimal(mass);
    }
    if (!ingredient) return 0;  // an empty ingredient catalogue
    const std::string_view field =
        ingred_field(ingredients_.table()[ingredient->row], kLineValues[c - 1].field);
    if (field.empty()) return 0;
    if (ingredient->readable[c - 1]) return ingredient->values[c - 1];
    return read_as_shown(field);  // raises
  }

  void totals() {
    // An empty text shows as "0".
    for (LineFigures& line : out_.lines)
      for (const Column& column : kColumns)
        if ((line.shown.*column.text).empty()) line.shown.*column.text = "0";

    Totals totals;
    Amounts amounts;
    try {
      for (size_t c = 0; c < kColumns.size(); ++c) {
        double sum = 0;
        for (size_t j = 0; j < numbers_.size(); ++j) {
          LineNumbers& numbers = numbers_[j];
          long double& value = numbers.amounts.*kColumns[c].amount;
          if (!numbers.known[c]) {
            value = unknown(j, c);
            numbers.known[c] = true;
          }
          sum = fp_to_double(sum + value);
        }
        totals.*kColumns[c].text = format_hundredths(sum, amounts.*kColumns[c].amount);
      }
    } catch (...) {
      out_.error = std::current_exception();
      return;
    }
    totals.mass += "г."_cp;
    out_.totals = std::move(totals);
    out_.amounts = amounts;
  }

  void keep_line_amounts() {
    for (size_t j = 0; j < out_.lines.size(); ++j) out_.lines[j].amounts = numbers_[j].amounts;
  }

  const Dish& dish_;
  const IngredientIndex& ingredients_;
  DishFigures& out_;
  std::vector<LineNumbers> numbers_;
  std::string key_;  // the line's name through ru_upper
};

}  // namespace

IngredientIndex::IngredientIndex(const TSprav& ingredients)
    : table_(&ingredients), revision_(ingredients.revision()) {
  static_assert(kValues == kValueCount);
  const size_t name = field_index(IngredField::Name);
  size_t bytes = 0;
  for (const RowView row : ingredients)
    if (row.size() > name) bytes += row[name].size();
  names_.reserve(bytes);  // never moves: the keys point into it
  by_name_.reserve(ingredients.size());
  for (size_t i = 0; i < ingredients.size(); ++i) {
    const RowView row = ingredients[i];
    if (row.size() <= name) continue;  // a row with a name is listed
    const size_t at = names_.size();
    for (const char c : row[name]) names_.push_back(ru_upper_char(c));
    const auto [it, added] = by_name_.try_emplace(std::string_view(names_).substr(at));
    if (!added) {  // the first of the name supplies the values
      names_.resize(at);
      continue;
    }
    Ingredient& ingredient = it->second;
    ingredient.row = i;
    ingredient.category = ingred_field(row, IngredField::Category);
    for (size_t k = 0; k < kValues; ++k) {
      try {
        ingredient.values[k] = read_as_shown(ingred_field(row, kLineValues[k].field));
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

DishFigures dish_figures(const Dish& dish, const IngredientIndex& ingredients, FigureLines lines) {
  DishFigures figures;
  Figuring(dish, ingredients, lines == FigureLines::Shown, figures).run();
  return figures;
}

std::string missing_count_text(const std::vector<std::string>& missing) {
  if (missing.empty()) return {};
  return std::string("Не найдено в справочнике: "_cp) + std::to_string(missing.size()) +
         std::string(" ингр."_cp);
}

std::string missing_names_text(const std::vector<std::string>& missing) {
  if (missing.empty()) return {};
  std::string text = missing_line_text() + ": ";
  for (size_t i = 0; i < missing.size(); ++i) text += (i ? ", " : "") + missing[i];
  return text;
}

std::string missing_line_text() {
  return std::string("Нет в справочнике ингредиентов"_cp);
}

}  // namespace tarvela
