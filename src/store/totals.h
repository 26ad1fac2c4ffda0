#pragma once

#include <string>

namespace tarvela {

// The six totals a window shows, each as its value label shows it.
struct Totals {
  std::string mass;
  std::string fat;
  std::string protein;
  std::string carbohydrates;
  std::string water;
  std::string kcal;

  bool operator==(const Totals&) const = default;
};

// The six totals as numbers; the mass label's "г." unit, where there is one,
// is not part of the number.
struct Amounts {
  long double mass = 0;
  long double fat = 0;
  long double protein = 0;
  long double carbohydrates = 0;
  long double water = 0;
  long double kcal = 0;

  bool operator==(const Amounts&) const = default;
};

}  // namespace tarvela
