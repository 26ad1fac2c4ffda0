#include "ingred/ingred_unit.h"

#include "store/literal.h"

namespace tarvela {

Tingred_form* ingred_form = nullptr;

Tingred_form::Tingred_form() : ui::Form("ingred_form", std::string("Справочник ингредиентов"_cp)) {}

}  // namespace tarvela
