#pragma once

#include "ui/form.h"

namespace tarvela {

class Tbludo_form : public ui::Form {
 public:
  Tbludo_form();
};

extern Tbludo_form* bludo_form;

}  // namespace tarvela
