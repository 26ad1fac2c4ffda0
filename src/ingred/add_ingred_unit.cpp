#include "ingred/add_ingred_unit.h"

#include "ingred/edit_massa_unit.h"
#include "ingred/ingred_grid.h"
#include "store/literal.h"
#include "store/tables.h"

namespace tarvela {

Tadd_ingred_form* add_ingred_form = nullptr;

Tadd_ingred_form::Tadd_ingred_form()
    : ui::Form("add_ingred_form", std::string("Добавление ингредиентов"_cp)),
      ToolButton1("ToolButton1", -1, true),
      ToolButton2("ToolButton2", 63),
      ToolButton3("ToolButton3", -1, true),
      ToolButton4("ToolButton4", 97),
      StringGrid1("StringGrid1", 7, 2),
      Search1("Search1"),
      Filter1(Search1, StringGrid1, {0, 1}) {
  ToolButton2.SetHint(std::string("Выбрать"_cp));
  ToolButton4.SetHint(std::string("Просто закрыть"_cp));
  StringGrid1.SetDefaultRowHeight(22);
  StringGrid1.SetColWidths({124, 137, 64, 64, 64, 64, 64});
  StringGrid1.RowSelect = true;
  StringGrid1.Editable = false;

  OnShow = [this] { FormShow(); };
  ToolButton2.OnClick = [this] { ToolButton2Click(); };
  ToolButton4.OnClick = [this] { ToolButton4Click(); };
  StringGrid1.OnDblClick = [this] { StringGrid1DblClick(); };
}

void Tadd_ingred_form::FormShow() {
  fill_ingredient_grid(StringGrid1);
  SetTag(-1);
}

void Tadd_ingred_form::ToolButton2Click() {
  // The catalogue decides, not the grid: row 1 is there even when it is empty.
  const int r = Filter1.current_row();
  if (ingred_sprav.empty() || r < 1 || r >= StringGrid1.RowCount()) return;
  edit_massa_form->ShowModalFor(StringGrid1.Cell(1, r));
  SetTag(-1);
  if (edit_massa_form->given_mass()) {
    SetTag(r);
    Close();
  }
}

std::optional<PickedIngredient> pick_ingredient() {
  add_ingred_form->ShowModal();
  const int row = add_ingred_form->Tag();
  const std::optional<std::string> mass = edit_massa_form->given_mass();
  if (row < 0 || row >= add_ingred_form->StringGrid1.RowCount() || !mass) return std::nullopt;
  return PickedIngredient{add_ingred_form->StringGrid1.Cell(1, row), *mass};
}

void Tadd_ingred_form::StringGrid1DblClick() {
  ToolButton2Click();
}

void Tadd_ingred_form::ToolButton4Click() {
  SetTag(-1);
  Close();
}

}  // namespace tarvela
