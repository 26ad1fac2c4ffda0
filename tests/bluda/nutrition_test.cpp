// Where a dish's energy comes from, its values per 100 g, and the shares of a
// day's reference, computed from the totals the dish window shows.

#include "bluda/nutrition.h"

#include "bluda_fixture.h"

namespace tarvela::testing {
namespace {

using ::testing::ElementsAre;

// Per 100 g: fat, protein, carbohydrates, kcal.
constexpr std::string_view kIngredients =
    "Жиры|Масло сливочное|0|82,5|0,5|0,8|748|16#\n"
    "Сахар|Сахар|0|0|0|99,8|399|0,1#\n"
    "Крупы|Смесь|0|10|20|30|290|40#\n"
    "Напитки|Вода|0|0|0|0|0|100#\n"
    "Хлеб|Хлебец|0|1|10|60|100|8#\n"
    "Хлеб|Хлебец 335|0|1|10|60|335|8#\n"
    "Хлеб|Хлебец 345|0|1|10|60|345|8#\n"
    "Хлеб|Хлебец 332|0|1|10|60|332|8#\n"
    "Хлеб|Хлебец 333|0|1|10|60|333|8#\n"
    "Хлеб|Хлебец 246|0|1|10|60|246|8#\n"
    "Хлеб|Хлебец 245|0|1|10|60|245|8#\n"
    "Напитки|Вино|0|0|0|0|70|88#\n";

class DishNutrition : public BludaTest {
 protected:
  void SetUp() override {
    BludaTest::SetUp();
    Ingredients(kIngredients);
  }
  // The totals of a dish of one line, as the window shows them.
  tarvela::Totals Shown(const std::string& line) {
    Dishes("Д|" + line + "|||#\n");
    form->FormShow();
    Select(0);
    return form->ShownTotals();
  }
};

TEST_F(DishNutrition, TheEnergySplitOfTheUsualDishes) {
  struct Case {
    const char* line;            // ingredient|mass
    std::array<int, 3> percent;  // protein, fat, carbohydrates
    const char* note;
  };
  const Case cases[] = {
      // 2 + 742,5 + 3,2 kcal: the point left over goes to the largest remainder.
      {"МАСЛО СЛИВОЧНОЕ|200", {0, 99, 1}, ""},
      {"САХАР|50", {0, 0, 100}, ""},
      // 80 + 90 + 120 kcal: 27,6 %, 31,0 %, 41,4 %.
      {"СМЕСЬ|100", {28, 31, 41}, ""},
      // 289 kcal by composition: stated more than 43,35 above or below it is noted.
      {"ХЛЕБЕЦ|100", {14, 3, 83}, "по составу: 289 ккал"},
      {"ХЛЕБЕЦ 332|100", {14, 3, 83}, ""},
      {"ХЛЕБЕЦ 333|100", {14, 3, 83}, "по составу: 289 ккал"},
      {"ХЛЕБЕЦ 335|100", {14, 3, 83}, "по составу: 289 ккал"},
      {"ХЛЕБЕЦ 246|100", {14, 3, 83}, ""},
      {"ХЛЕБЕЦ 245|100", {14, 3, 83}, "по составу: 289 ккал"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const EnergySplit split = split_energy(read_amounts(Shown(c.line)));
    EXPECT_FALSE(split.empty());
    EXPECT_EQ(split.percent, c.percent);
    EXPECT_EQ(U(composed_note(split)), c.note);
  }
  const EnergySplit mixed = split_energy(read_amounts(Shown("СМЕСЬ|100")));
  EXPECT_THAT(mixed.kcal, ElementsAre(80, 90, 120));
  EXPECT_EQ(U(energy_description(mixed)), "Белки 28 %, Жиры 31 %, Углеводы 41 %");
}

TEST_F(DishNutrition, NoEnergyGivesAnEmptyBarThatSaysSo) {
  for (const char* line : {"ВОДА|250", "ВОДА|0", "НЕТ ТАКОГО|100"}) {
    SCOPED_TRACE(line);
    const EnergySplit split = split_energy(read_amounts(Shown(line)));
    EXPECT_TRUE(split.empty());
    EXPECT_EQ(split.percent, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(U(composed_note(split)), "");
    EXPECT_EQ(U(energy_description(split)), "Нет энергии из белков, жиров и углеводов");
  }
  // Energy stated with none from the three (alcohol): the bar is empty, the note says why.
  const EnergySplit wine = split_energy(read_amounts(Shown("ВИНО|100")));
  EXPECT_TRUE(wine.empty());
  EXPECT_EQ(U(composed_note(wine)), "по составу: 0 ккал");
  EXPECT_EQ(U(energy_description(wine)),
            "Нет энергии из белков, жиров и углеводов; по составу: 0 ккал");
  // A dish without lines reads "0г.": nothing divides by its mass.
  Dishes("Д|||#\n");
  form->FormShow();
  Select(0);
  EXPECT_EQ(form->Label8.Caption(), W("0г."));
  EXPECT_EQ(dish_per_100g(form->ShownTotals()), (tarvela::Totals{"100", "0", "0", "0", "0", "0"}));
}

TEST_F(DishNutrition, ValuesPer100GramsComeFromTheTotalsAndTheMassLabel) {
  // Butter 200 g and sugar 150 g: 350 g in all; fat 165, kcal 1496 + 598,5.
  Dishes("Д|МАСЛО СЛИВОЧНОЕ|200|САХАР|150|||#\n");
  form->FormShow();
  Select(0);
  const tarvela::Totals shown = form->ShownTotals();
  EXPECT_EQ(U(shown.mass), "350г.");
  const tarvela::Totals per_100g = dish_per_100g(shown);
  EXPECT_EQ(per_100g.mass, "100");
  EXPECT_EQ(U(per_100g.fat), "47,14");  // 165 × 100 ÷ 350 = 47,142…
  EXPECT_EQ(U(per_100g.protein), "0,29");
  EXPECT_EQ(U(per_100g.carbohydrates), "43,23");
  EXPECT_EQ(U(per_100g.kcal), "598,43");
  EXPECT_EQ(U(per_100g.water), "9,19");
}

TEST(DailyShares, EachTotalAgainstTheReferenceIntakes) {
  struct Case {
    Amounts amounts;
    DailyShares shares;
  };
  const Case cases[] = {
      {{100, 82.5L, 0.5L, 0.8L, 16, 748}, {37, 118, 0, 1}},
      {{500, 35, 50, 260, 300, 2000}, {100, 50, 100, 100}},
      {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}},
      {{10, 7, 5, 26, 8, 200}, {10, 10, 10, 10}},
  };
  for (const auto& c : cases) {
    const DailyShares s = daily_shares(c.amounts);
    EXPECT_EQ(s.kcal, c.shares.kcal);
    EXPECT_EQ(s.fat, c.shares.fat);
    EXPECT_EQ(s.carbohydrates, c.shares.carbohydrates);
    EXPECT_EQ(s.protein, c.shares.protein);
  }
  EXPECT_EQ(U(daily_share_text(21)), "21 % суточной нормы");
  const std::string note = U(daily_reference_note());
  for (const char* named : {"2000 ккал", "70 г", "260 г", "50 г", "1169/2011"})
    EXPECT_NE(note.find(named), std::string::npos) << named;
}

}  // namespace
}  // namespace tarvela::testing
