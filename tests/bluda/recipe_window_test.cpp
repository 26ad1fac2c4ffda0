// «Вставить рецепт…» in the dish window: the dialog's table, the user's
// choices, and the lines it adds to the dish.

#include "bluda_fixture.h"
#include "store/measures.h"

namespace tarvela::testing {
namespace {

class RecipeWindow : public BludaTest {
 protected:
  void SetUp() override {
    BludaTest::SetUp();
    Ingredients(
        "Молочные продукты|Творог 4%|0|4,3|11,12|3,38|98|79,79#\r\n"
        "Яйца|Яйцо куриное|0|9,51|12,56|0,72|143|76,15#\r\n"
        "Бакалея|Сахар|0|0|0|99,98|387|0,02#\r\n"
        "Бакалея|Соль|0|0|0|0|0|0,2#\r\n"
        "Бульоны|Бульон куриный|0|1|2|0|15|96#\r\n"
        "Бульоны|Бульон говяжий|0|1|2|0|15|96#\r\n");
    Dishes("ЗАВТРАК|САХАР|10||1|#\r\n");
    measures = Measures();
    measures.set_food_measure(W("Яйцо куриное"), Unit::Piece, 55);
    form->FormShow();
    Select(0);
  }
  void TearDown() override {
    measures = Measures();
    BludaTest::TearDown();
  }
  // The user pastes the text, then acts on the dialog.
  void QueuePaste(std::string utf8, std::function<void(Trecipe_form&)> then) {
    fakes.runner->Queue(form->RecipeForm, [this, utf8, then](ui::Form&) {
      form->RecipeForm.SetText(utf8);
      then(form->RecipeForm);
    });
  }
  std::vector<std::string> TableRow(int row) const {
    std::vector<std::string> out;
    for (int c = 0; c < form->RecipeForm.StringGrid1.ColCount(); ++c)
      out.push_back(U(form->RecipeForm.StringGrid1.Cell(c, row)));
    return out;
  }
};

TEST_F(RecipeWindow, TableShowsEachLineAndAddAppendsTheFoundOnes) {
  QueuePaste(
      "Для теста:\n• 500 г творога\n2 яйца\nсоль по вкусу\nВанилин — 1 г\n", [&](Trecipe_form& f) {
        EXPECT_THAT(TableRow(0),
                    ElementsAre("В рецепте", "Продукт", "Количество", "Граммы", "Состояние"));
        EXPECT_THAT(TableRow(1), ElementsAre("Для теста:", "", "", "", "пропущено"));
        EXPECT_THAT(TableRow(2), ElementsAre("творога", "Творог 4%", "500 г", "500", "найдено"));
        EXPECT_THAT(TableRow(3), ElementsAre("яйца", "Яйцо куриное", "2", "110", "найдено"));
        EXPECT_THAT(TableRow(4), ElementsAre("соль", "", "", "", "пропущено"));
        EXPECT_THAT(TableRow(5), ElementsAre("Ванилин", "", "1 г", "1", "не найдено"));
        EXPECT_EQ(U(f.Label3.Caption()), "Найдено: 2, уточните: 0, пропущено: 2, не найдено: 1");
        EXPECT_TRUE(f.Button1.Enabled());
        f.Button1Click();
      });
  form->BitBtn6Click();
  EXPECT_THAT(Buf(), ElementsAre("ЗАВТРАК", "САХАР", "10", "ТВОРОГ 4%", "500", "ЯЙЦО КУРИНОЕ",
                                 "110", "", "1", ""));
  EXPECT_EQ(Cell(1, 3), "ЯЙЦО КУРИНОЕ");
  EXPECT_EQ(Totals()[0], "620г.");
  EXPECT_TRUE(form->Modified());
  // The lines not added stay, and the dialog says how many went.
  EXPECT_EQ(form->RecipeForm.Text(), "Для теста:\nсоль по вкусу\nВанилин — 1 г\n");
  EXPECT_EQ(U(form->RecipeForm.Label4.Caption()),
            "Добавлено: 2 строки; осталось: 3 — уточните их или добавьте вручную.");
  fakes.runner->Queue(form->RecipeForm, [&](ui::Form&) {
    EXPECT_EQ(form->RecipeForm.StringGrid1.RowCount(), 4);
    EXPECT_THAT(TableRow(3), ElementsAre("Ванилин", "", "1 г", "1", "не найдено"));
    EXPECT_FALSE(form->RecipeForm.Button1.Enabled());
    EXPECT_EQ(U(form->RecipeForm.Label4.Caption()),
              "Добавлено: 2 строки; осталось: 3 — уточните их или добавьте вручную.");
    // An edit of what is left: the word on the last add is over.
    form->RecipeForm.SetText(form->RecipeForm.Text() + "Сахар — 5 г\n");
    EXPECT_EQ(form->RecipeForm.Label4.Caption(), "");
    form->RecipeForm.Button2Click();
  });
  form->BitBtn6Click();
  EXPECT_EQ(fakes.runner->Pending(form->RecipeForm), 0u);
}

TEST_F(RecipeWindow, TheLinesNotAddedStayAsWrittenAndInOrder) {
  // Blank lines go; the rest keep their bullets and spaces, without the
  // carriage returns; a line the user settled is added with the found ones.
  QueuePaste(
      "Ингредиенты:\r\n\r\n• Творог — 200 г\r\n  - соль по вкусу  \r\nМясной бульон — 1 л\r\n"
      "Сахар — 2 ст. л.\r\nВанилин — щепотка",
      [&](Trecipe_form& f) {
        f.StringGrid1.UserSetEditText(3, 6, "30");
        f.Button1Click();
      });
  form->BitBtn6Click();
  EXPECT_THAT(
      Buf(), ElementsAre("ЗАВТРАК", "САХАР", "10", "ТВОРОГ 4%", "200", "САХАР", "30", "", "1", ""));
  EXPECT_EQ(form->RecipeForm.Text(),
            "Ингредиенты:\n  - соль по вкусу  \nМясной бульон — 1 л\nВанилин — щепотка\n");
  EXPECT_EQ(U(form->RecipeForm.Label4.Caption()),
            "Добавлено: 2 строки; осталось: 4 — уточните их или добавьте вручную.");
}

TEST_F(RecipeWindow, TheWordOnAnAddCountsTheLinesInRussian) {
  struct Case {
    int added, left;
    const char* caption;
  };
  const Case cases[] = {
      {1, 1, "Добавлено: 1 строка; осталось: 1 — уточните её или добавьте вручную."},
      {3, 2, "Добавлено: 3 строки; осталось: 2 — уточните их или добавьте вручную."},
      {5, 1, "Добавлено: 5 строк; осталось: 1 — уточните её или добавьте вручную."},
      {11, 3, "Добавлено: 11 строк; осталось: 3 — уточните их или добавьте вручную."},
      {12, 1, "Добавлено: 12 строк; осталось: 1 — уточните её или добавьте вручную."},
      {21, 2, "Добавлено: 21 строка; осталось: 2 — уточните их или добавьте вручную."},
      {24, 1, "Добавлено: 24 строки; осталось: 1 — уточните её или добавьте вручную."},
      // All added: nothing to say, and the next paste starts afresh.
      {2, 0, ""},
  };
  for (const Case& c : cases) {
    std::string text;
    for (int i = 0; i < c.added; ++i) text += "Творог — 200 г\n";
    for (int i = 0; i < c.left; ++i) text += "Ванилин — 1 г\n";
    QueuePaste(text, [](Trecipe_form& f) { f.Button1Click(); });
    form->BitBtn6Click();
    EXPECT_EQ(U(form->RecipeForm.Label4.Caption()), c.caption) << c.added << " " << c.left;
    std::string left;
    for (int i = 0; i < c.left; ++i) left += "Ванилин — 1 г\n";
    EXPECT_EQ(form->RecipeForm.Text(), left);
  }
}

TEST_F(RecipeWindow, TheUserSettlesTheLinesInDoubt) {
  QueuePaste("Мясной бульон — 300 г\nСахар — 2 ст. л.\nсоль по вкусу\n", [&](Trecipe_form& f) {
    EXPECT_EQ(TableRow(1)[4], "уточните");
    EXPECT_EQ(TableRow(2)[4], "уточните");  // no spoon of sugar in the measures
    EXPECT_FALSE(f.Button1.Enabled());
    EXPECT_EQ(U(f.FoodChoices(0).at(1)), "Бульон говяжий");
    // The drop-down's other food, and grams typed into the table.
    f.StringGrid1.UserSetEditText(1, 1, W("Бульон говяжий"));
    f.StringGrid1.UserSetEditText(3, 2, "50");
    f.StringGrid1.UserSetEditText(3, 3, W("пять"));  // refused: the cell shows what it held
    EXPECT_THAT(TableRow(1),
                ElementsAre("Мясной бульон", "Бульон говяжий", "300 г", "300", "найдено"));
    EXPECT_THAT(TableRow(2), ElementsAre("Сахар", "Сахар", "2 ст. л.", "50", "найдено"));
    EXPECT_EQ(TableRow(3)[3], "");
    // Typing on below keeps what was settled above.
    f.SetText(f.Text() + "Яйца — 1 шт.\n");
    EXPECT_EQ(TableRow(1)[1], "Бульон говяжий");
    EXPECT_EQ(TableRow(2)[3], "50");
    EXPECT_EQ(TableRow(4)[3], "55");
    f.Button1Click();
  });
  form->BitBtn6Click();
  EXPECT_THAT(Buf(), ElementsAre("ЗАВТРАК", "САХАР", "10", "БУЛЬОН ГОВЯЖИЙ", "300", "САХАР", "50",
                                 "ЯЙЦО КУРИНОЕ", "55", "", "1", ""));
}

TEST_F(RecipeWindow, NothingIsAddedWithoutTheUsersWord) {
  QueuePaste("Творог — 200 г\n", [](Trecipe_form& f) { f.Button2Click(); });
  const auto before = Buf();
  form->BitBtn6Click();
  EXPECT_EQ(Buf(), before);
  EXPECT_FALSE(form->Modified());
  // Closed without adding: the text is there again.
  EXPECT_EQ(form->RecipeForm.Text(), "Творог — 200 г\n");
}

TEST_F(RecipeWindow, AKeptTextIsReadAgainAfterTheCatalogueChanged) {
  QueuePaste("Мясной бульон — 300 г\n", [](Trecipe_form& f) {
    f.StringGrid1.UserSetEditText(1, 1, W("Бульон говяжий"));
    f.Button2Click();
  });
  form->BitBtn6Click();
  ingred_sprav.erase(5);  // «Бульон говяжий» goes
  fakes.runner->Queue(form->RecipeForm, [&](ui::Form&) {
    EXPECT_EQ(TableRow(1)[1], "Бульон куриный");  // the one broth left
    EXPECT_EQ(TableRow(1)[4], "найдено");
    form->RecipeForm.Button2Click();
  });
  form->BitBtn6Click();
  EXPECT_EQ(fakes.runner->Pending(form->RecipeForm), 0u);
}

TEST_F(RecipeWindow, APasteWithNoDishInTheEditorBeginsOne) {
  form->FormShow();
  ASSERT_TRUE(bludo_buf.empty());
  QueuePaste("Творог — 200 г\n", [](Trecipe_form& f) { f.Button1Click(); });
  form->BitBtn6Click();
  EXPECT_THAT(Buf(), ElementsAre("", "ТВОРОГ 4%", "200", "", "1", ""));  // as a picked line would
  EXPECT_EQ(U(form->Caption()), "Справочник блюд [Новое блюдо]");
}

}  // namespace
}  // namespace tarvela::testing
