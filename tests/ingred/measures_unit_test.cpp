#include "ingred/measures_unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fakes.h"
#include "ingred/ingred_unit.h"
#include "ingred_test_util.h"
#include "store/errors.h"
#include "store/measures.h"
#include "store/tables.h"
#include "ui/scoped_form.h"

namespace tarvela {
namespace {

using ::testing::ElementsAre;
using testing::U;
using testing::W;

// The catalogue of Молоко, Гречка and Морковь, with measures of each kind.
class MeasuresWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window.emplace(ingred_form);
    f = ingred_form;
    m = &f->MeasuresForm;
    ingred_sprav.assign(testing::ThreeIngredients());
    ingred_sprav.mark_saved();
    measures = Measures::from_json(R"({"foods": {"Гречка": {"стакан": 165}},
                                       "name_rules": {"Греч…": {"ст. л.": 25}},
                                       "categories": {"Овощи": {"шт.": 75}}})");
    measures_load_state = LoadState::Loaded;
    f->FormShow();
  }
  void TearDown() override { window.reset(); }
  // Opens «Меры…» on a grid row; the script plays the user.
  void Open(int row, const std::function<void()>& user) {
    f->StringGrid1.SetRow(row);
    fakes.runner->Queue(*m, [&](ui::Form&) { user(); });
    f->measures_button.UserClick();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& item : m->ListBox1.Items()) out.push_back(U(item));
    return out;
  }
  long double Grams(const char* food, const char* category, Unit unit) const {
    const auto found = measures.find(W(food), W(category), unit);
    return found ? found->grams : -1;
  }

  testing::ProgramDir dir;
  testing::Fakes fakes;
  std::optional<ui::ScopedForm<Tingred_form>> window;
  Tingred_form* f = nullptr;
  Tmeasures_form* m = nullptr;
};

TEST_F(MeasuresWindow, ListsTheFoodsMeasuresWithWhereEachComesFrom) {
  std::vector<std::string> lines;
  Open(2, [&] {
    EXPECT_EQ(U(m->Caption()), "Меры: Гречка");
    EXPECT_EQ(U(m->Label1.Caption()), "Гречка (Крупы)");
    lines = Lines();
  });
  EXPECT_THAT(lines, ElementsAre("ст. л. — 25 г (по названию «Греч…»)", "стакан — 165 г (своя)"));
  Open(3, [&] { lines = Lines(); });
  EXPECT_THAT(lines, ElementsAre("шт. — 75 г (по категории «Овощи»)"));
  Open(1, [&] { lines = Lines(); });
  EXPECT_THAT(lines, ElementsAre("Мер нет: добавьте меру ниже."));
}

TEST_F(MeasuresWindow, AMeasureIsChangedOrAddedForTheFoodAndSavedWithTheCatalogue) {
  Open(3, [&] {
    m->ListBox1.UserSelect(0);  // the category's piece, to change for this food
    EXPECT_EQ(U(m->ComboBox1.Text()), "шт.");
    EXPECT_EQ(m->Edit1.Text(), "75");
    m->Edit1.SetText("");
    m->Edit1.UserTypeText("61.5\r");  // Enter writes it
    EXPECT_THAT(Lines(), ElementsAre("шт. — 61,5 г (своя)"));
    m->ComboBox1.UserPick(4);  // after мл, л, ст. л., ч. л.
    EXPECT_EQ(U(m->ComboBox1.Text()), "стакан");
    m->Edit1.SetText("110");
    m->Button1.UserClick();
    m->Button3.UserClick();
  });
  EXPECT_EQ(Grams("Морковь", "Овощи", Unit::Piece), 61.5);
  EXPECT_EQ(Grams("Морковь", "Овощи", Unit::Glass), 110);
  EXPECT_EQ(Grams("Свёкла", "Овощи", Unit::Piece), 75);  // the category keeps its own
  EXPECT_TRUE(f->Modified());

  f->ToolButton5Click();  // «Сохранить»
  EXPECT_FALSE(f->Modified());
  const Measures saved = Measures::from_json(dir.Read(kMeasuresFile));
  EXPECT_EQ(saved.find(W("Морковь"), W("Овощи"), Unit::Piece)->grams, 61.5);
}

TEST_F(MeasuresWindow, RefusesGramsThatNoMeasureWeighsAndRemovesOnlyTheFoodsOwn) {
  Open(2, [&] {
    for (const char* grams : {"0", "100001"}) {
      m->Edit1.SetText(grams);
      m->Button1.UserClick();
    }
    ASSERT_EQ(fakes.messages->shown.size(), 2u);
    EXPECT_EQ(U(fakes.messages->shown[0].text),
              "Мера должна весить больше 0 и не больше 100 000 г.");
    m->ListBox1.UserSelect(0);  // the rule's spoon is not the food's to remove
    m->Button2.UserClick();
    ASSERT_EQ(fakes.messages->shown.size(), 3u);
    EXPECT_THAT(U(fakes.messages->shown[2].text),
                ::testing::StartsWith("У «Гречка» нет своей меры «ст. л.»"));
    m->ListBox1.UserSelect(1);
    m->Button2.UserClick();
    EXPECT_THAT(Lines(), ElementsAre("ст. л. — 25 г (по названию «Греч…»)"));
  });
  EXPECT_EQ(Grams("Гречка", "Крупы", Unit::Glass), -1);
}

TEST_F(MeasuresWindow, ARenameOrADeleteOfTheIngredientTakesItsMeasuresAlongAndAnUndoBack) {
  f->StringGrid1.SetEnabled(true);
  f->StringGrid1.UserSetEditText(1, 2, W("Гречневая крупа"));
  EXPECT_EQ(Grams("Гречневая крупа", "Крупы", Unit::Glass), 165);
  EXPECT_EQ(Grams("Гречка", "Крупы", Unit::Glass), -1);
  auto rename = f->TakeChange();
  ASSERT_TRUE(rename);
  f->UndoChange(*rename);
  EXPECT_EQ(Grams("Гречка", "Крупы", Unit::Glass), 165);
  f->RedoChange(*rename);
  EXPECT_EQ(Grams("Гречневая крупа", "Крупы", Unit::Glass), 165);
  f->UndoChange(*rename);

  f->StringGrid1.SetRow(2);
  f->ToolButton3Click();
  EXPECT_EQ(Grams("Гречка", "Крупы", Unit::Glass), -1);
  // No measure of a food that is gone stays behind; only the rule now fits nothing.
  std::vector<std::string> problems;
  for (const auto& p : measures_problems(measures, ingred_sprav)) problems.push_back(U(p));
  EXPECT_THAT(problems, ElementsAre("меры для «Греч…»: ни одно название так не начинается"));
  auto deleted = f->TakeChange();
  ASSERT_TRUE(deleted);
  f->UndoChange(*deleted);
  EXPECT_EQ(Grams("Гречка", "Крупы", Unit::Glass), 165);
  f->RedoChange(*deleted);
  EXPECT_EQ(Grams("Гречка", "Крупы", Unit::Glass), -1);
}

}  // namespace
}  // namespace tarvela
