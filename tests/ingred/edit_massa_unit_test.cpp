#include "ingred/edit_massa_unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes.h"
#include "number_key_cases.h"
#include "store/errors.h"
#include "store/measures.h"
#include "store/tables.h"
#include "ui/scoped_form.h"

namespace tarvela {
namespace {

using testing::U;
using testing::W;

class MassDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // A close is visible to the tests only through this counter.
    m->close_hook = [this] { ++closes; };
  }

  testing::Fakes fakes;
  ui::ScopedForm<Tedit_massa_form> window{edit_massa_form};
  // Copies the global pointer, so it must stay below the scoped form that sets the dialog up.
  Tedit_massa_form* m = edit_massa_form;
  int closes = 0;
};

TEST_F(MassDialog, StartsWithZero) {
  EXPECT_EQ(U(m->Caption()), "Масса, грамм");
  EXPECT_EQ(U(m->Label1.Caption()), "Введите массу ингредиента");
  EXPECT_EQ(m->Edit1.Text(), "0");
  EXPECT_EQ(U(m->Button1.Caption()), "Принять");
  EXPECT_EQ(U(m->Button2.Caption()), "Закрыть");
}

TEST_F(MassDialog, KeyFilterPassesDigitsOneCommaAndBackspace) {
  for (const auto& c : testing::kNumberKeyCases) {
    SCOPED_TRACE(std::string("'") + c.text + "' + " + std::to_string(int(c.key)));
    m->Edit1.SetText(c.text);
    EXPECT_EQ(m->Edit1.FilterKey(c.key), c.result);
    EXPECT_EQ(m->Edit1.Text(), c.text);
    EXPECT_EQ(closes, 0);
  }
  for (const auto& t : testing::kNumberTypingCases) {
    SCOPED_TRACE(t.keys);
    m->Edit1.SetText("");
    m->Edit1.UserTypeText(t.keys);
    EXPECT_EQ(m->Edit1.Text(), t.text);
  }
}

TEST_F(MassDialog, EscCancelsWithZeroAndClosesBeforeAnyOtherRule) {
  m->Edit1.SetText("1,5");
  // Esc is swallowed although it closes the dialog, and the 1,5 in the field becomes the cancel
  // value 0.
  EXPECT_EQ(m->Edit1.FilterKey(ui::kEscape), 0);
  EXPECT_EQ(m->Edit1.Text(), "0");
  EXPECT_EQ(closes, 1);
}

TEST_F(MassDialog, EnterAndAcceptCloseOnlyOnATextThatReads) {
  struct Case {
    const char* text;
    bool closes;
    const char* leaves = nullptr;  // the text the caller reads, when not the one typed
  };
  // "0" closes too: the caller reads it as cancelled; so is any text that
  // reads as 0 g, which leaves exactly "0" for the caller.
  const Case cases[] = {{"150", true},    {"0", true},    {"00", true, "0"}, {"0,0", true, "0"},
                        {",", true, "0"}, {"12,5", true}, {"5,", true},      {"", false}};
  for (bool by_enter : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(by_enter ? "Enter " : "Принять ") + "'" + c.text + "'");
      closes = 0;
      m->Edit1.SetText(c.text);
      if (by_enter)
        EXPECT_EQ(m->Edit1.FilterKey(ui::kEnter), 0);
      else
        m->Button1.UserClick();
      EXPECT_EQ(m->Edit1.Text(), c.leaves ? c.leaves : c.text);
      EXPECT_EQ(closes, c.closes ? 1 : 0);
    }
  }
}

TEST_F(MassDialog, UnreadablePastedTextIsShownAsAnErrorAndKeepsTheDialogOpen) {
  // "12.5" is refused although it looks like a number, because the reading wants a comma and only
  // the key filter turns a point into one.
  for (const char* pasted : {"12.5", " ", "1,2,3", "abc"}) {
    SCOPED_TRACE(pasted);
    m->Edit1.UserEdited(pasted);  // a paste is not filtered
    ASSERT_EQ(m->Edit1.Text(), pasted);
    try {
      m->Edit1.FilterKey(ui::kEnter);
      // Reached only if Enter raised nothing, so a silently accepted text fails the test.
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("'") + pasted + "' is not a valid floating point value");
    }
    EXPECT_THROW(m->Button1.UserClick(), EConvertError);
    EXPECT_EQ(m->Edit1.Text(), pasted);
    // Never reset in this loop, so it shows that none of the attempts so far closed the dialog.
    EXPECT_EQ(closes, 0);
  }
}

