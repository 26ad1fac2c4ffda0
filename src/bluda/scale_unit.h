#pragma once

#include <optional>
#include <vector>

#include "bluda/portions.h"
#include "ui/form.h"

namespace tarvela {

// «Пересчитать…» of the dish window: asks for the number of portions or the
// total mass the dish is to be made for.
class Tscale_form : public ui::Form {
 public:
  Tscale_form();

  // Shows the dialog for a dish of this mass and count; the target the user
  // accepted, or nothing when they cancelled. Portions are offered only with
  // a count to scale from.
  std::optional<ScaleTarget> Ask(long double dish_mass, std::optional<int> count);

  void ComboBox1Change();
  void Edit1KeyPress(char& key);
  void Button1Click();
  void Button2Click();

  ui::Label Label1;
  ui::ComboBox ComboBox1;  // what to scale to: the kinds below, in order
  ui::Edit Edit1;          // how many portions, or grams
  ui::Label Label2;        // the dish as it is now
  ui::Button Button1;
  ui::Button Button2;

 private:
  std::vector<ScaleTarget::Kind> kinds_;
  long double mass_ = 0;
  std::optional<int> count_;
  std::optional<ScaleTarget> result_;
};

}  // namespace tarvela
