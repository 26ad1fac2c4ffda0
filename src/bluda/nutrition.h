#pragma once

// What a dieter reads off the six totals of a dish or a meal: where the energy
// comes from, the values per 100 g, and the share of a day's reference intake.
// The windows draw it and the command line prints it; nothing here changes a
// total.

#include <array>
#include <string>

#include "store/totals.h"

namespace tarvela {

// The six totals read from their texts.
Amounts read_amounts(const Totals& shown);

// The usual energy factors, kcal per gram.
inline constexpr long double kKcalPerGramProtein = 4;
inline constexpr long double kKcalPerGramFat = 9;
inline constexpr long double kKcalPerGramCarbohydrates = 4;

// The energy of protein, fat and carbohydrates, in this order (the legend's).
inline constexpr int kProtein = 0;
inline constexpr int kFat = 1;
inline constexpr int kCarbohydrates = 2;

struct EnergySplit {
  std::array<long double, 3> kcal{};  // from each; a negative amount counts as none
  std::array<int, 3> percent{};       // whole percentages adding up to 100; zeros without energy
  long double composed = 0;           // the three together
  long double stated = 0;             // the "ККал" total
  // The stated total differs from the composed energy by more than 15 % of the
  // composed energy, or there is none composed and some stated.
  bool stated_differs = false;

  bool empty() const { return composed <= 0; }
};
EnergySplit split_energy(const Amounts& amounts);

// Windows-1251 texts of the picture: the legend's names, "по составу: N ккал"
// (empty unless the stated total differs), and what an empty bar says.
std::string energy_name(int part);
std::string composed_note(const EnergySplit& split);
std::string no_energy_text();
// "Белки 21 %, Жиры 45 %, Углеводы 34 %", then the note; for readers of the screen.
std::string energy_description(const EnergySplit& split);

// The dish window's mass label without its two-character unit.
long double dish_mass(const std::string& mass_caption);
// A dish total v per 100 g of a dish of mass m: v × 100 ÷ m at extended
// precision, rounded to hundredths. A dish of no mass shows zeros.
std::string per_hundred_grams(long double v, long double m);
// A dish's row per 100 g, as the calculator lists it: mass "100", and each
// total read from its label and divided by the mass of the mass label.
Totals dish_per_100g(const Totals& dish);
// The same from the numbers those labels read as.
Totals dish_per_100g(const Amounts& dish);

// The adult reference intakes printed on food labels.
inline constexpr long double kReferenceKcal = 2000;
inline constexpr long double kReferenceFat = 70;
inline constexpr long double kReferenceCarbohydrates = 260;
inline constexpr long double kReferenceProtein = 50;

// Whole percentages of the reference intakes.
struct DailyShares {
  long kcal = 0;
  long fat = 0;
  long carbohydrates = 0;
  long protein = 0;
};
DailyShares daily_shares(const Amounts& amounts);
// "21 % суточной нормы" (Windows-1251).
std::string daily_share_text(long percent);
// The reference values with their source, said once.
std::string daily_reference_note();

}  // namespace tarvela
