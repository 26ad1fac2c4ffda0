// The dish window asks before the dish in its editor is replaced or deleted:
// what counts as a change, and what each answer does.

#include <functional>

#include "bluda_fixture.h"
#include "store/errors.h"

namespace tarvela::testing {
namespace {

using Answer = ui::MessageService::Answer;
using ::testing::IsEmpty;

constexpr std::string_view kIngredients =
    "Крупы|Рис|0|0,7|7|79|344|14#\n"
    "Молочные|Молоко|0|3,2|2,8|4,7|60|88#\n"
    "Овощи|Морковь|0|0,1|1,3|6,9|35|88#\n";

constexpr std::string_view kDishes =
    "КАША|РИС|200|МОЛОКО|150|Варить на медленном огне|20|ЗАВТРАК#\r\n"
    "ОМЛЕТ|МОЛОКО|50|Взбить|10|ЗАВТРАК#\r\n"
    "ЩИ|МОРКОВЬ|100|Варить|60|ОБЕД#\r\n";

class DishQuestions : public BludaTest {
 protected:
  void SetUp() override {
    BludaTest::SetUp();
    ui::application().SetTitle(W("Velmora \"Тарвела\""));
    Ingredients(kIngredients);
    Dishes(kDishes);
    form->FormShow();
  }
  // A click on a list item, as the user makes it.
  void Click(int item) { form->ListBox1.UserSelect(item); }
  void Reply(Answer a) { fakes.messages->answers.push_back(a); }
  std::vector<std::string> Questions() const {
    std::vector<std::string> out;
    for (const auto& q : fakes.messages->questions) out.push_back(U(q));
    return out;
  }
  // The kasha with its name changed: a change every answer can act on.
  void EditKasha() {
    Click(0);
    form->Edit1.UserEdited(W("КАША РИСОВАЯ"));
  }
};

TEST_F(DishQuestions, EveryPartOfTheDishCountsAsAChangeAndUndoingItDoesNot) {
  struct Case {
    const char* what;
    std::function<void(Tbludo_form&)> edit;
    std::function<void(Tbludo_form&)> undo;
  };
  const std::string kasha = W("КАША");
  const Case cases[] = {
      {"name", [](Tbludo_form& f) { f.Edit1.UserEdited(W("КАША!")); },
       [&](Tbludo_form& f) { f.Edit1.UserEdited(kasha); }},
      {"type", [](Tbludo_form& f) { f.ComboBox1.UserPick(1); },
       [](Tbludo_form& f) { f.ComboBox1.UserPick(0); }},
      {"method", [](Tbludo_form& f) { f.Memo1.UserEdited(W("Варить")); },
       [](Tbludo_form& f) { f.Memo1.UserEdited(W("Варить на медленном огне")); }},
      {"time", [](Tbludo_form& f) { f.UpDown1.UserUp(); },
       [](Tbludo_form& f) { f.Edit2.UserEdited("20"); }},
      {"a removed line",
       [](Tbludo_form& f) {
         f.StringGrid1.UserSelect(0, 2);
         f.SpeedButton2.UserClick();
       },
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form->FormShow();
    Select(0);
    EXPECT_FALSE(form->Modified());
    c.edit(*form);
    EXPECT_TRUE(form->Modified());
    if (c.undo) {
      c.undo(*form);
      EXPECT_FALSE(form->Modified());
    }
  }
  // A line added, and one re-weighed.
  Select(0);
  QueuePick(3, "МОРКОВЬ", "100");
  form->SpeedButton1.UserClick();
  EXPECT_TRUE(form->Modified());
  Select(0);
  QueueMass("210");
  form->SpeedButton3.UserClick();
  EXPECT_TRUE(form->Modified());
  EXPECT_THAT(Questions(), IsEmpty());  // Select drives the handler, as the calculator does
}

TEST_F(DishQuestions, ANewDishIsChangedOnceAnythingIsEntered) {
  form->BitBtn1.UserClick();
  EXPECT_FALSE(form->Modified());
  form->Memo1.UserEdited(W("Нарезать"));
  EXPECT_TRUE(form->Modified());
  form->BitBtn1Click();
  form->ComboBox1.UserPick(0);
  EXPECT_TRUE(form->Modified());
  // With no dish in the editor there is nothing to lose.
  form->FormShow();
  form->Edit1.UserEdited(W("СУП"));
  EXPECT_FALSE(form->Modified());
}

TEST_F(DishQuestions, AClickOnAnotherDishAsksAndDoesAsTheUserAnswers) {
  const std::string kAsked = "Блюдо «КАША РИСОВАЯ» изменено. Сохранить изменения?";
  const std::string kSaved =
      "КАША РИСОВАЯ|РИС|200|МОЛОКО|150|Варить на медленном огне|20|ЗАВТРАК#\r\n"
      "ОМЛЕТ|МОЛОКО|50|Взбить|10|ЗАВТРАК#\r\n"
      "ЩИ|МОРКОВЬ|100|Варить|60|ОБЕД#\r\n";
  struct Case {
    ui::MessageService::Answer answer;
    std::string file;
    int item;  // selected afterwards
    const char* shown;
  };
  const Case cases[] = {
      {Answer::Yes, kSaved, 2, "ЩИ"},
      {Answer::No, std::string(kDishes), 2, "ЩИ"},
      {Answer::Cancel, std::string(kDishes), 0, "КАША РИСОВАЯ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    Dishes(kDishes);
    form->FormShow();
    fakes.messages->questions.clear();
    EditKasha();
    Reply(c.answer);
    Click(2);
    EXPECT_EQ(Questions(), std::vector<std::string>{kAsked});
    EXPECT_EQ(DishFile(), c.file);
    EXPECT_EQ(form->ListBox1.ItemIndex(), c.item);
    EXPECT_EQ(U(form->Edit1.Text()), c.shown);
    EXPECT_EQ(form->Modified(), c.answer == Answer::Cancel);
  }
  // Unchanged, a click asks nothing.
  form->FormShow();
  fakes.messages->questions.clear();
  Click(0);
  Click(1);
  EXPECT_THAT(Questions(), IsEmpty());
  EXPECT_EQ(U(form->Edit1.Text()), "ОМЛЕТ");
}

TEST_F(DishQuestions, ARefusedSaveUnderYesKeepsTheEditorAndTheSelection) {
  // A name another dish bears.
  Click(0);
  form->Edit1.UserEdited(W("ОМЛЕТ"));
  Reply(Answer::Yes);
  Click(2);
  EXPECT_EQ(
      Messages().back(),
      "Блюдо с таким наименованием уже существует! Измените наименование и повторите попытку");
  EXPECT_EQ(form->ListBox1.ItemIndex(), 0);
  EXPECT_EQ(U(form->Edit1.Text()), "ОМЛЕТ");
  EXPECT_TRUE(form->Modified());
  EXPECT_EQ(DishFile(), std::string(kDishes));

  // A new dish without a name.
  form->BitBtn1Click();
  form->Memo1.UserEdited(W("Нарезать"));
  Reply(Answer::Yes);
  Click(1);
  EXPECT_EQ(Questions().back(), "Новое блюдо не сохранено. Сохранить его?");
  EXPECT_EQ(Messages().back(), "Введите наименование блюда.");
  EXPECT_EQ(form->ListBox1.ItemIndex(), -1);
  EXPECT_EQ(U(form->Memo1.Text()), "Нарезать");
  EXPECT_EQ(U(form->Caption()), "Справочник блюд [Новое блюдо]");
  EXPECT_EQ(DishFile(), std::string(kDishes));
}

TEST_F(DishQuestions, ANewDishWithANameIsAppendedUnderYes) {
  form->BitBtn1.UserClick();
  form->Edit1.UserEdited(W("САЛАТ"));
  QueuePick(3, "МОРКОВЬ", "120");
  form->SpeedButton1.UserClick();
  Reply(Answer::Yes);
  Click(1);
  EXPECT_EQ(Questions(), std::vector<std::string>{"Блюдо «САЛАТ» изменено. Сохранить изменения?"});
  EXPECT_EQ(DishFile(), std::string(kDishes) + "САЛАТ|МОРКОВЬ|120||1|#\r\n");
  EXPECT_EQ(form->ListBox1.Count(), 4);
  EXPECT_EQ(form->ListBox1.ItemIndex(), 1);
  EXPECT_EQ(U(form->Edit1.Text()), "ОМЛЕТ");
}

TEST_F(DishQuestions, NewAndClosingAskTooAndCancelKeepsTheEditor) {
  for (auto answer : {Answer::Yes, Answer::No, Answer::Cancel}) {
    SCOPED_TRACE(static_cast<int>(answer));
    Dishes(kDishes);
    form->FormShow();
    EditKasha();
    Reply(answer);
    form->BitBtn1.UserClick();
    const bool went_on = answer != Answer::Cancel;
    EXPECT_EQ(U(form->Caption()), went_on ? "Справочник блюд [Новое блюдо]" : "Справочник блюд");
    EXPECT_EQ(U(form->Edit1.Text()), went_on ? "" : "КАША РИСОВАЯ");
    EXPECT_EQ(DishFile().starts_with("КАША РИСОВАЯ|"), answer == Answer::Yes);

    Dishes(kDishes);
    form->FormShow();
    EditKasha();
    Reply(answer);
    EXPECT_EQ(form->CloseQuery(), went_on);
    EXPECT_EQ(form->Modified(), answer != Answer::Yes);
  }
  EXPECT_EQ(fakes.messages->questions.size(), 6u);
  // Nothing changed: nothing asked.
  form->FormShow();
  Click(1);
  EXPECT_TRUE(form->CloseQuery());
  form->BitBtn1.UserClick();
  EXPECT_TRUE(form->CloseQuery());
  EXPECT_EQ(fakes.messages->questions.size(), 6u);
}

TEST_F(DishQuestions, ASaveThatFailsOnDiskKeepsTheEditor) {
  EditKasha();
  std::filesystem::remove_all(dir / "sprav");
  Reply(Answer::Yes);
  EXPECT_THROW(Click(2), EInOutError);
  EXPECT_EQ(form->ListBox1.ItemIndex(), 0);
}

TEST_F(DishQuestions, DeleteAsksWithNoAsTheSafeAnswer) {
  Click(1);
  fakes.messages->confirm_answer = false;
  form->BitBtn3.UserClick();
  EXPECT_EQ(Questions(), std::vector<std::string>{"Удалить блюдо «ОМЛЕТ»?"});
  EXPECT_EQ(DishFile(), std::string(kDishes));
  EXPECT_EQ(U(form->Edit1.Text()), "ОМЛЕТ");

  fakes.messages->confirm_answer = true;
  form->BitBtn3.UserClick();
  EXPECT_EQ(DishFile(),
            "КАША|РИС|200|МОЛОКО|150|Варить на медленном огне|20|ЗАВТРАК#\r\n"
            "ЩИ|МОРКОВЬ|100|Варить|60|ОБЕД#\r\n");
  EXPECT_EQ(U(form->Edit1.Text()), "ЩИ");

  // With no dish selected nothing is deleted, but the last dish takes the
  // editor's place: an unsaved new dish is asked about first.
  form->BitBtn1.UserClick();
  form->Edit1.UserEdited(W("САЛАТ"));
  Reply(Answer::Cancel);
  form->BitBtn3.UserClick();
  EXPECT_EQ(Questions().back(), "Блюдо «САЛАТ» изменено. Сохранить изменения?");
  EXPECT_EQ(U(form->Edit1.Text()), "САЛАТ");
  EXPECT_EQ(bluda_sprav.size(), 2u);
}

// A search that hides the dish in the editor moves the list, and the editor,
// to the first dish it shows, asking first when the editor has changes; the
// dish a delete names is always one the list shows.
TEST_F(DishQuestions, UnderASearchTheEditorFollowsTheDishTheListShows) {
  Click(1);  // ОМЛЕТ
  form->Search1.UserTypeText(W("щ"));
  EXPECT_EQ(form->ListBox1.ItemIndex(), 2);
  EXPECT_EQ(U(form->Edit1.Text()), "ЩИ");
  form->Search1.UserTypeText(W("и"));  // «щи» still shows the dish: it stays
  EXPECT_EQ(U(form->Edit1.Text()), "ЩИ");
  EXPECT_THAT(Questions(), IsEmpty());

  // A search that finds nothing leaves the editor, and a delete deletes nothing.
  form->Search1.UserTypeText(W("ю"));
  EXPECT_EQ(U(form->Edit1.Text()), "ЩИ");
  form->BitBtn3.UserClick();
  EXPECT_EQ(bluda_sprav.size(), 3u);
  EXPECT_THAT(Questions(), IsEmpty());

  // With changes in the editor the switch is asked about; Cancel keeps the dish.
  form->Search1.UserEdited("");
  EditKasha();
  Reply(Answer::Cancel);
  form->Search1.UserTypeText(W("омл"));
  EXPECT_EQ(Questions(),
            std::vector<std::string>{"Блюдо «КАША РИСОВАЯ» изменено. Сохранить изменения?"});
  EXPECT_EQ(U(form->Edit1.Text()), "КАША РИСОВАЯ");
  fakes.messages->confirm_answer = false;
  form->BitBtn3.UserClick();  // the hidden dish in the editor is not the one to delete
  EXPECT_EQ(Questions().size(), 1u);
  EXPECT_EQ(bluda_sprav.size(), 3u);

  form->Search1.UserTypeText(W("ет"));  // asked once, not at every key
  EXPECT_EQ(Questions().size(), 1u);
  Reply(Answer::No);
  Click(1);
  EXPECT_EQ(form->ListBox1.ItemIndex(), 1);
  EXPECT_EQ(U(form->Edit1.Text()), "ОМЛЕТ");
  form->BitBtn3.UserClick();
  EXPECT_EQ(Questions().back(), "Удалить блюдо «ОМЛЕТ»?");
}

}  // namespace
}  // namespace tarvela::testing
