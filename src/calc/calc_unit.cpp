#include "calc/calc_unit.h"

#include "store/literal.h"

namespace tarvela {

Tcalc_form* calc_form = nullptr;

Tcalc_form::Tcalc_form() : ui::Form("calc_form", std::string("calc_form"_cp)) {}

}  // namespace tarvela
