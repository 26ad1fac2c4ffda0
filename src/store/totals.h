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

}  // namespace tarvela
