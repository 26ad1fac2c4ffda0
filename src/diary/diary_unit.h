#pragma once

// The diary's windows: «Дневник питания» (the days, the chosen day's meals
// against the goals, the chart of the last weeks), the small window that asks
// for a date and a meal («В дневник…» of the calculator, and moving an item),
// and the goals. Each is one global instance made after the nine windows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diary/diary_model.h"
#include "diary/diary_store.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace tarvela {

// Asks for a date and a meal.
class DiaryEntryForm : public ui::Form {
 public:
  DiaryEntryForm();

  // Shows the window with these answers filled in; true when the user took
  // them with OK, and then they hold what was chosen.
  bool Ask(const std::string& caption, std::string& date, diary::Meal& meal);

  void OkButtonClick();
  void CancelButtonClick();

  ui::Label DateLabel;
  ui::Edit DateEdit;  // 2027-01-31 or 31.01.2027
  ui::Label MealLabel;
  ui::ComboBox MealBox;
  ui::Button OkButton;
  ui::Button CancelButton;
};

// The day's goals, the reference intakes as defaults.
class GoalsForm : public ui::Form {
 public:
  GoalsForm();

  // Shows the window with the goals; true and the new goals when taken with OK.
  bool Ask(diary::Goals& goals);

  void OkButtonClick();
  void CancelButtonClick();
  void DefaultsButtonClick();

  ui::Label KcalLabel, FatLabel, ProteinLabel, CarbohydratesLabel;
  ui::Edit KcalEdit, FatEdit, ProteinEdit, CarbohydratesEdit;
  ui::Button DefaultsButton;
  ui::Button OkButton;
  ui::Button CancelButton;

 private:
  std::optional<diary::Goals> read_goals() const;
};

// The chart's data: energy per day by its source, and the goal.
class DiaryChart : public ui::Control {
 public:
  using ui::Control::Control;
  void SetDays(std::vector<diary::ChartDay> days, long double goal_kcal);
  const std::vector<diary::ChartDay>& Days() const { return days_; }
  long double GoalKcal() const { return goal_kcal_; }

 private:
  std::vector<diary::ChartDay> days_;
  long double goal_kcal_ = 0;
};

class DiaryForm : public ui::Form {
 public:
  DiaryForm();

  // The grid's columns.
  static constexpr int kMealCol = 0, kNameCol = 1, kMassCol = 2, kNoteCol = 8, kColumns = 9;
  // The chart's periods, in the order of PeriodBox.
  static constexpr int kPeriods[] = {7, 30, 90};

  // Handlers.
  void FormShow();
  void DayListClick();
  void MoveButtonClick();
  void RemoveButtonClick();
  void CalcButtonClick();
  void GoalsButtonClick();
  void ExportButtonClick();
  void PeriodBoxChange();
  // The calculator's «В дневник…».
  void CalcDiaryButtonClick();

  ui::ListBox DayList;
  ui::Label DayCaption;
  ui::StringGrid ItemGrid;
  ui::Label Label7, TotalMass, Label9, TotalFat, Label12, TotalProtein, Label14, TotalCarbohydrates,
      Label18, TotalWater, Label15, TotalKcal;
  ui::Label GoalKcal, GoalFat, GoalProtein, GoalCarbohydrates;
  ui::Button MoveButton;
  ui::Button RemoveButton;
  ui::Button CalcButton;
  ui::Button GoalsButton;
  ui::Button ExportButton;
  ui::ComboBox PeriodBox;
  DiaryChart Chart;
  ui::SaveDialog SaveDialog1;

  // The day shown, and the item of each grid row from row 1.
  const std::string& ShownDate() const { return date_; }
  const std::vector<diary::Item>& ShownItems() const { return items_; }
  // The day's totals as the labels show them.
  Totals ShownTotals() const;

 private:
  // The diary, opened for this showing; an error is shown and the window stays empty.
  diary::Diary* open();
  void FillDays(const std::string& choose);
  void ShowDay(const std::string& date);
  void ShowGoals();
  void FillChart();
  void Refresh();
  const diary::Item* CurrentItem() const;
  int Period() const;

  std::optional<diary::Diary> diary_;
  diary::Sources sources_;
  std::vector<std::string> day_dates_;
  std::string date_;
  std::vector<diary::Item> items_;
  // A meal brought to the calculator: «В дневник…» puts the calculation in its place.
  struct Editing {
    std::vector<int64_t> ids;
    std::string date;
    diary::Meal meal;
    std::vector<diary::Entry> entries;
  };
  std::optional<Editing> editing_;
};

extern DiaryEntryForm* diary_entry_form;
extern GoalsForm* goals_form;
extern DiaryForm* diary_form;

namespace diary {
// The meal a moment of the day suggests: breakfast until 11, lunch until 16,
// dinner until 21, then a snack.
Meal meal_at_hour(int hour);
// A date typed as 2027-01-31 or 31.01.2027, as the diary keeps it; empty when neither.
std::string read_date(std::string_view text);
// "Вс, 31.01.2027" (Windows-1251).
std::string date_caption(const std::string& date);
}  // namespace diary

}  // namespace tarvela
