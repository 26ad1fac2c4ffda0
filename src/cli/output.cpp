#include "cli/output.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ostream>

#include "bluda/bluda_unit.h"
#include "bluda/nutrition.h"
#include "calc/calc_unit.h"
#include "store/decimal.h"
#include "store/literal.h"

namespace tarvela::cli {

void print_json(std::ostream& out, const Json& doc) {
  out << doc.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

namespace {
bool is_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

// A figure as the windows show it (Windows-1251), as a JSON number with its
// decimal comma read as a point. A text that is not a plain number (an empty
// cell, a mass typed with blanks) stays a string.
Json figure(std::string_view shown) {
  std::string text(shown);
  std::replace(text.begin(), text.end(), ',', '.');
  std::string_view rest = text;
  if (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
  const size_t e = rest.find_first_of("eE");
  std::string_view mantissa = rest.substr(0, e), exponent;
  if (e != std::string_view::npos) {
    exponent = rest.substr(e + 1);
    if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-'))
      exponent.remove_prefix(1);
    if (!is_digits(exponent)) return u8(shown);
  }
  const size_t point = mantissa.find('.');
  // "5," and ",5" are masses the mass dialog takes: a side of the comma may
  // be empty, not both.
  const std::string_view whole_part = mantissa.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view("0") : mantissa.substr(point + 1);
  if ((!is_digits(whole_part) && !(whole_part.empty() && is_digits(fraction))) ||
      (!is_digits(fraction) && !(fraction.empty() && is_digits(whole_part))))
    return u8(shown);
  const auto at = static_cast<size_t>(mantissa.data() - text.data());
  if (fraction.empty()) text.insert(at + point + 1, "0");  // the later place first
  if (whole_part.empty()) text.insert(at, "0");

  const char* const first = text.data();
  const char* const last = text.data() + text.size();
  if (point == std::string_view::npos && e == std::string_view::npos) {
    std::int64_t whole = 0;
    const auto [end, ec] = std::from_chars(first, last, whole);
    if (ec == std::errc() && end == last) return whole;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || !std::isfinite(value)) return u8(shown);
  return value;
}

std::string join_tab(const std::vector<std::string>& cells) {
  std::string out;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) out += '\t';
    out += cells[i];
  }
  return out;
}

std::vector<std::string> grid_row(const ui::StringGrid& g, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < g.ColCount(); ++c) cells.push_back(u8(g.Cell(c, row)));
  return cells;
}

std::string without_grams(const std::string& label) {
  const std::string suffix(std::string_view("г."_cp));
  if (label.size() >= suffix.size() &&
      label.compare(label.size() - suffix.size(), suffix.size(), suffix) == 0)
    return label.substr(0, label.size() - suffix.size());
  return label;
}

// The total mass comes without the "г." the dish window shows after it.
Json json_totals(const Totals& totals) {
  Json m = Json::object();
  for (const auto& t : kTotalLines)
    m[t.key] = figure(t.value == &Totals::mass ? without_grams(totals.mass) : totals.*t.value);
  return m;
}

void print_energy(std::ostream& out, const Totals& totals) {
  out << u8("Энергия: "_cp) << u8(energy_description(split_energy(read_amounts(totals)))) << '\n';
}

void print_per_100g(std::ostream& out, const Totals& dish) {
  const Totals per_100g = dish_per_100g(dish);
  const auto captions = total_captions(*bludo_form);
  out << u8("На 100 г: "_cp);
  for (size_t k = 1; k < std::size(kTotalLines); ++k)
    out << (k > 1 ? ", " : "") << u8(captions[k]->Caption()) << ' '
        << u8(per_100g.*kTotalLines[k].value);
  out << '\n';
}

void print_daily_shares(std::ostream& out, const Totals& meal) {
  const DailyShares s = daily_shares(read_amounts(meal));
  const auto captions = total_captions(*calc_form);
  // In the order of the totals: fat, protein, carbohydrates, then kilocalories.
  const std::pair<const ui::Label*, long> shares[] = {{captions[1], s.fat},
                                                      {captions[2], s.protein},
                                                      {captions[3], s.carbohydrates},
                                                      {captions[5], s.kcal}};
  out << u8("Доля суточной нормы: "_cp);
  for (size_t k = 0; k < std::size(shares); ++k)
    out << (k ? ", " : "") << u8(shares[k].first->Caption()) << ' ' << shares[k].second << " %";
  out << '\n';
}

Json json_energy(const Totals& totals) {
  const EnergySplit split = split_energy(read_amounts(totals));
  return {{"protein", split.percent[kProtein]},
          {"fat", split.percent[kFat]},
          {"carbohydrates", split.percent[kCarbohydrates]},
          {"kcal_by_composition", figure(format_hundredths(split.composed))},
          {"stated_kcal_differs", split.stated_differs}};
}

Json json_daily_shares(const Totals& meal) {
  const DailyShares s = daily_shares(read_amounts(meal));
  return {
      {"fat", s.fat}, {"protein", s.protein}, {"carbohydrates", s.carbohydrates}, {"kcal", s.kcal}};
}

void add_values(Json& m, const ui::StringGrid& g, int row, int first_value_col) {
  for (int k = 0; k < 5; ++k) m[kValueKeys[k]] = figure(g.Cell(first_value_col + k, row));
}

}  // namespace tarvela::cli