// A thousand tonnes at most, so that no line or total leaves the range the
// hundredths are computed in: a larger mass shows one message and keeps the
// dialog open with the text for correcting.
TEST_F(MassDialog, AMassAboveAThousandTonnesIsRefused) {
  struct Case {
    const char* text;
    bool closes;
  };
  // The limit itself is allowed, also written as 1000000000,0, and one hundredth above it is not.
  // "1e10" cannot be typed through the filter but does read as a number, so it meets the limit and
  // not the conversion error.
  const Case cases[] = {{"1000000000", true},
                        {"1000000000,0", true},
                        {"1000000000,01", false},
                        {"99999999999", false},
                        {"1e10", false}};
  for (bool by_enter : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(by_enter ? "Enter " : "Принять ") + c.text);
      closes = 0;
      // Emptied for each case, so that exactly one message can be expected from a refusal.
      fakes.messages->shown.clear();
      m->Edit1.SetText(c.text);
      if (by_enter)
        m->Edit1.FilterKey(ui::kEnter);
      else
        m->Button1.UserClick();
      EXPECT_EQ(m->Edit1.Text(), c.text);
      EXPECT_EQ(closes, c.closes ? 1 : 0);
      if (c.closes) {
        EXPECT_TRUE(fakes.messages->shown.empty());
      } else {
        // The message is read by index below, so the test stops here if there is none.
        ASSERT_EQ(fakes.messages->shown.size(), 1u);
        EXPECT_EQ(U(fakes.messages->shown[0].text), "Масса должна быть не больше 1 000 000 000 г.");
      }
    }
  }
}

TEST_F(MassDialog, CloseButtonCancelsWithZero) {
  m->Edit1.SetText("150");
  m->Button2.UserClick();
  EXPECT_EQ(m->Edit1.Text(), "0");
  EXPECT_EQ(closes, 1);
}

TEST_F(MassDialog, KeepsItsTextBetweenUses) {
  fakes.runner->Queue(*m, [this](ui::Form&) {
    m->Edit1.SetText("");
    m->Edit1.UserTypeText("150\r");
  });
  m->ShowModal();
  // Declared before the answer is queued, because the answer writes to it by reference during the
  // second showing.
  std::string opened_with;
  fakes.runner->Queue(*m, [&](ui::Form&) { opened_with = m->Edit1.Text(); });
  m->ShowModal();
  EXPECT_EQ(opened_with, "150");
  // The \r typed in the first showing closed the dialog; the second answer only looks at the text.
  EXPECT_EQ(closes, 1);
}

// For a food of the catalogue the dialog also takes an amount in the food's
// measures, shows its grams as it is typed and hands back the grams.
class MassDialogForAFood : public MassDialog {
 protected:
  void SetUp() override {
    MassDialog::SetUp();
    ingred_sprav.assign(
        {{W("Мука и крахмал"), W("Мука пшеничная"), "0", "1", "10", "70", "340", "14"},
         {W("Яйца"), W("Яйцо куриное"), "0", "10", "12", "1", "143", "76"}});
    measures = Measures::from_json(R"({"foods": {"Мука пшеничная": {"ст. л.": 25}},
                                       "categories": {"Яйца": {"шт.": 55}}})");
  }
  void TearDown() override {
    ingred_sprav.clear();
    measures = Measures();
  }
  // Shows the dialog for the food; the script plays the user.
  std::string Run(const char* food, const std::function<void()>& user) {
    fakes.runner->Queue(*m, [&](ui::Form&) { user(); });
    m->ShowModalFor(W(food));
    return m->Edit1.Text();
  }
};

