#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "bluda/nutrition.h"
#include "calc_fixture.h"

namespace tarvela::testing {
namespace {

using ::testing::ElementsAre;

class CalcDishes : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ingred_sprav.assign({
        Ingredient("Молочные", "Сметана", "12,5", "2,8", "3,2", "206", "72,7"),
        Ingredient("Напитки", "Вода", "0", "0", "0", "0", "100"),
        Ingredient("Масла", "Масло", "0,025"),
    });
    bluda_sprav.assign({
        Dish("Соус", {"Сметана", "100", "вода", "250"}),  // 350 g, fat 12,5
        Dish("Масло 40", {"Масло", "40"}),                // 40 g, fat 0,01
        Dish("Пусто", {}),                                // no mass at all
    });
  }
};

TEST_F(CalcDishes, ShowListsEveryDishPer100GramsThroughTheHiddenDishWindow) {
  form->ShowModal();
  const ui::StringGrid& g = form->StringGrid2;
  ASSERT_EQ(g.RowCount(), 4);
  // 12,5 × 100 ÷ 350 = 3,5714…; the name as the dish window's upper-case field shows it.
  EXPECT_THAT(GridRow(g, 1), ElementsAre("СОУС", "100", "3,57", "92,2", "0,91", "0,8", "58,86"));
  // 0,01 × 100 ÷ 40 is an exact half at extended precision: the even neighbour.
  EXPECT_THAT(GridRow(g, 2), ElementsAre("МАСЛО 40", "100", "0,02", "0", "0", "0", "0"));
  EXPECT_THAT(GridRow(g, 3), ElementsAre("ПУСТО", "100", "0", "0", "0", "0", "0"));
  EXPECT_TRUE(g.Enabled());
  EXPECT_TRUE(fakes.messages->shown.empty());
  EXPECT_FALSE(bludo_form->Visible());
  EXPECT_THAT(fakes.runner->shown, ElementsAre(form));
  // The dish window is left on the last dish.
  EXPECT_EQ(bludo_form->ListBox1.ItemIndex(), 2);
  EXPECT_EQ(U(bludo_form->Edit1.Text()), "ПУСТО");
}

// The dish table says of each dish what the dish window says of its lines.
TEST_F(CalcDishes, ADishWithAMissingIngredientIsMarkedInTheDishTable) {
  bluda_sprav.push_back(Dish("Сырники", {"Творог", "200", "Сметана", "50", "Яйцо", "40"}));
  form->ShowModal();
  EXPECT_EQ(form->DishMissing(1), "");
  EXPECT_EQ(U(form->DishMissing(4)), "Нет в справочнике ингредиентов: ТВОРОГ, ЯЙЦО");
  EXPECT_EQ(form->DishMissing(5), "");  // beyond the table
}

TEST_F(CalcDishes, DrivingTheDishWindowAsksNothingAndLeavesNoChange) {
  // The user left the dish window with "Нет": its edits stay in memory until
  // the window is shown again, here by the calculator.
  bludo_form->FormShow();
  bludo_form->ListBox1.UserSelect(0);
  bludo_form->Edit1.UserEdited(W("СОУС ГУСТОЙ"));
  fakes.messages->answers = {ui::MessageService::Answer::No};
  ASSERT_TRUE(bludo_form->CloseQuery());
  fakes.messages->questions.clear();
  form->ShowModal();
  EXPECT_TRUE(fakes.messages->questions.empty());
  EXPECT_FALSE(bludo_form->Modified());
  EXPECT_EQ(U(bluda_sprav[0][0]), "Соус");  // nothing saved
}

TEST_F(CalcDishes, AddingADishScalesItsValuesPer100Grams) {
  form->ShowModal();
  AddDish(1, "200");
  EXPECT_THAT(Item(1), ElementsAre("СОУС", "200", "7,14", "184,4", "1,82", "1,6", "117,72"));
  AddDish(3, "150");  // a dish of no mass adds zeros
  EXPECT_THAT(Item(2), ElementsAre("ПУСТО", "150", "0", "0", "0", "0", "0"));
  EXPECT_EQ(Totals(), (std::vector<std::string>{"350", "7,14", "1,6", "1,82", "184,4", "117,72"}));
}

TEST_F(CalcDishes, EnterInTheDishTableAddsTheCurrentDish) {
  form->ShowModal();
  form->StringGrid2.UserSelect(0, 2);
  AnswerMass("100");
  form->StringGrid2.UserKey(ui::kEnter);
  EXPECT_EQ(Item(1)[0], "МАСЛО 40");
  EXPECT_EQ(Item(1)[2], "0,02");
  char other = 'x';
  form->StringGrid2KeyPress(other);
  EXPECT_EQ(other, 'x');
  EXPECT_EQ(MassDialogShows(), 1);
}

