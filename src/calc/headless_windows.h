#pragma once

#include "bluda/bluda_unit.h"
#include "calc/calc_unit.h"
#include "ingred/add_ingred_unit.h"
#include "ingred/edit_massa_unit.h"
#include "ui/scoped_form.h"

namespace tarvela {

// The windows that compute dishes and meals without a display, each as its
// global for the life of this object: the mass dialog and the picker that the
// dish window asks, the dish window, and the calculator that drives it.
struct HeadlessWindows {
  ui::ScopedForm<Tedit_massa_form> edit_massa{edit_massa_form};
  ui::ScopedForm<Tadd_ingred_form> add_ingred{add_ingred_form};
  ui::ScopedForm<Tbludo_form> bludo{bludo_form};
  ui::ScopedForm<Tcalc_form> calc{calc_form};
};

}  // namespace tarvela
