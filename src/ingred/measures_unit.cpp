#include "ingred/measures_unit.h"

#include <algorithm>
#include <string_view>

#include "store/cp1251.h"
#include "store/decimal.h"
#include "store/literal.h"
#include "store/measures.h"
#include "ui/application.h"

namespace tarvela {

namespace {

// The units a food's measure can be in: grams and kilograms need none.
const std::vector<Unit>& measure_units() {
  static const std::vector<Unit> units = [] {
    std::vector<Unit> u;
    for (int k = 0; k < kUnitCount; ++k)
      if (!is_mass_unit(static_cast<Unit>(k))) u.push_back(static_cast<Unit>(k));
    return u;
  }();
  return units;
}

std::string name_1251(Unit unit) {
  return utf8_to_cp1251_lossy(unit_name(unit));
}

// A measure heavier than this is no household measure: a typing slip.
constexpr long double kMaxMeasureGrams = 100'000;

std::string line_of(const FoundMeasure& f) {
  std::string line = name_1251(f.unit) + s(" — "_cp) + format_hundredths(f.grams) + s(" г"_cp);
  switch (f.scope) {
    case MeasureScope::Food:
      line += f.derived ? s(" (по плотности)"_cp) : s(" (своя)"_cp);
      break;
    case MeasureScope::NameRule:
      line += s(" (по названию «"_cp) + f.from + s("…»"_cp);
      line += f.derived ? s(", по плотности)"_cp) : s(")"_cp);
      break;
    case MeasureScope::Category:
      line += s(" (по категории «"_cp) + f.from + s("»"_cp);
      line += f.derived ? s(", по плотности)"_cp) : s(")"_cp);
      break;
  }
  return line;
}

}  // namespace

Tmeasures_form::Tmeasures_form()
    : ui::Form("measures_form", s("Меры"_cp)),
      Label1("Label1"),
      Label2("Label2"),
      ListBox1("ListBox1"),
      Label3("Label3", s("Мера"_cp)),
      ComboBox1("ComboBox1"),
      Edit1("Edit1"),
      Label4("Label4", s("г"_cp)),
      Button1("Button1", s("Записать"_cp)),
      Button2("Button2", s("Удалить"_cp)),
      Button3("Button3", s("Закрыть"_cp)) {
  std::vector<std::string> items;
  for (Unit u : measure_units()) items.push_back(name_1251(u));
  ComboBox1.SetItems(items);
  ComboBox1.SetItemIndex(0);
  ListBox1.OnClick = [this] { ListBox1Click(); };
  Edit1.OnKeyPress = [this](char& key) { Edit1KeyPress(key); };
  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Button3.OnClick = [this] { Button3Click(); };
}

void Tmeasures_form::Show(std::string_view food, std::string_view category) {
  food_ = std::string(food);
  category_ = std::string(category);
  SetCaption(s("Меры: "_cp) + food_);
  Label1.SetCaption(category_.empty() ? food_ : food_ + " (" + category_ + ")");
  Edit1.SetText("");
  ComboBox1.SetItemIndex(0);
  fill();
  ShowModal();
}

void Tmeasures_form::fill() {
  const std::string note = measures.note_of(food_);
  Label2.SetCaption(note);
  ListBox1.Clear();
  listed_.clear();
  for (const FoundMeasure& f : measures.measures_of(food_, category_)) {
    ListBox1.Add(line_of(f));
    listed_.push_back(f.unit);
  }
  if (listed_.empty()) ListBox1.Add(s("Мер нет: добавьте меру ниже."_cp));
}

Unit Tmeasures_form::picked_unit() const {
  const auto& units = measure_units();
  const int i = ComboBox1.ItemIndex();
  return i >= 0 && i < static_cast<int>(units.size()) ? units[static_cast<size_t>(i)]
                                                      : units.front();
}

void Tmeasures_form::ListBox1Click() {
  // A line picks its measure below, with its grams, for changing.
  const int i = ListBox1.ItemIndex();
  if (i < 0 || i >= static_cast<int>(listed_.size())) return;
  const Unit unit = listed_[static_cast<size_t>(i)];
  const auto& units = measure_units();
  ComboBox1.SetItemIndex(
      static_cast<int>(std::find(units.begin(), units.end(), unit) - units.begin()));
  if (const auto f = measures.find(food_, category_, unit))
    Edit1.SetText(format_hundredths(f->grams));
}

void Tmeasures_form::Edit1KeyPress(char& key) {
  // As the mass dialog takes grams: digits, one comma (typed as "," or ".").
  if (key == '.') key = ',';
  if (key == ui::kEnter) {
    key = 0;
    Button1Click();
    return;
  }
  if (key == ui::kEscape) {
    key = 0;
    Close();
    return;
  }
  if (key == ',' && Edit1.Text().find(',') != std::string::npos) key = 0;
  if (key != ui::kBackspace && std::string_view("0123456789,").find(key) == std::string_view::npos)
    key = 0;
}

void Tmeasures_form::Button1Click() {
  const std::string& text = Edit1.Text();
  if (text.empty()) return;
  const long double grams = parse_decimal(text);
  if (!(grams > 0) || grams > kMaxMeasureGrams) {
    ui::application().ShowMessage(s("Мера должна весить больше 0 и не больше 100 000 г."_cp));
    return;
  }
  measures.set_food_measure(food_, picked_unit(), grams);
  fill();
}

void Tmeasures_form::Button2Click() {
  const Unit unit = picked_unit();
  if (!measures.remove_food_measure(food_, unit)) {
    ui::application().ShowMessage(s("У «"_cp) + food_ + s("» нет своей меры «"_cp) +
                                  name_1251(unit) +
                                  s("»: мера из правила или категории здесь не удаляется."_cp));
    return;
  }
  Edit1.SetText("");
  fill();
}

void Tmeasures_form::Button3Click() {
  Close();
}

}  // namespace tarvela
