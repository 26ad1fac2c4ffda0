#include "ingred/add_ingred_unit.h"

#include "store/literal.h"

namespace tarvela {

Tadd_ingred_form* add_ingred_form = nullptr;

Tadd_ingred_form::Tadd_ingred_form() : ui::Form("add_ingred_form", std::string("Добавление ингредиентов"_cp)) {}

}  // namespace tarvela