TEST_F(CalcDishes, WithASearchAnAddTakesTheItemTheSearchShows) {
  form->ShowModal();
  // Row 1 of each table is current and hidden by the search: the first row shown is added.
  form->Search1.SetText(W("масло"));
  AnswerMass("40");
  form->SpeedButton1.UserClick();
  form->Search2.SetText(W("масло"));
  AnswerMass("100");
  char enter = ui::kEnter;
  form->StringGrid2KeyPress(enter);
  ASSERT_EQ(form->StringGrid3.RowCount(), 3);
  EXPECT_EQ(Item(1)[0], "Масло");
  EXPECT_EQ(Item(1)[2], "0,01");
  EXPECT_EQ(Item(2)[0], "МАСЛО 40");

  // A row the user picks among those shown is the one added.
  form->Search1.SetText(W("а"));
  AddIngredient(2, "10");
  EXPECT_EQ(Item(3)[0], "Вода");

  // A search that shows nothing offers nothing: no mass is asked for.
  const int asked = MassDialogShows();
  form->Search1.SetText(W("нет такого"));
  form->Search2.SetText(W("нет такого"));
  form->SpeedButton1.UserClick();
  form->SpeedButton2.UserClick();
  EXPECT_EQ(MassDialogShows(), asked);
  EXPECT_EQ(form->StringGrid3.RowCount(), 4);
}

TEST_F(CalcDishes, DishThatFailsIsReportedOnceAndTheTablesStayUsable) {
  form->ShowModal();
  bluda_sprav.set_field(1, 2, "4.0");  // a mass written with a point
  form->ShowModal();
  EXPECT_THAT(fakes.messages->texts(), ElementsAre("'4.0' is not a valid floating point value."));
  // The dish before it stays listed; the rest of the last showing is gone.
  ASSERT_EQ(form->StringGrid2.RowCount(), 2);
  EXPECT_EQ(U(form->StringGrid2.Cell(0, 1)), "СОУС");
  EXPECT_EQ(form->StringGrid2.Cell(0, 2), "");
  for (const ui::StringGrid* grid : {&form->StringGrid1, &form->StringGrid2, &form->StringGrid3})
    EXPECT_TRUE(grid->Enabled()) << grid->Name();
  AddDish(1, "100");
  EXPECT_EQ(Item(1)[0], "СОУС");
}

TEST_F(CalcDishes, ADishThatFailsIsReportedAtEveryShowingUntilItIsMended) {
  bluda_sprav.set_field(1, 2, "x");
  for (int showing = 0; showing < 2; ++showing) {
    form->ShowModal();
    EXPECT_EQ(fakes.messages->texts().size(), static_cast<size_t>(showing) + 1);
    EXPECT_EQ(form->StringGrid2.RowCount(), 2);
    EXPECT_EQ(U(bludo_form->Edit1.Text()), "МАСЛО 40");  // the dish window holds the failing dish
  }
  bluda_sprav.set_field(1, 2, "40");
  form->ShowModal();
  EXPECT_EQ(fakes.messages->texts().size(), 2u);
  EXPECT_EQ(form->StringGrid2.RowCount(), 4);
  EXPECT_EQ(U(bludo_form->Edit1.Text()), "ПУСТО");
}

TEST_F(CalcDishes, FailureOnTheFirstDishLeavesNoDishToAdd) {
  bluda_sprav.set_field(0, 2, "x");
  form->ShowModal();
  EXPECT_EQ(fakes.messages->texts().size(), 1u);
  EXPECT_EQ(form->StringGrid2.RowCount(), 1);
  form->SpeedButton2.UserClick();
  EXPECT_EQ(MassDialogShows(), 0);
  EXPECT_TRUE(form->StringGrid1.Enabled());
}

TEST_F(CalcDishes, EachShowingListsOnlyTheDishesOfTheCatalogueNow) {
  form->ShowModal();
  bluda_sprav.erase(0);
  bluda_sprav.erase(0);
  form->ShowModal();
  ASSERT_EQ(form->StringGrid2.RowCount(), 2);
  EXPECT_EQ(U(form->StringGrid2.Cell(0, 1)), "ПУСТО");
  EXPECT_EQ(form->StringGrid2.Cell(0, 2), "");
  bluda_sprav.clear();
  form->ShowModal();
  EXPECT_EQ(form->StringGrid2.RowCount(), 1);
  form->SpeedButton2.UserClick();
  EXPECT_EQ(MassDialogShows(), 0);
}

