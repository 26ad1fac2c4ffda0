// The dish as a value and its figures, read directly: the rows a dish comes
// from and goes back to, the numbers beside the texts, and where a failure
// leaves the figures. What the texts are is checked against the plain walk
// through the dish window (walk_test.cpp).

#include "bluda/dish_figures.h"

#include <gtest/gtest.h>

#include "bluda/nutrition.h"
#include "fakes.h"
#include "store/decimal.h"
#include "store/errors.h"

namespace tarvela {
namespace {

using testing::U;
using testing::W;

TEST(Dish, ComesFromARowAndGoesBackToIt) {
  struct Case {
    TSpravRow row;
    std::optional<Dish> dish;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{"A", "B", "C"}, std::nullopt},  // fewer than 4 fields: no dish
      {{"", "", "", ""}, Dish{}},
      {{"SOUP", "m", "5", "T"}, Dish{"SOUP", {}, "m", "5", "T"}},
      {{"SOUP", "RICE", "100", "MILK", "", "m", "5", "T"},
       Dish{"SOUP", {{"RICE", "100"}, {"MILK", ""}}, "m", "5", "T"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dish_from_row(c.row), c.dish);
    TSprav table;
    table.assign({c.row});
    if (!c.row.empty()) {
      EXPECT_EQ(dish_from_row(table[0]), c.dish);
    }
    if (c.dish) {
      EXPECT_EQ(dish_to_row(*c.dish), c.row);
    }
  }
  // An odd row: the last line's mass is the method's field, as the row's walk reads it.
  EXPECT_EQ(dish_from_row(TSpravRow{"D", "RICE", "m", "5", "T"}),
            (Dish{"D", {{"RICE", "m"}}, "m", "5", "T"}));
}

class Figures : public ::testing::Test {
 protected:
  void SetUp() override {
    ingred_sprav.assign({{W("Молочные"), W("Молоко"), "0", "3.2", "2,8", "4,7", "60", "88"},
                         {W("Крупы"), W("Рис"), "0", "1", "7", "74", "330", "14"},
                         {W("Крупы"), W("РИС"), "0", "9", "9", "9", "999", "9"},
                         {"X", "BAD", "0", "1", "1", "x", "1", "1"}});
  }
  void TearDown() override { ingred_sprav.clear(); }
  static DishFigures figures(std::vector<DishLine> lines) {
    return dish_figures(Dish{W("КАША"), std::move(lines), "", "1", ""}, ingredient_index());
  }
};

TEST_F(Figures, EachLineAndTotalAsTextAndAsTheNumberItReadsAs) {
  const DishFigures f = figures({{W("рис"), "50"}, {W("МОЛОКО"), "150,5"}, {W("соль"), "5"}});
  ASSERT_TRUE(f.ok());
  ASSERT_EQ(f.lines.size(), 3u);
  const LineFigures& rice = f.lines[0];  // the first of the name
  EXPECT_EQ(U(rice.category), "Крупы");
  EXPECT_EQ(U(rice.name), "РИС");
  EXPECT_EQ(rice.shown, (Totals{"50", "0,5", "3,5", "37", "7", "165"}));
  const LineFigures& milk = f.lines[1];
  EXPECT_EQ(milk.shown, (Totals{"150,5", "4,82", "4,21", "7,07", "132,44", "90,3"}));
  const LineFigures& salt = f.lines[2];  // not in the catalogue
  EXPECT_EQ(salt.category, "");
  EXPECT_EQ(salt.shown, (Totals{"5", "0", "0", "0", "0", "0"}));

  EXPECT_EQ(U(f.totals.mass), "205,5г.");
  EXPECT_EQ(f.totals, (Totals{W("205,5г."), "5,32", "7,71", "44,07", "139,44", "255,3"}));
  const auto reads = [](const Totals& t) {
    std::string mass = t.mass;
    if (mass.ends_with(W("г."))) mass.resize(mass.size() - W("г.").size());
    return Amounts{parse_decimal(mass),      parse_decimal(t.fat),
                   parse_decimal(t.protein), parse_decimal(t.carbohydrates),
                   parse_decimal(t.water),   parse_decimal(t.kcal)};
  };
  for (const LineFigures& line : f.lines) EXPECT_EQ(line.amounts, reads(line.shown));
  EXPECT_EQ(f.amounts, reads(f.totals));
  EXPECT_EQ(dish_per_100g(f.amounts), dish_per_100g(f.totals));
}

TEST_F(Figures, ALineOfNoMassKeepsItsValuesPer100GramsAndCountsThem) {
  const DishFigures f = figures({{W("МОЛОКО"), ""}});
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f.lines[0].shown, (Totals{"0", "3,2", "2,8", "4,7", "88", "60"}));
  EXPECT_EQ(f.totals, (Totals{W("0г."), "3,2", "2,8", "4,7", "88", "60"}));
  EXPECT_EQ(f.amounts.fat, parse_decimal("3,2"));
}

TEST_F(Figures, ADishWithoutLinesOrWithoutACatalogueTotalsZeros) {
  const DishFigures none = figures({});
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none.totals, (Totals{W("0г."), "0", "0", "0", "0", "0"}));

  ingred_sprav.clear();
  const DishFigures f = figures({{W("РИС"), "10"}});
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f.lines[0].category, "");
  EXPECT_EQ(f.lines[0].shown, (Totals{"10", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(f.totals.mass, W("10г."));
}

TEST_F(Figures, AFailureLeavesTheFiguresWhereTheDishWindowStops) {
  // In a line: the lines after it are empty, the failing one scaled up to the
  // value that failed, and no totals.
  const DishFigures line = figures({{W("РИС"), "10"}, {"BAD", "100"}, {W("РИС"), "10"}});
  ASSERT_FALSE(line.ok());
  EXPECT_TRUE(line.in_lines);
  EXPECT_EQ(line.failed_line, 1u);
  EXPECT_THROW(line.rethrow_if_failed(), EConvertError);
  EXPECT_EQ(line.lines[1].shown, (Totals{"100", "1", "1", "x", "1", "1"}));
  EXPECT_EQ(line.lines[1].shown.fat, "1");  // scaled: 1 ÷ 100 × 100
  EXPECT_EQ(line.lines[2].name, "");
  EXPECT_EQ(line.totals, Totals{});

  // In the totals: a line of no mass shows its "x" as it stands, and the sum stops there.
  const DishFigures totals = figures({{W("РИС"), ""}, {"BAD", ""}});
  ASSERT_FALSE(totals.ok());
  EXPECT_FALSE(totals.in_lines);
  EXPECT_EQ(totals.lines[1].shown.carbohydrates, "x");
  EXPECT_EQ(totals.lines[1].shown.mass, "0");  // the empty texts read as "0" before the sums
  EXPECT_EQ(totals.totals, Totals{});
  try {
    totals.rethrow_if_failed();
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'x' is not a valid floating point value");
  }
}

TEST_F(Figures, TheIndexFollowsTheCatalogue) {
  const IngredientIndex* first = &ingredient_index();
  EXPECT_EQ(&ingredient_index(), first);
  EXPECT_TRUE(first->current());
  ASSERT_TRUE(first->find_folded(W("МОЛОКО")));
  EXPECT_FALSE(first->find_folded(W("молоко")));  // the key is folded already

  ingred_sprav.set_field(0, 1, W("Кефир"));
  EXPECT_FALSE(first->current());
  EXPECT_FALSE(ingredient_index().find_folded(W("МОЛОКО")));
  EXPECT_EQ(figures({{W("кефир"), "100"}}).totals.kcal, "60");
}

}  // namespace
}  // namespace tarvela
