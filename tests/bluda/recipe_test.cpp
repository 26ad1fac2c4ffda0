// A pasted recipe read into dish lines: states, grams and the user's choices.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "bluda/recipe.h"
#include "fakes.h"
#include "store/rows.h"

namespace tarvela {
namespace {

using testing::U;
using testing::W;

class RecipeTest : public ::testing::Test {
 protected:
  RecipeTest() {
    foods.assign({
        {W("Молочные продукты"), W("Творог 4%"), "0", "4", "11", "3", "98", "80"},
        {W("Молочные продукты"), W("Творог 2%"), "0", "2", "12", "4", "86", "81"},
        {W("Яйца"), W("Яйцо куриное"), "0", "10", "13", "1", "143", "76"},
        {W("Мука и крахмал"), W("Мука пшеничная"), "0", "1", "10", "76", "364", "12"},
        {W("Мука и крахмал"), W("Мука пшеничная хлебопекарная"), "0", "2", "13", "72", "361", "13"},
        {W("Мука и крахмал"), W("Мука ржаная"), "0", "2", "9", "75", "357", "10"},
        {W("Молочные продукты"), W("Молоко 3,2%"), "0", "3", "3", "5", "60", "88"},
        {W("Бакалея"), W("Соль"), "0", "0", "0", "0", "0", "0"},
        {W("Бакалея"), W("Сахар"), "0", "0", "0", "100", "399", "0"},
        {W("Бульоны"), W("Бульон куриный"), "0", "1", "2", "0", "15", "96"},
        {W("Бульоны"), W("Бульон говяжий"), "0", "1", "2", "0", "15", "96"},
    });
    const std::pair<std::pair<const char*, Unit>, long double> table[] = {
        {{"Яйцо куриное", Unit::Piece}, 55},    {{"Мука пшеничная", Unit::Tablespoon}, 25},
        {{"Мука пшеничная", Unit::Glass}, 130}, {{"Молоко 3,2%", Unit::Millilitre}, 1.03L},
        {{"Сахар", Unit::Glass}, 180},          {{"Соль", Unit::Teaspoon}, 7}};
    for (const auto& [what, grams] : table)
      measures.set_food_measure(W(what.first), what.second, grams);
  }

  TSprav foods;
  Measures measures;
};

std::string food_of(const TSprav& foods, const RecipeLine& line) {
  return line.food ? U(ingred_field(foods[*line.food], IngredField::Name)) : "";
}

TEST_F(RecipeTest, EachLineGetsAState) {
  RecipeReader reader(foods, measures);
  const auto lines = reader.Read(
      "Для теста:\n"
      "• 500 г творога\n"
      "2 яйца\n"
      "3 ст. л. муки\n"
      "соль по вкусу\n"
      "\n"
      "Ванилин — 1 г\n"
      "Мука ржаная — 2 ст. л.\n"
      "Мясной бульон — 1 л\n"
      "Сахар — 200 г\n");
  ASSERT_EQ(lines.size(), 10u);
  struct Expect {
    RecipeState state;
    const char* food;
    std::optional<long double> grams;
  };
  const Expect want[] = {
      {RecipeState::Skipped, "", std::nullopt},
      {RecipeState::Found, "Творог 4%", 500},
      {RecipeState::Found, "Яйцо куриное", 110},
      {RecipeState::Found, "Мука пшеничная", 75},
      {RecipeState::Skipped, "", std::nullopt},  // no amount: never grams
      {RecipeState::Skipped, "", std::nullopt},
      {RecipeState::NotFound, "", 1},
      {RecipeState::Ambiguous, "Мука ржаная", std::nullopt},  // no spoon of rye flour
      {RecipeState::Ambiguous, "Бульон куриный", std::nullopt},
      {RecipeState::Found, "Сахар", 200},
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].text);
    EXPECT_EQ(lines[i].state, want[i].state);
    EXPECT_EQ(food_of(foods, lines[i]), want[i].food);
    EXPECT_EQ(lines[i].grams, want[i].grams);
  }
  EXPECT_EQ(lines[1].text, "• 500 г творога");
  EXPECT_EQ(lines[2].foods.front(), 2u);
}

