#include "app/about_unit.h"

#include "store/literal.h"

namespace tarvela {

Tabout_form* about_form = nullptr;

Tabout_form::Tabout_form() : ui::Form("about_form", std::string("Помощь"_cp)) {}

}  // namespace tarvela
