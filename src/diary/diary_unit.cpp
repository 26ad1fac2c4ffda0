#include "diary/diary_unit.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "calc/calc_unit.h"
#include "store/cp1251.h"
#include "store/decimal.h"
#include "store/literal.h"
#include "store/tables.h"
#include "store/text.h"
#include "ui/application.h"

namespace tarvela {

DiaryEntryForm* diary_entry_form = nullptr;
GoalsForm* goals_form = nullptr;
DiaryForm* diary_form = nullptr;

namespace diary {

Meal meal_at_hour(int hour) {
  if (hour < 11) return Meal::Breakfast;
  if (hour < 16) return Meal::Lunch;
  if (hour < 21) return Meal::Dinner;
  return Meal::Snack;
}

std::string read_date(std::string_view text) {
  std::string t(text);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(0, 1);
  if (valid_date(t)) return t;
  // 31.01.2027, as dates are written in Russian.
  if (t.size() == 10 && t[2] == '.' && t[5] == '.') {
    const std::string iso = t.substr(6, 4) + "-" + t.substr(3, 2) + "-" + t.substr(0, 2);
    if (valid_date(iso)) return iso;
  }
  return {};
}

std::string date_caption(const std::string& date) {
  static const std::string_view kDays[] = {"Вс"_cp, "Пн"_cp, "Вт"_cp, "Ср"_cp,
                                           "Чт"_cp, "Пт"_cp, "Сб"_cp};
  if (!valid_date(date)) return date;
  int y = 0, m = 0, d = 0;
  std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d);
  const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(unsigned(m)),
                                        std::chrono::day(unsigned(d))};
  const unsigned weekday = std::chrono::weekday(std::chrono::sys_days(ymd)).c_encoding();
  char out[16];
  std::snprintf(out, sizeof out, "%02d.%02d.%04d", d, m, y);
  return std::string(kDays[weekday]) + ", " + out;
}

}  // namespace diary