// A showing reuses what the last one computed for a dish only while neither
// the dish's row nor the ingredient catalogue has changed since.
TEST_F(CalcDishes, ALaterShowingFollowsEveryChangeSinceTheLast) {
  form->ShowModal();
  const ui::StringGrid& g = form->StringGrid2;
  ingred_sprav.set_field(0, 3, "25");  // the sour cream's fat doubled: 25 × 100 ÷ 350
  form->ShowModal();
  EXPECT_THAT(GridRow(g, 1), ElementsAre("СОУС", "100", "7,14", "92,2", "0,91", "0,8", "58,86"));

  bluda_sprav.set_field(0, 4, "50");               // the sauce's water cut to 50 g: 150 g in all
  bluda_sprav.push_back(bluda_sprav[0].to_row());  // a second row like the first, listed as it is
  form->ShowModal();
  ASSERT_EQ(g.RowCount(), 5);
  const std::vector<std::string> sauce = {"СОУС", "100", "16,67", "81,8", "2,13", "1,87", "137,33"};
  EXPECT_EQ(GridRow(g, 1), sauce);
  EXPECT_EQ(GridRow(g, 4), sauce);

  bluda_sprav.erase(0);  // the rows after it move up with their own values
  bluda_sprav.set_field(0, 0, W("Масло"));
  form->ShowModal();
  ASSERT_EQ(g.RowCount(), 4);
  EXPECT_THAT(GridRow(g, 1), ElementsAre("МАСЛО", "100", "0,02", "0", "0", "0", "0"));
  EXPECT_THAT(GridRow(g, 2), ElementsAre("ПУСТО", "100", "0", "0", "0", "0", "0"));
  EXPECT_EQ(GridRow(g, 3), sauce);
  EXPECT_TRUE(fakes.messages->shown.empty());
}

// Random catalogues: values with up to three decimals, masses of up to two,
// some lines naming no ingredient, some dishes without lines.
TEST_F(CalcTest, TheDishWindowsValuesPer100GramsAgreeWithTheCalculatorForEveryDish) {
  std::mt19937 rng(20261222);
  auto decimal = [&](int whole, int decimals) {
    std::string text = std::to_string(std::uniform_int_distribution<int>(0, whole)(rng));
    if (decimals > 0) {
      text += ',';
      for (int d = 0; d < decimals; ++d)
        text += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(rng));
    }
    return text;
  };
  std::vector<TSpravRow> ingredients;
  for (int i = 0; i < 40; ++i) {
    ingredients.push_back({"K", "I" + std::to_string(i), "0", decimal(90, 3), decimal(40, 2),
                           decimal(99, 1), decimal(900, 0), decimal(99, 2)});
  }
  std::vector<TSpravRow> dishes;
  for (int d = 0; d < 60; ++d) {
    TSpravRow dish{"D" + std::to_string(d)};
    const int lines = std::uniform_int_distribution<int>(0, 6)(rng);
    for (int l = 0; l < lines; ++l) {
      dish.push_back("I" + std::to_string(std::uniform_int_distribution<int>(0, 44)(rng)));
      dish.push_back(decimal(400, std::uniform_int_distribution<int>(0, 2)(rng)));
    }
    dish.insert(dish.end(), {"", "1", ""});
    dishes.push_back(std::move(dish));
  }
  ingred_sprav.assign(ingredients);
  bluda_sprav.assign(dishes);

  form->ShowModal();
  const ui::StringGrid& table = form->StringGrid2;
  ASSERT_EQ(table.RowCount(), 61);
  bludo_form->FormShow();
  for (int d = 0; d < 60; ++d) {
    SCOPED_TRACE(d);
    bludo_form->ListBox1.UserSelect(d);  // the user's click on the dish
    const tarvela::Totals per_100g = dish_per_100g(bludo_form->ShownTotals());
    EXPECT_EQ(table.Cell(0, d + 1), bludo_form->Edit1.Text());
    EXPECT_EQ((std::vector<std::string>{per_100g.mass, per_100g.fat, per_100g.water,
                                        per_100g.carbohydrates, per_100g.protein, per_100g.kcal}),
              (std::vector<std::string>{table.Cell(1, d + 1), table.Cell(2, d + 1),
                                        table.Cell(3, d + 1), table.Cell(4, d + 1),
                                        table.Cell(5, d + 1), table.Cell(6, d + 1)}));
  }
}

}  // namespace
}  // namespace tarvela::testing
