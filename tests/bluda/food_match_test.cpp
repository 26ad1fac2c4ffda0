// Which catalogue food a recipe's words name, on the starting catalogue.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bluda/food_match.h"
#include "fakes.h"
#include "store/cp1251.h"
#include "store/rows.h"
#include "store/tables.h"

namespace tarvela {
namespace {

using testing::U;
using testing::W;

const TSprav& starting_ingredients() {
  static const TSprav table = [] {
    TSprav t;
    t.read_text(read_file(std::filesystem::path(TARVELA_STARTING_DATA) / "ingred.dat"), true,
                nullptr);
    return t;
  }();
  return table;
}

struct MatchCase {
  const char* text;
  const char* food;  // "" for none, "*" for any
  bool sure;
};

class FoodMatchTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(FoodMatchTable, FindsTheFoodACookMeans) {
  static FoodMatcher matcher(starting_ingredients());
  const MatchCase& c = GetParam();
  SCOPED_TRACE(c.text);
  const FoodMatch m = matcher.Match(W(c.text));
  if (!*c.food) {
    EXPECT_FALSE(m.found());
    return;
  }
  ASSERT_TRUE(m.found());
  if (std::string(c.food) != "*") {
    EXPECT_EQ(U(ingred_field(starting_ingredients()[m.rows.front()], IngredField::Name)), c.food);
  }
  EXPECT_EQ(m.sure, c.sure);
}

INSTANTIATE_TEST_SUITE_P(
    Inflections, FoodMatchTable,
    ::testing::Values(
        MatchCase{"творога", "Творог 4%", true}, MatchCase{"яйца", "Яйцо куриное", true},
        MatchCase{"ЯИЦ", "Яйцо куриное", true}, MatchCase{"муки", "Мука пшеничная", true},
        MatchCase{"пшеничной муки", "Мука пшеничная", true},
        MatchCase{"ржаной муки", "Мука ржаная", true}, MatchCase{"луковицы", "Лук репчатый", true},
        MatchCase{"картофелины", "Картофель", true}, MatchCase{"огурец", "Огурцы", true},
        MatchCase{"солёных огурцов", "Огурцы солёные", true},
        MatchCase{"соленых огурцов", "Огурцы солёные", true}, MatchCase{"чеснока", "Чеснок", true},
        MatchCase{"сливочного масла", "Масло сливочное", true}, MatchCase{"свеклы", "Свёкла", true},
        MatchCase{"гречневая крупа", "Гречка (крупа)", true},
        MatchCase{"куриное филе", "Куриное филе", true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    Preferences, FoodMatchTable,
    ::testing::Values(
        // The plainer food: the fewest words besides those the text says.
        MatchCase{"рис", "Рис (крупа)", true}, MatchCase{"картофель", "Картофель", true},
        MatchCase{"вода", "Вода", true}, MatchCase{"сметана", "Сметана 20%", true},
        MatchCase{"молоко", "Молоко 3,2%", true},
        // A fat level or a form in the text: the food that says it, or the nearest level.
        MatchCase{"творог 2%", "Творог 2%", true}, MatchCase{"творог 9%", "Творог 4%", true},
        MatchCase{"творог 0%", "Творог обезжиренный", true},
        MatchCase{"молоко 2,5%", "Молоко 2%", true}, MatchCase{"рис отварной", "Рис варёный", true},
        MatchCase{"картофель отварной", "Картофель отварной", true},
        MatchCase{"свежие томаты", "Помидоры", true},
        MatchCase{"томатная паста", "Томатная паста", true},
        // What a Russian cook means by a name the catalogue lacks.
        MatchCase{"растительное масло", "Масло подсолнечное", true},
        MatchCase{"масло растительное рафинированное", "Масло подсолнечное", true},
        MatchCase{"сахарный песок", "Сахар", true},
        MatchCase{"болгарский перец", "Перец сладкий красный", true},
        MatchCase{"чёрный перец", "Перец чёрный молотый", true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(Doubts, FoodMatchTable,
                         ::testing::Values(
                             // Words left over and several foods alike: the user is asked.
                             MatchCase{"мясной бульон", "*", false},
                             MatchCase{"масло", "Масло сливочное", true},
                             MatchCase{"ванилин", "", false}, MatchCase{"агава", "", false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(FoodMatch, OffersTheOthersThatFit) {
  FoodMatcher matcher(starting_ingredients());
  const FoodMatch m = matcher.Match(W("мука"));
  ASSERT_GE(m.rows.size(), 5u);
  EXPECT_LE(m.rows.size(), kMaxFoodChoices);
  for (size_t row : m.rows)
    EXPECT_EQ(U(ingred_field(starting_ingredients()[row], IngredField::Name)).rfind("Мука", 0), 0u);
}

TEST(FoodMatch, FollowsTheCatalogue) {
  TSprav t;
  t.assign({{W("Молочные продукты"), W("Творог 5%"), "0", "5", "16", "3", "121", "74"}});
  FoodMatcher matcher(t);
  EXPECT_TRUE(matcher.Current(t));
  t.push_back({W("Бакалея"), W("Сахар"), "0", "0", "0", "100", "399", "0"});
  EXPECT_FALSE(matcher.Current(t));
  FoodMatcher again(t);
  const FoodMatch m = again.Match(W("сахара"));
  ASSERT_TRUE(m.found());
  EXPECT_EQ(m.rows.front(), 1u);
  EXPECT_FALSE(again.Match(W("")).found());
  EXPECT_FALSE(again.Match(W("100 %")).found());
}

}  // namespace
}  // namespace tarvela
