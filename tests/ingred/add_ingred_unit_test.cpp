/*
 * Drives the ingredient picker and its mass dialog as a user would, without a real modal loop. A
 * test queues what the user does in a dialog, then clicks in the picker; the queued answer runs
 * when that dialog is shown. The outcome travels through two places: the picker's tag holds the
 * catalogue row chosen, or -1 for none, and the mass stays in the dialog's edit field. Both forms
 * are reached through global pointers, and hooks count how often each one closes.
 */
#include "ingred/add_ingred_unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

#include <functional>

#include "fakes.h"
#include "ingred/edit_massa_unit.h"
#include "ingred_test_util.h"
#include "ui/scoped_form.h"

namespace tarvela {
namespace {

using ::testing::ElementsAre;
using testing::GridRow;
using testing::U;
using testing::W;

class Picker : public ::testing::Test {
 protected:
  // The hooks count closes, so a test can tell a form that stayed open from one that closed. The
  // catalogue is filled here, but the grid shows it only after FormShow.
  void SetUp() override {
    p->close_hook = [this] { ++picker_closes; };
    m->close_hook = [this] { ++mass_closes; };
    ingred_sprav.assign(testing::ThreeIngredients());
  }
  // The user's answer in the mass dialog at the next choose.
  void AnswerMass(std::function<void()> answer) {
    // Only queues the answer; it runs later, inside the click that opens the mass dialog, so it
    // must be queued before that click.
    fakes.runner->Queue(*m, [answer](ui::Form&) { answer(); });
  }
  // Counts the mass dialog's entries among all forms shown so far. The number grows through a
  // test, so loops compare it with an earlier value.
  int MassShows() const {
    int n = 0;
    for (ui::Form* shown : fakes.runner->shown) n += shown == m;
    return n;
  }

