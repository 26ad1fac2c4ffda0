#include "ingred/ingred_unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

#include <filesystem>

#include "fakes.h"
#include "ingred_test_util.h"
#include "number_key_cases.h"
#include "store/errors.h"
#include "store/rows.h"
#include "store/tables.h"
#include "ui/scoped_form.h"

namespace tarvela {
namespace {

using ::testing::ElementsAre;
using testing::GridRow;
using ::testing::IsEmpty;
using testing::Names;
using testing::Row;
using testing::U;
using testing::W;

const std::vector<std::string> kHeaders = {"Категория", "Наименование", "Жиры", "Вода",
                                           "Углеводы",  "Белки",        "ККал"};

class IngredWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::application().SetTitle(W("Velmora \"Тарвела\""));
    window.emplace(ingred_form);
    ingred_form->close_hook = [this] { ++closes; };
    f = ingred_form;
  }
  void TearDown() override { window.reset(); }
  void Show(std::vector<TSpravRow> rows) {
    ingred_sprav.assign(rows);
    f->FormShow();
  }
  void Enter(const char* category, const char* name, const char* fat, const char* water,
             const char* carbs, const char* protein, const char* kcal) {
    f->Edit1.SetText(W(category));
    f->Edit2.SetText(W(name));
    f->Edit3.SetText(fat);
    f->Edit4.SetText(water);
    f->Edit5.SetText(carbs);
    f->Edit6.SetText(protein);
    f->Edit7.SetText(kcal);
  }
  std::vector<ui::Edit*> NumberFields() {
    return {&f->Edit3, &f->Edit4, &f->Edit5, &f->Edit6, &f->Edit7};
  }

  testing::ProgramDir dir;
  testing::Fakes fakes;
  std::optional<ui::ScopedForm<Tingred_form>> window;
  Tingred_form* f = nullptr;
  int closes = 0;
};

TEST_F(IngredWindow, StartsWithZerosInTheNumbersAndTheGridDisabled) {
  EXPECT_EQ(f->Caption(), W("Справочник ингредиентов"));
  EXPECT_EQ(f->Edit1.Text(), "");
  EXPECT_EQ(f->Edit2.Text(), "");
  for (ui::Edit* e : NumberFields()) EXPECT_EQ(e->Text(), "0") << e->Name();
  EXPECT_FALSE(f->StringGrid1.Enabled());
  EXPECT_TRUE(f->StringGrid1.Editable);  // a cell changes in place
  EXPECT_EQ(f->StringGrid1.ColWidths(), (std::vector<int>{129, 128, 64, 64, 64, 64, 64}));
  EXPECT_EQ(f->StringGrid1.DefaultRowHeight(), 18);
  EXPECT_EQ(U(f->ToolButton2.Hint()), "Добавить ингредиент");
  EXPECT_EQ(U(f->ToolButton3.Hint()), "Удалить ингредиент");
  EXPECT_EQ(U(f->ToolButton5.Hint()), "Сохранить справочник ингредиентов");
  EXPECT_EQ(U(f->ToolButton7.Hint()), "Выход");
  for (ui::ToolButton* sep : {&f->ToolButton1, &f->ToolButton4, &f->ToolButton6, &f->ToolButton8})
    EXPECT_TRUE(sep->IsSeparator()) << sep->Name();
}

TEST_F(IngredWindow, ShowListsEachIngredientByTheColumnTable) {
  auto rows = testing::ThreeIngredients();
  rows[1][3] = W("3,40");  // shown as stored, not reformatted
  Show(rows);
  const auto& g = f->StringGrid1;
  EXPECT_EQ(g.RowCount(), 4);
  EXPECT_EQ(g.ColCount(), 7);
  EXPECT_EQ(GridRow(g, 0), kHeaders);
  // Category, name, fat, water, carbohydrates, protein, kilocalories; field 2 nowhere.
  EXPECT_THAT(GridRow(g, 1), ElementsAre("Молочные", "Молоко", "3,2", "88", "4,7", "2,8", "60"));
  EXPECT_THAT(GridRow(g, 2), ElementsAre("Крупы", "Гречка", "3,40", "14", "62,1", "12,6", "313"));
  EXPECT_THAT(GridRow(g, 3), ElementsAre("Овощи", "Морковь", "0,1", "88,3", "6,9", "1,3", "35"));
  EXPECT_TRUE(g.Enabled());
}

