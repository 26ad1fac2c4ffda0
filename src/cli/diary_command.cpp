#include "cli/diary_command.h"

#include <ostream>

#include "calc/calc_unit.h"
#include "cli/catalogue_tools.h"
#include "cli/cli.h"
#include "cli/meal_tools.h"
#include "diary/diary_model.h"
#include "store/decimal.h"
#include "store/errors.h"
#include "store/literal.h"
#include "store/text.h"

namespace tarvela::cli {
namespace {

using diary::Diary;
using diary::Item;
using diary::Meal;

void check_date(const std::string& date) {
  if (!diary::valid_date(date)) throw UsageError{"'" + date + "' is no date like 2027-01-31"};
}

Meal meal_of(const std::string& word) {
  const auto meal = diary::meal_by_name(to_1251(word, "the meal"));
  if (!meal)
    throw UsageError{"'" + word +
                     "' is no meal: Завтрак, Обед, Ужин, Перекус (or breakfast, lunch, dinner, "
                     "snack)"};
  return *meal;
}

// What each subcommand takes besides --data and --help.
void allow(const Request& r, bool json, bool week, bool goals, bool output) {
  auto refuse = [&](const char* option) {
    throw UsageError{std::string(option) + " does not apply to 'diary " + r.args[0] + "'"};
  };
  if (r.json && !json) refuse("--json");
  if (r.week && !week) refuse("--week");
  if (!r.goals.empty() && !goals) refuse(("--" + r.goals.begin()->first).c_str());
  if (r.output && !output) refuse("-o");
}

std::string today() {
  return diary::today();
}

Diary open_for_writing() {
  try {
    return Diary(diary::diary_file());
  } catch (const diary::DiaryError& e) {
    throw DataError{u8(e.what())};
  }
}

// Reading never creates the file: without one the diary is empty.
template <typename F>
auto read_diary(F&& f) {
  try {
    std::optional<Diary> d = Diary::open_existing(diary::diary_file());
    return f(d ? &*d : nullptr);
  } catch (const diary::DiaryError& e) {
    throw DataError{u8(e.what())};
  }
}

Json json_figures(const diary::Entry& e) {
  return {{"item", u8(e.name)},
          {"kind", e.dish ? "dish" : "ingredient"},
          {"mass", figure(e.mass)},
          {"fat", figure(e.figures.fat)},
          {"water", figure(e.figures.water)},
          {"carbohydrates", figure(e.figures.carbohydrates)},
          {"protein", figure(e.figures.protein)},
          {"kcal", figure(e.figures.kcal)}};
}

Json json_goals(const diary::Goals& g) {
  return {{"kcal", figure(diary::goal_text(g.kcal))},
          {"fat", figure(diary::goal_text(g.fat))},
          {"protein", figure(diary::goal_text(g.protein))},
          {"carbohydrates", figure(diary::goal_text(g.carbohydrates))},
          {"own", g.own}};
}

std::vector<Item> of_meal(const std::vector<Item>& items, Meal meal) {
  std::vector<Item> out;
  for (const Item& it : items)
    if (it.meal == meal) out.push_back(it);
  return out;
}

Json json_day(const std::string& date, const std::vector<Item>& items, const diary::Goals& goals) {
  Json meals = Json::array();
  for (int m = 0; m < diary::kMealCount; ++m) {
    const std::vector<Item> meal = of_meal(items, static_cast<Meal>(m));
    if (meal.empty()) continue;
    Json rows = Json::array();
    for (const Item& it : meal) rows.push_back(json_figures(it.entry));
    meals.push_back({{"meal", u8(diary::meal_name(static_cast<Meal>(m)))},
                     {"items", std::move(rows)},
                     {"totals", json_totals(diary::sum_items(meal))}});
  }
  const Totals totals = diary::sum_items(items);
  const DailyShares shares = diary::goal_shares(read_amounts(totals), goals);
  return {{"date", date},
          {"meals", std::move(meals)},
          {"totals", json_totals(totals)},
          {"goals", json_goals(goals)},
          {"daily",
           {{"fat", shares.fat},
            {"protein", shares.protein},
            {"carbohydrates", shares.carbohydrates},
            {"kcal", shares.kcal}}}};
}

void print_totals_line(std::ostream& out, const char* title, const Totals& t) {
  out << title << ": " << u8("Общая масса "_cp) << u8(t.mass) << ", " << u8("Жиры: "_cp)
      << u8(t.fat) << ", " << u8("Белки: "_cp) << u8(t.protein) << ", " << u8("Углеводы: "_cp)
      << u8(t.carbohydrates) << ", " << u8("Вода: "_cp) << u8(t.water) << ", " << u8("ККал: "_cp)
      << u8(t.kcal) << '\n';
}

void print_day(std::ostream& out, const std::string& date, const std::vector<Item>& items,
               const diary::Goals& goals) {
  out << date << '\n';
  if (items.empty()) out << u8("Записей нет"_cp) << '\n';
  for (int m = 0; m < diary::kMealCount; ++m) {
    const std::vector<Item> meal = of_meal(items, static_cast<Meal>(m));
    if (meal.empty()) continue;
    out << u8(diary::meal_name(static_cast<Meal>(m))) << '\n';
    for (const Item& it : meal) {
      const diary::Entry& e = it.entry;
      out << "  " << u8(e.name) << '\t' << u8(e.mass) << '\t' << u8(e.figures.fat) << '\t'
          << u8(e.figures.water) << '\t' << u8(e.figures.carbohydrates) << '\t'
          << u8(e.figures.protein) << '\t' << u8(e.figures.kcal) << '\n';
    }
  }
  const Totals totals = diary::sum_items(items);
  print_totals_line(out, "Итого", totals);
  const DailyShares s = diary::goal_shares(read_amounts(totals), goals);
  out << u8("Доля целей дня: Жиры: "_cp) << s.fat << " %, " << u8("Белки: "_cp) << s.protein
      << " %, " << u8("Углеводы: "_cp) << s.carbohydrates << " %, " << u8("ККал: "_cp) << s.kcal
      << " %\n";
}

int diary_add(Session& s) {
  const Request& r = s.request();
  const std::string& date = r.args[1];
  const Meal meal = meal_of(r.args[2]);
  Windows& w = s.windows();
  build_meal(w, r.items, s.err);
  const std::vector<diary::Entry> entries = diary::calculation_entries(*calc_form);
  Diary d = open_for_writing();
  try {
    d.add_meal(date, meal, entries);
  } catch (const diary::DiaryError& e) {
    throw DataError{u8(e.what())};
  }
  s.out << date << ' ' << u8(diary::meal_name(meal)) << ": " << entries.size()
        << (entries.size() == 1 ? " item" : " items") << ", " << u8("ККал: "_cp)
        << u8(calc_form->ShownTotals().kcal) << '\n';
  return kOk;
}

int diary_show(Session& s) {
  const Request& r = s.request();
  const std::string last = r.args.size() > 1 ? r.args[1] : today();
  const std::string first = r.week ? diary::add_days(last, -6) : last;
  return read_diary([&](const Diary* d) {
    const diary::Goals goals = d ? d->goals() : diary::Goals{};
    const std::vector<Item> items = d ? d->period(first, last) : std::vector<Item>{};
    auto of_day = [&](const std::string& date) {
      std::vector<Item> out;
      for (const Item& it : items)
        if (it.date == date) out.push_back(it);
      return out;
    };
    if (!r.week) {
      if (r.json)
        print_json(s.out, json_day(last, items, goals));
      else
        print_day(s.out, last, items, goals);
      return kOk;
    }
    Json days = Json::array();
    for (int i = 0; i < 7; ++i) {
      const std::string date = diary::add_days(first, i);
      if (r.json)
        days.push_back(json_day(date, of_day(date), goals));
      else
        print_day(s.out, date, of_day(date), goals);
      if (!r.json) s.out << '\n';
    }
    if (r.json) {
      print_json(s.out, {{"from", first},
                         {"to", last},
                         {"days", std::move(days)},
                         {"totals", json_totals(diary::sum_items(items))}});
    } else {
      print_totals_line(s.out, "Итого за неделю", diary::sum_items(items));
    }
    return kOk;
  });
}

int diary_export(Session& s) {
  const Request& r = s.request();
  const std::string csv = read_diary([&](const Diary* d) {
    return diary::items_csv(d ? d->period(r.args[1], r.args[2]) : std::vector<Item>{});
  });
  if (!r.output || r.output->empty() || *r.output == "-")
    s.out << csv;
  else
    s.write(*r.output, csv);
  return kOk;
}

long double goal_value(const std::string& name, const std::string& text) {
  long double v = 0;
  try {
    v = parse_decimal(dot_to_comma(text));
  } catch (const Exception&) {
    throw UsageError{"--" + name + " takes a number, not '" + text + "'"};
  }
  if (!(v > 0) || v > 100000) throw UsageError{"--" + name + " takes a number above 0"};
  return v;
}

int diary_goals(Session& s) {
  const Request& r = s.request();
  diary::Goals g;
  if (r.goals.empty()) {
    g = read_diary([](const Diary* d) { return d ? d->goals() : diary::Goals{}; });
  } else {
    Diary d = open_for_writing();
    try {
      g = d.goals();
      for (const auto& [name, text] : r.goals) {
        const long double v = goal_value(name, text);
        if (name == "kcal") g.kcal = v;
        if (name == "fat") g.fat = v;
        if (name == "protein") g.protein = v;
        if (name == "carbohydrates") g.carbohydrates = v;
      }
      g.own = true;
      d.set_goals(g);
    } catch (const diary::DiaryError& e) {
      throw DataError{u8(e.what())};
    }
  }
  if (r.json) {
    print_json(s.out, json_goals(g));
    return kOk;
  }
  s.out << u8("ККал: "_cp) << u8(diary::goal_text(g.kcal)) << '\n'
        << u8("Жиры: "_cp) << u8(diary::goal_text(g.fat)) << '\n'
        << u8("Белки: "_cp) << u8(diary::goal_text(g.protein)) << '\n'
        << u8("Углеводы: "_cp) << u8(diary::goal_text(g.carbohydrates)) << '\n'
        << (g.own ? "(the user's own goals)" : "(the adult reference intakes)") << '\n';
  return kOk;
}

}  // namespace

void diary_args(Request& r) {
  if (r.args.empty()) throw UsageError{"diary takes add, show, export-csv or goals"};
  const std::string& sub = r.args[0];
  if (sub == "add") {
    allow(r, false, false, false, false);
    if (r.args.size() < 4) throw UsageError{"diary add takes DATE MEAL ITEM:MASS ..."};
    check_date(r.args[1]);
    meal_of(r.args[2]);
    r.items = read_items({r.args.begin() + 3, r.args.end()});
  } else if (sub == "show") {
    allow(r, true, true, false, false);
    if (r.args.size() > 2) throw UsageError{"diary show takes one DATE"};
    if (r.args.size() == 2) check_date(r.args[1]);
  } else if (sub == "export-csv") {
    allow(r, false, false, false, true);
    if (r.args.size() != 3) throw UsageError{"diary export-csv takes FROM TO"};
    check_date(r.args[1]);
    check_date(r.args[2]);
    if (r.args[1] > r.args[2]) throw UsageError{"diary export-csv: FROM comes after TO"};
  } else if (sub == "goals") {
    allow(r, true, false, true, false);
    if (r.args.size() != 1) throw UsageError{"diary goals takes no arguments besides its options"};
    for (const auto& [name, text] : r.goals) goal_value(name, text);
  } else {
    throw UsageError{"diary takes add, show, export-csv or goals, not '" + sub + "'"};
  }
}

int run_diary(Session& s) {
  s.open_folder();
  const std::string& sub = s.request().args[0];
  if (sub == "add") return diary_add(s);
  if (sub == "show") return diary_show(s);
  if (sub == "export-csv") return diary_export(s);
  return diary_goals(s);
}

}  // namespace tarvela::cli
