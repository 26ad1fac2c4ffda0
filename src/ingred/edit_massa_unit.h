#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/form.h"

namespace tarvela {

// Asks for one mass in grams. The result is the text of Edit1: exactly "0"
// means cancelled; the text survives between uses.
class Tedit_massa_form : public ui::Form {
 public:
  Tedit_massa_form();

  void Edit1KeyPress(char& key);
  void Button1Click();
  void Button2Click();

  // Shows the dialog for one food of the catalogue (Windows-1251 name): the
  // amount may then be written in its household measures («2 ст. л.»), the
  // grams show under the field as they are typed, and Edit1 hands back
  // grams. Shown by ShowModal alone it is the plain mass dialog.
  void ShowModalFor(std::string_view food);
  const std::string& food() const { return food_; }
  // Shows the dialog for a dish of this mass that makes count portions: the
  // amount may then be given in portions (Button3 switches between grams and
  // portions), the grams show under the field, and Edit1 hands back grams.
  void ShowModalForDish(std::string_view dish, long double dish_mass, int count);
  void Button3Click();
  // Shows the plain mass dialog naming what is weighed (a dish, which has
  // no household measures).
  void ShowModalNamed(std::string_view what);
  // The mass the dialog was closed with, as every caller takes it: the text
  // of Edit1, or nothing when the dialog was cancelled (exactly "0").
  std::optional<std::string> given_mass() const;

  ui::Label Label1;
  ui::Edit Edit1;
  ui::Button Button1;
  ui::Button Button2;
  // Under the field: what an amount in words weighs («= 50 г»).
  ui::Label grams_label;
  // Above the field: what is being weighed, while the dialog is shown for it.
  ui::Label what_label;
  // Beside the field for a dish with portions: what the number counts, «г»
  // or «порций»; hidden otherwise.
  ui::Button Button3;

 private:
  // Closes with the text as the mass, once it reads as a number.
  void accept_mass();
  void accept_amount();
  // Whether the text is written in words rather than as the plain number.
  bool in_words(std::string_view text) const;
  void show_grams();

  std::string food_;
  std::string category_;
  // The dish the dialog is shown for: its mass and count; no count for none.
  long double dish_mass_ = 0;
  int dish_count_ = 0;
  bool in_portions_ = false;
};

extern Tedit_massa_form* edit_massa_form;

// The grams of so many portions of a dish of this mass that makes count:
// 2 portions of a 4 526 g borscht for 8 are 1 131,5 g.
inline long double portions_to_grams(long double dish_mass, int count, long double portions) {
  return dish_mass * portions / count;
}

}  // namespace tarvela