TEST_F(IngredWindow, ShowPutsTheCurrentRowBackOnTheFirstIngredientAndKeepsTheColumn) {
  Show(testing::ThreeIngredients());
  f->StringGrid1.UserSelect(4, 3);
  f->FormShow();
  EXPECT_EQ(f->StringGrid1.Row(), 1);
  EXPECT_EQ(f->StringGrid1.Col(), 4);
}

TEST_F(IngredWindow, EmptyCatalogueShowsOnlyTheHeadersAndTheGridStaysDisabled) {
  Show({});
  EXPECT_EQ(f->StringGrid1.RowCount(), 2);
  EXPECT_EQ(GridRow(f->StringGrid1, 0), kHeaders);
  EXPECT_THAT(GridRow(f->StringGrid1, 1), ElementsAre("", "", "", "", "", "", ""));
  EXPECT_FALSE(f->StringGrid1.Enabled());
}

TEST_F(IngredWindow, AddNeedsANameOfAtLeastThreeBytes) {
  struct Case {
    const char* category;
    const char* name;
    bool added;
  };
  const Case cases[] = {
      {"Крупы", "", false}, {"Крупы", "Рс", false}, {"Крупы", "Рис", true},
      {"", "abc", true},    {"", "  a", true},      {"", " a", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ingred_sprav.clear();
    fakes.messages->shown.clear();
    Enter(c.category, c.name, "1", "2", "3", "4", "5");
    f->ToolButton2.UserClick();
    if (c.added) {
      EXPECT_THAT(fakes.messages->shown, IsEmpty());
      ASSERT_EQ(ingred_sprav.size(), 1u);
      EXPECT_EQ(U(ingred_sprav[0][1]), c.name);
    } else {
      ASSERT_EQ(fakes.messages->shown.size(), 1u);
      EXPECT_EQ(U(fakes.messages->shown[0].text), "Название должно быть не менее 3-х символов!");
      EXPECT_EQ(fakes.messages->shown[0].caption, ui::application().Title());
      EXPECT_TRUE(ingred_sprav.empty());
      EXPECT_EQ(U(f->Edit2.Text()), c.name);  // the entry is left for correcting
    }
  }
}

TEST_F(IngredWindow, AddPutsEachEntryFieldIntoItsFieldAndEmptiesTheEntries) {
  Show({Row({"Крупы", "Гречка", "0", "3,4", "12,6", "62,1", "313", "14"})});
  // In screen order: fat, water, carbohydrates, protein, kilocalories.
  Enter("Молочные", "Молоко", "3,2", "88", "4,7", "2,8", "60");
  f->ToolButton2.UserClick();
  ASSERT_EQ(ingred_sprav.size(), 2u);
  EXPECT_EQ(ingred_sprav[1], Row({"Молочные", "Молоко", "0", "3,2", "2,8", "4,7", "60", "88"}));
  for (ui::Edit* e : {&f->Edit1, &f->Edit2, &f->Edit3, &f->Edit4, &f->Edit5, &f->Edit6, &f->Edit7})
    EXPECT_EQ(e->Text(), "") << e->Name();
  EXPECT_EQ(f->StringGrid1.RowCount(), 3);
  EXPECT_THAT(GridRow(f->StringGrid1, 2),
              ElementsAre("Молочные", "Молоко", "3,2", "88", "4,7", "2,8", "60"));
}

TEST_F(IngredWindow, AddStoresZeroForEveryEmptyNumber) {
  Enter("", "Вода", "", "", "", "", "");
  f->ToolButton2.UserClick();
  ASSERT_EQ(ingred_sprav.size(), 1u);
  EXPECT_EQ(ingred_sprav[0], Row({"", "Вода", "0", "0", "0", "0", "0", "0"}));
  EXPECT_TRUE(f->StringGrid1.Enabled());  // the first add of an empty catalogue enables it
}

TEST_F(IngredWindow, AddRefusesANumberThatDoesNotReadAndAddsNothing) {
  // Pasted texts: the key filter never saw them.
  const char* bad[] = {"1,,5", "12.5", "abc", " ", "-"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    Enter("Крупы", "Рис", "1", "2", text, "4", "5");
    try {
      f->ToolButton2.UserClick();
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("'") + text + "' is not a valid floating point value");
    }
    EXPECT_TRUE(ingred_sprav.empty());
    EXPECT_EQ(f->Edit5.Text(), text);
    EXPECT_EQ(U(f->Edit2.Text()), "Рис");
  }
  // What reads is stored as typed.
  Enter("Крупы", "Рис", " 12,5 ", "1e2", ",5", "7,", "+5");
  f->ToolButton2.UserClick();
  ASSERT_EQ(ingred_sprav.size(), 1u);
  EXPECT_EQ(ingred_sprav[0], Row({"Крупы", "Рис", "0", " 12,5 ", "7,", ",5", "+5", "1e2"}));
}

