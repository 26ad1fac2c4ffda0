#pragma once

#include "bluda/recipe_unit.h"
#include "qt/view.h"

namespace tarvela::qt {

// «Вставить рецепт»: the pasted text on the left, what each line becomes on the right.
class RecipeView : public DialogView {
 public:
  explicit RecipeView(Trecipe_form& form);
};

}  // namespace tarvela::qt
