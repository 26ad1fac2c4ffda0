// The dish window driven headless: the user's roads through it, the computed
// lines and totals, the save and delete rules, and what the calculator reads.

#include "bluda_fixture.h"
#include "store/errors.h"
#include "store/rows.h"

namespace tarvela::testing {
namespace {

using ::testing::IsEmpty;

constexpr std::string_view kIngredients =
    "Крупы|Рис|0|0,7|7|79|344|14#\n"
    "Молочные|Молоко|0|3,2|2,8|4,7|60|88#\n"
    "Овощи|Морковь|0|0,1|1,3|6,9|35|88#\n";

constexpr std::string_view kDishes =
    "КАША|РИС|200|МОЛОКО|150|Варить на медленном огне|20|ЗАВТРАК#\n"
    "ОМЛЕТ|МОЛОКО|50|Взбить|10|ЗАВТРАК#\n"
    "ЩИ|МОРКОВЬ|100|Варить|60|ОБЕД#\n";

using Strings = std::vector<std::string>;

class DishWindow : public BludaTest {
 protected:
  void SetUp() override {
    BludaTest::SetUp();
    Ingredients(kIngredients);
    Dishes(kDishes);
    form->FormShow();
  }
};

TEST_F(DishWindow, ShowsADishWithEveryLineScaledToItsMassAndTheTotals) {
  Select(0);
  EXPECT_EQ(U(form->Edit1.Text()), "КАША");
  EXPECT_EQ(U(form->ComboBox1.Text()), "ЗАВТРАК");
  EXPECT_EQ(form->ComboBox1.ItemIndex(), 0);
  EXPECT_EQ(U(form->Memo1.Text()), "Варить на медленном огне");
  EXPECT_EQ(form->Edit2.Text(), "20");
  ASSERT_EQ(form->StringGrid1.RowCount(), 3);
  EXPECT_EQ(GridRow(0), (Strings{"Категория", "Наименование", "Масса, г", "жиры", "вода",
                                 "углеводы", "белок", "ККал"}));
  EXPECT_EQ(GridRow(1), (Strings{"Крупы", "РИС", "200", "1,4", "28", "158", "14", "688"}));
  EXPECT_EQ(GridRow(2), (Strings{"Молочные", "МОЛОКО", "150", "4,8", "132", "7,05", "4,2", "90"}));
  EXPECT_EQ(Totals(), (Strings{"350г.", "6,2", "18,2", "165,05", "778", "160"}));
  EXPECT_EQ(U(form->Caption()), "Справочник блюд");
  EXPECT_EQ(Buf(), Utf8(bluda_sprav[0]));
}

TEST_F(DishWindow, LinesAreRoundedFromADoubleProductAndTotalsSummedInADouble) {
  // Fat per 100 g and mass -> the fat cell. An exact half goes to the even
  // neighbour; the product is held as a double before the rounding, which is
  // what turns 12,345 into 12,35 and 1,115 into 1,11.
  struct Case {
    const char* fat;
    const char* mass;
    const char* cell;
  };
  const Case cases[] = {
      {"0,25", "50", "0,12"},   {"0,75", "50", "0,38"},   {"12,345", "100", "12,35"},
      {"2,675", "100", "2,67"}, {"1,115", "100", "1,11"}, {"10", "0,5", "0,05"},
      {"3", "33,3", "1"},       {"100", "1e3", "1000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fat) + " x " + c.mass);
    Ingredients(std::string("Т|Т|0|") + c.fat + "|0|0|0|0#\n");
    Dishes(std::string("Д|Т|") + c.mass + "|||#\n");
    form->FormShow();
    Select(0);
    EXPECT_EQ(Cell(3, 1), c.cell);
    EXPECT_EQ(U(form->Label10.Caption()), c.cell);
  }
  // A line without a mass keeps the values per 100 g; the sum of 1,115 alone
  // held as a double rounds to 1,11.
  Ingredients("Т|Т|0|1,115|0|0|0|0#\nП|П|0|0,1|0|0|0|0#\nВ|В|0|0,2|0|0|0|0#\n");
  Dishes("Д|Т||м|1|#\nЕ|П|100|В|100|м|1|#\n");
  form->FormShow();
  Select(0);
  EXPECT_EQ(Cell(3, 1), "1,115");
  EXPECT_EQ(Totals(), (Strings{"0г.", "1,11", "0", "0", "0", "0"}));
  Select(1);
  EXPECT_EQ(U(form->Label10.Caption()), "0,3");
}

TEST_F(DishWindow, TheEdgeCasesOfADishOnDisplay) {
  Ingredients(
      "Крупы|Рис|0|0,7|7|79|344|14#\n"
      "Первая|Дубль|0|1|1|1|1|1#\n"
      "Вторая|дубль|0|2|2|2|2|2#\n");
  ingred_sprav.push_back(Row({"А.Б", "Точка", "0", "1.5", "2", "3", "4", "5"}));
  Dishes(
      "ПУСТОЕ|м|5|ОБЕД#\n"
      "ЧУЖОЕ|ЖЕЛЕЗО|40|РИС|100|м|5|ОБЕД#\n"
      "СЫРОЕ|РИС||м|5|ОБЕД#\n"
      "ДВОЙНОЕ|ДУБЛЬ|100|точка|200|м|5|ОБЕД#\n"
      "строчное|рис|100|м|5|обед#\n");
  form->FormShow();

  // No lines: one empty grid line of zeros.
  Select(0);
  EXPECT_EQ(form->StringGrid1.RowCount(), 2);
  EXPECT_EQ(GridRow(1), (Strings{"", "", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(Totals(), (Strings{"0г.", "0", "0", "0", "0", "0"}));

  // A line the ingredient catalogue does not know: no category, no nutrients, its mass counts.
  Select(1);
  EXPECT_EQ(GridRow(1), (Strings{"", "ЖЕЛЕЗО", "40", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(Totals(), (Strings{"140г.", "0,7", "7", "79", "344", "14"}));

  // No mass: the values per 100 g unscaled, and the mass cell becomes "0".
  Select(2);
  EXPECT_EQ(GridRow(1), (Strings{"Крупы", "РИС", "0", "0,7", "14", "79", "7", "344"}));
  EXPECT_EQ(Totals(), (Strings{"0г.", "0,7", "7", "79", "344", "14"}));
  // Saved, the line's mass is "0" and its values scale to 0.
  form->BitBtn2Click();
  EXPECT_EQ(Utf8(bluda_sprav[2]), (Strings{"СЫРОЕ", "РИС", "0", "м", "5", "ОБЕД"}));
  EXPECT_EQ(GridRow(1), (Strings{"Крупы", "РИС", "0", "0", "0", "0", "0", "0"}));

  // The first ingredient of a name supplies the values; a decimal point shows as a comma.
  Select(3);
  EXPECT_EQ(GridRow(1), (Strings{"Первая", "ДУБЛЬ", "100", "1", "1", "1", "1", "1"}));
  EXPECT_EQ(GridRow(2), (Strings{"А,Б", "ТОЧКА", "200", "3", "10", "6", "4", "8"}));

  // Names are shown in capitals and the name goes back into the buffer so.
  Select(4);
  EXPECT_EQ(U(form->Edit1.Text()), "СТРОЧНОЕ");
  EXPECT_EQ(Cell(1, 1), "РИС");
  EXPECT_EQ(U(bludo_buf[0]), "СТРОЧНОЕ");
  EXPECT_EQ(U(form->ComboBox1.Text()), "ОБЕД");
}

// A line whose ingredient is missing keeps those cells, and says so: the line
// is marked, and under the totals how many there are and which.
TEST_F(DishWindow, LinesWhoseIngredientIsMissingAreMarkedAndCounted) {
  Dishes(
      "СЫРНИКИ|ТВОРОГ 9%|200|РИС|50|ЯЙЦО|40|м|5|ЗАВТРАК#\n"
      "КАША|РИС|200|м|5|ЗАВТРАК#\n");
  form->FormShow();
  Select(0);
  EXPECT_EQ(GridRow(1), (Strings{"", "ТВОРОГ 9%", "200", "0", "0", "0", "0", "0"}));
  EXPECT_EQ((std::vector<bool>{form->LineMissing(1), form->LineMissing(2), form->LineMissing(3)}),
            (std::vector<bool>{true, false, true}));
  EXPECT_EQ(U(form->missing_label.Caption()), "Не найдено в справочнике: 2 ингр.");
  EXPECT_EQ(U(form->missing_label.Hint()), "Нет в справочнике ингредиентов: ТВОРОГ 9%, ЯЙЦО");

  // A dish of known ingredients, and no dish at all, say nothing.
  Select(1);
  EXPECT_FALSE(form->LineMissing(1));
  EXPECT_EQ(form->missing_label.Caption(), "");
  Select(0);
  form->BitBtn1Click();
  EXPECT_EQ(form->missing_label.Caption(), "");
  EXPECT_EQ(form->missing_label.Hint(), "");

  // With no ingredient catalogue at all every line is missing; its cells stay empty.
  Ingredients("");
  form->FormShow();
  Select(1);
  EXPECT_EQ(GridRow(1), (Strings{"", "РИС", "200", "0", "0", "0", "0", "0"}));
  EXPECT_TRUE(form->LineMissing(1));
  EXPECT_EQ(U(form->missing_label.Caption()), "Не найдено в справочнике: 1 ингр.");
}

TEST_F(DishWindow, AValueThatIsNoNumberStopsTheShowWhereItStands) {
  Ingredients("Плохие|Плохое|0|abc|1|1|1|1#\n");
  Dishes("Д|ПЛОХОЕ|100|м|5|Т#\n");
  form->FormShow();
  form->ListBox1.SetItemIndex(0);
  try {
    form->ListBox1Click();
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
  }
  EXPECT_EQ(GridRow(1), (Strings{"Плохие", "ПЛОХОЕ", "100", "abc", "1", "1", "1", "1"}));
  EXPECT_EQ(Totals(), (Strings{"0", "0", "0", "0", "0", "0"}));  // not recomputed
}

TEST_F(DishWindow, ATypicalRoadSelectAddReweighRemoveSaveDelete) {
  Select(0);

  // Add: the picker reports row 3 and the mass dialog 100.
  QueuePick(3, "МОРКОВЬ", "100");
  form->SpeedButton1.UserClick();
  EXPECT_EQ(fakes.runner->shown, std::vector<ui::Form*>{add_ingred_form});
  ASSERT_EQ(form->StringGrid1.RowCount(), 4);
  EXPECT_EQ(GridRow(3), (Strings{"Овощи", "МОРКОВЬ", "100", "0,1", "88", "6,9", "1,3", "35"}));
  EXPECT_EQ(Totals(), (Strings{"450г.", "6,3", "19,5", "171,95", "813", "248"}));

  // Nothing picked, or the mass dialog cancelled: nothing changes.
  QueuePickNothing();
  form->N1Click();
  form->StringGrid1.UserSelect(0, 1);
  std::string offered;
  QueueMass("0", &offered);
  form->SpeedButton3.UserClick();
  EXPECT_EQ(offered, "200");
  EXPECT_EQ(form->StringGrid1.RowCount(), 4);
  EXPECT_EQ(Cell(2, 1), "200");

  // Re-weigh the rice.
  QueueMass("100", &offered);
  form->PopupMenu1.UserChoose(2);
  EXPECT_EQ(offered, "200");
  EXPECT_EQ(GridRow(1), (Strings{"Крупы", "РИС", "100", "0,7", "14", "79", "7", "344"}));
  EXPECT_EQ(U(form->Label8.Caption()), "350г.");

  // Remove the milk.
  form->StringGrid1.UserSelect(3, 2);
  form->PopupMenu1.UserChoose(1);
  ASSERT_EQ(form->StringGrid1.RowCount(), 3);
  EXPECT_EQ(Cell(1, 2), "МОРКОВЬ");
  EXPECT_EQ(Totals(), (Strings{"200г.", "0,8", "8,3", "85,9", "379", "102"}));

  // Nothing is written until the save.
  EXPECT_EQ(DishFile(), std::string(kDishes));
  form->BitBtn2.UserClick();
  EXPECT_EQ(DishFile(),
            "КАША|РИС|100|МОРКОВЬ|100|Варить на медленном огне|20|ЗАВТРАК#\r\n"
            "ОМЛЕТ|МОЛОКО|50|Взбить|10|ЗАВТРАК#\r\n"
            "ЩИ|МОРКОВЬ|100|Варить|60|ОБЕД#\r\n");
  EXPECT_EQ(form->ListBox1.ItemIndex(), 0);
  EXPECT_EQ(U(form->Edit1.Text()), "КАША");
  EXPECT_EQ(U(form->Label8.Caption()), "200г.");

  // Delete it: the list shows its last dish.
  form->BitBtn3.UserClick();
  EXPECT_EQ(DishFile(), "ОМЛЕТ|МОЛОКО|50|Взбить|10|ЗАВТРАК#\r\nЩИ|МОРКОВЬ|100|Варить|60|ОБЕД#\r\n");
  EXPECT_EQ(form->ListBox1.Count(), 2);
  EXPECT_EQ(form->ListBox1.ItemIndex(), 1);
  EXPECT_EQ(U(form->Edit1.Text()), "ЩИ");
  EXPECT_THAT(Messages(), ElementsAre("Удалить блюдо «КАША»?"));
}

TEST_F(DishWindow, WhatTheUserTypedIntoTheMethodAndTheTimeSurvivesLineChanges) {
  Select(0);
  form->Memo1.UserEdited(W("Залить\r\nмолоком"));
  form->Edit2.UserEdited("45");
  QueuePick(3, "МОРКОВЬ", "100");
  form->N1Click();
  // The method keeps its line breaks while the dish is edited, the page too.
  EXPECT_EQ(U(form->Memo1.Text()), "Залить\r\nмолоком");
  EXPECT_EQ(form->Edit2.Text(), "45");
  EXPECT_NE(U(form->PageText()).find("\r\nЗалить\r\nмолоком\r\n"), std::string::npos);

  form->Memo1.UserEdited(W("Посолить"));
  form->Edit2.UserEdited("50");
  form->StringGrid1.UserSelect(0, 3);
  form->N2Click();
  EXPECT_EQ(U(form->Memo1.Text()), "Посолить");
  EXPECT_EQ(form->Edit2.Text(), "50");

  form->Memo1.UserEdited(W("Подать\nгорячим\r"));
  form->Edit2.UserEdited("55");
  form->StringGrid1.UserSelect(0, 1);
  QueueMass("10");
  form->N3Click();
  EXPECT_EQ(U(form->Memo1.Text()), "Подать\nгорячим\r");
  EXPECT_EQ(form->Edit2.Text(), "55");

  // Only the stored record has them as blanks, one for each break.
  form->Memo1.UserEdited(W("Готово\r\nи\r\nвкусно"));
  form->BitBtn2Click();
  EXPECT_EQ(Utf8(bluda_sprav[0]),
            (Strings{"КАША", "РИС", "10", "МОЛОКО", "150", "Готово и вкусно", "55", "ЗАВТРАК"}));
}

// Removing a dish's only line leaves the buffer to be stored as it stands:
// its method too goes into the file on one line.
TEST_F(DishWindow, AMethodWithBreaksIsStoredOnOneLineWhenNoLineIsLeft) {
  Select(1);
  form->Memo1.UserEdited(W("Раз\r\nдва"));
  form->StringGrid1.UserSelect(0, 1);
  form->N2Click();
  EXPECT_EQ(U(form->Memo1.Text()), "Раз\r\nдва");
  form->BitBtn2Click();
  EXPECT_EQ(U(dish_method(bluda_sprav[1])), "Раз два");
}

TEST_F(DishWindow, ANewDishIsBegunBuiltAndAppended) {
  Select(1);
  form->BitBtn1.UserClick();
  EXPECT_EQ(U(form->Caption()), "Справочник блюд [Новое блюдо]");
  EXPECT_EQ(form->ListBox1.ItemIndex(), -1);
  EXPECT_EQ(Buf(), (Strings{"", "", "", ""}));
  EXPECT_EQ(U(form->Edit1.Text()), "");

  form->Edit1.UserTypeText(W("борщ"));
  EXPECT_EQ(U(bludo_buf[0]), "БОРЩ");  // the name enters the buffer as it is typed
  form->ComboBox1.UserPick(1);
  EXPECT_EQ(U(bludo_buf[3]), "ОБЕД");
  form->Memo1.UserEdited(W("Варить"));
  QueuePick(3, "Морковь", "300");
  form->N1Click();
  EXPECT_EQ(form->Edit2.Text(), "1");  // the time shown stays in the dish
  EXPECT_EQ(Buf(), (Strings{"БОРЩ", "МОРКОВЬ", "300", "Варить", "1", "ОБЕД"}));

  form->BitBtn2Click();
  ASSERT_EQ(bluda_sprav.size(), 4u);
  EXPECT_EQ(Utf8(bluda_sprav[3]), (Strings{"БОРЩ", "МОРКОВЬ", "300", "Варить", "1", "ОБЕД"}));
  EXPECT_EQ(form->ListBox1.Count(), 4);
  EXPECT_EQ(form->ListBox1.ItemIndex(), 3);
  EXPECT_EQ(U(form->Edit1.Text()), "БОРЩ");
  EXPECT_EQ(U(form->Caption()), "Справочник блюд");
  EXPECT_EQ(U(form->Label8.Caption()), "300г.");
}

TEST_F(DishWindow, WithSearchesTheDishAndTheLineAddedAreTheOnesShown) {
  // The picker's search hides its first rows: the line added is the one it shows.
  form->BitBtn1.UserClick();
  form->Edit1.UserTypeText(W("борщ"));
  fakes.runner->Queue(*add_ingred_form, [this](ui::Form& f) {
    f.OnShow();
    add_ingred_form->Search1.UserTypeText(W("морк"));
    fakes.runner->Queue(*edit_massa_form, [](ui::Form&) { edit_massa_form->Edit1.SetText("300"); });
    add_ingred_form->ToolButton2.UserClick();
  });
  form->N1Click();
  EXPECT_EQ(Buf(), (Strings{"БОРЩ", "МОРКОВЬ", "300", "", "1", ""}));

  // A search that the new dish does not match goes when it is saved.
  form->Search1.UserTypeText(W("каша"));
  ASSERT_EQ(form->Filter1.count(), 1);
  form->BitBtn2Click();
  ASSERT_EQ(bluda_sprav.size(), 4u);
  EXPECT_EQ(form->Search1.Text(), "");
  EXPECT_EQ(form->Filter1.count(), 4);
  EXPECT_EQ(form->ListBox1.ItemIndex(), 3);
  EXPECT_EQ(U(form->Edit1.Text()), "БОРЩ");

  // A delete shows the catalogue's last dish, as without a search; the search
  // that would hide it goes.
  form->Search1.UserTypeText(W("каша"));
  ASSERT_EQ(form->Filter1.count(), 1);
  Select(0);
  form->BitBtn3Click();
  ASSERT_EQ(bluda_sprav.size(), 3u);
  EXPECT_EQ(form->Search1.Text(), "");
  EXPECT_EQ(form->ListBox1.ItemIndex(), 2);
  EXPECT_EQ(form->Filter1.current_row(), 2);
  EXPECT_EQ(U(form->Edit1.Text()), "БОРЩ");
}

TEST_F(DishWindow, ATypeTypedIntoTheBoxBecomesTheDishType) {
  EXPECT_EQ(Utf8(form->ComboBox1.Items()), (Strings{"ЗАВТРАК", "ОБЕД"}));
  Select(2);
  EXPECT_EQ(form->ComboBox1.ItemIndex(), 1);
  form->ComboBox1.UserEdited(W("суп"));
  EXPECT_EQ(U(bludo_buf.back()), "СУП");
  form->BitBtn2Click();
  EXPECT_EQ(U(bluda_sprav[2].back()), "СУП");
  // The saved type is offered from now on, in the order of first appearance.
  EXPECT_EQ(Utf8(form->ComboBox1.Items()), (Strings{"ЗАВТРАК", "СУП"}));
  EXPECT_EQ(form->ComboBox1.ItemIndex(), 1);

  // Picked from the list again.
  form->ComboBox1.UserPick(0);
  EXPECT_EQ(U(bludo_buf.back()), "ЗАВТРАК");
  // A type box emptied by typing leaves the dish without a type; an empty type
  // is offered as an item of its own.
  form->ComboBox1.UserEdited("");
  form->BitBtn2Click();
  EXPECT_EQ(U(bluda_sprav[2].back()), "");
  EXPECT_EQ(Utf8(form->ComboBox1.Items()), (Strings{"ЗАВТРАК", ""}));
}

TEST_F(DishWindow, TheTypeListFollowsTheCatalogue) {
  Dishes("А|м|1|обед#\nБ|м|1|Обед#\nВ|м|1|ёлка#\nКОРОТКОЕ|x#\nГ|м|1|ЁЛКА#\n");
  form->FormShow();
  EXPECT_EQ(Utf8(form->ComboBox1.Items()), (Strings{"ОБЕД", "ЁЛКА"}));
  bluda_sprav.set_field(1, 3, W("ужин"));
  form->FormShow();
  EXPECT_EQ(Utf8(form->ComboBox1.Items()), (Strings{"ОБЕД", "УЖИН", "ЁЛКА"}));
  bluda_sprav.erase(0);
  form->FormShow();
  EXPECT_EQ(Utf8(form->ComboBox1.Items()), (Strings{"УЖИН", "ЁЛКА"}));
}

TEST_F(DishWindow, TheIngredientIndexSeesChangesMadeBehindItsBack) {
  Select(0);
  ASSERT_EQ(Cell(3, 1), "1,4");
  ingred_sprav.set_field(0, 3, "1");  // the ingredient window changes the rice
  Select(0);
  EXPECT_EQ(Cell(3, 1), "2");
  ingred_sprav.set_field(0, 1, W("Рис бурый"));  // renamed: the line no longer matches
  Select(0);
  EXPECT_EQ(GridRow(1), (Strings{"", "РИС", "200", "0", "0", "0", "0", "0"}));
  ingred_sprav.push_back(Row({"Новые", "рис", "0", "5", "0", "0", "0", "0"}));
  Select(0);
  EXPECT_EQ(GridRow(1), (Strings{"Новые", "РИС", "200", "10", "0", "0", "0", "0"}));
  // Another row of that name earlier in the catalogue supplies the values now.
  std::vector<TSpravRow> rows = ingred_sprav.copy_rows();
  rows.insert(rows.begin(), Row({"Первые", "РИС", "0", "1,5", "0", "0", "0", "0"}));
  ingred_sprav.assign(rows);
  Select(0);
  EXPECT_EQ(GridRow(1), (Strings{"Первые", "РИС", "200", "3", "0", "0", "0", "0"}));
  ingred_sprav.clear();
  Select(0);
  EXPECT_EQ(GridRow(1), (Strings{"", "РИС", "200", "0", "0", "0", "0", "0"}));
}

TEST_F(DishWindow, SavingANewDishUnderANameTheCatalogueHoldsIsRefused) {
  form->BitBtn1Click();
  form->Edit1.UserTypeText(W("каша"));
  QueuePick(3, "МОРКОВЬ", "1");
  form->N1Click();
  form->BitBtn2Click();
  EXPECT_THAT(Messages(), ElementsAre("Блюдо с таким наименованием уже существует! Измените "
                                      "наименование и повторите попытку"));
  EXPECT_EQ(bluda_sprav.size(), 3u);
  EXPECT_EQ(DishFile(), std::string(kDishes));
  EXPECT_EQ(U(form->Caption()), "Справочник блюд [Новое блюдо]");
  EXPECT_EQ(U(form->Edit1.Text()), "КАША");
  EXPECT_EQ(Cell(1, 1), "МОРКОВЬ");
}

TEST_F(DishWindow, AnExistingDishKeepsItsNameOrTakesOneNoOtherDishBears) {
  const std::string duplicate =
      "Блюдо с таким наименованием уже существует! Измените наименование и повторите попытку";
  Select(1);
  form->Edit1.UserEdited(W("КАША"));  // another dish's name
  form->BitBtn2Click();
  EXPECT_THAT(Messages(), ElementsAre(duplicate));
  EXPECT_EQ(DishFile(), std::string(kDishes));

  form->Edit1.UserEdited(W("омлет"));  // its own name
  form->BitBtn2Click();
  EXPECT_THAT(Messages(), ElementsAre(duplicate));
  EXPECT_EQ(U(bluda_sprav[1][0]), "ОМЛЕТ");
  EXPECT_EQ(form->ListBox1.ItemIndex(), 1);

  Select(1);
  form->Edit1.UserEdited(W("ОМЛЕТ С СЫРОМ"));  // a new name
  form->BitBtn2Click();
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(U(bluda_sprav[1][0]), "ОМЛЕТ С СЫРОМ");
  EXPECT_EQ(Utf8(form->ListBox1.Items()), (Strings{"КАША", "ОМЛЕТ С СЫРОМ", "ЩИ"}));
  EXPECT_EQ(U(form->Edit1.Text()), "ОМЛЕТ С СЫРОМ");
}

TEST_F(DishWindow, TwoDishesOfOneNameInTheFileAreEachTheDishOnScreen) {
  Dishes("СУП|РИС|100|а|1|Т#\nСУП|МОЛОКО|100|б|2|Т#\n");
  form->FormShow();
  Select(1);
  EXPECT_EQ(Cell(1, 1), "МОЛОКО");
  EXPECT_EQ(U(form->Memo1.Text()), "б");
  // Saved under that name it would be confused with the first again.
  form->BitBtn2Click();
  EXPECT_EQ(Messages().size(), 1u);
  form->Edit1.UserEdited(W("СУП МОЛОЧНЫЙ"));
  form->BitBtn2Click();
  EXPECT_EQ(DishFile(), "СУП|РИС|100|а|1|Т#\r\nСУП МОЛОЧНЫЙ|МОЛОКО|100|б|2|Т#\r\n");

  Dishes("СУП|РИС|100|а|1|Т#\nСУП|МОЛОКО|100|б|2|Т#\n");
  form->FormShow();
  Select(1);
  form->BitBtn3Click();  // deletes the dish on screen
  EXPECT_EQ(DishFile(), "СУП|РИС|100|а|1|Т#\r\n");
}

TEST_F(DishWindow, SaveWithoutANameOrWithoutADish) {
  // Right after the show there is no dish: nothing changes and nothing is shown.
  form->BitBtn2Click();
  EXPECT_EQ(DishFile(), std::string(kDishes));
  EXPECT_EQ(form->ListBox1.ItemIndex(), -1);
  EXPECT_THAT(Messages(), IsEmpty());

  // "Новое" and a save without a name: nothing saved, the last dish shown.
  form->BitBtn1Click();
  form->BitBtn2Click();
  EXPECT_EQ(bluda_sprav.size(), 3u);
  EXPECT_EQ(form->ListBox1.ItemIndex(), 2);
  EXPECT_EQ(U(form->Edit1.Text()), "ЩИ");
  EXPECT_THAT(Messages(), IsEmpty());

  // With a dish of no name in the catalogue, that name is taken.
  Dishes("|м|1|Т#\n");
  form->FormShow();
  form->BitBtn1Click();
  form->BitBtn2Click();
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(DishWindow, DeletingWithoutASelectionAndDeletingTheLastDish) {
  form->BitBtn3Click();
  EXPECT_EQ(bluda_sprav.size(), 3u);
  EXPECT_EQ(form->ListBox1.ItemIndex(), 2);
  EXPECT_EQ(U(form->Edit1.Text()), "ЩИ");

  Dishes("ЩИ|МОРКОВЬ|100|Варить|60|ОБЕД#\n");
  form->FormShow();
  Select(0);
  form->BitBtn3Click();
  EXPECT_TRUE(bluda_sprav.empty());
  EXPECT_EQ(form->ListBox1.Count(), 0);
  EXPECT_EQ(DishFile(), "");
  // The editor still shows the deleted dish, and a save brings it back as new.
  EXPECT_EQ(U(form->Edit1.Text()), "ЩИ");
  form->BitBtn2Click();
  ASSERT_EQ(bluda_sprav.size(), 1u);
  EXPECT_EQ(Utf8(bluda_sprav[0]), (Strings{"ЩИ", "МОРКОВЬ", "100", "Варить", "60", "ОБЕД"}));
  EXPECT_EQ(form->ListBox1.ItemIndex(), 0);
}

TEST_F(DishWindow, TextsThatTheCatalogueFileCannotHoldAreRefused) {
  Select(0);
  form->Edit1.UserEdited("");
  form->Edit1.UserTypeText(W("А|Б#В\x1a"));
  EXPECT_EQ(U(form->Edit1.Text()), "АБВ");
  struct Case {
    const char* text;
    bool in_field;  // name, time, type
    bool in_method;
  };
  const Case cases[] = {
      {"a|b", false, false},   {"a#b", false, false}, {"a\x1a", false, false},
      {"a\r\nb", false, true}, {"a\nb", false, true}, {"просто", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    form->Edit1.SetText("X");
    form->Edit2.SetText("1");
    form->ComboBox1.SetText("Y");
    form->Memo1.SetText("Z");
    form->Edit1.UserEdited(W(c.text));
    form->Edit2.UserEdited(W(c.text));
    form->ComboBox1.UserEdited(W(c.text));
    form->Memo1.UserEdited(W(c.text));
    EXPECT_EQ(form->Edit1.Text() != "X", c.in_field);
    EXPECT_EQ(form->Edit2.Text() != "1", c.in_field);
    EXPECT_EQ(form->ComboBox1.Text() != "Y", c.in_field);
    EXPECT_EQ(form->Memo1.Text() != "Z", c.in_method);
  }
}

TEST_F(DishWindow, AMassOrNameTheCatalogueFileCannotHoldAddsOrChangesNothing) {
  Select(1);
  const TSpravRow before = bludo_buf;
  QueuePick(3, "МОРКОВЬ", "1|2");
  form->N1Click();
  QueuePick(3, "МОР#КОВЬ", "12");
  form->N1Click();
  form->StringGrid1.UserSelect(0, 1);
  QueueMass("5#");
  form->N3Click();
  EXPECT_EQ(bludo_buf, before);
  EXPECT_EQ(form->StringGrid1.RowCount(), 2);
  EXPECT_EQ(Cell(2, 1), "50");
}

// The calculator drives the hidden window: FormShow, the list's selection by
// code, ListBox1Click, then Edit1 and the six labels.
TEST_F(DishWindow, TheCalculatorsContract) {
  Dishes(std::string(kDishes) + "КОРОТКОЕ|x#\nкаша|РИС|1000|м|1|Т#\n");
  form->FormShow();
  EXPECT_FALSE(form->Showing());
  EXPECT_EQ(Utf8(form->ListBox1.Items()), (Strings{"КАША", "ОМЛЕТ", "ЩИ", "КОРОТКОЕ", "каша"}));
  EXPECT_EQ(form->ListBox1.ItemIndex(), -1);

  Select(2);
  form->ListBox1.SetItemIndex(0);  // fires nothing
  EXPECT_EQ(U(form->Edit1.Text()), "ЩИ");

  struct Expect {
    const char* name;
    Strings totals;
  };
  const Expect expected[] = {
      {"КАША", {"350г.", "6,2", "18,2", "165,05", "778", "160"}},
      {"ОМЛЕТ", {"50г.", "1,6", "1,4", "2,35", "30", "44"}},
      {"ЩИ", {"100г.", "0,1", "1,3", "6,9", "35", "88"}},
      {"", {"0г.", "0", "0", "0", "0", "0"}},  // a row of fewer than 4 fields
      {"КАША", {"1000г.", "7", "70", "790", "3440", "140"}},
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    form->ListBox1.SetItemIndex(i);
    form->ListBox1Click();
    EXPECT_EQ(U(form->Edit1.Text()), expected[i].name);
    EXPECT_EQ(Totals(), expected[i].totals);
  }
  EXPECT_THAT(fakes.runner->shown, IsEmpty());

  // Should the catalogue move behind the list, an item is looked up by its name.
  bluda_sprav.set_field(0, 0, W("ЗАПЕКАНКА"));
  Select(0);
  EXPECT_EQ(U(form->Label8.Caption()), "1000г.");
}

TEST_F(DishWindow, AListLongerThanTheCatalogueIsNotClicked) {
  Select(0);
  form->ListBox1.Add(W("ЛИШНЕЕ"));
  form->ListBox1.SetItemIndex(1);
  form->ListBox1Click();
  EXPECT_EQ(U(form->Edit1.Text()), "КАША");
}

// After a remove or a re-weigh the current line stays on its position, or on
// the last line when the last went: the next one goes where the user looks.
TEST_F(DishWindow, TheCurrentLineStaysWhereItWasAfterARemoveOrAReweigh) {
  struct Case {
    const char* what;
    int row;
    int expected;
  };
  const Case cases[] = {
      {"remove", 2, 2}, {"remove", 3, 2}, {"remove", 1, 1}, {"reweigh", 2, 2}, {"reweigh", 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.row));
    Select(0);
    QueuePick(3, "МОРКОВЬ", "100");
    form->N1Click();
    ASSERT_EQ(form->StringGrid1.RowCount(), 4);
    form->StringGrid1.UserSelect(0, c.row);
    if (std::string(c.what) == "remove") {
      form->SpeedButton2.UserClick();
    } else {
      QueueMass("7");
      form->SpeedButton3.UserClick();
    }
    EXPECT_EQ(form->StringGrid1.Row(), c.expected);
  }
}

TEST_F(DishWindow, TheGridButtonsNeedALine) {
  // No dish: adding shows no picker; removing and re-weighing the empty line do nothing.
  form->N1Click();
  form->StringGrid1.UserSelect(0, 1);
  form->N2Click();
  form->N3Click();
  EXPECT_THAT(fakes.runner->shown, IsEmpty());
  // The header row is no line.
  Select(0);
  form->StringGrid1.SetRow(0);
  form->N2Click();
  form->N3Click();
  EXPECT_EQ(form->StringGrid1.RowCount(), 3);
  EXPECT_THAT(fakes.runner->shown, IsEmpty());
}

}  // namespace
}  // namespace tarvela::testing
