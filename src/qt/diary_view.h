#pragma once

#include "diary/diary_unit.h"
#include "qt/view.h"

namespace tarvela::qt {

// «Дневник питания»: the days on the left; the chosen day's items, its totals
// against the goals with the energy bar, the buttons and the chart on the right.
class DiaryView : public DialogView {
 public:
  explicit DiaryView(DiaryForm& form);
};

// A date and a meal.
class DiaryEntryView : public DialogView {
 public:
  explicit DiaryEntryView(DiaryEntryForm& form);
};

// The day's goals.
class GoalsView : public DialogView {
 public:
  explicit GoalsView(GoalsForm& form);
};

}  // namespace tarvela::qt