// Values that cannot be per 100 g are asked about first; «Да» adds them as
// they stand, «Нет» (the default) adds nothing and leaves them for correcting.
TEST_F(IngredWindow, AddAsksBeforeValuesThatCannotBePer100Grams) {
  struct Case {
    const char *fat, *water, *carbs, *protein, *kcal;
    const char* question;  // nullptr: none asked
  };
  const Case cases[] = {
      {"25", "30", "25", "25", "900", nullptr},     // 105 g: still possible
      {"25", "30", "25", "24,99", "950", nullptr},  // 950 kcal: still possible
      {"9", "71", "2", "16,7", "159", nullptr},
      {"", "", "", "", "", nullptr},
      {"90", "71", "2", "4", "159",
       "Сумма жиров, белков, углеводов и воды — 167 г на 100 г "
       "продукта. Всё равно добавить?"},
      {"25", "30", "25", "25,01", "0",
       "Сумма жиров, белков, углеводов и воды — 105,01 г на 100 "
       "г продукта. Всё равно добавить?"},
      {"99", "0", "0", "0", "950,5", "Энергия — 950,5 ккал на 100 г продукта. Всё равно добавить?"},
      {"100", "10", "0", "0", "1000",
       "Сумма жиров, белков, углеводов и воды — 110 г на 100 г "
       "продукта. Энергия — 1000 ккал на 100 г продукта. Всё "
       "равно добавить?"},
  };
  for (const Case& c : cases) {
    for (bool yes : {true, false}) {
      SCOPED_TRACE(std::string(c.fat) + " " + c.water + " " + c.carbs + " " + c.protein + " " +
                   c.kcal + (yes ? " Да" : " Нет"));
      ingred_sprav.clear();
      fakes.messages->shown.clear();
      fakes.messages->questions.clear();
      fakes.messages->confirm_answer = yes;
      Enter("Молочные", "Творог", c.fat, c.water, c.carbs, c.protein, c.kcal);
      f->ToolButton2.UserClick();
      if (!c.question) {
        EXPECT_THAT(fakes.messages->shown, IsEmpty());
        EXPECT_EQ(ingred_sprav.size(), 1u);
        continue;
      }
      ASSERT_EQ(fakes.messages->questions.size(), 1u);
      EXPECT_EQ(U(fakes.messages->questions[0]), c.question);
      EXPECT_EQ(ingred_sprav.size(), yes ? 1u : 0u);
      EXPECT_EQ(f->Edit3.Text(), yes ? "" : c.fat);  // kept for correcting on «Нет»
    }
  }
}

