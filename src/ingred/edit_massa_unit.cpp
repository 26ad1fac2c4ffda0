#include "ingred/edit_massa_unit.h"

#include "store/literal.h"

namespace tarvela {

Tedit_massa_form* edit_massa_form = nullptr;

Tedit_massa_form::Tedit_massa_form()
    : ui::Form("edit_massa_form", std::string("Масса, грамм"_cp)),
      Label1("Label1", std::string("Введите массу ингредиента"_cp)),
      Edit1("Edit1", "0"),
      Button1("Button1", std::string("Принять"_cp)),
      Button2("Button2", std::string("Закрыть"_cp)) {}

}  // namespace tarvela
