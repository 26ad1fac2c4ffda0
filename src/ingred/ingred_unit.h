#pragma once

#include "ui/form.h"

namespace tarvela {

class Tingred_form : public ui::Form {
 public:
  Tingred_form();
};

extern Tingred_form* ingred_form;

}  // namespace tarvela
