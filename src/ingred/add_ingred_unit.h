#pragma once

#include <optional>
#include <string>

#include "ui/form.h"
#include "ui/row_filter.h"

namespace tarvela {

// The ingredient picker. Tag holds the chosen grid row after the modal show
// (-1 for nothing chosen); the mass is in the mass dialog's Edit1.
class Tadd_ingred_form : public ui::Form {
 public:
  Tadd_ingred_form();

  void FormShow();
  void ToolButton2Click();
  void StringGrid1DblClick();
  void ToolButton4Click();

  ui::ToolButton ToolButton1;
  ui::ToolButton ToolButton2;
  ui::ToolButton ToolButton3;
  ui::ToolButton ToolButton4;
  ui::StringGrid StringGrid1;
  ui::Edit Search1;
  ui::RowFilter Filter1;  // the rows Search1 shows; Tag is a row of the grid
};

extern Tadd_ingred_form* add_ingred_form;

// An ingredient the user chose in the picker, and the mass the mass dialog took.
struct PickedIngredient {
  std::string name;  // as the picker's grid shows it
  std::string mass;
};
// Shows the picker modally; what was chosen there, or nothing.
std::optional<PickedIngredient> pick_ingredient();

}  // namespace tarvela
