/*
 * Drives the calculator window as a user would and checks its three tables, the totals and the
 * mass dialog: StringGrid1 lists ingredients, StringGrid2 dishes, and StringGrid3 holds the
 * calculation. AddIngredient selects a row, queues the text the mass dialog will be closed with
 * and clicks, so a single call covers the path from selection to new totals. Row 0 of a table is
 * its header, which puts catalogue record i in row i + 1. The calculation keeps an empty row 1
 * when it has no items, so a row count of 2 means either none or one, and the tests look at the
 * cells to tell them apart.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calc_fixture.h"
#include "store/errors.h"

namespace tarvela::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// One entry for each field that Totals returns, mass included.
const std::vector<std::string> kZeroTotals(6, "0");

class CalcIngredients : public CalcTest {
 protected:
  // No dishes are given here, so the dish table has only its header in these tests.
  void SetUp() override {
    CalcTest::SetUp();
    ingred_sprav.assign({
        Ingredient("Молочные", "Сметана 20%", "12,5", "2,8", "3,2", "206", "72,7"),
        Ingredient("Овощи", "Картофель", "0,25", "2", "16,3", "77", "78,6"),
        Ingredient("Масла", "Масло", "0,01", "0", "0", "0", "0"),
    });
    form->ShowModal();
  }
};

TEST_F(CalcIngredients, ShowListsEveryIngredientWithItsStoredTexts) {
  const ui::StringGrid& g = form->StringGrid1;
  ASSERT_EQ(g.RowCount(), 4);
  EXPECT_THAT(GridRow(g, 0), ElementsAre("Категория", "Наименование", "Жиры", "Вода", "Углеводы",
                                         "Белки", "ККал"));
  // Fields 0, 1, 3, 7, 5, 4, 6: field 2 is not shown.
  EXPECT_THAT(GridRow(g, 1),
              ElementsAre("Молочные", "Сметана 20%", "12,5", "72,7", "3,2", "2,8", "206"));
  EXPECT_THAT(GridRow(form->StringGrid2, 0), ElementsAre("Наименование", "Масса, г.", "Жиры",
                                                         "Вода", "Углеводы", "Белки", "ККал"));
  EXPECT_THAT(GridRow(form->StringGrid3, 0), ElementsAreArray(GridRow(form->StringGrid2, 0)));
  for (const ui::StringGrid* grid : {&form->StringGrid1, &form->StringGrid2, &form->StringGrid3}) {
    SCOPED_TRACE(grid->Name());
    EXPECT_TRUE(grid->Enabled());
    EXPECT_EQ(grid->ColCount(), 7);
  }
  EXPECT_EQ(form->StringGrid3.RowCount(), 2);
  EXPECT_EQ(Totals(), kZeroTotals);
  // The dish window did its work without being shown.
  EXPECT_FALSE(bludo_form->Visible());
  // The calculator uses the dish window to work out dish values, and this proves that it did so
  // without showing it.
  EXPECT_THAT(fakes.runner->shown, ElementsAre(form));
}

TEST_F(CalcIngredients, AddScalesTheValuesPer100GramsToTheMass) {
  struct Case {
    int row;
    const char* mass;
    const char* fat;
  };
  // 0,25 × 50 is an exact half and goes to the even neighbour; 0,01 × 50 is
  // just above a half once 0,01 ÷ 100 is held as a double.
  const Case cases[] = {{1, "200", "25"}, {2, "50", "0,12"}, {3, "50", "0,01"}, {1, "00", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mass);
    // Emptying the calculation first makes the new item land in row 1, where the checks look.
    form->SpeedButton5.UserClick();
    AddIngredient(c.row, c.mass);
    EXPECT_EQ(Item(1)[1], c.mass);  // as typed
    EXPECT_EQ(Item(1)[2], c.fat);
  }
  form->SpeedButton5.UserClick();
  AddIngredient(1, "200");
  // Item cells run fat, water, carbohydrates, protein, kilocalories, while Totals runs fat,
  // protein, carbohydrates, water, kilocalories. That is why 145,4 stands in a different place in
  // the two lists.
  EXPECT_THAT(Item(1), ElementsAre("Сметана 20%", "200", "25", "145,4", "6,4", "5,6", "412"));
  EXPECT_EQ(Totals(), (std::vector<std::string>{"200", "25", "5,6", "6,4", "145,4", "412"}));
  EXPECT_TRUE(fakes.messages->shown.empty());
}

TEST_F(CalcIngredients, FirstItemFillsRowOneAndLaterItemsAreAppended) {
  AddIngredient(2, "100");
  // The first item takes over the empty row 1, so the count does not grow until the second one.
  EXPECT_EQ(form->StringGrid3.RowCount(), 2);
  EXPECT_EQ(Item(1)[0], "Картофель");
  AddIngredient(1, "50");
  AddIngredient(2, "200");
  ASSERT_EQ(form->StringGrid3.RowCount(), 4);
  EXPECT_EQ(Item(2)[0], "Сметана 20%");
  EXPECT_EQ(Item(3)[0], "Картофель");
  // Masses are 100 + 50 + 200 = 350. Fat is 0,25 + 6,25 + 0,5 = 7 and water 78,6 + 36,35 + 157,2 =
  // 272,15.
  EXPECT_EQ(Totals(), (std::vector<std::string>{"350", "7", "7,4", "50,5", "272,15", "334"}));
  EXPECT_EQ(MassDialogShows(), 3);
}

TEST_F(CalcIngredients, CancelledMassDialogAddsNothing) {
  AddIngredient(1, "0");
  EXPECT_EQ(form->StringGrid3.RowCount(), 2);
  EXPECT_THAT(Item(1), ElementsAre("", "", "", "", "", "", ""));
  EXPECT_EQ(MassDialogShows(), 1);
  // The dialog always opens with "0", whatever the last use left in it.
  AddIngredient(1, "150");
  // The previous use left "150" in the field. The check runs inside the dialog, before anything is
  // typed, and closing it unchanged is the cancel case.
  fakes.runner->Queue(*edit_massa_form, [](ui::Form&) {
    EXPECT_EQ(edit_massa_form->Edit1.Text(), "0");
    edit_massa_form->Close();
  });
  form->SpeedButton1.UserClick();
  EXPECT_EQ(form->StringGrid3.RowCount(), 2);
}

TEST_F(CalcIngredients, MassThatDoesNotParseIsReportedAndAddsNothing) {
  AddIngredient(1, "200");
  // An empty text is a conversion error and not a cancel; only "0" cancels.
  for (const char* mass : {"", "1,2,3"}) {
    SCOPED_TRACE(mass);
    try {
      AddIngredient(2, mass);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()),
                "'" + std::string(mass) + "' is not a valid floating point value");
    }
    // The row count is unchanged after the exception, so the mass has to be parsed before a row is
    // added or filled.
    EXPECT_EQ(form->StringGrid3.RowCount(), 2);
    EXPECT_EQ(Item(1)[0], "Сметана 20%");
  }
  // The calculation stays usable.
  AddIngredient(2, "100");
  EXPECT_EQ(form->StringGrid3.RowCount(), 3);
  EXPECT_EQ(Totals()[0], "300");
}

TEST_F(CalcIngredients, ValueThatDoesNotParseIsReportedAndAddsNothing) {
  // Record 1 is grid row 2. Numbers are stored with a decimal comma, so the point makes this field
  // unreadable, and the second showing brings it into the ingredient table.
  ingred_sprav.set_field(1, 5, "16.3");  // carbohydrates, with a point
  form->ShowModal();
  AddIngredient(1, "100");
  EXPECT_THROW(AddIngredient(2, "100"), EConvertError);
  // The other values of that record do parse, so the failure comes in the middle of an item and
  // must not leave a half-filled row.
  EXPECT_EQ(form->StringGrid3.RowCount(), 2);
  AddIngredient(3, "100");
  EXPECT_EQ(form->StringGrid3.RowCount(), 3);
}

TEST_F(CalcIngredients, TotalsAreSummedInADouble) {
  struct Case {
    std::vector<const char*> masses;
    const char* total;
  };
  // 2,675 and 12,345 round the other way when the sum keeps extended precision.
  const Case cases[] = {{{"2,675"}, "2,67"}, {{"12,345"}, "12,35"}, {{"0,1", "0,2"}, "0,3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    form->SpeedButton5.UserClick();
    for (const char* mass : c.masses) AddIngredient(3, mass);
    EXPECT_EQ(Totals()[0], c.total);  // no unit after the mass
  }
}

TEST_F(CalcIngredients, RemoveShiftsTheLaterItemsUp) {
  AddIngredient(1, "100");
  AddIngredient(2, "100");
  AddIngredient(3, "100");
  // The remove button works on the current row of the calculation, so the row is selected first.
  form->StringGrid3.UserSelect(0, 2);
  form->SpeedButton3.UserClick();
  ASSERT_EQ(form->StringGrid3.RowCount(), 3);
  EXPECT_EQ(Item(1)[0], "Сметана 20%");
  EXPECT_EQ(Item(2)[0], "Масло");
  EXPECT_EQ(Totals()[0], "200");
  // 12,5 from the first item plus 0,01 from the third; the removed item's 0,25 is gone.
  EXPECT_EQ(Totals()[1], "12,51");
}

TEST_F(CalcIngredients, RemoveTheOnlyItemLeavesAnEmptyRowOne) {
  AddIngredient(1, "100");
  form->SpeedButton3.UserClick();
  EXPECT_EQ(form->StringGrid3.RowCount(), 2);
  EXPECT_THAT(Item(1), ElementsAre("", "", "", "", "", "", ""));
  EXPECT_EQ(Totals(), kZeroTotals);
  // And once more on the empty calculation: nothing changes.
  form->SpeedButton3.UserClick();
  EXPECT_EQ(form->StringGrid3.RowCount(), 2);
  EXPECT_EQ(Totals(), kZeroTotals);
}

TEST_F(CalcIngredients, RemoveTheLastOfSeveral) {
  AddIngredient(1, "100");
  AddIngredient(2, "100");
  // Nothing follows this row, so there is nothing to shift up and the row itself must go.
  form->StringGrid3.UserSelect(0, 2);
  form->SpeedButton3.UserClick();
  ASSERT_EQ(form->StringGrid3.RowCount(), 2);
  EXPECT_EQ(Item(1)[0], "Сметана 20%");
  EXPECT_EQ(Totals()[0], "100");
}

TEST_F(CalcIngredients, ClearRewritesTheHeaderAndZeroesTheTotals) {
  AddIngredient(1, "100");
  AddIngredient(2, "100");
  // A damaged header cell shows that clearing writes the header anew and does not just drop the
  // items.
  form->StringGrid3.SetCell(3, 0, "x");
  form->SpeedButton5.UserClick();
  EXPECT_EQ(form->StringGrid3.RowCount(), 2);
  EXPECT_EQ(form->StringGrid3.ColCount(), 7);
  EXPECT_THAT(GridRow(form->StringGrid3, 0), ElementsAre("Наименование", "Масса, г.", "Жиры",
                                                         "Вода", "Углеводы", "Белки", "ККал"));
  EXPECT_THAT(Item(1), ElementsAre("", "", "", "", "", "", ""));
  EXPECT_EQ(Totals(), kZeroTotals);
}

TEST_F(CalcIngredients, ShowingAgainKeepsTheWholeCalculationAndItsTotals) {
  AddIngredient(1, "100");
  AddIngredient(2, "100");
  AddIngredient(3, "100");
  const std::vector<std::string> totals = Totals();
  // A wrong total on the label proves that the showing sums the items again; with the label left
  // alone, the comparison below would hold even if nothing were recomputed.
  form->Label8.SetCaption("999");
  // Takes away the ingredient behind item 1. The item must survive, because the calculation holds
  // its own copy of the texts.
  ingred_sprav.erase(0);
  form->ShowModal();
  EXPECT_EQ(form->StringGrid3.RowCount(), 4);
  EXPECT_EQ(Item(1)[0], "Сметана 20%");
  EXPECT_EQ(Item(3)[0], "Масло");
  EXPECT_EQ(Totals(), totals);
  // The ingredient table follows the catalogue; the calculation does not.
  EXPECT_EQ(form->StringGrid1.RowCount(), 3);
  EXPECT_EQ(U(form->StringGrid1.Cell(1, 1)), "Картофель");
}

TEST_F(CalcIngredients, EnterInTheIngredientTableAddsTheCurrentIngredient) {
  form->StringGrid1.UserSelect(0, 2);
  AnswerMass("100");
  form->StringGrid1.UserKey(ui::kEnter);
  EXPECT_EQ(Item(1)[0], "Картофель");
  // Other keys do nothing, and the key goes on unchanged.
  for (char key : {'a', ' ', ui::kEscape, ui::kBackspace}) {
    // The handler takes the key by reference and could change it, so a copy is passed and compared
    // afterwards.
    char k = key;
    form->StringGrid1KeyPress(k);
    EXPECT_EQ(k, key);
  }
  char enter = ui::kEnter;
  AnswerMass("0");
  form->StringGrid1KeyPress(enter);
  EXPECT_EQ(enter, ui::kEnter);
  // One dialog for each of the two Enter presses; the four other keys opened none.
  EXPECT_EQ(MassDialogShows(), 2);
}

TEST_F(CalcIngredients, NoDishesMeansTheDishButtonAndEnterDoNothing) {
  EXPECT_EQ(form->StringGrid2.RowCount(), 1);
  form->SpeedButton2.UserClick();
  form->StringGrid2.UserKey(ui::kEnter);
  EXPECT_EQ(MassDialogShows(), 0);
  EXPECT_THAT(Item(1), ElementsAre("", "", "", "", "", "", ""));
}

class CalcEmptyCatalogue : public CalcTest {};

TEST_F(CalcEmptyCatalogue, FirstShowingLeavesTheTablesDisabledAndEmpty) {
  // A dish is present on purpose: it must stay unlisted while there are no ingredients.
  bluda_sprav.assign({Dish("Борщ", {})});
  form->ShowModal();
  for (const ui::StringGrid* grid : {&form->StringGrid1, &form->StringGrid2, &form->StringGrid3}) {
    SCOPED_TRACE(grid->Name());
    EXPECT_FALSE(grid->Enabled());
    EXPECT_EQ(grid->ColCount(), 7);
  }
  EXPECT_EQ(form->StringGrid1.RowCount(), 1);
  EXPECT_EQ(form->StringGrid2.RowCount(), 1);  // dishes are not listed without ingredients
  EXPECT_EQ(form->StringGrid3.RowCount(), 2);
  EXPECT_EQ(Totals(), kZeroTotals);
  form->SpeedButton1.UserClick();
  form->SpeedButton2.UserClick();
  char enter = ui::kEnter;
  // The handler is called directly, so that a disabled table is not the only thing keeping the
  // dialog closed.
  form->StringGrid1KeyPress(enter);
  EXPECT_EQ(MassDialogShows(), 0);
}

TEST_F(CalcEmptyCatalogue, IngredientsGoneSinceTheLastShowingLeaveNothingToAdd) {
  ingred_sprav.assign({Ingredient("Овощи", "Картофель", "0,25")});
  // The first showing enables the tables, which the second one, with an empty catalogue, does not
  // undo. The button must therefore notice by itself that no ingredient row is left.
  form->ShowModal();
  ingred_sprav.clear();
  form->ShowModal();
  EXPECT_EQ(form->StringGrid1.RowCount(), 1);
  EXPECT_TRUE(form->StringGrid1.Enabled());  // the enabled state stays as it was
  form->SpeedButton1.UserClick();
  EXPECT_EQ(MassDialogShows(), 0);
}

// Builds its own window and never shows it, so these are the values from construction: totals read
// "000" here and become "0" at the first showing.
TEST(CalcWindow, CreatedWithDisabledTablesAndPlaceholderTotals) {
  Tcalc_form form;
  EXPECT_EQ(form.Caption(), "calc_form");
  for (const ui::StringGrid* grid : {&form.StringGrid1, &form.StringGrid2, &form.StringGrid3}) {
    SCOPED_TRACE(grid->Name());
    EXPECT_FALSE(grid->Enabled());
    EXPECT_TRUE(grid->RowSelect);
    EXPECT_FALSE(grid->Editable);
    EXPECT_EQ(grid->DefaultRowHeight(), 18);
    EXPECT_THAT(grid->ColWidths(), ElementsAre(129, 128, 64, 64, 64));
  }
  for (const ui::Label* l :
       {&form.Label8, &form.Label10, &form.Label11, &form.Label13, &form.Label16, &form.Label17})
    EXPECT_EQ(l->Caption(), "000");
  EXPECT_EQ(U(form.Label7.Caption()), "Общая масса");
  EXPECT_EQ(U(form.SpeedButton1.Hint()), "Добавить ингредиент");
  EXPECT_EQ(U(form.SpeedButton2.Hint()), "Добавить блюдо");
  EXPECT_EQ(U(form.SpeedButton3.Hint()), "Удалить элемент");
  EXPECT_EQ(U(form.SpeedButton4.Hint()), "Экспорт в HTML");
  EXPECT_EQ(U(form.SpeedButton5.Hint()), "Очистить таблицу");
  EXPECT_EQ(form.SaveDialog1.Filter, "*.htm|*.htm");
}

}  // namespace
}  // namespace tarvela::testing
