#pragma once

#include "ui/form.h"

namespace tarvela {

class Tcalc_form : public ui::Form {
 public:
  Tcalc_form();
};

extern Tcalc_form* calc_form;

}  // namespace tarvela