namespace {

using diary::Item;
using diary::Meal;

int local_hour() {
  const std::time_t t =
      static_cast<std::time_t>(ui::application().clock().NowNanoseconds() / 1'000'000'000ULL);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_hour;
}

// "1850 из 2000 ккал (93 %)"
std::string against_goal(const std::string& shown, long double goal, long percent,
                         std::string_view unit) {
  return shown + s(" из "_cp) + diary::goal_text(goal) + " " + s(unit) + " (" +
         std::to_string(percent) + " %)";
}

}  // namespace

// --- the date and meal --------------------------------------------------------------

DiaryEntryForm::DiaryEntryForm()
    : ui::Form("diary_entry_form", s("В дневник"_cp)),
      DateLabel("DateLabel", s("Дата:"_cp)),
      DateEdit("DateEdit"),
      MealLabel("MealLabel", s("Приём пищи:"_cp)),
      MealBox("MealBox"),
      OkButton("OkButton", "OK"),
      CancelButton("CancelButton", s("Отмена"_cp)) {
  for (int m = 0; m < diary::kMealCount; ++m) MealBox.Add(diary::meal_name(static_cast<Meal>(m)));
  OkButton.OnClick = [this] { OkButtonClick(); };
  CancelButton.OnClick = [this] { CancelButtonClick(); };
}

bool DiaryEntryForm::Ask(const std::string& caption, std::string& date, Meal& meal) {
  SetCaption(caption);
  DateEdit.SetText(date);
  MealBox.SetItemIndex(static_cast<int>(meal));
  SetTag(0);
  ShowModal();
  if (Tag() != 1) return false;
  date = diary::read_date(DateEdit.Text());
  meal = static_cast<Meal>(MealBox.ItemIndex());
  return true;
}

void DiaryEntryForm::OkButtonClick() {
  if (diary::read_date(DateEdit.Text()).empty()) {
    ui::application().ShowMessage(s("Дата \""_cp) + DateEdit.Text() +
                                  s("\" не годится: введите её как 31.01.2027 или 2027-01-31."_cp));
    return;
  }
  if (MealBox.ItemIndex() < 0 || MealBox.ItemIndex() >= diary::kMealCount) {
    ui::application().ShowMessage(s("Выберите приём пищи."_cp));
    return;
  }
  SetTag(1);
  Close();
}

void DiaryEntryForm::CancelButtonClick() {
  SetTag(0);
  Close();
}

// --- the goals ---------------------------------------------------------------------

GoalsForm::GoalsForm()
    : ui::Form("goals_form", s("Цели на день"_cp)),
      KcalLabel("KcalLabel", s("Энергия, ккал:"_cp)),
      FatLabel("FatLabel", s("Жиры, г:"_cp)),
      ProteinLabel("ProteinLabel", s("Белки, г:"_cp)),
      CarbohydratesLabel("CarbohydratesLabel", s("Углеводы, г:"_cp)),
      KcalEdit("KcalEdit"),
      FatEdit("FatEdit"),
      ProteinEdit("ProteinEdit"),
      CarbohydratesEdit("CarbohydratesEdit"),
      DefaultsButton("DefaultsButton", s("По умолчанию"_cp)),
      OkButton("OkButton", "OK"),
      CancelButton("CancelButton", s("Отмена"_cp)) {
  DefaultsButton.SetHint(s(
      "Референтные величины потребления для взрослого, принятые в маркировке пищевой продукции"_cp));
  OkButton.OnClick = [this] { OkButtonClick(); };
  CancelButton.OnClick = [this] { CancelButtonClick(); };
  DefaultsButton.OnClick = [this] { DefaultsButtonClick(); };
}

bool GoalsForm::Ask(diary::Goals& goals) {
  KcalEdit.SetText(diary::goal_text(goals.kcal));
  FatEdit.SetText(diary::goal_text(goals.fat));
  ProteinEdit.SetText(diary::goal_text(goals.protein));
  CarbohydratesEdit.SetText(diary::goal_text(goals.carbohydrates));
  SetTag(0);
  ShowModal();
  if (Tag() != 1) return false;
  goals = *read_goals();
  return true;
}

std::optional<diary::Goals> GoalsForm::read_goals() const {
  diary::Goals g;
  g.own = true;
  const std::pair<const ui::Edit*, long double*> fields[] = {
      {&KcalEdit, &g.kcal},
      {&FatEdit, &g.fat},
      {&ProteinEdit, &g.protein},
      {&CarbohydratesEdit, &g.carbohydrates}};
  for (const auto& [edit, value] : fields) {
    try {
      *value = parse_decimal(dot_to_comma(edit->Text()));
    } catch (const Exception&) {
      return std::nullopt;
    }
    if (!(*value > 0) || *value > 100000) return std::nullopt;
  }
  return g;
}

void GoalsForm::OkButtonClick() {
  if (!read_goals()) {
    ui::application().ShowMessage(s("Каждая цель — число больше нуля, например 2000 или 62,5."_cp));
    return;
  }
  SetTag(1);
  Close();
}

void GoalsForm::CancelButtonClick() {
  SetTag(0);
  Close();
}

void GoalsForm::DefaultsButtonClick() {
  const diary::Goals reference;
  KcalEdit.SetText(diary::goal_text(reference.kcal));
  FatEdit.SetText(diary::goal_text(reference.fat));
  ProteinEdit.SetText(diary::goal_text(reference.protein));
  CarbohydratesEdit.SetText(diary::goal_text(reference.carbohydrates));
}

// --- the chart ---------------------------------------------------------------------

void DiaryChart::SetDays(std::vector<diary::ChartDay> days, long double goal_kcal) {
  days_ = std::move(days);
  goal_kcal_ = goal_kcal;
  touch();
}

// --- the diary window --------------------------------------------------------------

DiaryForm::DiaryForm()
    : ui::Form("diary_form", s("Дневник питания"_cp)),
      DayList("DayList"),
      DayCaption("DayCaption"),
      ItemGrid("ItemGrid", kColumns, 2),
      Label7("Label7", s("Общая масса"_cp)),
      TotalMass("TotalMass", "0"),
      Label9("Label9", s("Жиры:"_cp)),
      TotalFat("TotalFat", "0"),
      Label12("Label12", s("Белки:"_cp)),
      TotalProtein("TotalProtein", "0"),
      Label14("Label14", s("Углеводы:"_cp)),
      TotalCarbohydrates("TotalCarbohydrates", "0"),
      Label18("Label18", s("Вода:"_cp)),
      TotalWater("TotalWater", "0"),
      Label15("Label15", s("ККал:"_cp)),
      TotalKcal("TotalKcal", "0"),
      GoalKcal("GoalKcal"),
      GoalFat("GoalFat"),
      GoalProtein("GoalProtein"),
      GoalCarbohydrates("GoalCarbohydrates"),
      MoveButton("MoveButton", s("Перенести…"_cp)),
      RemoveButton("RemoveButton", s("Удалить"_cp)),
      CalcButton("CalcButton", s("В калькулятор"_cp)),
      GoalsButton("GoalsButton", s("Цели…"_cp)),
      ExportButton("ExportButton", s("Экспорт CSV…"_cp)),
      PeriodBox("PeriodBox"),
      Chart("Chart"),
      SaveDialog1("SaveDialog1") {
  const std::string_view headers[kColumns] = {"Приём пищи"_cp, "Наименование"_cp, "Масса, г."_cp,
                                              "Жиры"_cp,       "Вода"_cp,         "Углеводы"_cp,
                                              "Белки"_cp,      "ККал"_cp,         "Примечание"_cp};
  for (int c = 0; c < kColumns; ++c) ItemGrid.SetCell(c, 0, headers[c]);
  ItemGrid.RowSelect = true;
  ItemGrid.Editable = false;
  ItemGrid.SetDefaultRowHeight(18);
  ItemGrid.SetColWidths({80, 190, 64, 52, 52, 64, 52, 56, 150});
  MoveButton.SetHint(s("Перенести запись в другой день или приём пищи"_cp));
  RemoveButton.SetHint(s("Удалить запись из дневника"_cp));
  CalcButton.SetHint(s("Открыть приём пищи в калькуляторе, чтобы изменить его"_cp));
  PeriodBox.Add(s("7 дней"_cp));
  PeriodBox.Add(s("30 дней"_cp));
  PeriodBox.Add(s("90 дней"_cp));
  PeriodBox.SetItemIndex(1);
  SaveDialog1.Filter = "*.csv|*.csv";

  OnShow = [this] { FormShow(); };
  DayList.OnClick = [this] { DayListClick(); };
  MoveButton.OnClick = [this] { MoveButtonClick(); };
  RemoveButton.OnClick = [this] { RemoveButtonClick(); };
  CalcButton.OnClick = [this] { CalcButtonClick(); };
  GoalsButton.OnClick = [this] { GoalsButtonClick(); };
  ExportButton.OnClick = [this] { ExportButtonClick(); };
  PeriodBox.OnChange = [this] { PeriodBoxChange(); };
  if (calc_form) calc_form->DiaryButton.OnClick = [this] { CalcDiaryButtonClick(); };
}

diary::Diary* DiaryForm::open() {
  if (!diary_) diary_.emplace(diary::diary_file());
  return &*diary_;
}

int DiaryForm::Period() const {
  const int i = PeriodBox.ItemIndex();
  return i >= 0 && i < 3 ? kPeriods[i] : kPeriods[1];
}

void DiaryForm::FormShow() {
  // Closed on every showing: the CLI may have changed the diary meanwhile, and
  // a diary refused once is asked again.
  diary_.reset();
  items_.clear();
  day_dates_.clear();
  DayList.Clear();
  ItemGrid.SetRowCount(2);
  ItemGrid.ClearRow(1);
  // The calculator's tables hold the catalogues' values per 100 g now.
  if (calc_form) {
    calc_form->FormShow();
    sources_ = diary::current_sources(*calc_form);
  }
  for (ui::Button* b : {&MoveButton, &RemoveButton, &CalcButton, &GoalsButton, &ExportButton})
    b->SetEnabled(false);
  open();  // a refusal is shown, and the window stays empty
  GoalsButton.SetEnabled(true);
  ExportButton.SetEnabled(true);
  FillDays(diary::today());
}

void DiaryForm::FillDays(const std::string& choose) {
  const std::string today = diary::today();
  std::vector<std::string> dates = open()->days();
  // Today is always there to be chosen, and so is the day to show.
  for (const std::string& d : {today, choose})
    if (std::find(dates.begin(), dates.end(), d) == dates.end()) dates.push_back(d);
  std::sort(dates.begin(), dates.end(), std::greater<>());
  const auto all = open()->period(dates.back(), dates.front());
  DayList.Clear();
  day_dates_ = dates;
  int chosen = 0;
  for (size_t i = 0; i < dates.size(); ++i) {
    std::vector<Item> of_day;
    for (const Item& it : all)
      if (it.date == dates[i]) of_day.push_back(it);
    std::string text = diary::date_caption(dates[i]);
    if (!of_day.empty()) text += s(" — "_cp) + diary::sum_items(of_day).kcal + s(" ккал"_cp);
    if (dates[i] == today) text += s(" (сегодня)"_cp);
    DayList.Add(std::move(text));
    if (dates[i] == choose) chosen = static_cast<int>(i);
  }
  DayList.SetItemIndex(chosen);
  ShowDay(dates[static_cast<size_t>(chosen)]);
  FillChart();
}

void DiaryForm::DayListClick() {
  const int i = DayList.ItemIndex();
  if (i < 0 || i >= static_cast<int>(day_dates_.size())) return;
  ShowDay(day_dates_[static_cast<size_t>(i)]);
}

void DiaryForm::ShowDay(const std::string& date) {
  date_ = date;
  items_ = open()->day(date);
  DayCaption.SetCaption(diary::date_caption(date));
  ItemGrid.SetRowCount(std::max(2, static_cast<int>(items_.size()) + 1));
  ItemGrid.ClearRow(1);
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    const diary::Entry& e = it.entry;
    const int r = static_cast<int>(i) + 1;
    // The meal's name once, on its first item.
    ItemGrid.SetCell(kMealCol, r,
                     i == 0 || items_[i - 1].meal != it.meal ? diary::meal_name(it.meal) : "");
    ItemGrid.SetCell(kNameCol, r, e.name);
    ItemGrid.SetCell(kMassCol, r, e.mass);
    const std::string* values[] = {&e.figures.fat, &e.figures.water, &e.figures.carbohydrates,
                                   &e.figures.protein, &e.figures.kcal};
    for (int c = 0; c < 5; ++c) ItemGrid.SetCell(3 + c, r, *values[c]);
    ItemGrid.SetCell(kNoteCol, r, diary::change_note(e, sources_));
  }
  if (ItemGrid.Row() < 1 || ItemGrid.Row() >= ItemGrid.RowCount()) ItemGrid.SetRow(1);
  const bool any = !items_.empty();
  MoveButton.SetEnabled(any);
  RemoveButton.SetEnabled(any);
  CalcButton.SetEnabled(any);

