#include "diary/diary_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/main_unit.h"
#include "calc/calc_unit.h"
#include "fakes.h"
#include "ingred/edit_massa_unit.h"
#include "store/decimal.h"
#include "store/tables.h"

namespace tarvela {
namespace {

using diary::Diary;
using diary::Meal;
using testing::U;
using testing::W;

constexpr const char* kIngredients =
    "Жиры|Масло тестовое|0|0,25|12,5|2,675|100|1#\r\n"
    "Овощи|Морковь|0|0,24|0,93|9,58|41|88,29#\r\n";
constexpr const char* kDishes = "ТЕСТ|МАСЛО ТЕСТОВОЕ|50|МОРКОВЬ|350|Смешать|10|САЛАТ#\r\n";

// The program's windows over a small folder; the test plays the user.
class DiaryWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteUtf8("sprav/ingred.dat", kIngredients);
    dir.WriteUtf8("sprav/bluda.dat", kDishes);
    CreateForms(dir.path());
    calc_form->FormShow();
  }
  void TearDown() override { DestroyForms(); }

  void AnswerMass(const std::string& mass) {
    fakes.runner->Queue(*edit_massa_form, [mass](ui::Form&) {
      edit_massa_form->Edit1.SetText(mass);
      edit_massa_form->Close();
    });
  }
  // Rows of the calculator's tables: 1 the fat, 2 the carrot; dish 1.
  void AddIngredient(int row, const std::string& mass) {
    calc_form->StringGrid1.UserSelect(0, row);
    AnswerMass(mass);
    calc_form->SpeedButton1.UserClick();
  }
  void AddDish(const std::string& mass) {
    calc_form->StringGrid2.UserSelect(0, 1);
    AnswerMass(mass);
    calc_form->SpeedButton2.UserClick();
  }
  // The user's answer in the date and meal window; empty date: the one it shows.
  void AnswerEntry(const std::string& date, int meal, bool ok = true) {
    fakes.runner->Queue(*diary_entry_form, [=](ui::Form&) {
      if (!date.empty()) diary_entry_form->DateEdit.UserEdited(date);
      if (meal >= 0) diary_entry_form->MealBox.UserPick(meal);
      (ok ? diary_entry_form->OkButton : diary_entry_form->CancelButton).UserClick();
    });
  }
  // Builds a meal in the calculator and keeps it.
  void KeepMeal(const std::string& date, int meal) {
    calc_form->SpeedButton5Click();
    AddIngredient(2, "150");
    AddDish("200");
    AnswerEntry(date, meal);
    calc_form->DiaryButton.UserClick();
  }
  void ShowDiary(const std::string& date) {
    diary_form->ShowModal();
    for (size_t i = 0; i < diary_form->DayList.Items().size(); ++i)
      if (U(diary_form->DayList.Items()[i])
              .find(date.substr(8, 2) + "." + date.substr(5, 2) + "." + date.substr(0, 4)) !=
          std::string::npos)
        diary_form->DayList.UserSelect(static_cast<int>(i));
    ASSERT_EQ(diary_form->ShownDate(), date);
  }
  Diary diary() { return Diary(Diary::file_in(dir.path())); }

  testing::ProgramDir dir;
  testing::Fakes fakes;
};

