#pragma once

// The dish window with the two dialogs it shows, on a temporary program folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "bluda/bluda_unit.h"
#include "fakes.h"
#include "ingred/add_ingred_unit.h"
#include "ingred/edit_massa_unit.h"
#include "store/tables.h"
#include "ui/scoped_form.h"

namespace tarvela::testing {

class BludaTest : public ::testing::Test {
 protected:
  void SetUp() override { bludo_buf.clear(); }
  void TearDown() override { bludo_buf.clear(); }

  // Catalogues written as files (UTF-8 here, Windows-1251 on disk) and loaded.
  void Ingredients(std::string_view utf8) {
    dir.WriteUtf8("sprav/ingred.dat", utf8);
    LoadIngred();
  }
  void Dishes(std::string_view utf8) {
    dir.WriteUtf8("sprav/bluda.dat", utf8);
    LoadBluda();
  }
  std::string DishFile() const { return U(dir.Read("sprav/bluda.dat")); }

  static TSpravRow Row(std::initializer_list<std::string_view> utf8) {
    TSpravRow row;
    for (auto f : utf8) row.push_back(W(f));
    return row;
  }
  template <typename Row>  // a TSpravRow or a table's RowView
  static std::vector<std::string> Utf8(const Row& row) {
    std::vector<std::string> out;
    for (const auto& f : row) out.push_back(U(f));
    return out;
  }
  std::vector<std::string> Buf() const { return Utf8(bludo_buf); }

  // The user picks picker row `row` (named `name`) with the mass `mass`.
  void QueuePick(int row, std::string name_utf8, std::string mass) {
    fakes.runner->Queue(*add_ingred_form, [=](ui::Form& f) {
      add_ingred_form->StringGrid1.SetRowCount(row + 1);
      add_ingred_form->StringGrid1.SetCell(1, row, W(name_utf8));
      edit_massa_form->Edit1.SetText(mass);
      f.SetTag(row);
    });
  }
  void QueuePickNothing() {
    fakes.runner->Queue(*add_ingred_form, [](ui::Form& f) { f.SetTag(-1); });
  }
  // The mass dialog is left with `mass` ("0" for cancelled).
  void QueueMass(std::string mass, std::string* shown_with = nullptr) {
    fakes.runner->Queue(*edit_massa_form, [=](ui::Form&) {
      if (shown_with) *shown_with = edit_massa_form->Edit1.Text();
      edit_massa_form->Edit1.SetText(mass);
    });
  }

  void Select(int item) {
    form->ListBox1.SetItemIndex(item);
    form->ListBox1Click();
  }
  std::string Cell(int col, int row) const { return U(form->StringGrid1.Cell(col, row)); }
  std::vector<std::string> GridRow(int row) const {
    std::vector<std::string> out;
    for (int c = 0; c < form->StringGrid1.ColCount(); ++c) out.push_back(Cell(c, row));
    return out;
  }
  // Mass, fat, protein, carbohydrates, kilocalories, water.
  std::vector<std::string> Totals() const {
    const tarvela::Totals t = form->ShownTotals();
    return {U(t.mass), U(t.fat), U(t.protein), U(t.carbohydrates), U(t.kcal), U(t.water)};
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& t : fakes.messages->texts()) out.push_back(U(t));
    return out;
  }

  ProgramDir dir;
  Fakes fakes;
  ui::ScopedForm<Tedit_massa_form> edit_massa_{edit_massa_form};
  ui::ScopedForm<Tadd_ingred_form> add_ingred_{add_ingred_form};
  ui::ScopedForm<Tbludo_form> bludo_{bludo_form};
  Tbludo_form* form = bludo_form;
};

using ::testing::ElementsAre;

}  // namespace tarvela::testing
