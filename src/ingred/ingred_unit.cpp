#include "ingred/ingred_unit.h"

#include <algorithm>
#include <string_view>

#include "ingred/ingred_grid.h"
#include "store/decimal.h"
#include "store/literal.h"
#include "store/rows.h"
#include "store/tables.h"
#include "store/text.h"
#include "ui/application.h"

namespace tarvela {

Tingred_form* ingred_form = nullptr;

namespace {

// An empty number is stored as "0", as the next load would store it; any
// other text must read as a number, or no window could compute with it.
std::string checked_number(const std::string& text) {
  if (text.empty()) return "0";
  parse_decimal(text);
  return text;
}

bool holds_no_separator(std::string_view text) {
  return !has_catalogue_separator(text);
}

// Above these no food's values can be per 100 g: a typing slip or values per
// portion, which every dish using the ingredient would take silently.
constexpr long double kMostGramsPer100 = 105;
constexpr long double kMostKcalPer100 = 950;

long double number_in(const ui::Edit& e) {
  return e.Text().empty() ? 0 : parse_decimal(e.Text());
}

// The question before adding values that cannot be per 100 g; empty when they can.
std::string per_100_g_question(long double grams, long double kcal) {
  std::string text;
  if (grams > kMostGramsPer100)
    text += s("Сумма жиров, белков, углеводов и воды — "_cp) +
            format_decimal(round_hundredths(grams)) + s(" г на 100 г продукта. "_cp);
  if (kcal > kMostKcalPer100)
    text += s("Энергия — "_cp) + format_decimal(round_hundredths(kcal)) +
            s(" ккал на 100 г продукта. "_cp);
  if (!text.empty()) text += s("Всё равно добавить?"_cp);
  return text;
}

}  // namespace

Tingred_form::Tingred_form()
    : ui::Form("ingred_form", s("Справочник ингредиентов"_cp)),
      ToolBar1("ToolBar1"),
      ToolButton1("ToolButton1", -1, true),
      ToolButton2("ToolButton2", 0),
      ToolButton3("ToolButton3", 1),
      ToolButton4("ToolButton4", -1, true),
      ToolButton5("ToolButton5", 2),
      ToolButton6("ToolButton6", -1, true),
      ToolButton7("ToolButton7", 3),
      ToolButton8("ToolButton8", -1, true),
      Panel1("Panel1"),
      Label1("Label1", s("Категория"_cp)),
      Edit1("Edit1"),
      Label2("Label2", s("Наименование"_cp)),
      Edit2("Edit2"),
      Label3("Label3", s("Жир"_cp)),
      Edit3("Edit3", "0"),
      Label4("Label4", s("Вода"_cp)),
      Edit4("Edit4", "0"),
      Label5("Label5", s("Углеводы"_cp)),
      Edit5("Edit5", "0"),
      Label6("Label6", s("Белки"_cp)),
      Edit6("Edit6", "0"),
      Label7("Label7", s("ККал"_cp)),
      Edit7("Edit7", "0"),
      StringGrid1("StringGrid1", 7, 2),
      Search1("Search1"),
      Filter1(Search1, StringGrid1, {0, 1}) {
  ToolButton2.SetHint(s("Добавить ингредиент"_cp));
  ToolButton3.SetHint(s("Удалить ингредиент"_cp));
  ToolButton5.SetHint(s("Сохранить справочник ингредиентов"_cp));
  ToolButton7.SetHint(s("Выход"_cp));

  StringGrid1.SetDefaultRowHeight(18);
  StringGrid1.SetColWidths({129, 128, 64, 64, 64, 64, 64});
  // Nothing ever read edits back from the grid, so it offers none.
  StringGrid1.Editable = false;
  StringGrid1.SetEnabled(false);

  OnShow = [this] { FormShow(); };
  ToolButton2.OnClick = [this] { ToolButton2Click(); };
  ToolButton3.OnClick = [this] { ToolButton3Click(); };
  ToolButton5.OnClick = [this] { ToolButton5Click(); };
  ToolButton7.OnClick = [this] { ToolButton7Click(); };
  for (ui::Edit* e : {&Edit1, &Edit2}) {
    e->OnKeyPress = [this](char& key) { Edit1KeyPress(key); };
    e->OnValidate = holds_no_separator;
  }
  for (ui::Edit* e : {&Edit3, &Edit4, &Edit5, &Edit6, &Edit7})
    e->OnKeyPress = [this, e](char& key) { Edit3KeyPress(*e, key); };
}

void Tingred_form::FormShow() {
  fill_ingredient_grid(StringGrid1);
}

void Tingred_form::ToolButton2Click() {
  if (Edit2.Text().size() < 3) {
    ui::application().ShowMessage(s("Название должно быть не менее 3-х символов!"_cp));
    return;
  }
  TSpravRow row(kIngredFieldCount);
  auto set = [&row](IngredField field, std::string text) {
    row[field_index(field)] = std::move(text);
  };
  set(IngredField::Category, Edit1.Text());
  set(IngredField::Name, Edit2.Text());
  set(IngredField::Reserved, "0");
  set(IngredField::Fat, checked_number(Edit3.Text()));
  set(IngredField::Water, checked_number(Edit4.Text()));
  set(IngredField::Carbohydrates, checked_number(Edit5.Text()));
  set(IngredField::Protein, checked_number(Edit6.Text()));
  set(IngredField::Kcal, checked_number(Edit7.Text()));
  // A value no larger keeps every dish that uses the ingredient computable.
  for (const ui::Edit* e : {&Edit3, &Edit4, &Edit5, &Edit6, &Edit7}) {
    if (!e->Text().empty() && parse_decimal(e->Text()) > 1'000'000) {
      ui::application().ShowMessage(s("Значение должно быть не больше 1 000 000."_cp));
      return;
    }
  }
  const std::string question = per_100_g_question(
      number_in(Edit3) + number_in(Edit4) + number_in(Edit5) + number_in(Edit6), number_in(Edit7));
  if (!question.empty() && !ui::application().Confirm(question)) return;
  ingred_sprav.push_back(std::move(row));

  // The new ingredient is last: a search that would hide it goes.
  Search1.SetText("");
  for (ui::Edit* e : {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7}) e->SetText("");
  FormShow();
  StringGrid1.ScrollIntoView(StringGrid1.RowCount() - 1);  // the new ingredient, in sight
}

void Tingred_form::ToolButton3Click() {
  const int r = Filter1.current_row();
  if (r < 1 || ingred_sprav.empty() || static_cast<size_t>(r - 1) >= ingred_sprav.size()) return;
  // The current row stays at the position shown, so that a second delete
  // takes the row that followed, not one at the top the user never chose.
  const int position = Filter1.position(r);
  ingred_sprav.erase(static_cast<size_t>(r - 1));
  FormShow();
  const int shown = Filter1.count();
  if (shown == 0) return;
  const int row = Filter1.at(std::min(position, shown - 1));
  StringGrid1.SetRow(row);
  StringGrid1.ScrollIntoView(row);
}

void Tingred_form::ToolButton5Click() {
  SaveIngred();
  FormShow();
}

bool Tingred_form::Modified() const {
  return ingred_sprav.unsaved_changes();
}

void Tingred_form::ToolButton7Click() {
  Close();
}

void Tingred_form::Edit1KeyPress(char& key) {
  if (is_catalogue_separator(static_cast<unsigned char>(key))) key = 0;
}

void Tingred_form::Edit3KeyPress(const ui::Edit& sender, char& key) {
  if (key == ui::kBackspace) return;
  if (key == '.') key = ',';  // as the mass dialog takes it: «16.7» is 16,7, not 167
  if (key == ',' && sender.Text().find(',') != std::string::npos) key = 0;
  if (std::string_view("0987654321,").find(key) == std::string_view::npos) key = 0;
}

}  // namespace tarvela
