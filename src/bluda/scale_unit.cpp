#include "bluda/scale_unit.h"

#include <string>
#include <string_view>

#include "store/decimal.h"
#include "store/errors.h"
#include "store/literal.h"
#include "ui/application.h"

namespace tarvela {

namespace {

// Masses as the mass dialog takes them.
constexpr long double kMaxGrams = 1'000'000'000;

std::string kind_item(ScaleTarget::Kind kind) {
  return kind == ScaleTarget::Kind::Portions ? s("порций"_cp) : s("граммов (общая масса)"_cp);
}

}  // namespace

Tscale_form::Tscale_form()
    : ui::Form("scale_form", s("Пересчитать блюдо"_cp)),
      Label1("Label1", s("Пересчитать все массы на"_cp)),
      ComboBox1("ComboBox1"),
      Edit1("Edit1"),
      Label2("Label2"),
      Button1("Button1", s("Пересчитать"_cp)),
      Button2("Button2", s("Отмена"_cp)) {
  ComboBox1.OnChange = [this] { ComboBox1Change(); };
  Edit1.OnKeyPress = [this](char& key) { Edit1KeyPress(key); };
  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
}

std::optional<ScaleTarget> Tscale_form::Ask(long double dish_mass, std::optional<int> count) {
  mass_ = dish_mass;
  count_ = count;
  result_.reset();
  kinds_.clear();
  if (count) kinds_.push_back(ScaleTarget::Kind::Portions);
  kinds_.push_back(ScaleTarget::Kind::Grams);
  std::vector<std::string> items;
  for (ScaleTarget::Kind kind : kinds_) items.push_back(kind_item(kind));
  ComboBox1.SetItems(items);
  ComboBox1.SetItemIndex(0);
  std::string now = s("Сейчас: "_cp) + format_hundredths(dish_mass) + s(" г"_cp);
  if (count) now += s(", порций: "_cp) + std::to_string(*count);
  Label2.SetCaption(now);
  ComboBox1Change();
  ShowModal();
  return result_;
}

void Tscale_form::ComboBox1Change() {
  const int item = ComboBox1.ItemIndex();
  if (item < 0 || item >= static_cast<int>(kinds_.size())) return;
  // The field starts from the dish as it is, for the user to change.
  Edit1.SetText(kinds_[static_cast<size_t>(item)] == ScaleTarget::Kind::Portions
                    ? portions_text(count_)
                    : format_hundredths(mass_));
}

void Tscale_form::Edit1KeyPress(char& key) {
  if (key == '.') key = ',';
  if (key == ui::kEscape) {
    key = 0;
    Button2Click();
    return;
  }
  if (key == ui::kEnter) {
    key = 0;
    Button1Click();
    return;
  }
  const bool portions =
      ComboBox1.ItemIndex() >= 0 &&
      kinds_[static_cast<size_t>(ComboBox1.ItemIndex())] == ScaleTarget::Kind::Portions;
  if (key == ',' && (portions || Edit1.Text().find(',') != std::string::npos)) key = 0;
  if (key != ui::kBackspace && std::string_view("0123456789,").find(key) == std::string_view::npos)
    key = 0;
}

void Tscale_form::Button1Click() {
  const int item = ComboBox1.ItemIndex();
  if (item < 0 || item >= static_cast<int>(kinds_.size()) || Edit1.Text().empty()) return;
  const ScaleTarget::Kind kind = kinds_[static_cast<size_t>(item)];
  if (kind == ScaleTarget::Kind::Portions) {
    const std::optional<int> n = parse_portions(Edit1.Text());
    if (!n) {
      ui::application().ShowMessage(s("Число порций — целое от 1 до 99."_cp));
      return;
    }
    result_ = ScaleTarget{kind, static_cast<long double>(*n)};
  } else {
    long double grams = 0;
    try {
      grams = parse_decimal(Edit1.Text());
    } catch (const EConvertError&) {
      grams = 0;
    }
    if (!(grams > 0) || grams > kMaxGrams) {
      ui::application().ShowMessage(
          s("Масса должна быть больше нуля и не больше 1 000 000 000 г."_cp));
      return;
    }
    result_ = ScaleTarget{kind, grams};
  }
  Close();
}

void Tscale_form::Button2Click() {
  result_.reset();
  Close();
}

}  // namespace tarvela
