#pragma once

// The figures of dishes and meals as tarvela-cli prints them: lines of text
// with the windows' captions, and JSON.

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/meal_tools.h"
#include "store/totals.h"
#include "ui/controls.h"

namespace tarvela::cli {

std::string join_tab(const std::vector<std::string>& cells);
// The cells of a grid's row, as UTF-8.
std::vector<std::string> grid_row(const ui::StringGrid& g, int row);
// The mass label's text without the "г." the dish window shows after it.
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

// The value columns of the calculator's tables from first_value_col on, by name.
const char* const kValueKeys[] = {"fat", "water", "carbohydrates", "protein", "kcal"};

// Where the energy comes from; a dish's values per 100 g; a meal's shares of
// a day's reference intake. As lines of text and as JSON.
void print_energy(std::ostream& out, const Totals& totals);
void print_per_100g(std::ostream& out, const Totals& dish);
void print_daily_shares(std::ostream& out, const Totals& meal);
Json json_energy(const Totals& totals);
Json json_daily_shares(const Totals& meal);
// The five values of a calculator table's row, from first_value_col on, by name.
void add_values(Json& m, const ui::StringGrid& g, int row, int first_value_col);

}  // namespace tarvela::cli
