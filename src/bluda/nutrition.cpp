#include "bluda/nutrition.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "store/decimal.h"
#include "store/literal.h"

namespace tarvela {
namespace {

// The stated total may differ from the composed energy by this share of the
// composed energy, above or below it alike, before the picture says so.
constexpr long double kStatedTolerance = 0.15L;

// Whole percentages of the parts that add up to 100: each part's share cut
// down, then the points left over to the largest remainders (the first of
// equal ones).
std::array<int, 3> whole_percentages(const std::array<long double, 3>& parts, long double total) {
  std::array<int, 3> out{};
  if (total <= 0) return out;
  std::array<long double, 3> rest{};
  int sum = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const long double exact = parts[i] * 100 / total;
    out[i] = static_cast<int>(std::floor(exact));
    rest[i] = exact - out[i];
    sum += out[i];
  }
  while (sum < 100) {
    const size_t i = static_cast<size_t>(std::max_element(rest.begin(), rest.end()) - rest.begin());
    ++out[i];
    rest[i] = -1;
    ++sum;
  }
  return out;
}

long whole_percent(long double value, long double reference) {
  return std::lround(value / reference * 100);
}

}  // namespace

Amounts read_amounts(const Totals& shown) {
  constexpr std::string_view kUnit = "г."_cp;
  std::string_view mass = shown.mass;
  if (mass.ends_with(kUnit)) mass.remove_suffix(kUnit.size());
  return {parse_decimal(mass),          parse_decimal(shown.fat),
          parse_decimal(shown.protein), parse_decimal(shown.carbohydrates),
          parse_decimal(shown.water),   parse_decimal(shown.kcal)};
}

EnergySplit split_energy(const Amounts& a) {
  EnergySplit s;
  s.kcal[kProtein] = std::max(0.0L, a.protein) * kKcalPerGramProtein;
  s.kcal[kFat] = std::max(0.0L, a.fat) * kKcalPerGramFat;
  s.kcal[kCarbohydrates] = std::max(0.0L, a.carbohydrates) * kKcalPerGramCarbohydrates;
  s.composed = s.kcal[kProtein] + s.kcal[kFat] + s.kcal[kCarbohydrates];
  s.stated = a.kcal;
  s.percent = whole_percentages(s.kcal, s.composed);
  s.stated_differs = s.composed > 0
                         ? std::fabs(s.stated - s.composed) > kStatedTolerance * s.composed
                         : s.stated != 0;
  return s;
}

std::string energy_name(int part) {
  switch (part) {
    case kProtein:
      return std::string("Белки"_cp);
    case kFat:
      return std::string("Жиры"_cp);
    default:
      return std::string("Углеводы"_cp);
  }
}

std::string composed_note(const EnergySplit& split) {
  if (!split.stated_differs) return {};
  return std::string("по составу: "_cp) + std::to_string(std::llround(split.composed)) +
         std::string(" ккал"_cp);
}

std::string no_energy_text() {
  return std::string("Нет энергии из белков, жиров и углеводов"_cp);
}

// As the window draws it: the note follows whatever the bar shows, an empty
// one included (energy stated with none from the three).
std::string energy_description(const EnergySplit& split) {
  std::string text;
  if (split.empty()) text = no_energy_text();
  for (int part : {kProtein, kFat, kCarbohydrates}) {
    if (split.empty()) break;
    if (!text.empty()) text += ", ";
    text +=
        energy_name(part) + " " + std::to_string(split.percent[static_cast<size_t>(part)]) + " %";
  }
  const std::string note = composed_note(split);
  if (!note.empty()) text += "; " + note;
  return text;
}

long double dish_mass(const std::string& mass_caption) {
  const std::string_view mass_text =
      std::string_view(mass_caption)
          .substr(0, mass_caption.size() >= 2 ? mass_caption.size() - 2 : 0);
  return parse_decimal(mass_text);
}

std::string per_hundred_grams(long double v, long double m) {
  if (m == 0.0L) return "0";
  return format_hundredths(fp_div(fp_check(v * 100.0L), m));
}

Totals dish_per_100g(const Totals& dish) {
  // The mass is read first, as the calculator reads it before each total;
  // the same text gives the same number.
  const long double m = dish_mass(dish.mass);
  Totals out;
  out.mass = "100";
  out.fat = per_hundred_grams(parse_decimal(dish.fat), m);
  out.water = per_hundred_grams(parse_decimal(dish.water), m);
  out.carbohydrates = per_hundred_grams(parse_decimal(dish.carbohydrates), m);
  out.protein = per_hundred_grams(parse_decimal(dish.protein), m);
  out.kcal = per_hundred_grams(parse_decimal(dish.kcal), m);
  return out;
}

// In the order of the calculator's columns: a total that cannot be divided
// stops the row there.
Totals dish_per_100g(const Amounts& dish) {
  const long double m = dish.mass;
  Totals out;
  out.mass = "100";
  out.fat = per_hundred_grams(dish.fat, m);
  out.water = per_hundred_grams(dish.water, m);
  out.carbohydrates = per_hundred_grams(dish.carbohydrates, m);
  out.protein = per_hundred_grams(dish.protein, m);
  out.kcal = per_hundred_grams(dish.kcal, m);
  return out;
}

DailyShares daily_shares(const Amounts& a) {
  return {whole_percent(a.kcal, kReferenceKcal), whole_percent(a.fat, kReferenceFat),
          whole_percent(a.carbohydrates, kReferenceCarbohydrates),
          whole_percent(a.protein, kReferenceProtein)};
}

std::string daily_share_text(long percent) {
  return std::to_string(percent) + std::string(" % суточной нормы"_cp);
}

std::string daily_reference_note() {
  return std::string(
      "Суточная норма — референтные величины потребления для взрослого, "
      "принятые в маркировке пищевой продукции (Регламент (ЕС) № 1169/2011 "
      "о предоставлении потребителям информации о пищевой продукции, приложение XIII): "
      "энергия 2000 ккал, жиры 70 г, углеводы 260 г, белки 50 г."_cp);
}

}  // namespace tarvela
