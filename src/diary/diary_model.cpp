#include "diary/diary_model.h"

#include <cmath>

#include "store/decimal.h"
#include "store/errors.h"
#include "store/literal.h"
#include "store/tables.h"
#include "store/text.h"
#include "ui/application.h"

namespace tarvela::diary {
namespace {

// The five value columns of the calculator's tables, from column 2 on.
Figures row_figures(const ui::StringGrid& g, int row) {
  return {g.Cell(2, row), g.Cell(3, row), g.Cell(4, row), g.Cell(5, row), g.Cell(6, row)};
}

std::array<const std::string*, 5> values(const Figures& f) {
  return {&f.fat, &f.water, &f.carbohydrates, &f.protein, &f.kcal};
}

// Whether per_100g, scaled to the mass as an add scales it, gives the figures.
bool gives(const Figures& per_100g, const std::string& mass, const Figures& figures) {
  try {
    const auto p = values(per_100g), f = values(figures);
    for (size_t i = 0; i < p.size(); ++i)
      if (for_mass(*p[i], mass) != *f[i]) return false;
    return true;
  } catch (const Exception&) {
    return false;  // a value or mass that is no number gives nothing
  }
}

std::optional<Figures> source_row(const ui::StringGrid& g, int name_col, const std::string& name,
                                  const std::string& mass, const Figures& figures) {
  for (int r = 1; r < g.RowCount(); ++r) {
    if (g.Cell(name_col, r) != name) continue;
    Figures per_100g = row_figures(g, r);
    if (gives(per_100g, mass, figures)) return per_100g;
  }
  return std::nullopt;
}

bool same_number(const std::string& a, const std::string& b) {
  if (a == b) return true;
  try {
    return parse_decimal(a) == parse_decimal(b);
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace

std::filesystem::path diary_file() {
  return Diary::file_in(prog_path);
}

std::vector<Entry> calculation_entries(const Tcalc_form& calc, const std::vector<Entry>& known) {
  const ui::StringGrid& g = calc.StringGrid3;
  std::vector<Entry> out;
  for (int r = 1; r < g.RowCount(); ++r) {
    Entry e;
    e.name = g.Cell(0, r);
    if (e.name.empty()) continue;
    e.mass = g.Cell(1, r);
    e.figures = row_figures(g, r);
    if (auto p = source_row(calc.StringGrid1, 1, e.name, e.mass, e.figures)) {
      e.per_100g = std::move(*p);
    } else if (auto d = source_row(calc.StringGrid2, 0, e.name, e.mass, e.figures)) {
      e.dish = true;
      e.per_100g = std::move(*d);
    } else {
      for (const Entry& k : known) {
        if (k.name == e.name && k.mass == e.mass && k.figures == e.figures) {
          e.dish = k.dish;
          e.per_100g = k.per_100g;
          break;
        }
      }
    }
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<Tcalc_form::DishRow> calculation_rows(const std::vector<Item>& items) {
  std::vector<Tcalc_form::DishRow> rows;
  for (const Item& it : items) {
    const Entry& e = it.entry;
    rows.push_back({e.name, e.mass, e.figures.fat, e.figures.water, e.figures.carbohydrates,
                    e.figures.protein, e.figures.kcal});
  }
  return rows;
}

Sources current_sources(const Tcalc_form& calc) {
  Sources s;
  const ui::StringGrid& ingredients = calc.StringGrid1;
  for (int r = 1; r < ingredients.RowCount(); ++r)
    if (!ingredients.Cell(1, r).empty())
      s.ingredients.try_emplace(ru_upper(ingredients.Cell(1, r)), row_figures(ingredients, r));
  const ui::StringGrid& dishes = calc.StringGrid2;
  for (int r = 1; r < dishes.RowCount(); ++r)
    if (!dishes.Cell(0, r).empty())
      s.dishes.try_emplace(ru_upper(dishes.Cell(0, r)), row_figures(dishes, r));
  return s;
}

std::string change_note(const Entry& e, const Sources& now) {
  if (e.per_100g.kcal.empty()) return {};  // kept without its source: nothing to compare
  const auto& table = e.dish ? now.dishes : now.ingredients;
  const auto found = table.find(ru_upper(e.name));
  if (found == table.end()) return std::string("нет в справочнике"_cp);
  const auto was = values(e.per_100g), is = values(found->second);
  for (size_t i = 0; i < was.size(); ++i)
    if (!same_number(*was[i], *is[i])) return std::string("состав изменился"_cp);
  return {};
}

Goals current_goals() {
  try {
    if (auto d = Diary::open_existing(diary_file())) return d->goals();
  } catch (const Exception&) {
    // An unreadable diary has no goals to give; the window says why when opened.
  }
  return Goals{};
}

DailyShares goal_shares(const Amounts& a, const Goals& g) {
  auto share = [](long double v, long double goal) -> long {
    if (!(goal > 0) || !std::isfinite(v)) return 0;
    return std::lround(v / goal * 100);
  };
  return {share(a.kcal, g.kcal), share(a.fat, g.fat), share(a.carbohydrates, g.carbohydrates),
          share(a.protein, g.protein)};
}

std::string goal_text(long double value) {
  return format_hundredths(value);
}

std::string goals_note(const Goals& g) {
  if (!g.own) return daily_reference_note();
  return std::string("Суточная норма — цели дневника питания: энергия "_cp) + goal_text(g.kcal) +
         std::string(" ккал, жиры "_cp) + goal_text(g.fat) + std::string(" г, углеводы "_cp) +
         goal_text(g.carbohydrates) + std::string(" г, белки "_cp) + goal_text(g.protein) +
         std::string(" г."_cp);
}

std::vector<ChartDay> chart_days(const Diary& diary, const std::string& today, int count) {
  const std::string first = add_days(today, -(count - 1));
  const std::vector<Item> items = diary.period(first, today);
  std::vector<ChartDay> days;
  size_t next = 0;
  for (int i = 0; i < count; ++i) {
    ChartDay day;
    day.date = add_days(first, i);
    std::vector<Item> of_day;
    while (next < items.size() && items[next].date == day.date) of_day.push_back(items[next++]);
    if (!of_day.empty()) {
      const Amounts a = read_amounts(sum_items(of_day));
      const EnergySplit split = split_energy(a);
      day.protein = split.kcal[kProtein];
      day.fat = split.kcal[kFat];
      day.carbohydrates = split.kcal[kCarbohydrates];
    }
    days.push_back(std::move(day));
  }
  return days;
}

std::string today() {
  return local_date(
      static_cast<int64_t>(ui::application().clock().NowNanoseconds() / 1'000'000'000ULL));
}

}  // namespace tarvela::diary
