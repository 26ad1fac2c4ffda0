// The dish window's portions: the count beside the time, what a portion
// holds, the count following the dish through saves and deletes, and
// «Пересчитать…».

#include <nlohmann/json.hpp>

#include "bluda/portions.h"
#include "bluda_fixture.h"

namespace tarvela::testing {
namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

constexpr std::string_view kIngredients =
    "Крупы|Рис|0|0,7|7|79|344|14#\n"
    "Молочные|Молоко|0|3,2|2,8|4,7|60|88#\n";

constexpr std::string_view kDishes =
    "КАША|РИС|200|МОЛОКО|150|Варить|20|ЗАВТРАК#\n"
    "ОМЛЕТ|МОЛОКО|50|Взбить|10|ЗАВТРАК#\n";

class DishPortionsWindow : public BludaTest {
 protected:
  void SetUp() override {
    BludaTest::SetUp();
    dish_portions.reset();
    Ingredients(kIngredients);
    Dishes(kDishes);
    dir.WriteBytes("sprav/portions.json", R"({"КАША": 2})");
    ASSERT_EQ(dish_portions.load(), "");
    form->FormShow();
  }
  void TearDown() override {
    dish_portions.reset();
    BludaTest::TearDown();
  }
  json File() const { return json::parse(dir.Read("sprav/portions.json")); }
  Strings Portion() const {
    const std::optional<tarvela::Totals> t = form->PortionTotals();
    if (!t) return {};
    return {U(t->mass), U(t->fat), U(t->protein), U(t->carbohydrates), U(t->kcal), U(t->water)};
  }
  // The user answers the scale dialog with the kind's item and the text.
  void QueueScale(int item, std::string text, std::string* offered = nullptr) {
    fakes.runner->Queue(form->ScaleForm, [=, this](ui::Form&) {
      Tscale_form& d = form->ScaleForm;
      if (item >= 0) d.ComboBox1.UserPick(item);
      if (offered) *offered = U(d.Label2.Caption()) + " | " + U(d.Edit1.Text());
      d.Edit1.SetText(text);
      d.Button1.UserClick();
    });
  }
  Strings Masses() const {
    Strings out;
    for (int r = 1; r < form->StringGrid1.RowCount(); ++r) out.push_back(Cell(2, r));
    return out;
  }
};

TEST_F(DishPortionsWindow, ADishWithACountShowsWhatOnePortionHolds) {
  Select(0);
  EXPECT_EQ(form->Edit3.Text(), "2");
  EXPECT_EQ(Totals(), (Strings{"350г.", "6,2", "18,2", "165,05", "778", "160"}));
  // 165,05 ÷ 2 is a half of a hundredth, which goes to the even neighbour.
  EXPECT_EQ(Portion(), (Strings{"175", "3,1", "9,1", "82,52", "389", "80"}));
  EXPECT_FALSE(form->Modified());

  // Without a count the dish is shown as ever, with nothing per portion.
  Select(1);
  EXPECT_EQ(form->Edit3.Text(), "");
  EXPECT_EQ(Portion(), Strings{});

  // The dish page is the page of the dish as ever, count or none.
  Select(0);
  const std::string page = form->PageText();
  EXPECT_EQ(U(page).find("порц"), std::string::npos);
  form->Edit3.UserEdited("");
  EXPECT_EQ(form->PageText(), page);
  Select(1);

  // A count typed in is a change of the dish.
  form->Edit3.UserTypeText("1");
  EXPECT_TRUE(form->Modified());
  EXPECT_EQ(Portion(), (Strings{"50", "1,6", "1,4", "2,35", "30", "44"}));
}

TEST_F(DishPortionsWindow, TheFieldTakesOnlyAWholeNumberFrom1To99) {
  Select(1);
  form->Edit3.UserTypeText("0a-,5");
  EXPECT_EQ(form->Edit3.Text(), "5");
  form->Edit3.UserEdited("100");  // a paste
  EXPECT_EQ(form->Edit3.Text(), "5");
  form->Edit3.UserEdited("12");
  EXPECT_EQ(form->Edit3.Text(), "12");
}

TEST_F(DishPortionsWindow, TheCountIsSavedWithTheDishAndFollowsItsNameAndItsDeletion) {
  Select(1);
  form->Edit3.UserTypeText("1");
  form->BitBtn2.UserClick();
  EXPECT_EQ(File(), (json{{"КАША", 2}, {"ОМЛЕТ", 1}}));
  EXPECT_EQ(form->Edit3.Text(), "1");
  EXPECT_FALSE(form->Modified());

  // Renamed.
  Select(0);
  form->Edit1.UserEdited(W("КАША РИСОВАЯ"));
  form->BitBtn2.UserClick();
  EXPECT_EQ(File(), (json{{"КАША РИСОВАЯ", 2}, {"ОМЛЕТ", 1}}));

  // A new dish, saved with its count.
  form->BitBtn1Click();
  form->Edit1.UserEdited(W("МОЛОКО ГОРЯЧЕЕ"));
  QueuePick(2, "МОЛОКО", "250");
  form->N1Click();
  form->Edit3.UserTypeText("1");
  form->BitBtn2.UserClick();
  EXPECT_EQ(File(), (json{{"КАША РИСОВАЯ", 2}, {"МОЛОКО ГОРЯЧЕЕ", 1}, {"ОМЛЕТ", 1}}));

  // Cleared, then deleted.
  Select(1);
  form->Edit3.UserEdited("");
  form->BitBtn2.UserClick();
  EXPECT_EQ(File(), (json{{"КАША РИСОВАЯ", 2}, {"МОЛОКО ГОРЯЧЕЕ", 1}}));
  Select(0);
  form->BitBtn3Click();
  EXPECT_EQ(File(), (json{{"МОЛОКО ГОРЯЧЕЕ", 1}}));
  EXPECT_EQ(DishFile(),
            "ОМЛЕТ|МОЛОКО|50|Взбить|10|ЗАВТРАК#\r\n"
            "МОЛОКО ГОРЯЧЕЕ|МОЛОКО|250||1|#\r\n");
}

TEST_F(DishPortionsWindow, ScalingToPortionsChangesEveryMassAsIfTypedAndTheCountFollows) {
  Select(0);
  std::string offered;
  QueueScale(-1, "5", &offered);
  form->BitBtn5.UserClick();
  EXPECT_EQ(offered, "Сейчас: 350 г, порций: 2 | 2");
  EXPECT_EQ(Masses(), (Strings{"500", "375"}));
  EXPECT_EQ(form->Edit3.Text(), "5");
  EXPECT_EQ(U(form->Label8.Caption()), "875г.");
  EXPECT_TRUE(form->Modified());
  EXPECT_EQ(DishFile(), std::string(kDishes)) << "nothing is saved until the user saves";
  form->BitBtn2.UserClick();
  EXPECT_EQ(File(), (json{{"КАША", 5}}));
  EXPECT_EQ(DishFile(),
            "КАША|РИС|500|МОЛОКО|375|Варить|20|ЗАВТРАК#\r\n"
            "ОМЛЕТ|МОЛОКО|50|Взбить|10|ЗАВТРАК#\r\n");
}

TEST_F(DishPortionsWindow, ScalingToAMassRoundsToWholeGramsAndTheCountToWholePortions) {
  Select(0);
  QueueScale(1, "1000");  // 350 g to 1000 g: × 2,857
  form->BitBtn5.UserClick();
  EXPECT_EQ(Masses(), (Strings{"571", "429"}));
  EXPECT_EQ(form->Edit3.Text(), "6");  // 5,71 portions

  // A dish without a count is offered the mass alone; tenths once a mass has them.
  Select(1);
  form->StringGrid1.UserSelect(0, 1);
  QueueMass("50,5");
  form->N3Click();
  std::string offered;
  QueueScale(-1, "101", &offered);
  form->BitBtn5.UserClick();
  EXPECT_EQ(offered, "Сейчас: 50,5 г | 50,5");
  EXPECT_EQ(form->ScaleForm.ComboBox1.Count(), 1);
  EXPECT_EQ(Masses(), (Strings{"101"}));
  EXPECT_EQ(form->Edit3.Text(), "");
}

TEST_F(DishPortionsWindow, ACancelledOrRefusedScaleChangesNothing) {
  Select(0);
  fakes.runner->Queue(form->ScaleForm, [](ui::Form& f) {
    auto& d = static_cast<Tscale_form&>(f);
    d.Edit1.SetText("0");
    d.Button1.UserClick();  // refused with a message, the dialog stays
    d.Edit1.UserType(ui::kEscape);
  });
  form->BitBtn5.UserClick();
  EXPECT_EQ(Messages(), Strings{"Число порций — целое от 1 до 99."});
  EXPECT_EQ(Masses(), (Strings{"200", "150"}));
  EXPECT_EQ(form->Edit3.Text(), "2");
  EXPECT_FALSE(form->Modified());

  // No dish, or a dish of no lines: nothing to scale, nothing asked.
  form->BitBtn1Click();
  form->BitBtn5.UserClick();
  EXPECT_EQ(fakes.runner->Pending(form->ScaleForm), 0u);
  EXPECT_EQ(fakes.runner->shown.size(), 1u);
}

}  // namespace
}  // namespace tarvela::testing
