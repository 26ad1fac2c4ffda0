#include "ingred/edit_massa_unit.h"

#include <string_view>

#include "store/decimal.h"
#include "store/literal.h"
#include "ui/application.h"

namespace tarvela {

Tedit_massa_form* edit_massa_form = nullptr;

Tedit_massa_form::Tedit_massa_form()
    : ui::Form("edit_massa_form", std::string("Масса, грамм"_cp)),
      Label1("Label1", std::string("Введите массу ингредиента"_cp)),
      Edit1("Edit1", "0"),
      Button1("Button1", std::string("Принять"_cp)),
      Button2("Button2", std::string("Закрыть"_cp)) {
  Edit1.OnKeyPress = [this](char& key) { Edit1KeyPress(key); };
  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
}

void Tedit_massa_form::Edit1KeyPress(char& key) {
  if (key == '.') key = ',';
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
  if (key == ',' && Edit1.Text().find(',') != std::string::npos) key = 0;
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
  if (parse_decimal(Edit1.Text()) > 1'000'000'000) {
    ui::application().ShowMessage(std::string("Масса должна быть не больше 1 000 000 000 г."_cp));
    return;
  }
  Close();
}

}  // namespace tarvela
