#pragma once

// What the diary's windows and tarvela-cli compute from the diary and the
// catalogues: the entries of a calculation, whether a food's figures changed
// since it was kept, the day against its goals, and the chart's days.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bluda/nutrition.h"
#include "calc/calc_unit.h"
#include "diary/diary_store.h"

namespace tarvela::diary {

// The diary of the data folder in use (prog_path).
std::filesystem::path diary_file();

// The calculation's items as the diary keeps them. Each item's source row is
// found again in the calculator's tables (the ingredient of that name whose
// values give the item's figures at its mass, else such a dish); an item kept
// before (known) keeps what it had; an item of neither has no values per 100 g.
std::vector<Entry> calculation_entries(const Tcalc_form& calc,
                                       const std::vector<Entry>& known = {});
// The entries as the calculation's rows.
std::vector<Tcalc_form::DishRow> calculation_rows(const std::vector<Item>& items);

// The values per 100 g the catalogues give now, by name in capitals, read
// from the calculator's tables as its last showing filled them.
struct Sources {
  std::map<std::string, Figures> ingredients, dishes;
};
Sources current_sources(const Tcalc_form& calc);
// "" when the item's food gives the same values per 100 g as when it was kept;
// else what changed (Windows-1251).
std::string change_note(const Entry& entry, const Sources& now);

// The goals without opening the diary for writing: the reference intakes when
// there is no diary, or it cannot be read.
Goals current_goals();
// Whole percentages of the goals.
DailyShares goal_shares(const Amounts& amounts, const Goals& goals);
// What the day's shares are of, for the calculator's tool tip (Windows-1251).
std::string goals_note(const Goals& goals);
// A goal as decimal text ("2000", "62,5").
std::string goal_text(long double value);

// One day of the chart: energy from protein, fat and carbohydrates.
struct ChartDay {
  std::string date;
  long double protein = 0, fat = 0, carbohydrates = 0;
};
// The days up to today, oldest first, count of them; days without items are zeros.
std::vector<ChartDay> chart_days(const Diary& diary, const std::string& today, int count);

// Today, by the application's clock.
std::string today();

}  // namespace tarvela::diary
