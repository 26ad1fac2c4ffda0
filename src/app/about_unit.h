#pragma once

#include "ui/form.h"

namespace tarvela {

// An empty window: created at start-up, shown by nothing.
class Tabout_form : public ui::Form {
 public:
  Tabout_form();
};

extern Tabout_form* about_form;

}  // namespace tarvela
