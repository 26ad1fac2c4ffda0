#pragma once

#include "ui/form.h"

namespace tarvela {

class Tadd_ingred_form : public ui::Form {
 public:
  Tadd_ingred_form();
};

extern Tadd_ingred_form* add_ingred_form;

}  // namespace tarvela
