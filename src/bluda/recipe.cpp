#include "bluda/recipe.h"

#include <cmath>
#include <cstdio>

#include "store/cp1251.h"
#include "store/literal.h"
#include "store/rows.h"

namespace tarvela {
namespace {

// Below this a bare number is a count: nobody writes «Мука — 15» for grams.
constexpr long double kLargestCount = 20;

}  // namespace

std::optional<long double> recipe_grams(const Measures& measures, std::string_view name,
                                        std::string_view category, const Amount& amount,
                                        long double glass_ml) {
  Amount a = amount;
  if (!a.unit_given) {
    if (a.value >= kLargestCount) return a.value;
    a.unit = Unit::Piece;
  }
  if (a.unit == Unit::Glass && glass_ml != kGlassMillilitres) {
    const auto glass = measures.find(name, category, Unit::Glass);
    if (!glass) return std::nullopt;
    return a.value * glass->grams * glass_ml / kGlassMillilitres;
  }
  return amount_grams(measures, name, category, a).grams;
}

std::string state_caption(RecipeState state) {
  switch (state) {
    case RecipeState::Found:
      return s("найдено"_cp);
    case RecipeState::Ambiguous:
      return s("уточните"_cp);
    case RecipeState::Skipped:
      return s("пропущено"_cp);
    case RecipeState::NotFound:
      break;
  }
  return s("не найдено"_cp);
}

const char* state_key(RecipeState state) {
  switch (state) {
    case RecipeState::Found:
      return "found";
    case RecipeState::Ambiguous:
      return "ambiguous";
    case RecipeState::Skipped:
      return "skipped";
    case RecipeState::NotFound:
      break;
  }
  return "not_found";
}

std::string grams_text(long double grams) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1Lf", std::round(grams * 10) / 10);
  std::string text = buf;
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

RecipeReader::RecipeReader(const TSprav& ingredients, const Measures& measures)
    : ingredients_(ingredients), measures_(measures) {}

FoodMatcher& RecipeReader::Matcher() {
  if (!matcher_ || !matcher_->Current(ingredients_))
    matcher_ = std::make_unique<FoodMatcher>(ingredients_);
  return *matcher_;
}

void RecipeReader::Weigh(RecipeLine& line, bool sure) const {
  line.grams.reset();
  if (!line.read.amount) {
    line.state = RecipeState::Skipped;
    return;
  }
  if (!line.food) {
    // Grams are grams whatever the food; the line still waits for one.
    if (is_mass_unit(line.read.amount->unit) && line.read.amount->unit_given)
      line.grams = recipe_grams(measures_, {}, {}, *line.read.amount);
    line.state = RecipeState::NotFound;
    return;
  }
  const RowView food = ingredients_[*line.food];
  line.grams =
      recipe_grams(measures_, ingred_field(food, IngredField::Name),
                   ingred_field(food, IngredField::Category), *line.read.amount, line.glass_ml);
  line.state = sure && line.grams ? RecipeState::Found : RecipeState::Ambiguous;
}

std::vector<RecipeLine> RecipeReader::Read(std::string_view utf8_text) {
  std::vector<RecipeLine> lines;
  long double glass_ml = kGlassMillilitres;
  bool steps = false;
  size_t start = 0;
  while (start < utf8_text.size()) {
    size_t end = utf8_text.find('\n', start);
    if (end == std::string_view::npos) end = utf8_text.size();
    RecipeLine line;
    line.text = std::string(utf8_text.substr(start, end - start));
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    start = end + 1;

    line.read = read_recipe_line(line.text);
    if (line.read.kind == RecipeLineKind::Header) {
      if (line.read.glass_ml) glass_ml = *line.read.glass_ml;
      if (line.read.steps_follow) steps = true;
    }
    line.glass_ml = line.read.glass_ml.value_or(glass_ml);
    if (line.read.kind != RecipeLineKind::Ingredient || steps) {
      line.read.amount.reset();
      line.state = RecipeState::Skipped;
      lines.push_back(std::move(line));
      continue;
    }
    const FoodMatch match = Matcher().Match(utf8_to_cp1251_lossy(line.read.name));
    line.foods = match.rows;
    // A food is taken only for a line with an amount: «Сырники» over the list
    // names no cheese.
    if (match.found() && line.read.amount) line.food = match.rows.front();
    Weigh(line, match.sure);
    lines.push_back(std::move(line));
  }
  return lines;
}

void RecipeReader::Choose(RecipeLine& line, size_t row) const {
  if (row >= ingredients_.size() || line.read.kind != RecipeLineKind::Ingredient) return;
  line.food = row;
  if (line.read.amount) Weigh(line, true);
}

void RecipeReader::SetGrams(RecipeLine& line, long double grams) {
  if (!line.food || line.read.kind != RecipeLineKind::Ingredient || !std::isfinite(grams) ||
      grams < 0)
    return;
  line.grams = grams;
  line.state = RecipeState::Found;
}

}  // namespace tarvela
