#pragma once

#include "ui/form.h"

namespace tarvela {

class Tupgrate_form : public ui::Form {
 public:
  Tupgrate_form();
};

extern Tupgrate_form* upgrate_form;

}  // namespace tarvela