TEST_F(DiaryWindows, TheCalculatorKeepsItsItemsWithTheirSources) {
  // An empty calculation has nothing to keep and asks nothing.
  calc_form->DiaryButton.UserClick();
  EXPECT_EQ(fakes.runner->shown.size(), 0u);
  ASSERT_EQ(fakes.messages->shown.size(), 1u);
  EXPECT_EQ(U(fakes.messages->shown[0].text), "Калькуляция пуста: в дневник записывать нечего.");

  AddIngredient(2, "150");
  AddDish("200");
  AddIngredient(1, "10");
  const Totals shown = calc_form->ShownTotals();
  // A date that does not exist keeps the window open; the user then fixes it.
  fakes.runner->Queue(*diary_entry_form, [](ui::Form&) {
    EXPECT_EQ(diary_entry_form->DateEdit.Text(), diary::today());  // today by default
    diary_entry_form->DateEdit.UserEdited("30.02.2027");
    diary_entry_form->OkButton.UserClick();
    EXPECT_TRUE(diary_entry_form->Tag() != 1);
    diary_entry_form->DateEdit.UserEdited("31.01.2027");
    diary_entry_form->MealBox.UserPick(1);
    diary_entry_form->OkButton.UserClick();
  });
  calc_form->DiaryButton.UserClick();
  EXPECT_NE(U(fakes.messages->texts().back()).find("Записано в дневник: Вс, 31.01.2027, Обед"),
            std::string::npos);

  const auto items = diary().day("2027-01-31");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].meal, Meal::Lunch);
  EXPECT_EQ(U(items[0].entry.name), "Морковь");
  EXPECT_FALSE(items[0].entry.dish);
  EXPECT_EQ(items[0].entry.per_100g, (diary::Figures{"0,24", "88,29", "9,58", "0,93", "41"}));
  EXPECT_EQ(U(items[1].entry.name), "ТЕСТ");
  EXPECT_TRUE(items[1].entry.dish);
  EXPECT_EQ(items[1].entry.per_100g.kcal, calc_form->StringGrid2.Cell(6, 1));
  EXPECT_EQ(items[2].entry.mass, "10");
  EXPECT_EQ(diary::sum_items(items), shown);  // the day adds up as the calculator did

  // Cancelled, nothing more is kept.
  AnswerEntry("", -1, false);
  calc_form->DiaryButton.UserClick();
  EXPECT_EQ(diary().day("2027-01-31").size(), 3u);
}

TEST_F(DiaryWindows, TheDayAgainstItsGoalsAndWhatChangedSince) {
  KeepMeal("2027-01-31", 0);
  // The carrot changes in the catalogue after the meal was kept.
  dir.WriteUtf8("sprav/ingred.dat",
                "Жиры|Масло тестовое|0|0,25|12,5|2,675|100|1#\r\n"
                "Овощи|Морковь|0|0,24|1,3|6,9|35|88,29#\r\n");
  LoadIngred();
  ShowDiary("2027-01-31");
  const ui::StringGrid& g = diary_form->ItemGrid;
  ASSERT_EQ(g.RowCount(), 3);
  EXPECT_EQ(U(g.Cell(DiaryForm::kMealCol, 1)), "Завтрак");
  EXPECT_EQ(U(g.Cell(DiaryForm::kNameCol, 1)), "Морковь");
  EXPECT_EQ(g.Cell(7, 1), "61,5");  // the figure it had: 150 g of 41 kcal
  EXPECT_EQ(U(g.Cell(DiaryForm::kNoteCol, 1)), "состав изменился");
  EXPECT_EQ(U(g.Cell(DiaryForm::kNoteCol, 2)), "состав изменился");  // the dish holds the carrot
  EXPECT_EQ(g.Cell(DiaryForm::kMealCol, 2), "");                     // the meal is named once

  const Totals t = diary_form->ShownTotals();
  EXPECT_EQ(t, diary::sum_items(diary_form->ShownItems()));
  const long share = std::lround(parse_decimal(t.kcal) / 2000 * 100);
  EXPECT_EQ(U(diary_form->GoalKcal.Caption()),
            U(t.kcal) + " из 2000 ккал (" + std::to_string(share) + " %)");

  // A food gone from the catalogue says so; an unchanged one says nothing.
  dir.WriteUtf8("sprav/ingred.dat", kIngredients);
  dir.WriteUtf8("sprav/bluda.dat", "");
  LoadIngred();
  LoadBluda();
  ShowDiary("2027-01-31");
  EXPECT_EQ(U(diary_form->ItemGrid.Cell(DiaryForm::kNoteCol, 1)), "");
  EXPECT_EQ(U(diary_form->ItemGrid.Cell(DiaryForm::kNoteCol, 2)), "нет в справочнике");
}

