#pragma once

// One line of a pasted recipe, taken apart as a cook wrote it: «500 г творога»,
// «Творог — 500 г», «• 2 яйца», «Сахар – 1 стакан (200 г)», «Соль — по вкусу»,
// «Для теста:». Text is UTF-8, as it is pasted.

#include <optional>
#include <string>
#include <string_view>

#include "store/amount.h"

namespace tarvela {

enum class RecipeLineKind {
  Blank,       // empty, or only bullets and rules
  Header,      // «Для теста:», «Ингредиенты», a glass size said alone
  Ingredient,  // a food, with an amount or without one («по вкусу»)
};

struct RecipeLineText {
  RecipeLineKind kind = RecipeLineKind::Blank;
  // The words that name the food, without the amount, the decorations and
  // the remarks («для жарки», «(по желанию)»).
  std::string name;
  // The amount the line gives: the one outside parentheses, or the one in
  // them when it is in grams or millilitres and the other is not («1 стакан
  // (200 г)»). None for «по вкусу».
  std::optional<Amount> amount;
  std::string amount_text;  // that amount as written
  // A glass size the line declares («стакан 250 мл»), in millilitres.
  std::optional<long double> glass_ml;
  // A header after which the cooking steps come («Приготовление:»).
  bool steps_follow = false;
};

RecipeLineText read_recipe_line(std::string_view utf8_line);

}  // namespace tarvela
