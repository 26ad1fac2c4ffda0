#include "profile/profile_unit.h"

#include "store/literal.h"

namespace tarvela {

Tprofile_form* profile_form = nullptr;

Tprofile_form::Tprofile_form() : ui::Form("profile_form", std::string("Выбор профиля"_cp)) {}

}  // namespace tarvela
