#include "ingred/add_ingred_unit.h"

#include "store/literal.h"

namespace tarvela {

Tadd_ingred_form* add_ingred_form = nullptr;

Tadd_ingred_form::Tadd_ingred_form()
    : ui::Form("add_ingred_form", std::string("Добавление ингредиентов"_cp)),
      ToolButton1("ToolButton1", -1, true),
      ToolButton2("ToolButton2", 63),
      ToolButton3("ToolButton3", -1, true),
      ToolButton4("ToolButton4", 97),
      StringGrid1("StringGrid1", 7, 2) {}

}  // namespace tarvela