TEST_F(DiaryWindows, MovesAndRemovesItems) {
  KeepMeal("2027-01-31", 0);
  ShowDiary("2027-01-31");
  diary_form->ItemGrid.UserSelect(0, 2);
  fakes.runner->Queue(*diary_entry_form, [](ui::Form&) {
    EXPECT_EQ(diary_entry_form->DateEdit.Text(), "2027-01-31");  // where it is now
    EXPECT_EQ(diary_entry_form->MealBox.ItemIndex(), 0);
    diary_entry_form->DateEdit.UserEdited("2027-02-01");
    diary_entry_form->MealBox.UserPick(2);
    diary_entry_form->OkButton.UserClick();
  });
  diary_form->MoveButton.UserClick();
  EXPECT_EQ(diary().day("2027-01-31").size(), 1u);
  const auto moved = diary().day("2027-02-01");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].meal, Meal::Dinner);
  EXPECT_EQ(diary_form->ShownDate(), "2027-01-31");  // the window stays on its day

  fakes.messages->confirm_answer = false;
  diary_form->ItemGrid.UserSelect(0, 1);
  diary_form->RemoveButton.UserClick();
  EXPECT_EQ(diary().day("2027-01-31").size(), 1u);
  fakes.messages->confirm_answer = true;
  diary_form->RemoveButton.UserClick();
  EXPECT_TRUE(diary().day("2027-01-31").empty());
  EXPECT_EQ(diary_form->ItemGrid.RowCount(), 2);
  EXPECT_FALSE(diary_form->RemoveButton.Enabled());
}

TEST_F(DiaryWindows, AMealSentBackToTheCalculatorIsChangedInPlace) {
  KeepMeal("2027-01-31", 1);
  KeepMeal("2027-01-31", 2);
  calc_form->SpeedButton5Click();
  AddIngredient(1, "5");  // the user's own calculation, to be replaced when they agree
  ShowDiary("2027-01-31");
  diary_form->ItemGrid.UserSelect(0, 3);  // the dinner's first item
  fakes.runner->Queue(*calc_form, [this](ui::Form&) {
    EXPECT_EQ(U(calc_form->StringGrid3.Cell(0, 1)), "Морковь");
    EXPECT_EQ(U(calc_form->StringGrid3.Cell(0, 2)), "ТЕСТ");
    EXPECT_EQ(calc_form->StringGrid3.RowCount(), 3);
    AddIngredient(1, "20");
    AnswerEntry("", -1);  // the meal's own date and meal, as offered
    calc_form->DiaryButton.UserClick();
    calc_form->Close();
  });
  diary_form->CalcButton.UserClick();
  EXPECT_EQ(fakes.messages->questions.size(), 1u);  // the calculation was not empty
  const auto day = diary().day("2027-01-31");
  ASSERT_EQ(day.size(), 5u);
  EXPECT_EQ(day[2].meal, Meal::Dinner);
  EXPECT_EQ(day[4].meal, Meal::Dinner);
  EXPECT_EQ(day[4].entry.mass, "20");
  EXPECT_EQ(diary_form->ItemGrid.RowCount(), 6);  // the window shows the change

  // Away from the diary the calculator keeps meals anew.
  AnswerEntry("2027-01-31", 3);
  calc_form->DiaryButton.UserClick();
  EXPECT_EQ(diary().day("2027-01-31").size(), 8u);
}

