// The real-recipe set: published ingredient lists, pasted as they stand, each
// line judged against the answer a cook gives (tests/data/recipes/README.md).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bluda/recipe.h"
#include "fakes.h"
#include "store/measures.h"
#include "store/rows.h"

namespace tarvela {
namespace {

using testing::U;
namespace fs = std::filesystem;

struct Answer {
  std::string line;
  bool skipped = false;
  std::string food;  // UTF-8
  long double grams = 0;
};

struct Recipe {
  std::string file;
  std::vector<Answer> answers;
  std::string text() const {
    std::string t;
    for (const Answer& a : answers) t += a.line + "\n";
    return t;
  }
};

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

std::vector<Recipe> read_set() {
  std::vector<Recipe> set;
  for (const auto& entry : fs::directory_iterator(TARVELA_RECIPE_SET)) {
    if (entry.path().extension() != ".txt") continue;
    Recipe r{entry.path().filename().string(), {}};
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      const size_t arrow = line.find(" => ");
      if (arrow == std::string::npos) throw std::runtime_error(r.file + ": no answer: " + line);
      Answer a;
      a.line = line.substr(0, arrow);
      const std::string answer = trimmed(line.substr(arrow + 4));
      if (answer == "-") {
        a.skipped = true;
      } else {
        const size_t bar = answer.find('|');
        if (bar == std::string::npos) throw std::runtime_error(r.file + ": bad answer: " + line);
        a.food = trimmed(answer.substr(0, bar));
        std::string grams = trimmed(answer.substr(bar + 1));
        for (char& c : grams)
          if (c == ',') c = '.';
        a.grams = std::stold(grams);
      }
      r.answers.push_back(std::move(a));
    }
    set.push_back(std::move(r));
  }
  return set;
}

// How near the grams must come: a cook's measures are rougher than a scale.
long double tolerance(const RecipeLine& line) {
  if (!line.read.amount || !line.read.amount->unit_given) return 0.3;
  switch (line.read.amount->unit) {
    case Unit::Gram:
    case Unit::Kilogram:
    case Unit::Millilitre:
    case Unit::Litre:
      return 0.1;
    case Unit::Tablespoon:
    case Unit::Teaspoon:
    case Unit::Glass:
      return 0.2;
    default:
      return 0.3;
  }
}

TEST(RecipeSet, FindsTheFoodOfNineLinesInTenAndKeepsItsShareRight) {
  TSprav ingredients;
  ingredients.read_text(read_file(fs::path(TARVELA_STARTING_DATA) / "ingred.dat"), true, nullptr);
  const fs::path measures_file = fs::path(TARVELA_STARTING_DATA) / "measures.json";
  const bool have_measures = fs::exists(measures_file);
  const Measures table = have_measures ? Measures::from_json(read_file(measures_file)) : Measures();
  RecipeReader reader(ingredients, table);

  const std::vector<Recipe> set = read_set();
  ASSERT_GE(set.size(), 20u);
  size_t lines = 0, right = 0, right_unasked = 0, with_amount = 0, food_right = 0;
  std::ostringstream wrong;
  for (const Recipe& recipe : set) {
    const std::vector<RecipeLine> read = reader.Read(recipe.text());
    ASSERT_EQ(read.size(), recipe.answers.size()) << recipe.file;
    for (size_t i = 0; i < read.size(); ++i) {
      const Answer& want = recipe.answers[i];
      const RecipeLine& got = read[i];
      ++lines;
      const std::string food =
          got.food ? U(ingred_field(ingredients[*got.food], IngredField::Name)) : "";
      if (want.skipped) {
        // Never grams for a line that gives no amount.
        EXPECT_FALSE(got.grams) << recipe.file << ": " << want.line;
        if (!got.grams) ++right, ++right_unasked;
        continue;
      }
      ++with_amount;
      if (food == want.food) ++food_right;
      const bool grams_right =
          got.grams && std::fabs(*got.grams - want.grams) <= tolerance(got) * want.grams;
      if (food == want.food && grams_right) {
        ++right;
        if (got.state == RecipeState::Found) ++right_unasked;
      } else {
        wrong << "  " << recipe.file << ": " << want.line << " -> " << food << " | "
              << (got.grams ? std::to_string(static_cast<double>(*got.grams)) : "-") << " ("
              << state_key(got.state) << ")\n";
      }
    }
  }
  const double share = 100.0 * right / lines;
  const double unasked = 100.0 * right_unasked / lines;
  const double foods = 100.0 * food_right / with_amount;
  std::printf(
      "recipe set: %zu recipes, %zu lines; right %.1f %% (%.1f %% without a question), "
      "foods right %.1f %% of %zu lines with amounts%s\n%s",
      set.size(), lines, share, unasked, foods, with_amount,
      have_measures ? "" : " (no starting measures)", wrong.str().c_str());
  ::testing::Test::RecordProperty("share_right", std::to_string(share));
  EXPECT_GE(foods, 90.0);
  // A floor just under the share as measured with the starting measures (every
  // line), so that a change that loses more than three lines fails; the list
  // above names each line it loses.
  if (have_measures) {
    EXPECT_GE(share, 98.0);
  }
}

}  // namespace
}  // namespace tarvela
