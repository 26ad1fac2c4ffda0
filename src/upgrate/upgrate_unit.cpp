#include "upgrate/upgrate_unit.h"

#include "store/literal.h"

namespace tarvela {

Tupgrate_form* upgrate_form = nullptr;

Tupgrate_form::Tupgrate_form() : ui::Form("upgrate_form", std::string("Форма обновления справочников"_cp)) {}

}  // namespace tarvela
