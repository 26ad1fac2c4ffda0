#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/amount.h"
#include "ui/form.h"

namespace tarvela {

// «Меры…» of the ingredient window: a food's household measures, each with
// where its grams come from, and the food's own measure added or changed.
// Changes go into the run's measures table; the catalogue's «Сохранить»
// writes them.
class Tmeasures_form : public ui::Form {
 public:
  Tmeasures_form();

  // Shows the measures of one food (its Windows-1251 name and category).
  void Show(std::string_view food, std::string_view category);

  void ListBox1Click();
  void Edit1KeyPress(char& key);
  void Button1Click();  // «Записать»: the food's own measure
  void Button2Click();  // «Удалить»: the food's own measure goes
  void Button3Click();  // «Закрыть»

  ui::Label Label1;      // the food and its category
  ui::Label Label2;      // the food's note, if any
  ui::ListBox ListBox1;  // one line a measure
  ui::Label Label3;
  ui::ComboBox ComboBox1;  // the measure, from the units a food can have
  ui::Edit Edit1;          // its grams
  ui::Label Label4;
  ui::Button Button1;
  ui::Button Button2;
  ui::Button Button3;

 private:
  void fill();
  // The unit picked in ComboBox1, or the first when none is.
  Unit picked_unit() const;

  std::string food_;
  std::string category_;
  std::vector<Unit> listed_;  // the unit of each line of ListBox1
};

}  // namespace tarvela
