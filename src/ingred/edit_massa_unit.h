#pragma once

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

  ui::Label Label1;
  ui::Edit Edit1;
  ui::Button Button1;
  ui::Button Button2;

 private:
  // Closes with the text as the mass, once it reads as a number.
  void accept_mass();
};

extern Tedit_massa_form* edit_massa_form;

}  // namespace tarvela
