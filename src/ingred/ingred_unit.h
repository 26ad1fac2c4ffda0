#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ingred/measures_unit.h"
#include "store/measures.h"
#include "store/tables.h"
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

  // One change of the catalogue by this window, as an undo needs it: the row
  // at `index` before and after (an add has no row before, a delete none
  // after), and the dish rows before and after when a rename reached the
  // dishes that use the ingredient.
  struct Change {
    size_t index = 0;
    std::optional<TSpravRow> before;
    std::optional<TSpravRow> after;
    std::vector<TSpravRow> dishes_before;
    std::vector<TSpravRow> dishes_after;
    // The household measures a delete took with the ingredient.
    std::optional<MeasureSet> measures;
  };
  // The change the last add, delete or cell edit made; taken, it is gone.
  std::optional<Change> TakeChange() { return std::exchange(change_, std::nullopt); }
  // Puts the catalogue back as it was before a change, or makes it again.
  void UndoChange(const Change& change);
  void RedoChange(const Change& change);

  // A cell of the grid changed in place (grid row and column, as shown):
  // the key filter and the rules of an add hold there too. A name that dishes
  // use asks whether their lines follow it.
  void StringGrid1SetEditText(int col, int row, const std::string& text);
  // The key filter of a cell being edited in place, given the text it holds.
  void StringGrid1EditKeyPress(int col, const std::string& text, char& key);

  // An add or a delete since the catalogue was last loaded or saved. Closing
  // the window keeps such changes in memory; leaving the program asks.
  bool Modified() const override;

  // «Меры…»: the household measures of the ingredient in the current row.
  void show_measures();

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
  ui::Button measures_button;
  Tmeasures_form MeasuresForm;

 private:
  // Puts one row in place of another, or in or out of the table, and shows it.
  void PutRow(size_t index, const std::optional<TSpravRow>& was,
              const std::optional<TSpravRow>& becomes);
  void PutDishes(const std::vector<TSpravRow>& rows);
  // Whether a name may go into the catalogue at `index` (npos for a new row):
  // long enough and not another ingredient's.
  bool NameAccepted(const std::string& name, size_t index);

  std::optional<Change> change_;
};

extern Tingred_form* ingred_form;

}  // namespace tarvela