  const Totals t = diary::sum_items(items_);
  TotalMass.SetCaption(t.mass);
  TotalFat.SetCaption(t.fat);
  TotalProtein.SetCaption(t.protein);
  TotalCarbohydrates.SetCaption(t.carbohydrates);
  TotalWater.SetCaption(t.water);
  TotalKcal.SetCaption(t.kcal);
  ShowGoals();
}

void DiaryForm::ShowGoals() {
  const diary::Goals g = open()->goals();
  const DailyShares shares = diary::goal_shares(read_amounts(ShownTotals()), g);
  GoalKcal.SetCaption(against_goal(TotalKcal.Caption(), g.kcal, shares.kcal, "ккал"_cp));
  GoalFat.SetCaption(against_goal(TotalFat.Caption(), g.fat, shares.fat, "г"_cp));
  GoalProtein.SetCaption(against_goal(TotalProtein.Caption(), g.protein, shares.protein, "г"_cp));
  GoalCarbohydrates.SetCaption(
      against_goal(TotalCarbohydrates.Caption(), g.carbohydrates, shares.carbohydrates, "г"_cp));
  GoalsButton.SetHint(diary::goals_note(g));
}

void DiaryForm::FillChart() {
  Chart.SetDays(diary::chart_days(*open(), diary::today(), Period()), open()->goals().kcal);
}

