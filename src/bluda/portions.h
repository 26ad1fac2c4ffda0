#pragma once

// Portions: how many servings a dish makes, what one serving holds, and a
// dish scaled to the portions or the mass the cook means to make.
//
// The counts live beside the catalogue in sprav/portions.json (dish name in
// capitals -> count, UTF-8), never in bluda.dat, whose format is fixed. A
// dish without a count is shown and computed exactly as before.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/side_file.h"
#include "store/totals.h"

namespace tarvela {

inline constexpr int kMinPortions = 1;
inline constexpr int kMaxPortions = 99;

// A count as the «Порций:» field holds it: a whole number 1-99, or empty for
// none. Anything else is no count.
std::optional<int> parse_portions(std::string_view text);
std::string portions_text(std::optional<int> count);

// What the file's entries give: the counts by dish name (Windows-1251,
// through ru_upper), and for every entry that cannot be taken a UTF-8 line
// saying why.
struct PortionEntries {
  std::map<std::string, int> counts;
  std::vector<std::string> problems;
};
PortionEntries read_portion_entries(const nlohmann::json& content);

// The counts of the run, kept in step with the dish catalogue: the dish
// window calls saved() and deleted() after the catalogue has changed.
class DishPortions {
 public:
  DishPortions();

  // Reads the file; returns the message for a damaged one (Windows-1251),
  // to be shown once, or empty.
  std::string load();
  void reset();

  std::optional<int> count(std::string_view dish_name) const;
  const std::map<std::string, int>& counts() const { return counts_; }

  // A dish was saved as new_name with this count (none clears it); it was
  // old_name before (empty for a new dish). The old name's count goes when
  // no dish of that name is left. Writes the file only when a count changes.
  void saved(std::string_view old_name, std::string_view new_name, std::optional<int> count);
  // A dish of that name was deleted: its count goes unless another dish of
  // the name is left.
  void deleted(std::string_view name);

 private:
  void change(const std::map<std::string, std::optional<int>>& changes);

  SideFile file_;
  std::map<std::string, int> counts_;
};

extern DishPortions dish_portions;

// What one portion holds: each total divided by the count, rounded to
// hundredths; the mass without its unit. Totals as the dish window shows
// them (the mass may end in "г.").
Totals per_portion(const Totals& dish, int count);

// «Пересчитать…» and --scale: a whole dish made n times over, for so many
// portions, or to so many grams.
struct ScaleTarget {
  enum class Kind { Times, Portions, Grams };
  Kind kind = Kind::Times;
  long double value = 1;
};
// "2x", "4p", "1500g" (also with the Russian х, п, г, and a decimal comma or
// point); nullopt for anything else, a zero or a portions count that is not
// a whole number 1-99.
std::optional<ScaleTarget> parse_scale_target(std::string_view text);

// The factor every mass is multiplied by. Raises Exception with a
// Windows-1251 text when the target cannot be reached: portions of a dish
// without a count, a mass for a dish that weighs nothing.
long double scale_factor(const ScaleTarget& target, long double dish_mass,
                         std::optional<int> count);
// The count that follows: the target's for portions, else scaled with the
// dish and rounded to a whole portion within 1-99.
std::optional<int> scaled_portions(const ScaleTarget& target, long double factor,
                                   std::optional<int> count);
// Every mass times the factor, rounded to a whole gram when all the masses
// are whole (else to a tenth); an empty mass stays empty. Raises
// EConvertError for a mass that is no number.
std::vector<std::string> scale_masses(const std::vector<std::string>& masses, long double factor);

}  // namespace tarvela