// Above a million no dish that uses the value could be computed: one message,
// nothing added, the entries left for correcting.
TEST_F(IngredWindow, AddRefusesAValueAboveAMillion) {
  struct Case {
    const char* value;
    bool added;
  };
  const Case cases[] = {{"1000000", true},   {"1000000,00", true}, {"1000000,01", false},
                        {"1000001", false},  {"1e7", false},       {"100000000000000000", false},
                        {"0001000000", true}};
  for (size_t field = 0; field < NumberFields().size(); ++field) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(field) + " " + c.value);
      ingred_sprav.clear();
      fakes.messages->shown.clear();
      fakes.messages->questions.clear();
      Enter("Крупы", "Рис", "1", "2", "3", "4", "5");
      NumberFields()[field]->SetText(c.value);
      f->ToolButton2.UserClick();
      if (c.added) {
        // Values this large are asked about (answered «Да» here); nothing else is shown.
        EXPECT_EQ(fakes.messages->shown.size(), fakes.messages->questions.size());
        EXPECT_EQ(ingred_sprav.size(), 1u);
      } else {
        ASSERT_EQ(fakes.messages->shown.size(), 1u);
        EXPECT_EQ(U(fakes.messages->shown[0].text), "Значение должно быть не больше 1 000 000.");
        EXPECT_TRUE(ingred_sprav.empty());
        EXPECT_EQ(NumberFields()[field]->Text(), c.value);
      }
    }
  }
}