TEST_F(DiaryWindows, GoalsSetTheDaysSharesAndTheCalculatorsNote) {
  EXPECT_FALSE(diary::current_goals().own);
  EXPECT_EQ(diary::goals_note(diary::current_goals()), daily_reference_note());
  KeepMeal("2027-01-31", 0);
  ShowDiary("2027-01-31");
  fakes.runner->Queue(*goals_form, [](ui::Form&) {
    EXPECT_EQ(goals_form->KcalEdit.Text(), "2000");
    goals_form->KcalEdit.UserEdited("0");
    goals_form->OkButton.UserClick();  // refused: a goal is above zero
    EXPECT_NE(goals_form->Tag(), 1);
    goals_form->KcalEdit.UserEdited("1800");
    goals_form->ProteinEdit.UserEdited("90.5");
    goals_form->OkButton.UserClick();
  });
  diary_form->GoalsButton.UserClick();
  const diary::Goals g = diary::current_goals();
  EXPECT_TRUE(g.own);
  EXPECT_EQ(g.kcal, 1800);
  EXPECT_EQ(g.protein, 90.5L);
  EXPECT_EQ(g.fat, 70);
  EXPECT_NE(U(diary_form->GoalKcal.Caption()).find(" из 1800 ккал ("), std::string::npos);
  EXPECT_NE(U(diary_form->GoalProtein.Caption()).find(" из 90,5 г ("), std::string::npos);
  EXPECT_NE(U(diary::goals_note(g)).find("цели дневника питания: энергия 1800 ккал"),
            std::string::npos);
  EXPECT_EQ(diary_form->Chart.GoalKcal(), 1800);

  // Back to the reference intakes with one button.
  fakes.runner->Queue(*goals_form, [](ui::Form&) {
    goals_form->DefaultsButton.UserClick();
    EXPECT_EQ(goals_form->ProteinEdit.Text(), "50");
    goals_form->CancelButton.UserClick();
  });
  diary_form->GoalsButton.UserClick();
  EXPECT_EQ(diary::current_goals().kcal, 1800);  // cancelled
}

TEST_F(DiaryWindows, TheChartAndTheExportCoverTheChosenPeriod) {
  const std::string today = diary::today();
  KeepMeal(today, 0);
  KeepMeal(diary::add_days(today, -6), 1);
  KeepMeal(diary::add_days(today, -7), 1);  // a day before the week
  diary_form->ShowModal();
  EXPECT_EQ(diary_form->Chart.Days().size(), 30u);  // a month at first
  diary_form->PeriodBox.UserPick(0);
  const auto& days = diary_form->Chart.Days();
  ASSERT_EQ(days.size(), 7u);
  EXPECT_EQ(days.back().date, today);
  EXPECT_EQ(days.front().date, diary::add_days(today, -6));
  EXPECT_EQ(days[1].protein + days[1].fat + days[1].carbohydrates, 0);
  const Amounts a = read_amounts(diary::sum_items(diary().day(today)));
  EXPECT_EQ(days.back().protein, a.protein * 4);
  EXPECT_EQ(days.back().fat, a.fat * 9);
  EXPECT_EQ(days.back().carbohydrates, a.carbohydrates * 4);

  const std::string path = (dir / "week").string();
  fakes.save_dialogs->answers.push_back(path);
  diary_form->ExportButton.UserClick();
  const std::string csv = dir.Read("week.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 4);  // the header, two meals of two
  EXPECT_EQ(csv.find(diary::add_days(today, -7)), std::string::npos);

  // A file that is there is replaced only when the user agrees.
  fakes.messages->confirm_answer = false;
  diary_form->PeriodBox.UserPick(2);
  fakes.save_dialogs->answers.push_back(path + ".csv");
  diary_form->ExportButton.UserClick();
  EXPECT_EQ(dir.Read("week.csv"), csv);
  fakes.messages->confirm_answer = true;
  fakes.save_dialogs->answers.push_back(path + ".csv");
  diary_form->ExportButton.UserClick();
  const std::string quarter = dir.Read("week.csv");
  EXPECT_EQ(std::count(quarter.begin(), quarter.end(), '\n'), 1 + 6);
}

TEST_F(DiaryWindows, ADamagedDiaryIsReportedAndLeftAsItIs) {
  dir.WriteBytes("usr/diary.sqlite", std::string(4096, 'x'));
  diary_form->ShowModal();
  ASSERT_FALSE(fakes.messages->shown.empty());
  EXPECT_NE(U(fakes.messages->shown[0].text).find("повреждён"), std::string::npos);
  EXPECT_EQ(dir.Read("usr/diary.sqlite"), std::string(4096, 'x'));
  // The calculator's shares fall back to the reference intakes.
  EXPECT_FALSE(diary::current_goals().own);
}

}  // namespace
}  // namespace tarvela
