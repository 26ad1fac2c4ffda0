// The calculator takes a dish with a count of portions by portions too; the
// line keeps grams and shows the portions beside them.

#include "bluda/portions.h"
#include "calc_fixture.h"

namespace tarvela::testing {
namespace {

using Strings = std::vector<std::string>;

class CalcPortions : public CalcTest {
 protected:
  void SetUp() override {
    dish_portions.reset();
    ingred_sprav.assign({Ingredient("Мясо", "Говядина", "10", "20", "0", "200", "70"),
                         Ingredient("Напитки", "Вода", "0", "0", "0", "0", "100")});
    ingred_sprav.set_load_state(LoadState::Loaded);
    // A borscht for 8 of 4 526 g, and a broth with no count.
    bluda_sprav.assign({Dish("БОРЩ", {"ГОВЯДИНА", "526", "ВОДА", "4000"}),
                        Dish("БУЛЬОН", {"ГОВЯДИНА", "100", "ВОДА", "900"})});
    bluda_sprav.set_load_state(LoadState::Loaded);
    dir.WriteBytes("sprav/portions.json", R"({"БОРЩ": 8})");
    ASSERT_EQ(dish_portions.load(), "");
    form->FormShow();
  }
  void TearDown() override { dish_portions.reset(); }
  // The user switches the dialog to portions and gives this many.
  void AnswerPortions(const std::string& portions, std::string* shown_grams = nullptr,
                      bool* offered = nullptr) {
    fakes.runner->Queue(*edit_massa_form, [=](ui::Form&) {
      Tedit_massa_form& d = *edit_massa_form;
      if (offered) *offered = d.Button3.Visible();
      if (!d.Button3.Visible()) return d.Close();
      d.Button3.UserClick();
      d.Edit1.SetText(portions);
      if (shown_grams) *shown_grams = U(d.grams_label.Caption());
      d.Button1.UserClick();
    });
  }
};

TEST_F(CalcPortions, TwoPortionsOfABorschtForEightAreAQuarterOfIt) {
  form->StringGrid2.UserSelect(0, 1);
  std::string grams;
  bool offered = false;
  AnswerPortions("2", &grams, &offered);
  form->SpeedButton2.UserClick();
  EXPECT_TRUE(offered);
  EXPECT_EQ(grams, "= 1131,5 г из 8 порций");
  EXPECT_EQ(Item(1)[0], "БОРЩ");
  EXPECT_EQ(Item(1)[1], "1131,5");
  EXPECT_EQ(U(form->PortionsNote(1)), "2 порц.");
  EXPECT_EQ(U(form->ShownTotals().mass), "1131,5");
  // The dialog is the plain one again for the next item.
  EXPECT_FALSE(edit_massa_form->Button3.Visible());
  EXPECT_EQ(U(edit_massa_form->Button3.Caption()), "г");

  // By grams the dish is taken as ever, and the line still says its portions.
  AddDish(1, "565,75");
  EXPECT_EQ(Item(2)[1], "565,75");
  EXPECT_EQ(U(form->PortionsNote(2)), "1 порц.");
}

TEST_F(CalcPortions, ADishWithoutACountAndAnIngredientAreWeighedInGramsAlone) {
  form->StringGrid2.UserSelect(0, 2);
  bool offered = true;
  AnswerPortions("2", nullptr, &offered);
  form->SpeedButton2.UserClick();
  EXPECT_FALSE(offered);
  AddDish(2, "500");
  EXPECT_EQ(form->PortionsNote(1), "");

  offered = true;
  form->StringGrid1.UserSelect(0, 1);
  AnswerPortions("2", nullptr, &offered);
  form->SpeedButton1.UserClick();
  EXPECT_FALSE(offered);
}

TEST_F(CalcPortions, AnItemThatMayBeAnIngredientOfTheSameNameShowsNoPortions) {
  TSpravRow soup = Ingredient("Супы", "Борщ", "1");
  ingred_sprav.push_back(soup);
  form->FormShow();
  AddDish(1, "1131,5");
  EXPECT_EQ(Item(1)[0], "БОРЩ");
  EXPECT_EQ(form->PortionsNote(1), "");
}

}  // namespace
}  // namespace tarvela::testing