// The current row keeps its position: the row that followed the deleted one,
// or the new last row, so that a second delete never takes a row the user
// did not choose.
TEST_F(IngredWindow, DeleteRemovesTheCurrentRowAndKeepsThePosition) {
  struct Case {
    int selected;
    std::vector<std::string> left;
    int row_after;
  };
  const Case cases[] = {
      {1, {"Гречка", "Морковь"}, 1},
      {2, {"Молоко", "Морковь"}, 2},
      {3, {"Молоко", "Гречка"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected);
    Show(testing::ThreeIngredients());
    f->StringGrid1.UserSelect(0, c.selected);
    f->ToolButton3.UserClick();
    EXPECT_EQ(Names(), c.left);
    EXPECT_EQ(f->StringGrid1.RowCount(), 3);
    EXPECT_EQ(U(f->StringGrid1.Cell(1, 2)), c.left[1]);
    EXPECT_EQ(f->StringGrid1.Row(), c.row_after);
  }
}

TEST_F(IngredWindow, DeleteAgainRemovesTheRowThatFollowed) {
  Show(testing::ThreeIngredients());
  f->StringGrid1.UserSelect(0, 2);
  f->ToolButton3.UserClick();
  f->ToolButton3.UserClick();
  EXPECT_EQ(Names(), std::vector<std::string>{"Молоко"});
  f->ToolButton3.UserClick();
  EXPECT_TRUE(ingred_sprav.empty());
}

// Under a search the position is the one shown: the next row shown takes it.
TEST_F(IngredWindow, WithASearchDeleteKeepsThePositionAmongTheRowsShown) {
  Show({Row({"Молочные", "Молоко", "0", "3,2", "2,8", "4,7", "60", "88"}),
        Row({"Крупы", "Гречка", "0", "3,4", "12,6", "62,1", "313", "14"}),
        Row({"Молочные", "Творог", "0", "9", "16,7", "2", "159", "71"}),
        Row({"Молочные", "Кефир", "0", "2,5", "2,9", "4", "53", "89"})});
  f->Search1.UserTypeText(W("молоч"));
  f->StringGrid1.UserSelect(0, 3);  // «Творог», the second row shown
  f->ToolButton3.UserClick();
  EXPECT_EQ(U(f->StringGrid1.Cell(1, f->StringGrid1.Row())), "Кефир");
  f->ToolButton3.UserClick();  // «Кефир» was last: «Молоко» is the last shown
  EXPECT_EQ(U(f->StringGrid1.Cell(1, f->StringGrid1.Row())), "Молоко");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Молоко", "Гречка"}));
}

TEST_F(IngredWindow, WithASearchDeleteRemovesTheIngredientTheUserSees) {
  struct Case {
    const char* search;
    int selected;  // grid row chosen before the search was typed
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {"мо", 3, {"Молоко", "Гречка"}},    // the chosen row is shown: it goes
      {"мо", 2, {"Гречка", "Морковь"}},   // "Гречка" is hidden: the first row shown goes
      {"ОВОЩ", 1, {"Молоко", "Гречка"}},  // found by its category
      {"нет такого", 1, {"Молоко", "Гречка", "Морковь"}},  // nothing shown: nothing goes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    Show(testing::ThreeIngredients());
    f->StringGrid1.UserSelect(0, c.selected);
    f->Search1.UserTypeText(W(c.search));
    f->ToolButton3.UserClick();
    EXPECT_EQ(Names(), c.left);
    EXPECT_EQ(U(f->Search1.Text()), c.search) << "a delete keeps the search";
    f->Search1.SetText("");
  }
}

TEST_F(IngredWindow, AnAddClearsTheSearchSoThatTheNewIngredientShows) {
  Show(testing::ThreeIngredients());
  f->Search1.SetText(W("гречка"));
  Enter("Молочные", "Творог", "9", "71", "2", "16,7", "159");
  f->ToolButton2.UserClick();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Молоко", "Гречка", "Морковь", "Творог"}));
  EXPECT_EQ(f->Search1.Text(), "");
  EXPECT_EQ(f->Filter1.count(), 4);

  // A refused add leaves the search as it was.
  f->Search1.SetText(W("гречка"));
  Enter("", "Ы", "", "", "", "", "");
  f->ToolButton2.UserClick();
  EXPECT_EQ(U(f->Search1.Text()), "гречка");
}

TEST_F(IngredWindow, DeletingTheOnlyIngredientEmptiesTheTableAndRowOne) {
  Show({testing::ThreeIngredients()[0]});
  f->ToolButton3.UserClick();
  EXPECT_TRUE(ingred_sprav.empty());
  EXPECT_EQ(f->StringGrid1.RowCount(), 2);
  EXPECT_EQ(GridRow(f->StringGrid1, 0), kHeaders);
  EXPECT_THAT(GridRow(f->StringGrid1, 1), ElementsAre("", "", "", "", "", "", ""));

  f->ToolButton3.UserClick();  // nothing left: nothing happens
  EXPECT_TRUE(ingred_sprav.empty());
  EXPECT_THAT(fakes.messages->shown, IsEmpty());
}

TEST_F(IngredWindow, SaveWritesTheWholeTableAndRefreshes) {
  dir.WriteUtf8("sprav/ingred.dat",
                "Крупы|Гречка|0|3,4|12,6|62,1|313|14#\r\nОвощи|Морковь||0.1|1,3|6,9|35|88,3#\r\n");
  LoadIngred();
  f->FormShow();
  Enter("Молочные", "Молоко", "3,2", "88", "4,7", "2,8", "60");
  f->ToolButton2.UserClick();
  f->StringGrid1.UserSelect(0, 3);
  f->ToolButton5.UserClick();
  EXPECT_EQ(U(dir.Read("sprav/ingred.dat")),
            "Крупы|Гречка|0|3,4|12,6|62,1|313|14#\r\n"
            "Овощи|Морковь|0|0,1|1,3|6,9|35|88,3#\r\n"
            "Молочные|Молоко|0|3,2|2,8|4,7|60|88#\r\n");
  EXPECT_EQ(f->StringGrid1.Row(), 1);
  EXPECT_THAT(fakes.messages->shown, IsEmpty());
}

TEST_F(IngredWindow, FailingSaveKeepsTheTableAndSkipsTheRefresh) {
  dir.WriteUtf8("sprav/ingred.dat", "Крупы|Гречка|0|3,4|12,6|62,1|313|14#\r\n");
  LoadIngred();
  f->FormShow();
  Enter("Молочные", "Молоко", "3,2", "88", "4,7", "2,8", "60");
  f->ToolButton2.UserClick();
  f->StringGrid1.UserSelect(0, 2);
  std::filesystem::remove_all(dir / "sprav");
  EXPECT_THROW(f->ToolButton5.UserClick(), EInOutError);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Гречка", "Молоко"}));
  EXPECT_EQ(f->StringGrid1.Row(), 2);
}

TEST_F(IngredWindow, KnowsWhetherTheCatalogueDiffersFromTheFile) {
  dir.WriteUtf8("sprav/ingred.dat", "Крупы|Гречка|0|3,4|12,6|62,1|313|14#\r\n");
  LoadIngred();
  f->FormShow();
  EXPECT_FALSE(f->Modified());
  f->ToolButton2.UserClick();  // refused: a short name adds nothing
  EXPECT_FALSE(f->Modified());
  Enter("Молочные", "Молоко", "3,2", "88", "4,7", "2,8", "60");
  f->ToolButton2.UserClick();
  EXPECT_TRUE(f->Modified());
  f->ToolButton5.UserClick();
  EXPECT_FALSE(f->Modified());
  f->StringGrid1.UserSelect(0, 1);
  f->ToolButton3.UserClick();
  EXPECT_TRUE(f->Modified());
  std::filesystem::remove_all(dir / "sprav");
  EXPECT_THROW(f->ToolButton5.UserClick(), EInOutError);
  EXPECT_TRUE(f->Modified());  // the failed save changed nothing on disk
  // Closing the window keeps the changes without a question.
  EXPECT_TRUE(f->CloseQuery());
  EXPECT_THAT(fakes.messages->questions, IsEmpty());
  EXPECT_TRUE(f->Modified());
}

TEST_F(IngredWindow, NumberFieldsTakeDigitsOneCommaAndBackspace) {
  for (ui::Edit* e : NumberFields()) {
    for (const auto& k : testing::kNumberKeyCases) {
      SCOPED_TRACE(e->Name() + " '" + k.text + "' + " + std::to_string(int(k.key)));
      e->SetText(k.text);
      EXPECT_EQ(e->FilterKey(k.key), k.result);
    }
    // Enter and Esc are refused here; the mass dialog takes them as its buttons.
    for (const char key : {ui::kEnter, ui::kEscape}) EXPECT_EQ(e->FilterKey(key), 0) << e->Name();
    for (const auto& t : testing::kNumberTypingCases) {
      SCOPED_TRACE(e->Name() + " " + t.keys);
      e->SetText("");
      e->UserTypeText(t.keys);
      EXPECT_EQ(e->Text(), t.text);
    }
  }
}

TEST_F(IngredWindow, CategoryAndNameRefuseTheBytesTheFileCannotHold) {
  for (ui::Edit* e : {&f->Edit1, &f->Edit2}) {
    SCOPED_TRACE(e->Name());
    e->SetText("");
    e->UserTypeText(W("Сыр|Гауда#1"));
    EXPECT_EQ(U(e->Text()), "СырГауда1");
    // Pasted: a text holding any of them is refused whole.
    for (const char* paste : {"a|b", "a#b", "a\rb", "a\nb", "a\x1a"}) {
      e->UserEdited(paste);
      EXPECT_EQ(U(e->Text()), "СырГауда1");
    }
    e->UserEdited(W("Молоко 2.5%"));
    EXPECT_EQ(U(e->Text()), "Молоко 2.5%");
  }
}

TEST_F(IngredWindow, ExitClosesTheWindow) {
  Show(testing::ThreeIngredients());
  f->ToolButton2.UserClick();  // refused for a short name: no close
  f->ToolButton3.UserClick();
  EXPECT_EQ(closes, 0);
  f->ToolButton7.UserClick();
  EXPECT_EQ(closes, 1);
}

TEST_F(IngredWindow, EveryShowingRefreshesFromTheSharedTable) {
  ingred_sprav.assign(testing::ThreeIngredients());
  fakes.runner->Queue(*f, [](ui::Form&) {});
  f->ShowModal();
  EXPECT_EQ(f->StringGrid1.RowCount(), 4);
  ingred_sprav.erase(0);  // another window's change, seen at the next showing
  fakes.runner->Queue(*f, [](ui::Form&) {});
  f->ShowModal();
  EXPECT_EQ(f->StringGrid1.RowCount(), 3);
  EXPECT_EQ(U(f->StringGrid1.Cell(1, 1)), "Гречка");
}

// --- Changing a cell in place, and taking changes back ---------------------

class IngredEdit : public IngredWindow {
 protected:
  void SetUp() override {
    IngredWindow::SetUp();
    Show(testing::ThreeIngredients());
    f->StringGrid1.SetEnabled(true);
  }
  // Types into the cell's editor as the key filter lets it, then commits.
  std::string Typed(int col, const std::string& keys) {
    std::string text;
    for (char key : keys) {
      f->StringGrid1.UserEditKey(col, text, key);
      if (key == ui::kBackspace && !text.empty())
        text.pop_back();
      else if (key != 0 && key != ui::kBackspace)
        text += key;
    }
    return text;
  }
  std::string Field(size_t row, IngredField field) {
    return U(ingred_field(ingred_sprav[row], field));
  }
};

TEST_F(IngredEdit, NumbersTakeTheKeysOfTheEntryFieldsAndTheirLimits) {
  struct Case {
    const char* keys;
    const char* stored;  // "" when the edit is refused
  };
  const Case cases[] = {
      {"16.7", "16,7"}, {"1,2,3", "1,23"},      {"4a5", "45"},
      {"", "0"},        {"1000000", "1000000"}, {"1000001", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Show(testing::ThreeIngredients());
    ingred_sprav.mark_saved();
    fakes.messages->shown.clear();
    fakes.messages->questions.clear();
    const std::string text = Typed(5, c.keys);  // protein
    f->StringGrid1.UserSetEditText(5, 2, text);
    const std::string expected = *c.stored ? c.stored : "12,6";
    EXPECT_EQ(Field(1, IngredField::Protein), expected);
    EXPECT_EQ(U(f->StringGrid1.Cell(5, 2)), expected);
    const size_t refusals = fakes.messages->shown.size() - fakes.messages->questions.size();
    EXPECT_EQ(refusals, *c.stored ? 0u : 1u);
    EXPECT_EQ(ingred_sprav.unsaved_changes(), *c.stored != 0);
  }
}

TEST_F(IngredEdit, ValuesThatCannotBePer100GramsAreAskedAbout) {
  fakes.messages->confirm_answer = false;
  f->StringGrid1.UserSetEditText(3, 1, "100");  // water 100 + the milk's 11 g
  EXPECT_EQ(Field(0, IngredField::Water), "88");
  ASSERT_EQ(fakes.messages->questions.size(), 1u);
  EXPECT_THAT(U(fakes.messages->questions[0]), ::testing::EndsWith("Всё равно изменить?"));
  fakes.messages->confirm_answer = true;
  f->StringGrid1.UserSetEditText(3, 1, "100");
  EXPECT_EQ(Field(0, IngredField::Water), "100");
}

TEST_F(IngredEdit, ANameMustBeLongEnoughAndNoOtherIngredients) {
  for (const char* refused : {"Мо", "ГРЕЧКА", "морковь"}) {
    SCOPED_TRACE(refused);
    fakes.messages->shown.clear();
    f->StringGrid1.UserSetEditText(1, 1, W(refused));
    EXPECT_EQ(Field(0, IngredField::Name), "Молоко");
    ASSERT_EQ(fakes.messages->shown.size(), 1u);
  }
  EXPECT_EQ(U(fakes.messages->shown[0].text),
            "Ингредиент с таким наименованием уже существует! Измените наименование.");
  // Its own name in other letters is no other ingredient's.
  f->StringGrid1.UserSetEditText(1, 1, W("МОЛОКО"));
  EXPECT_EQ(Field(0, IngredField::Name), "МОЛОКО");
  f->StringGrid1.UserSetEditText(0, 3, W("Корнеплоды"));
  EXPECT_EQ(Field(2, IngredField::Category), "Корнеплоды");
}

TEST_F(IngredEdit, ARenameAsksWhetherTheDishesThatUseItFollow) {
  using Answer = ui::MessageService::Answer;
  const std::vector<TSpravRow> dishes = {
      testing::Row({"КАША", "ГРЕЧКА", "80", "МОЛОКО", "200", "", "10", "ЗАВТРАК"}),
      testing::Row({"ПЮРЕ", "МОРКОВЬ", "100", "", "5", "ГАРНИР"}),
      testing::Row({"КАКАО", "МОЛОКО", "250", "", "3", "НАПИТОК"})};
  for (const Answer answer : {Answer::Cancel, Answer::No, Answer::Yes}) {
    SCOPED_TRACE(static_cast<int>(answer));
    Show(testing::ThreeIngredients());
    bluda_sprav.assign(dishes);
    fakes.messages->questions.clear();
    fakes.messages->answers = {answer};
    f->StringGrid1.UserSetEditText(1, 1, W("Молоко 2,5%"));
    ASSERT_EQ(fakes.messages->questions.size(), 1u);
    EXPECT_EQ(U(fakes.messages->questions[0]),
              "Ингредиент «Молоко» используется в 2 блюдах. Переименовать его и в блюдах?");
    EXPECT_EQ(Field(0, IngredField::Name), answer == Answer::Cancel ? "Молоко" : "Молоко 2,5%");
    const std::string line = answer == Answer::Yes ? "МОЛОКО 2,5%" : "МОЛОКО";
    EXPECT_EQ(U(dish_line_name(bluda_sprav[0], 1)), line);
    EXPECT_EQ(U(dish_line_name(bluda_sprav[2], 0)), line);
    EXPECT_EQ(U(dish_line_name(bluda_sprav[1], 0)), "МОРКОВЬ");
    // "Да" rewrites the dish file as a dish save does.
    EXPECT_EQ(std::filesystem::exists(dir / "sprav/bluda.dat"), answer == Answer::Yes);
  }
  EXPECT_NE(dir.Read("sprav/bluda.dat").find(W("КАКАО|МОЛОКО 2,5%|250")), std::string::npos);

  // Undone, the dishes and their file take the old name back; redone, the new.
  std::optional<Tingred_form::Change> change = f->TakeChange();
  ASSERT_TRUE(change);
  f->UndoChange(*change);
  EXPECT_EQ(Field(0, IngredField::Name), "Молоко");
  EXPECT_EQ(U(dish_line_name(bluda_sprav[2], 0)), "МОЛОКО");
  EXPECT_NE(dir.Read("sprav/bluda.dat").find(W("КАКАО|МОЛОКО|250")), std::string::npos);
  f->RedoChange(*change);
  EXPECT_EQ(U(dish_line_name(bluda_sprav[2], 0)), "МОЛОКО 2,5%");
}

TEST_F(IngredEdit, EveryChangeIsTakenBackWhereItWasAndMadeAgain) {
  const std::vector<std::string> three = Names();
  auto undo_redo = [&](const std::vector<std::string>& after) {
    std::optional<Tingred_form::Change> change = f->TakeChange();
    ASSERT_TRUE(change);
    EXPECT_FALSE(f->TakeChange());  // taken, it is gone
    f->UndoChange(*change);
    EXPECT_EQ(Names(), three);
    f->RedoChange(*change);
    EXPECT_EQ(Names(), after);
    f->UndoChange(*change);
  };
  f->StringGrid1.SetRow(2);
  f->ToolButton3Click();  // the middle one goes, and comes back in its place
  undo_redo({"Молоко", "Морковь"});
  EXPECT_EQ(f->StringGrid1.Row(), 2);
  Enter("Фрукты", "Яблоко", "0,4", "86", "9,8", "0,4", "47");
  f->ToolButton2Click();
  undo_redo({"Молоко", "Гречка", "Морковь", "Яблоко"});
  f->StringGrid1.UserSetEditText(1, 3, W("Морковь красная"));
  undo_redo({"Молоко", "Гречка", "Морковь красная"});
  EXPECT_EQ(ingred_sprav.copy_rows(), testing::ThreeIngredients());
}

}  // namespace
}  // namespace tarvela
