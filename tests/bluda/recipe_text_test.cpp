// Taking a pasted recipe line apart: where the amount stands, what names the
// food, and what is only decoration or remark.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "bluda/recipe_text.h"

namespace tarvela {
namespace {

struct LineCase {
  const char* text;
  RecipeLineKind kind;
  const char* name;
  std::optional<double> value;  // none: no amount
  std::optional<Unit> unit;     // none with a value: a bare number
  const char* amount_text = nullptr;
};

constexpr auto kIngredient = RecipeLineKind::Ingredient;
constexpr auto kHeader = RecipeLineKind::Header;
constexpr auto kBlank = RecipeLineKind::Blank;

class RecipeLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(RecipeLineTable, ReadsAsACookWroteIt) {
  const LineCase& c = GetParam();
  SCOPED_TRACE(c.text);
  const RecipeLineText line = read_recipe_line(c.text);
  EXPECT_EQ(line.kind, c.kind);
  EXPECT_EQ(line.name, c.name);
  ASSERT_EQ(line.amount.has_value(), c.value.has_value());
  if (!c.value) return;
  EXPECT_NEAR(static_cast<double>(line.amount->value), *c.value, 1e-9);
  EXPECT_EQ(line.amount->unit_given, c.unit.has_value());
  if (c.unit) {
    EXPECT_EQ(line.amount->unit, *c.unit);
  }
  if (c.amount_text) {
    EXPECT_EQ(line.amount_text, c.amount_text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, RecipeLineTable,
    ::testing::Values(
        // The amount before the name, after it, after a dash or a colon.
        LineCase{"500 г творога", kIngredient, "творога", 500, Unit::Gram, "500 г"},
        LineCase{"Творог — 500 г", kIngredient, "Творог", 500, Unit::Gram, "500 г"},
        LineCase{"Творог – 500 г.", kIngredient, "Творог", 500, Unit::Gram},
        LineCase{"Творог - 500гр", kIngredient, "Творог", 500, Unit::Gram},
        LineCase{"Мука пшеничная: 2 стакана", kIngredient, "Мука пшеничная", 2, Unit::Glass},
        LineCase{"Творог 500 г", kIngredient, "Творог", 500, Unit::Gram},
        LineCase{"Мука—200 г", kIngredient, "Мука", 200, Unit::Gram},
        LineCase{"Лук репчатый\t2 шт", kIngredient, "Лук репчатый", 2, Unit::Piece},
        LineCase{"Лук 1 шт. крупный", kIngredient, "Лук", 1, Unit::Piece},
        // Spoons, fractions, ranges, units alone, bare counts.
        LineCase{"3 ст. л. муки", kIngredient, "муки", 3, Unit::Tablespoon},
        LineCase{"½ ч. л. соды", kIngredient, "соды", 0.5, Unit::Teaspoon, "½ ч. л."},
        LineCase{"Сахар — 1 1/2 стакана", kIngredient, "Сахар", 1.5, Unit::Glass},
        LineCase{"Картофель — 4–5 шт.", kIngredient, "Картофель", 4.5, Unit::Piece, "4–5 шт."},
        LineCase{"2-3 зубчика чеснока", kIngredient, "чеснока", 2.5, Unit::Clove},
        LineCase{"Чеснок — 2 головки", kIngredient, "Чеснок", 2, Unit::Head},
        LineCase{"1 кочан капусты", kIngredient, "капусты", 1, Unit::Head},
        LineCase{"Щепотка соли", kIngredient, "соли", 1, Unit::Pinch},
        LineCase{"Соль — щепотка", kIngredient, "Соль", 1, Unit::Pinch},
        LineCase{"2 яйца", kIngredient, "яйца", 2, std::nullopt},
        LineCase{"Яйца — 3", kIngredient, "Яйца", 3, std::nullopt},
        LineCase{"1,5 кг говядины на кости", kIngredient, "говядины", 1.5, Unit::Kilogram}),
    [](const auto& info) { return "line" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    Decorations, RecipeLineTable,
    ::testing::Values(
        LineCase{"• 2 яйца", kIngredient, "яйца", 2, std::nullopt},
        LineCase{"- 3 ст.л. сахара", kIngredient, "сахара", 3, Unit::Tablespoon},
        LineCase{"— Молоко — 1 л", kIngredient, "Молоко", 1, Unit::Litre},
        LineCase{"* Сметана 20% — 200 г;", kIngredient, "Сметана 20%", 200, Unit::Gram},
        LineCase{"1. Мука — 200 г", kIngredient, "Мука", 200, Unit::Gram},
        LineCase{"2) 1.5 кг картофеля", kIngredient, "картофеля", 1.5, Unit::Kilogram},
        LineCase{"✓ Сливочное масло — 50 г + для смазывания", kIngredient, "Сливочное масло", 50,
                 Unit::Gram},
        LineCase{"  ", kBlank, "", std::nullopt, std::nullopt},
        LineCase{"* * *", kBlank, "", std::nullopt, std::nullopt},
        LineCase{"-------", kBlank, "", std::nullopt, std::nullopt}),
    [](const auto& info) { return "line" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    Parentheses, RecipeLineTable,
    ::testing::Values(
        // Grams in parentheses say more than the count or the glass outside them.
        LineCase{"Сахар — 1 стакан (200 г)", kIngredient, "Сахар", 200, Unit::Gram, "200 г"},
        LineCase{"Фасоль — 1 банка (400 г)", kIngredient, "Фасоль", 400, Unit::Gram},
        LineCase{"Курица (около 1,5 кг)", kIngredient, "Курица", 1.5, Unit::Kilogram},
        LineCase{"Молоко — 500 мл (2 стакана)", kIngredient, "Молоко", 500, Unit::Millilitre},
        LineCase{"Свёкла — 1 шт. (средняя)", kIngredient, "Свёкла", 1, Unit::Piece},
        LineCase{"Изюм (по желанию) — 50 г", kIngredient, "Изюм", 50, Unit::Gram},
        LineCase{"Сметана 15% (для подачи)", kIngredient, "Сметана 15%", std::nullopt,
                 std::nullopt}),
    [](const auto& info) { return "line" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    NoAmount, RecipeLineTable,
    ::testing::Values(
        LineCase{"Соль — по вкусу", kIngredient, "Соль", std::nullopt, std::nullopt},
        LineCase{"соль, перец по вкусу", kIngredient, "соль", std::nullopt, std::nullopt},
        LineCase{"Масло растительное для жарки", kIngredient, "Масло растительное", std::nullopt,
                 std::nullopt},
        LineCase{"Сметана 20%", kIngredient, "Сметана 20%", std::nullopt, std::nullopt},
        LineCase{"Уксус 9%", kIngredient, "Уксус 9%", std::nullopt, std::nullopt},
        LineCase{"Для теста:", kHeader, "", std::nullopt, std::nullopt},
        LineCase{"Для начинки", kHeader, "", std::nullopt, std::nullopt},
        LineCase{"Ингредиенты:", kHeader, "", std::nullopt, std::nullopt}),
    [](const auto& info) { return "line" + std::to_string(info.index); });

TEST(RecipeLine, HeadersDeclareAGlass) {
  for (const char* text : {"Стакан — 250 мл", "1 стакан = 250 мл",
                           "Ингредиенты (стакан 250 мл):", "(стакан объёмом 250 мл)"}) {
    SCOPED_TRACE(text);
    const RecipeLineText line = read_recipe_line(text);
    EXPECT_EQ(line.kind, kHeader);
    ASSERT_TRUE(line.glass_ml);
    EXPECT_EQ(*line.glass_ml, 250);
    EXPECT_FALSE(line.amount);
  }
  // A glass of something, its millilitres given: the line's own glass.
  const RecipeLineText flour = read_recipe_line("Мука — 2 стакана (стакан 250 мл)");
  EXPECT_EQ(flour.kind, kIngredient);
  EXPECT_EQ(flour.name, "Мука");
  ASSERT_TRUE(flour.glass_ml);
  EXPECT_EQ(*flour.glass_ml, 250);
  ASSERT_TRUE(flour.amount);
  EXPECT_EQ(flour.amount->unit, Unit::Glass);
  EXPECT_FALSE(read_recipe_line("Сахар — 1 стакан (200 г)").glass_ml);
  // Millilitres after glasses tell the glass, not the amount.
  const RecipeLineText flour2 = read_recipe_line("Мука — 2 стакана (500 мл)");
  ASSERT_TRUE(flour2.amount);
  EXPECT_EQ(flour2.amount->unit, Unit::Glass);
  EXPECT_EQ(flour2.amount->value, 2);
  ASSERT_TRUE(flour2.glass_ml);
  EXPECT_EQ(*flour2.glass_ml, 250);
}

TEST(RecipeLine, StepsHeaderEndsTheIngredients) {
  for (const char* text : {"Приготовление:", "Способ приготовления", "ПРИГОТОВЛЕНИЕ"}) {
    SCOPED_TRACE(text);
    const RecipeLineText line = read_recipe_line(text);
    EXPECT_EQ(line.kind, kHeader);
    EXPECT_TRUE(line.steps_follow);
  }
  EXPECT_FALSE(read_recipe_line("Для теста:").steps_follow);
}

}  // namespace
}  // namespace tarvela
