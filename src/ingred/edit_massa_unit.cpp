#include "ingred/edit_massa_unit.h"

#include "store/literal.h"

namespace tarvela {

Tedit_massa_form* edit_massa_form = nullptr;

Tedit_massa_form::Tedit_massa_form() : ui::Form("edit_massa_form", std::string("Масса, грамм"_cp)) {}

}  // namespace tarvela
