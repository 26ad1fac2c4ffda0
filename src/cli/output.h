#pragma once

// How the commands print what the windows show: tab-separated rows, the
// totals with their captions, and the energy and daily shares beside them.

#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "cli/catalogue_tools.h"
#include "cli/meal_tools.h"
#include "store/totals.h"
#include "ui/controls.h"

namespace tarvela::cli {

std::string join_tab(const std::vector<std::string>& cells);
// A grid row's cells in UTF-8.
std::vector<std::string> grid_row(const ui::StringGrid& g, int row);
// The mass label carries "г." after the number, as the dish window shows it.
std::string without_grams(const std::string& label);

// The six totals in the order the windows show them, each with its caption.
struct TotalLine {
  const char* key;
  std::string Totals::*value;
};
constexpr TotalLine kTotalLines[] = {
    {"mass", &Totals::mass},       {"fat", &Totals::fat},
    {"protein", &Totals::protein}, {"carbohydrates", &Totals::carbohydrates},
    {"water", &Totals::water},     {"kcal", &Totals::kcal}};

// The caption labels beside the totals, in that order; the dish window and
// the calculator name them alike.
template <typename Form>
std::vector<const ui::Label*> total_captions(const Form& f) {
  return {&f.Label7, &f.Label9, &f.Label12, &f.Label14, &f.Label18, &f.Label15};
}

template <typename Form>
void print_totals(std::ostream& out, const Form& f, const Totals& totals) {
  const auto captions = total_captions(f);
  for (size_t k = 0; k < std::size(kTotalLines); ++k)
    out << u8(captions[k]->Caption()) << ' ' << u8(totals.*kTotalLines[k].value) << '\n';
}

// What the windows draw beside the totals: where the energy comes from, with
// the dish's values per 100 g or the meal's shares of a day's reference.
void print_energy(std::ostream& out, const Totals& totals);
void print_per_100g(std::ostream& out, const Totals& dish);
void print_daily_shares(std::ostream& out, const Totals& meal);
// The percentages are whole numbers, as the picture writes them; the energy
// by composition is rounded to hundredths.
Json json_energy(const Totals& totals);
Json json_daily_shares(const Totals& meal);
// The five values by name, in the order of the windows' columns.
inline constexpr const char* kValueKeys[] = {"fat", "water", "carbohydrates", "protein", "kcal"};
// The value columns of the calculator's tables from first_value_col on, by name.
void add_values(Json& m, const ui::StringGrid& g, int row, int first_value_col);

}  // namespace tarvela::cli