TEST_F(RecipeTest, AGlassTheRecipeDeclaresHoldsForTheLinesAfterIt) {
  RecipeReader reader(foods, measures);
  const auto lines = reader.Read(
      "1 стакан сахара\n"
      "Стакан — 250 мл\n"
      "1 стакан сахара\n"
      "1 стакан молока\n"
      "Мука — 1 стакан\n"
      "Мука — 2 стакана (300 мл)\n");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].grams, 180);
  EXPECT_EQ(lines[1].state, RecipeState::Skipped);
  EXPECT_EQ(lines[2].grams, 225);  // the measures' 200 ml glass, scaled
  EXPECT_NEAR(static_cast<double>(*lines[3].grams), 257.5, 1e-9);  // by the milk's density
  EXPECT_EQ(lines[4].grams, 162.5);
  EXPECT_EQ(lines[5].grams, 195);  // its own glass of 150 ml
}

TEST_F(RecipeTest, MillilitresAndLitresGoByDensity) {
  RecipeReader reader(foods, measures);
  const auto lines = reader.Read("Молоко — 0,5 л\r\nмолоко 200 мл\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(static_cast<double>(*lines[0].grams), 515, 1e-9);
  EXPECT_NEAR(static_cast<double>(*lines[1].grams), 206, 1e-9);
  EXPECT_EQ(lines[1].text, "молоко 200 мл");
}

TEST_F(RecipeTest, CookingStepsAfterTheirHeaderAreSkipped) {
  RecipeReader reader(foods, measures);
  const auto lines = reader.Read("Сахар — 100 г\nПриготовление:\n1. Добавить 200 г муки.\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].state, RecipeState::Found);
  EXPECT_EQ(lines[2].state, RecipeState::Skipped);
  EXPECT_FALSE(lines[2].grams);
}

TEST_F(RecipeTest, TheUserSettlesADoubtfulLine) {
  RecipeReader reader(foods, measures);
  auto lines = reader.Read("Мясной бульон — 500 г\nМука ржаная — 2 ст. л.\nсоль по вкусу");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_FALSE(RecipeReader::Addable(lines[0]));
  reader.Choose(lines[0], 10);  // the beef one
  EXPECT_TRUE(RecipeReader::Addable(lines[0]));
  EXPECT_EQ(food_of(foods, lines[0]), "Бульон говяжий");
  EXPECT_EQ(lines[0].grams, 500);

  // The measure is missing: the user gives the grams.
  reader.Choose(lines[1], 5);
  EXPECT_EQ(lines[1].state, RecipeState::Ambiguous);
  RecipeReader::SetGrams(lines[1], 20);
  EXPECT_TRUE(RecipeReader::Addable(lines[1]));

  // A line without an amount goes in only with the food and the grams the user gives.
  EXPECT_FALSE(RecipeReader::Addable(lines[2]));
  EXPECT_FALSE(lines[2].food);
  EXPECT_EQ(lines[2].foods.front(), 7u);
  RecipeReader::SetGrams(lines[2], 5);
  EXPECT_FALSE(RecipeReader::Addable(lines[2]));
  reader.Choose(lines[2], 7);
  EXPECT_EQ(lines[2].state, RecipeState::Skipped);
  RecipeReader::SetGrams(lines[2], 5);
  EXPECT_TRUE(RecipeReader::Addable(lines[2]));
  EXPECT_EQ(lines[2].grams, 5);
}

TEST(RecipeGrams, BareNumbersCountPiecesWhenSmall) {
  Measures eggs;
  eggs.set_food_measure(W("Яйцо"), Unit::Piece, 55);
  auto grams = [&](const char* text) {
    return recipe_grams(eggs, W("Яйцо"), "", *parse_amount(text));
  };
  EXPECT_EQ(grams("3"), 165);
  EXPECT_EQ(grams("2-3"), 137.5);
  EXPECT_EQ(grams("200"), 200);
  EXPECT_EQ(grams("0,5 кг"), 500);
  EXPECT_FALSE(grams("2 ст. л."));
}

TEST(RecipeGrams, TextAsADishLineStoresIt) {
  EXPECT_EQ(grams_text(165), "165");
  EXPECT_EQ(grams_text(12.25L), "12,3");
  EXPECT_EQ(grams_text(0.04L), "0");
  EXPECT_EQ(grams_text(257.5L), "257,5");
}

}  // namespace
}  // namespace tarvela
