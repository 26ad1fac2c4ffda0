#pragma once

#include "ui/form.h"

namespace tarvela {

class Tprofile_form : public ui::Form {
 public:
  Tprofile_form();
};

extern Tprofile_form* profile_form;

}  // namespace tarvela
