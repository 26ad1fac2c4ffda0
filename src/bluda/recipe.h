#pragma once

// A pasted recipe read into dish lines: each line of the text with the food it
// names in the ingredient catalogue, its grams, and whether it can go into the
// dish as it stands.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bluda/food_match.h"
#include "bluda/recipe_text.h"
#include "store/amount.h"
#include "store/measures.h"
#include "store/tables.h"

namespace tarvela {

enum class RecipeState {
  Found,      // «найдено»: a food and its grams
  Ambiguous,  // «уточните»: several foods fit, or the food has no such measure
  Skipped,    // «пропущено»: no amount, a header, an empty or decoration line
  NotFound,   // «не найдено»: no food of the catalogue fits
};

struct RecipeLine {
  std::string text;  // as pasted, UTF-8
  RecipeLineText read;
  std::vector<size_t> foods;   // the ingredient rows that fit, best first
  std::optional<size_t> food;  // the one taken: the best, or the user's choice
  std::optional<long double> grams;
  RecipeState state = RecipeState::Skipped;
  long double glass_ml = kGlassMillilitres;  // the glass that holds for the line
};

// The grams of an amount of a food (its name and category, Windows-1251) in a
// recipe whose glass holds glass_ml; nullopt when the measures lack its unit.
// A bare number counts pieces when it is small («2 яйца», «Яйца — 3») and
// grams otherwise («Мука — 200»).
std::optional<long double> recipe_grams(const Measures& measures, std::string_view name,
                                        std::string_view category, const Amount& amount,
                                        long double glass_ml = kGlassMillilitres);

// «найдено», «уточните», «пропущено», «не найдено» (Windows-1251), and the
// names the command line prints.
std::string state_caption(RecipeState state);
const char* state_key(RecipeState state);

// Grams as a dish line stores them: a decimal comma, at most one decimal.
std::string grams_text(long double grams);

class RecipeReader {
 public:
  RecipeReader(const TSprav& ingredients, const Measures& measures);

  // Each line of the text, in order; a text ending in a line break has no
  // line after it.
  std::vector<RecipeLine> Read(std::string_view utf8_text);
  // The user takes another of the line's foods (or any ingredient row): the
  // line is settled, when its grams are known.
  void Choose(RecipeLine& line, size_t row) const;
  // The user gives the grams of a line that has a food.
  static void SetGrams(RecipeLine& line, long double grams);

  // Whether the line goes into the dish: found, or settled by the user.
  static bool Addable(const RecipeLine& line) { return line.state == RecipeState::Found; }

 private:
  FoodMatcher& Matcher();
  void Weigh(RecipeLine& line, bool sure) const;

  const TSprav& ingredients_;
  const Measures& measures_;
  std::unique_ptr<FoodMatcher> matcher_;
};

}  // namespace tarvela
