#include "ingred/edit_massa_unit.h"

#include <string_view>
#include <tuple>
#include <utility>

#include "store/amount.h"
#include "store/cp1251.h"
#include "store/decimal.h"
#include "store/errors.h"
#include "store/literal.h"
#include "store/measures.h"
#include "store/rows.h"
#include "store/text.h"
#include "ui/application.h"

namespace tarvela {

Tedit_massa_form* edit_massa_form = nullptr;

Tedit_massa_form::Tedit_massa_form()
    : ui::Form("edit_massa_form", std::string("Масса, грамм"_cp)),
      Label1("Label1", std::string("Введите массу ингредиента"_cp)),
      Edit1("Edit1", "0"),
      Button1("Button1", std::string("Принять"_cp)),
      Button2("Button2", std::string("Закрыть"_cp)),
      grams_label("grams_label"),
      what_label("what_label"),
      Button3("Button3", std::string("г"_cp)) {
  Button3.SetVisible(false);
  Button3.SetHint(std::string("Масса в граммах или число порций блюда"_cp));
  Button3.OnClick = [this] { Button3Click(); };
  Edit1.OnKeyPress = [this](char& key) { Edit1KeyPress(key); };
  Edit1.OnChange = [this] { show_grams(); };
  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
}

namespace {

constexpr long double kMaxGrams = 1'000'000'000;

bool is_letter_1251(unsigned char c) {
  return c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

// What an amount in words is written with besides digits and the comma: the
// letters of its units, blanks, the dot of «ст. л.», «1/2» and a range «2-3».
bool is_word_char_1251(char key) {
  const auto c = static_cast<unsigned char>(key);
  return is_letter_1251(c) || key == ' ' || key == '.' || key == '/' || key == '-' || c == 0x96;
}

// The food as the catalogue spells it (a dish line holds it in capitals) and
// its category, for the measures of its class.
std::pair<std::string, std::string> catalogue_food(std::string_view food) {
  for (const auto row : ingred_sprav)
    if (same_ru_upper(ingred_field(row, IngredField::Name), food))
      return {std::string(ingred_field(row, IngredField::Name)),
              std::string(ingred_field(row, IngredField::Category))};
  return {std::string(food), {}};
}

}  // namespace

void Tedit_massa_form::ShowModalFor(std::string_view food) {
  std::tie(food_, category_) = catalogue_food(food);  // once, not at every key
  show_grams();
  try {
    ShowModalNamed(food);  // as the asker names it
  } catch (...) {
    food_.clear();
    show_grams();
    throw;
  }
  food_.clear();
  show_grams();
}

std::optional<std::string> Tedit_massa_form::given_mass() const {
  if (Edit1.Text() == "0") return std::nullopt;
  return Edit1.Text();
}

void Tedit_massa_form::ShowModalNamed(std::string_view what) {
  what_label.SetCaption(std::string(what));
  try {
    ShowModal();
  } catch (...) {
    what_label.SetCaption("");
    throw;
  }
  what_label.SetCaption("");
}

void Tedit_massa_form::ShowModalForDish(std::string_view dish, long double dish_mass, int count) {
  dish_mass_ = dish_mass;
  dish_count_ = count;
  in_portions_ = false;
  Button3.SetCaption(std::string("г"_cp));
  Button3.SetVisible(true);
  show_grams();
  const auto done = [this] {
    dish_count_ = 0;
    in_portions_ = false;
    Button3.SetVisible(false);
    Button3.SetCaption(std::string("г"_cp));
    show_grams();
  };
  try {
    ShowModalNamed(dish);
  } catch (...) {
    done();
    throw;
  }
  done();
}

void Tedit_massa_form::Button3Click() {
  if (dish_count_ == 0) return;
  in_portions_ = !in_portions_;
  Button3.SetCaption(in_portions_ ? std::string("порций"_cp) : std::string("г"_cp));
  show_grams();
}

bool Tedit_massa_form::in_words(std::string_view text) const {
  return !food_.empty() && text.find_first_not_of("0123456789,") != std::string_view::npos;
}

void Tedit_massa_form::show_grams() {
  const std::string& text = Edit1.Text();
  std::string caption;
  if (in_portions_) {
    try {
      if (!text.empty() && text != "0")
        caption =
            s("= "_cp) +
            format_hundredths(portions_to_grams(dish_mass_, dish_count_, parse_decimal(text))) +
            s(" г из "_cp) + std::to_string(dish_count_) + s(" порций"_cp);
    } catch (const Exception&) {
      // A lone comma is not yet a number.
    }
  } else if (in_words(text)) {
    if (const auto a = parse_amount(cp1251_to_utf8(text))) {
      const auto g = amount_grams(measures, food_, category_, *a);
      if (g.grams) {
        caption = s("= "_cp) + format_hundredths(*g.grams) + s(" г"_cp);
        if (a->is_range()) caption += s(" (середина)"_cp);
      } else {
        caption = s("нет меры «"_cp) + utf8_to_cp1251_lossy(unit_name(a->unit)) + s("»"_cp);
      }
    }
  }
  grams_label.SetCaption(caption);
}

void Tedit_massa_form::Edit1KeyPress(char& key) {
  // For a food, a text that already holds more than a number is an amount in
  // words, whose dots («ст. л.») and second comma («1,5-2,5») are its own.
  const bool words = in_words(Edit1.Text());
  if (key == '.' && !words) key = ',';
  if (key == ui::kEscape) {
    key = 0;
    Edit1.SetText("0");
    Close();
    return;
  }
  if (key == ui::kEnter) {
    key = 0;
    accept_mass();
    return;
  }
  if (key == ',' && !words && Edit1.Text().find(',') != std::string::npos) key = 0;
  if (!food_.empty() && is_word_char_1251(key)) return;
  if (key != ui::kBackspace && std::string_view("0987654321,").find(key) == std::string_view::npos)
    key = 0;
}

void Tedit_massa_form::Button1Click() {
  accept_mass();
}

void Tedit_massa_form::Button2Click() {
  Edit1.SetText("0");
  Close();
}

void Tedit_massa_form::accept_mass() {
  // Every caller computes with the text, so only a number leaves the dialog.
  // An empty field is not yet an answer; anything else unreadable is shown.
  // A mass no larger keeps every line and total within what the hundredths
  // are computed in.
  if (Edit1.Text().empty()) return;
  if (in_words(Edit1.Text())) {
    accept_amount();
    return;
  }
  if (in_portions_) {
    // The line keeps grams: the portions become the grams they weigh.
    const long double grams =
        portions_to_grams(dish_mass_, dish_count_, parse_decimal(Edit1.Text()));
    if (grams > kMaxGrams) {
      ui::application().ShowMessage(std::string("Масса должна быть не больше 1 000 000 000 г."_cp));
      return;
    }
    Edit1.SetText(grams > 0 ? format_hundredths(grams) : std::string("0"));
    Close();
    return;
  }
  const long double grams = parse_decimal(Edit1.Text());
  if (grams > kMaxGrams) {
    ui::application().ShowMessage(std::string("Масса должна быть не больше 1 000 000 000 г."_cp));
    return;
  }
  // "00" or "0,0" is no mass, as "0" is: every caller reads exactly "0" as cancelled.
  if (grams == 0) Edit1.SetText("0");
  Close();
}

void Tedit_massa_form::accept_amount() {
  // The line keeps grams, so the text becomes the grams the amount weighs.
  const std::string text = Edit1.Text();
  const auto a = parse_amount(cp1251_to_utf8(text));
  if (!a) {
    ui::application().ShowMessage(
        s("«"_cp) + text + s("» — не количество. Например: 150, 2 ст. л., 1 стакан, 3 шт."_cp));
    return;
  }
  const auto g = amount_grams(measures, food_, category_, *a);
  if (!g.grams) {
    ui::application().ShowMessage(g.message);
    return;
  }
  if (*g.grams > kMaxGrams) {
    ui::application().ShowMessage(std::string("Масса должна быть не больше 1 000 000 000 г."_cp));
    return;
  }
  Edit1.SetText(format_hundredths(*g.grams));
  Close();
}

}  // namespace tarvela
