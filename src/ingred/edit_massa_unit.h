#pragma once

#include "ui/form.h"

namespace tarvela {

class Tedit_massa_form : public ui::Form {
 public:
  Tedit_massa_form();
};

extern Tedit_massa_form* edit_massa_form;

}  // namespace tarvela
