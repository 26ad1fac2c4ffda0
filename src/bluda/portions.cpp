#include "portions.h"

#include <cmath>
#include <utility>

#include "store/cp1251.h"
#include "store/decimal.h"
#include "store/errors.h"
#include "store/literal.h"
#include "store/rows.h"
#include "store/tables.h"
#include "store/text.h"

namespace tarvela {

DishPortions dish_portions;

namespace {

using nlohmann::json;

bool is_digits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether the catalogue still holds a dish of that name.
bool dish_named(std::string_view name) {
  for (const RowView row : bluda_sprav)
    if (!row.empty() && same_ru_upper(row[0], name)) return true;
  return false;
}

std::string in_quotes(std::string_view utf8) {
  return "'" + std::string(utf8) + "'";
}

}  // namespace

std::optional<int> parse_portions(std::string_view text) {
  if (!is_digits(text) || text.size() > 2) return std::nullopt;
  const int n = std::stoi(std::string(text));
  if (n < kMinPortions || n > kMaxPortions) return std::nullopt;
  return n;
}

std::string portions_text(std::optional<int> count) {
  return count ? std::to_string(*count) : std::string();
}

PortionEntries read_portion_entries(const json& content) {
  PortionEntries out;
  if (!content.is_object()) return out;
  for (const auto& [key, value] : content.items()) {
    const std::optional<std::string> name = utf8_to_cp1251(key);
    if (!name || name->empty()) {
      out.problems.push_back(in_quotes(key) + ": no dish can have this name");
      continue;
    }
    if (!value.is_number_integer() || value.get<long long>() < kMinPortions ||
        value.get<long long>() > kMaxPortions) {
      out.problems.push_back(in_quotes(key) + ": " + value.dump() + " is not a count of " +
                             std::to_string(kMinPortions) + " to " + std::to_string(kMaxPortions));
      continue;
    }
    const auto [at, added] = out.counts.emplace(ru_upper(*name), value.get<int>());
    if (!added)
      out.problems.push_back(in_quotes(key) + ": the same dish as " +
                             in_quotes(cp1251_to_utf8(at->first)) + " in capitals");
  }
  return out;
}

DishPortions::DishPortions() : file_(kPortionsFile) {}

std::string DishPortions::load() {
  std::string problem = file_.load();
  PortionEntries entries = read_portion_entries(file_.content());
  counts_ = std::move(entries.counts);
  if (problem.empty() && !entries.problems.empty()) {
    std::string reason = entries.problems.front();
    if (entries.problems.size() > 1)
      reason += "; ещё " + std::to_string(entries.problems.size() - 1);
    problem = file_.note_damage(reason);
  }
  return problem;
}

void DishPortions::reset() {
  file_.reset();
  counts_.clear();
}

std::optional<int> DishPortions::count(std::string_view dish_name) const {
  const auto it = counts_.find(ru_upper(dish_name));
  if (it == counts_.end()) return std::nullopt;
  return it->second;
}

void DishPortions::change(const std::map<std::string, std::optional<int>>& changes) {
  bool any = false;
  for (const auto& [name, count] : changes) any = any || this->count(name) != count;
  if (!any) return;
  file_.update([&](json& all) {
    // The entries as this program reads them, so that the file is written
    // with one entry per dish, in capitals, and without what it cannot use.
    std::map<std::string, int> counts = read_portion_entries(all).counts;
    for (const auto& [name, count] : changes) {
      if (count)
        counts[name] = *count;
      else
        counts.erase(name);
    }
    all = json::object();
    for (const auto& [name, count] : counts) all[cp1251_to_utf8(name)] = count;
  });
  counts_ = read_portion_entries(file_.content()).counts;
}

void DishPortions::saved(std::string_view old_name, std::string_view new_name,
                         std::optional<int> count) {
  std::map<std::string, std::optional<int>> changes;
  const std::string old_key = ru_upper(old_name);
  const std::string new_key = ru_upper(new_name);
  if (!old_name.empty() && old_key != new_key && !dish_named(old_name)) changes[old_key] = {};
  changes[new_key] = count;
  change(changes);
}

void DishPortions::deleted(std::string_view name) {
  if (dish_named(name)) return;
  change({{ru_upper(name), std::nullopt}});
}

Totals per_portion(const Totals& dish, int count) {
  const std::string_view mass = dish.mass;
  const bool unit = mass.size() >= 2 && mass.substr(mass.size() - 2) == "г."_cp;
  const auto part = [&](std::string_view total) {
    return format_hundredths(fp_div(parse_decimal(total), count));
  };
  Totals out;
  out.mass = part(unit ? mass.substr(0, mass.size() - 2) : mass);
  out.fat = part(dish.fat);
  out.protein = part(dish.protein);
  out.carbohydrates = part(dish.carbohydrates);
  out.water = part(dish.water);
  out.kcal = part(dish.kcal);
  return out;
}

std::optional<ScaleTarget> parse_scale_target(std::string_view text) {
  struct Suffix {
    std::string_view text;
    ScaleTarget::Kind kind;
  };
  // The Latin letters of the command line and their Russian twins, which a
  // Russian keyboard gives (UTF-8 here: these texts come from a command line
  // or go through the conversion of the windows first).
  static const Suffix kSuffixes[] = {
      {"x", ScaleTarget::Kind::Times},    {"\xD1\x85", ScaleTarget::Kind::Times},
      {"p", ScaleTarget::Kind::Portions}, {"\xD0\xBF", ScaleTarget::Kind::Portions},
      {"g", ScaleTarget::Kind::Grams},    {"\xD0\xB3", ScaleTarget::Kind::Grams},
  };
  for (const Suffix& s : kSuffixes) {
    if (text.size() <= s.text.size() || text.substr(text.size() - s.text.size()) != s.text)
      continue;
    const std::string number = dot_to_comma(text.substr(0, text.size() - s.text.size()));
    if (number.find_first_not_of("0123456789,") != std::string::npos || number.front() == ',' ||
        number.back() == ',')
      return std::nullopt;
    ScaleTarget target{s.kind, 0};
    if (s.kind == ScaleTarget::Kind::Portions) {
      const std::optional<int> n = parse_portions(number);
      if (!n) return std::nullopt;
      target.value = *n;
      return target;
    }
    try {
      target.value = parse_decimal(number);
    } catch (const EConvertError&) {
      return std::nullopt;
    }
    if (!(target.value > 0) || !std::isfinite(target.value)) return std::nullopt;
    return target;
  }
  return std::nullopt;
}

long double scale_factor(const ScaleTarget& target, long double dish_mass,
                         std::optional<int> count) {
  switch (target.kind) {
    case ScaleTarget::Kind::Times:
      return target.value;
    case ScaleTarget::Kind::Portions:
      if (!count)
        throw Exception(std::string(
            "У блюда не задано число порций: пересчитать его можно только по массе"_cp));
      return target.value / *count;
    case ScaleTarget::Kind::Grams:
      if (!(dish_mass > 0))
        throw Exception(std::string("У блюда нет массы: пересчитать его по массе нельзя"_cp));
      return target.value / dish_mass;
  }
  return 1;
}

std::optional<int> scaled_portions(const ScaleTarget& target, long double factor,
                                   std::optional<int> count) {
  if (target.kind == ScaleTarget::Kind::Portions) return static_cast<int>(target.value);
  if (!count) return std::nullopt;
  const long double n = std::nearbyint(*count * factor);
  if (n < kMinPortions) return kMinPortions;
  if (n > kMaxPortions) return kMaxPortions;
  return static_cast<int>(n);
}

std::vector<std::string> scale_masses(const std::vector<std::string>& masses, long double factor) {
  std::vector<long double> values(masses.size());
  bool whole = true;
  for (size_t i = 0; i < masses.size(); ++i) {
    if (masses[i].empty()) continue;
    values[i] = parse_decimal(masses[i]);
    whole = whole && values[i] == std::floor(values[i]);
  }
  // Ties go to the even neighbour, as every rounding of the program does.
  const long double step = whole ? 1 : 10;
  std::vector<std::string> out(masses.size());
  for (size_t i = 0; i < masses.size(); ++i) {
    if (masses[i].empty()) continue;
    const long double scaled = fp_check(values[i] * factor);
    long double rounded = std::nearbyint(scaled * step) / step;
    // A line that weighs something keeps the least the rounding can give:
    // a bay leaf scaled down stays in the dish, and in its figures.
    if (rounded == 0 && values[i] > 0 && factor > 0) rounded = 1 / step;
    out[i] = format_decimal(rounded);
  }
  return out;
}

}  // namespace tarvela
