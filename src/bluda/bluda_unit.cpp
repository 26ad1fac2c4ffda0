#include "bluda/bluda_unit.h"

#include "store/literal.h"

namespace tarvela {

Tbludo_form* bludo_form = nullptr;

Tbludo_form::Tbludo_form() : ui::Form("bludo_form", std::string("Справочник блюд"_cp)) {}

}  // namespace tarvela