void DiaryForm::PeriodBoxChange() {
  FillChart();
}

void DiaryForm::Refresh() {
  FillDays(date_);
}

Totals DiaryForm::ShownTotals() const {
  return {TotalMass.Caption(),          TotalFat.Caption(),   TotalProtein.Caption(),
          TotalCarbohydrates.Caption(), TotalWater.Caption(), TotalKcal.Caption()};
}

const Item* DiaryForm::CurrentItem() const {
  const int r = ItemGrid.Row();
  if (r < 1 || r > static_cast<int>(items_.size())) return nullptr;
  return &items_[static_cast<size_t>(r - 1)];
}

void DiaryForm::MoveButtonClick() {
  const Item* it = CurrentItem();
  if (!it) return;
  std::string date = it->date;
  Meal meal = it->meal;
  const int64_t id = it->id;
  if (!diary_entry_form->Ask(s("Перенести в дневнике"_cp), date, meal)) return;
  open()->move_item(id, date, meal);
  Refresh();
}

void DiaryForm::RemoveButtonClick() {
  const Item* it = CurrentItem();
  if (!it) return;
  const int64_t id = it->id;
  if (!ui::application().Confirm(s("Удалить «"_cp) + it->entry.name + s("» из дневника?"_cp)))
    return;
  open()->remove_item(id);
  Refresh();
}