  testing::ProgramDir dir;
  testing::Fakes fakes;
  ui::ScopedForm<Tedit_massa_form> mass_dialog{edit_massa_form};
  ui::ScopedForm<Tadd_ingred_form> picker{add_ingred_form};
  // p and m copy the global pointers once the two scoped forms above are built, so they have to
  // stay below them.
  Tadd_ingred_form* p = add_ingred_form;
  Tedit_massa_form* m = edit_massa_form;
  int picker_closes = 0;
  int mass_closes = 0;
};

TEST_F(Picker, ShowListsTheCatalogueOnRowOneAndClearsTheTag) {
  EXPECT_TRUE(p->StringGrid1.RowSelect);
  EXPECT_FALSE(p->StringGrid1.Editable);
  EXPECT_EQ(p->StringGrid1.ColWidths(), (std::vector<int>{124, 137, 64, 64, 64, 64, 64}));
  EXPECT_EQ(p->StringGrid1.DefaultRowHeight(), 22);
  EXPECT_EQ(U(p->ToolButton2.Hint()), "Выбрать");
  EXPECT_EQ(U(p->ToolButton4.Hint()), "Просто закрыть");

  p->FormShow();
  // Leaves a selection and a tag behind, to prove that the next showing resets both.
  p->StringGrid1.UserSelect(0, 3);
  p->SetTag(3);
  p->FormShow();
  EXPECT_EQ(p->Tag(), -1);
  EXPECT_EQ(p->StringGrid1.Row(), 1);
  // Three ingredients and the heading in row 0, so a row number is also the ingredient's number
  // counted from 1.
  EXPECT_EQ(p->StringGrid1.RowCount(), 4);
  EXPECT_THAT(GridRow(p->StringGrid1, 0), ElementsAre("Категория", "Наименование", "Жиры", "Вода",
                                                      "Углеводы", "Белки", "ККал"));
  EXPECT_THAT(GridRow(p->StringGrid1, 2),
              ElementsAre("Крупы", "Гречка", "3,4", "14", "62,1", "12,6", "313"));
}

TEST_F(Picker, CancelledMassKeepsThePickerOpenAndAMassClosesItWithTheRow) {
  p->FormShow();
  p->StringGrid1.UserSelect(0, 2);
  // Three ways to give no mass. Accepting "0" counts as a cancel too, since the picker knows a
  // cancel only by that value.
  const std::pair<const char*, std::function<void()>> cancels[] = {
      {"Esc", [this] { m->Edit1.UserType(ui::kEscape); }},
      {"Закрыть", [this] { m->Button2.UserClick(); }},
      {"0 accepted",
       [this] {
         m->Edit1.SetText("0");
         m->Button1.UserClick();
       }},
  };
  int shows = 0;
  for (const auto& [how, answer] : cancels) {
    SCOPED_TRACE(how);
    // A mass other than 0 is put in first, so the "0" found afterwards must come from this round's
    // cancel.
    m->Edit1.SetText("150");
    AnswerMass(answer);
    p->ToolButton2.UserClick();
    EXPECT_EQ(MassShows(), ++shows);
    EXPECT_EQ(m->Edit1.Text(), "0");
    EXPECT_EQ(p->Tag(), -1);
    EXPECT_EQ(picker_closes, 0);
  }
  AnswerMass([this] {
    m->Edit1.SetText("200");
    m->Edit1.UserType(ui::kEnter);
  });
  p->ToolButton2.UserClick();
  // Closing with a mass leaves the selected row in the tag and the mass in the field, which the
  // caller reads next.
  EXPECT_EQ(p->Tag(), 2);
  EXPECT_EQ(picker_closes, 1);
  EXPECT_EQ(m->Edit1.Text(), "200");
}

TEST_F(Picker, TheCallerReadsTheNameAndTheMassAfterTheModalShow) {
  // As the dish window uses it: a double click on the third ingredient, then 85 g.
  fakes.runner->Queue(*p, [this](ui::Form&) {
    p->StringGrid1.UserSelect(1, 3);
    p->StringGrid1.UserDoubleClick();
  });
  AnswerMass([this] {
    m->Edit1.SetText("");
    m->Edit1.UserTypeText("85");
    m->Button1.UserClick();
  });
  // A stale tag from an earlier use; the showing has to replace it.
  p->SetTag(7);
  p->ShowModal();
  // The tag serves as a row index just below, so the test stops here if nothing was chosen.
  ASSERT_EQ(p->Tag(), 3);
  EXPECT_EQ(U(p->StringGrid1.Cell(1, p->Tag())), "Морковь");
  EXPECT_EQ(m->Edit1.Text(), "85");
}

// A search hides rows without renumbering them, so the tag still indexes the full catalogue. For
// "морк" the selection starts on row 1, which is hidden, and the choice falls on row 3.
TEST_F(Picker, WithASearchTheTagIsTheCatalogueRowOfTheIngredientShown) {
  struct Case {
    const char* search;
    int selected;      // 0: the row the showing left, row 1
    int tag;           // -1: nothing could be chosen
    const char* name;  // what the caller reads at the tag
  };
  const Case cases[] = {
      {"морк", 0, 3, "Морковь"},  // row 1 is hidden: the first row shown
      {"р", 2, 2, "Гречка"},      // the row chosen among several shown
      {"КРУП", 0, 2, "Гречка"},   // found by its category
      {"нет такого", 0, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    p->FormShow();
    p->Search1.SetText(W(c.search));
    if (c.selected) p->StringGrid1.UserSelect(0, c.selected);
    const int shows = MassShows();
    // An answer is queued only where the dialog should open.
    if (c.tag > 0) AnswerMass([this] { m->Edit1.SetText("120"); });
    p->StringGrid1.UserDoubleClick();
    EXPECT_EQ(p->Tag(), c.tag);
    EXPECT_EQ(MassShows(), shows + (c.tag > 0 ? 1 : 0));
    if (c.tag > 0) {
      EXPECT_EQ(U(p->StringGrid1.Cell(1, p->Tag())), c.name);
    }
  }
}

TEST_F(Picker, TheOnlyIngredientCanBeChosen) {
  ingred_sprav.assign({testing::ThreeIngredients()[1]});
  p->FormShow();
  AnswerMass([this] { m->Button1.UserClick(); });
  // Set after queueing but before the double click that runs the answer, so the dialog accepts
  // 150.
  m->Edit1.SetText("150");
  p->StringGrid1.UserDoubleClick();
  EXPECT_EQ(p->Tag(), 1);
  EXPECT_EQ(picker_closes, 1);
}

TEST_F(Picker, EmptyCatalogueOffersNothingEvenWithAnOldRowOne) {
  p->FormShow();
  // The first showing has filled row 1, and its old text could pass for an ingredient once the
  // catalogue is empty.
  ingred_sprav.clear();
  p->FormShow();
  p->ToolButton2.UserClick();
  p->StringGrid1.UserDoubleClick();
  EXPECT_EQ(MassShows(), 0);
  EXPECT_EQ(p->Tag(), -1);
  EXPECT_EQ(picker_closes, 0);
  p->ToolButton4.UserClick();
  EXPECT_EQ(p->Tag(), -1);
  EXPECT_EQ(picker_closes, 1);
}

TEST_F(Picker, JustCloseClearsTheTag) {
  p->FormShow();
  p->SetTag(2);
  p->ToolButton4.UserClick();
  EXPECT_EQ(p->Tag(), -1);
  EXPECT_EQ(picker_closes, 1);
  EXPECT_EQ(MassShows(), 0);
}

TEST_F(Picker, MassDialogOpensWithWhatItsLastUseLeft) {
  std::vector<std::string> seen;
  auto answer_with = [&](std::function<void()> act) {
    // act is captured by value because the queued answer runs after answer_with has returned; seen
    // lives on in the test, so a reference is enough.
    AnswerMass([&, act] {
      seen.push_back(m->Edit1.Text());
      act();
    });
  };
  p->FormShow();
  answer_with([this] {
    m->Edit1.SetText("150");
    m->Button1.UserClick();
  });
  p->ToolButton2.UserClick();
  p->FormShow();  // the next showing of the picker
  answer_with([this] { m->Edit1.UserType(ui::kEscape); });
  p->ToolButton2.UserClick();
  answer_with([this] { m->Button2.UserClick(); });
  p->ToolButton2.UserClick();
  // The first opening finds the starting 0, the second the accepted 150, and the third the 0
  // written by Esc at the second.
  EXPECT_THAT(seen, ElementsAre("0", "150", "0"));
}

}  // namespace
}  // namespace tarvela
