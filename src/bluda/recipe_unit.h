#pragma once

// «Вставить рецепт…»: the dish window's dialog that reads a pasted ingredient
// list into dish lines. The text is UTF-8 (a recipe's «½» and bullets are kept
// as pasted; it never reaches a catalogue file); the table beside it shows
// each line's food, amount, grams and state, and the user settles the lines
// in doubt before they go into the dish.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bluda/dish.h"
#include "bluda/recipe.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace tarvela {

class Trecipe_form : public ui::Form {
 public:
  Trecipe_form();

  // Shows the dialog; the lines the user chose to add, in the recipe's order
  // (names and masses as a dish stores them), or none. The text of a dialog
  // closed without adding is there at the next opening; after an add, the
  // lines that were not added are.
  std::vector<DishLine> Ask();

  // The text field changed (the view, at each edit; a test, as the user).
  void SetText(std::string utf8);
  const std::string& Text() const { return text_; }
  const std::vector<RecipeLine>& Lines() const { return lines_; }
  // The table's row of a line, and back.
  static int RowOf(size_t line) { return static_cast<int>(line) + 1; }

  // The user takes a food (by its catalogue name, Windows-1251) or gives the
  // grams (decimal text) of a line; false when the text names none.
  bool ChooseFood(size_t line, std::string_view name);
  bool SetGrams(size_t line, std::string_view grams);
  // The catalogue names of a line's foods, the one taken first.
  std::vector<std::string> FoodChoices(size_t line) const;

  void Button1Click();  // «Добавить в блюдо»
  void Button2Click();  // «Закрыть»

  ui::Label Label1;
  ui::Label Label2;
  ui::StringGrid StringGrid1;
  ui::Label Label3;  // how many lines of each state
  ui::Label Label4;  // after an add that left lines: how many went and how many are left
  ui::Button Button1;
  ui::Button Button2;

 private:
  void ShowLines();
  void ShowLine(size_t line);
  void ShowCounts();
  void GridSetEditText(int col, int row, const std::string& text);

  std::string text_;
  std::vector<RecipeLine> lines_;
  std::vector<bool> settled_;        // by the user's hand: kept while the line's text is
  uint64_t catalogue_revision_ = 0;  // of the catalogue the lines were read from
  RecipeReader reader_;
  std::vector<DishLine> result_;
};

}  // namespace tarvela