void DiaryForm::CalcButtonClick() {
  const Item* it = CurrentItem();
  if (!it || !calc_form) return;
  Editing editing{{}, it->date, it->meal, {}};
  std::vector<Item> meal;
  for (const Item& other : items_)
    if (other.meal == editing.meal) {
      meal.push_back(other);
      editing.ids.push_back(other.id);
      editing.entries.push_back(other.entry);
    }
  if (!calc_form->StringGrid3.Cell(0, 1).empty() &&
      !ui::application().Confirm(s("Калькуляция не пуста. Заменить её приёмом пищи «"_cp) +
                                 diary::meal_name(editing.meal) + s("» за "_cp) +
                                 diary::date_caption(editing.date) + "?"))
    return;
  calc_form->SetCalculation(diary::calculation_rows(meal));
  editing_ = std::move(editing);
  // Whatever the calculator does, the meal is edited only while it is open.
  struct EndEditing {
    std::optional<Editing>& e;
    ~EndEditing() { e.reset(); }
  } end{editing_};
  calc_form->ShowModal();
  Refresh();
}

void DiaryForm::GoalsButtonClick() {
  diary::Goals g = open()->goals();
  if (!goals_form->Ask(g)) return;
  open()->set_goals(g);
  ShowGoals();
  FillChart();
}

void DiaryForm::ExportButtonClick() {
  SaveDialog1.FileName.clear();
  if (!SaveDialog1.Execute() || SaveDialog1.FileName.empty()) return;
  std::string path = SaveDialog1.FileName;
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".csv") != 0) path += ".csv";
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)) &&
      !ui::application().Confirm(std::string("Файл «"_cp) + utf8_to_cp1251_lossy(path) +
                                 std::string("» уже существует. Заменить его?"_cp)))
    return;
  const std::string today = diary::today();
  write_file_atomic(
      path, diary::items_csv(open()->period(diary::add_days(today, -(Period() - 1)), today)));
}

void DiaryForm::CalcDiaryButtonClick() {
  if (!calc_form) return;
  if (calc_form->StringGrid3.Cell(0, 1).empty()) {
    ui::application().ShowMessage(s("Калькуляция пуста: в дневник записывать нечего."_cp));
    return;
  }
  std::string date = editing_ ? editing_->date : diary::today();
  Meal meal = editing_ ? editing_->meal : diary::meal_at_hour(local_hour());
  if (!diary_entry_form->Ask(s("В дневник"_cp), date, meal)) return;
  const std::vector<diary::Entry> entries = diary::calculation_entries(
      *calc_form, editing_ ? editing_->entries : std::vector<diary::Entry>{});
  // Its own connection: the diary window may not be open.
  diary::Diary d(diary::diary_file());
  if (editing_) {
    editing_->ids = d.replace_items(editing_->ids, date, meal, entries);
    editing_->date = date;
    editing_->meal = meal;
    editing_->entries = entries;
  } else {
    d.add_meal(date, meal, entries);
  }
  ui::application().ShowMessage(s("Записано в дневник: "_cp) + diary::date_caption(date) + ", " +
                                diary::meal_name(meal) + ".");
}

}  // namespace tarvela