TEST_F(MassDialogForAFood, AnAmountInWordsShowsItsGramsAndHandsThemBack) {
  struct Case {
    const char* food;
    const char* typed;
    const char* field;  // what the field then holds
    const char* shown;  // under the field
    const char* grams;  // handed back
  };
  const Case cases[] = {
      {"Мука пшеничная", "2 ст. л.", "2 ст. л.", "= 50 г", "50"},
      // The point in a number is a comma; in a unit, a point.
      {"Мука пшеничная", "1.5 ст.л.", "1,5 ст.л.", "= 37,5 г", "37,5"},
      {"Мука пшеничная", "2-3 ст. л.", "2-3 ст. л.", "= 62,5 г (середина)", "62,5"},
      {"Мука пшеничная", "1,5-2.5 ст. л.", "1,5-2.5 ст. л.", "= 50 г (середина)", "50"},
      {"Мука пшеничная", "1/2 ст л", "1/2 ст л", "= 12,5 г", "12,5"},
      {"Яйцо куриное", "3 шт", "3 шт", "= 165 г", "165"},  // by its category
      {"Яйцо куриное", "0,2 кг", "0,2 кг", "= 200 г", "200"},
      {"Яйцо куриное", "150 г", "150 г", "= 150 г", "150"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    closes = 0;
    std::string shown;
    const std::string handed = Run(c.food, [&] {
      m->Edit1.SetText("");
      m->Edit1.UserTypeText(W(c.typed));
      EXPECT_EQ(U(m->Edit1.Text()), c.field);
      shown = m->grams_label.Caption();
      m->Edit1.UserType(ui::kEnter);
    });
    EXPECT_EQ(U(shown), c.shown);
    EXPECT_EQ(handed, c.grams);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(fakes.messages->shown.empty());
    EXPECT_EQ(m->grams_label.Caption(), "");  // the next use starts clean
  }
}

TEST_F(MassDialogForAFood, AMeasureTheFoodLacksIsOneMessageAndNothingCloses) {
  Run("Мука пшеничная", [&] {
    m->Edit1.SetText("");
    m->Edit1.UserTypeText(W("2 шт"));
    EXPECT_EQ(U(m->grams_label.Caption()), "нет меры «шт.»");
    m->Button1.UserClick();
    ASSERT_EQ(fakes.messages->shown.size(), 1u);
    EXPECT_EQ(U(fakes.messages->shown[0].text), "Для «Мука пшеничная» нет меры «шт.».");
    EXPECT_EQ(U(m->Edit1.Text()), "2 шт");
    EXPECT_EQ(closes, 0);
    // Words that are no amount say what is meant.
    m->Edit1.SetText(W("два ст"));
    m->Button1.UserClick();
    ASSERT_EQ(fakes.messages->shown.size(), 2u);
    EXPECT_THAT(U(fakes.messages->shown[1].text),
                ::testing::StartsWith("«два ст» — не количество."));
    m->Button2.UserClick();
  });
  EXPECT_EQ(m->Edit1.Text(), "0");
  // A dish line names its food in capitals; the message names it as the catalogue does.
  fakes.messages->shown.clear();
  Run("МУКА ПШЕНИЧНАЯ", [&] {
    m->Edit1.SetText(W("1 шт"));
    m->Button1.UserClick();
    m->Button2.UserClick();
  });
  ASSERT_EQ(fakes.messages->shown.size(), 1u);
  EXPECT_EQ(U(fakes.messages->shown[0].text), "Для «Мука пшеничная» нет меры «шт.».");
}

TEST_F(MassDialogForAFood, DigitsMeetThePlainDialog) {
  // The same keys as the plain dialog's filter, for a food.
  const std::string handed = Run("Мука пшеничная", [&] {
    m->Edit1.SetText("");
    m->Edit1.UserTypeText("1.5.5,");
    EXPECT_EQ(m->Edit1.Text(), "1,55");
    EXPECT_EQ(m->grams_label.Caption(), "");
    m->Edit1.UserType(ui::kEnter);
  });
  EXPECT_EQ(handed, "1,55");
  EXPECT_EQ(closes, 1);
  // Shown without a food, the dialog lets no word in.
  m->Edit1.SetText("");
  m->Edit1.UserTypeText(W("2 ст. л."));
  EXPECT_EQ(m->Edit1.Text(), "2,");
}

}  // namespace
}  // namespace tarvela
