#pragma once

#include "ui/form.h"
#include "ui/row_filter.h"

namespace tarvela {

// The ingredient catalogue: lists ingred_sprav, adds and deletes ingredients
// in the shared table at once, and writes the file only on "save".
class Tingred_form : public ui::Form {
 public:
  Tingred_form();

  void FormShow();
  void ToolButton2Click();  // add
  void ToolButton3Click();  // delete
  void ToolButton5Click();  // save
  void ToolButton7Click();  // exit
  // Category and name: refuses the bytes the catalogue file cannot hold.
  void Edit1KeyPress(char& key);
  // The five numbers (Edit3 to Edit7, hence the sender): digits, one comma
  // (typed as "," or "."), Backspace.
  void Edit3KeyPress(const ui::Edit& sender, char& key);

  // An add or a delete since the catalogue was last loaded or saved. Closing
  // the window keeps such changes in memory; leaving the program asks.
  bool Modified() const override;

  ui::Panel ToolBar1;
  ui::ToolButton ToolButton1;
  ui::ToolButton ToolButton2;
  ui::ToolButton ToolButton3;
  ui::ToolButton ToolButton4;
  ui::ToolButton ToolButton5;
  ui::ToolButton ToolButton6;
  ui::ToolButton ToolButton7;
  ui::ToolButton ToolButton8;
  ui::Panel Panel1;
  ui::Label Label1;
  ui::Edit Edit1;
  ui::Label Label2;
  ui::Edit Edit2;
  ui::Label Label3;
  ui::Edit Edit3;
  ui::Label Label4;
  ui::Edit Edit4;
  ui::Label Label5;
  ui::Edit Edit5;
  ui::Label Label6;
  ui::Edit Edit6;
  ui::Label Label7;
  ui::Edit Edit7;
  ui::StringGrid StringGrid1;
  // The search over the grid's categories and names; the handlers act on the
  // rows it shows.
  ui::Edit Search1;
  ui::RowFilter Filter1;
};

extern Tingred_form* ingred_form;

}  // namespace tarvela
