#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/totals.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/row_filter.h"

namespace tarvela {

// The meal calculator: a table of ingredients and a table of dishes, both per
// 100 g, from which the user builds a calculation of items with their masses.
// The dish values are the dishes' own figures; the hidden dish window is left
// showing the last dish, as showing every dish in it one after another would.
class Tcalc_form : public ui::Form {
 public:
  Tcalc_form();

  // A row of the dish table or the calculation: the name, the mass, and the
  // five values (per 100 g in the dish table).
  static constexpr int kColumns = 7;
  using DishRow = std::array<std::string, kColumns>;

  // Handlers.
  void FormShow();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton5Click();
  void StringGrid1KeyPress(char& key);
  void StringGrid2KeyPress(char& key);
  void SpeedButton4Click();

  ui::StringGrid StringGrid1;  // ingredients
  ui::Panel Panel1;
  ui::SpeedButton SpeedButton1;
  ui::StringGrid StringGrid2;  // dishes
  ui::Panel Panel2;
  ui::SpeedButton SpeedButton2;
  ui::StringGrid StringGrid3;  // the calculation
  ui::Panel Panel3;
  ui::SpeedButton SpeedButton3;
  ui::SpeedButton SpeedButton4;
  ui::SpeedButton SpeedButton5;
  ui::Label Label7;
  ui::Label Label8;
  ui::Label Label9;
  ui::Label Label10;
  ui::Label Label12;
  ui::Label Label11;
  ui::Label Label14;
  ui::Label Label13;
  ui::Label Label18;
  ui::Label Label17;
  ui::Label Label15;
  ui::Label Label16;
  ui::SaveDialog SaveDialog1;
  // The searches over the two source tables; an add takes the row they show.
  ui::Edit Search1;
  ui::RowFilter Filter1;
  ui::Edit Search2;
  ui::RowFilter Filter2;

  // «В дневник…» (Ctrl+D): the diary binds it when it is made.
  ui::SpeedButton DiaryButton;
  // Puts the rows in place of the calculation (a meal brought back from the
  // diary) and recomputes the totals.
  // What the dish table's row says of the dish's missing ingredients
  // («Нет в справочнике ингредиентов: ТВОРОГ»); empty when it has none.
  std::string DishMissing(int row) const {
    return row >= 1 && static_cast<size_t>(row) <= dish_missing_.size()
               ? dish_missing_[static_cast<size_t>(row) - 1]
               : std::string();
  }
  void SetCalculation(const std::vector<DishRow>& rows);

  // The totals of the calculation as the labels show them.
  Totals ShownTotals() const;
  // What an item of a dish with a count of portions weighs in portions
  // («2 порц.»), which the line shows beside its grams; empty for others.
  std::string PortionsNote(int row) const;
  // The number alone («2»); empty as above.
  std::string ItemPortions(int row) const;

  // The calculation as its table and its totals hold it, to be put back
  // exactly as it was (an undo): the items of rows 1.. (an empty calculation
  // is one empty row) and the six totals' captions.
  using ItemRow = std::array<std::string, kColumns>;
  struct Calculation {
    std::vector<ItemRow> items;
    std::array<std::string, 6> totals;
    bool operator==(const Calculation&) const = default;
  };
  Calculation calculation() const;
  void restore_calculation(const Calculation& state);

  // The calculation page as the export writes it; title_name (Windows-1251)
  // is the chosen file name without its extension.
  std::string PageText(const std::string& title_name) const;

 private:
  void CalcTotals();

  bool CalculationEmpty() const;
  void FillIngredients();
  void FillDishes();
  // name_col is the source table's column holding the item's name.
  void AddItem(ui::StringGrid& source, const ui::RowFilter& shown, int name_col);
  // The dish table's rows of the list's first count dishes into dish_rows_,
  // as far as the first dish that cannot be computed; that dish's failure.
  std::exception_ptr compute_dish_rows(int count);

  // The dish table's rows as the last complete showing computed them, and
  // the revisions of the ingredient and dish catalogues they were computed
  // from: a showing with neither changed lists them again. Computing them
  // takes 100-140 ms at 20,000 dishes (bench_calc, a showing after a dish
  // edit), where the whole opening again has 80 ms; listed again it is 10 ms.
  std::vector<DishRow> dish_rows_;
  // For each of dish_rows_, the ingredients its lines name that the
  // catalogue lacks (missing_names_text), empty for none.
  std::vector<std::string> dish_missing_;
  std::pair<uint64_t, uint64_t> dish_rows_revisions_;
};

extern Tcalc_form* calc_form;

// A value per 100 g for the given mass, as an add writes it: v ÷ 100 × m,
// each step held as a double, rounded to hundredths.
std::string for_mass(const std::string& value, const std::string& mass);

// Whether a page name already ends in ".htm", in any letter case; the export
// adds the extension only when it does not.
bool ends_with_htm(std::string_view name);

}  // namespace tarvela
