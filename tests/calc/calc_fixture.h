#pragma once

// The calculator with the two windows it drives, the catalogues in memory and
// the mass dialog played by the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bluda/bluda_unit.h"
#include "calc/calc_unit.h"
#include "fakes.h"
#include "ingred/edit_massa_unit.h"
#include "store/tables.h"
#include "ui/scoped_form.h"

namespace tarvela::testing {

class CalcTest : public ::testing::Test {
 protected:
  // category, name, then per 100 g: fat, protein, carbohydrates, kcal, water.
  static TSpravRow Ingredient(const std::string& category, const std::string& name,
                              const std::string& fat, const std::string& protein = "0",
                              const std::string& carbs = "0", const std::string& kcal = "0",
                              const std::string& water = "0") {
    return {W(category), W(name), "0", fat, protein, carbs, kcal, water};
  }
  // name, then (ingredient, mass) pairs; no method, time 1, no type.
  static TSpravRow Dish(const std::string& name, const std::vector<std::string>& lines) {
    TSpravRow row{W(name)};
    for (const auto& l : lines) row.push_back(W(l));
    row.insert(row.end(), {"", "1", ""});
    return row;
  }

  // The user's answer at the next showing of the mass dialog.
  void AnswerMass(const std::string& text) {
    fakes.runner->Queue(*edit_massa_form, [text](ui::Form&) {
      edit_massa_form->Edit1.SetText(text);
      edit_massa_form->Close();
    });
  }
  void AddIngredient(int row, const std::string& mass) {
    form->StringGrid1.UserSelect(0, row);
    AnswerMass(mass);
    form->SpeedButton1.UserClick();
  }
  void AddDish(int row, const std::string& mass) {
    form->StringGrid2.UserSelect(0, row);
    AnswerMass(mass);
    form->SpeedButton2.UserClick();
  }

  std::vector<std::string> GridRow(const ui::StringGrid& grid, int row) const {
    std::vector<std::string> cells;
    for (int c = 0; c < grid.ColCount(); ++c) cells.push_back(U(grid.Cell(c, row)));
    return cells;
  }
  std::vector<std::string> Item(int row) const { return GridRow(form->StringGrid3, row); }
  // Mass, fat, protein, carbohydrates, water, kilocalories.
  std::vector<std::string> Totals() const {
    const tarvela::Totals t = form->ShownTotals();
    return {t.mass, t.fat, t.protein, t.carbohydrates, t.water, t.kcal};
  }
  int MassDialogShows() const {
    int n = 0;
    for (ui::Form* f : fakes.runner->shown) n += f == edit_massa_form;
    return n;
  }

  ProgramDir dir;
  Fakes fakes;
  ui::ScopedForm<Tedit_massa_form> edit_massa_{edit_massa_form};
  ui::ScopedForm<Tbludo_form> bludo_{bludo_form};
  ui::ScopedForm<Tcalc_form> calc_{calc_form};
  Tcalc_form* form = calc_form;
};

}  // namespace tarvela::testing
