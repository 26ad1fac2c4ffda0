#include "bluda/bluda_unit.h"

#include <algorithm>
#include <boost/unordered/unordered_flat_set.hpp>
#include <cstring>

#include "bluda/portions.h"
#include "bluda/shown_totals.h"
#include "ingred/add_ingred_unit.h"
#include "ingred/edit_massa_unit.h"
#include "store/cp1251.h"
#include "store/decimal.h"
#include "store/errors.h"
#include "store/literal.h"
#include "store/rows.h"
#include "store/text.h"
#include "ui/application.h"

namespace tarvela {

TSpravRow bludo_buf;
Tbludo_form* bludo_form = nullptr;

namespace {

// The ingredient grid: category, name, mass, then the five values.
constexpr int kGridCols = static_cast<int>(kDishGridHeaders.size());
constexpr int kCategoryCol = 0;
constexpr int kNameCol = 1;
constexpr int kMassCol = 2;
// The line's figures in the columns from the mass on; each column's sum is one total.
constexpr std::string Totals::*kFigureCols[] = {&Totals::mass,    &Totals::fat,
                                                &Totals::water,   &Totals::carbohydrates,
                                                &Totals::protein, &Totals::kcal};
static_assert(kMassCol + std::size(kFigureCols) == kGridCols);

bool same_name(std::string_view a, std::string_view b) {
  return ru_upper(a) == ru_upper(b);
}

// What the catalogue text format cannot hold in a field. The method memo may
// hold line breaks: they become blanks when the memo is taken into a dish.
bool is_field_separator(char c) {
  return c == '|' || c == '#' || c == 26;
}
bool fits_field(std::string_view text) {
  return !has_catalogue_separator(text);
}
bool fits_method(std::string_view text) {
  for (char c : text)
    if (is_field_separator(c)) return false;
  return true;
}
void refuse_separator_key(char& key) {
  if (is_field_separator(key)) key = 0;
}

void write_headers(ui::StringGrid& grid) {
  for (int c = 0; c < kGridCols; ++c) grid.SetCell(c, 0, kDishGridHeaders[static_cast<size_t>(c)]);
}

// The catalogue holds one record a line: there a method's line breaks are blanks.
std::string method_on_one_line(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

Tbludo_form::Tbludo_form()
    : ui::Form("bludo_form", s("Справочник блюд"_cp)),
      ListBox1("ListBox1"),
      Panel1("Panel1"),
      Label1("Label1", s("Наименование"_cp)),
      Edit1("Edit1", "", ui::Edit::CharCase::Upper),
      Label2("Label2", s("Тип"_cp)),
      ComboBox1("ComboBox1", ui::Edit::CharCase::Upper),
      Label3("Label3", s("Ингредиенты"_cp)),
      StringGrid1("StringGrid1", 8, 2),
      SpeedButton1("SpeedButton1"),
      SpeedButton2("SpeedButton2"),
      SpeedButton3("SpeedButton3"),
      PopupMenu1("PopupMenu1"),
      Label4("Label4", s("Способ приготовления"_cp)),
      Memo1("Memo1"),
      Label5("Label5", s("Общее время готовки"_cp)),
      Edit2("Edit2", "1"),
      UpDown1("UpDown1", Edit2, 1, 1000, 5, 1),
      Label6("Label6", s("мин"_cp)),
      Label7("Label7", s("Общая масса блюда:"_cp)),
      Label8("Label8", "000"),
      Label9("Label9", s("Жиры:"_cp)),
      Label10("Label10", "000"),
      Label12("Label12", s("Белки:"_cp)),
      Label11("Label11", "000"),
      Label14("Label14", s("Углеводы:"_cp)),
      Label13("Label13", "000"),
      Label18("Label18", s("Вода:"_cp)),
      Label17("Label17", "000"),
      Label15("Label15", s("ККал:"_cp)),
      Label16("Label16", "000"),
      Panel2("Panel2"),
      Panel3("Panel3"),
      missing_label("missing_label"),
      BitBtn1("BitBtn1", s("Новое"_cp)),
      BitBtn2("BitBtn2", s("Сохранить"_cp)),
      BitBtn3("BitBtn3", s("Удалить"_cp)),
      BitBtn4("BitBtn4", s("Экспорт"_cp)),
      Search1("Search1"),
      Filter1(Search1, ListBox1),
      Label19("Label19", s("Порций:"_cp)),
      Edit3("Edit3"),
      BitBtn5("BitBtn5", s("Пересчитать…"_cp)),
      BitBtn6("BitBtn6", s("Вставить рецепт…"_cp)) {
  StringGrid1.SetColWidths({107, 63, 64, 64, 64, 64, 64, 64});
  StringGrid1.SetDefaultRowHeight(22);
  StringGrid1.RowSelect = true;

  SpeedButton1.SetHint(s("Добавить ингредиент"_cp));
  SpeedButton2.SetHint(s("Удалить ингредиент"_cp));
  SpeedButton3.SetHint(s("Изменить массу ингредиента"_cp));
  BitBtn1.SetHint(s("Новое блюдо"_cp));
  BitBtn2.SetHint(s("Сохранить изменения"_cp));
  BitBtn3.SetHint(s("Удалить блюдо"_cp));
  BitBtn4.SetHint(s("Экспорт блюда  в HTML формат"_cp));
  BitBtn5.SetHint(s("Пересчитать массы на другое число порций или другую общую массу"_cp));

  PopupMenu1.AddItem("N1", s("Добавить"_cp)).OnClick = [this] { N1Click(); };
  PopupMenu1.AddItem("N2", s("Удалить"_cp)).OnClick = [this] { N2Click(); };
  PopupMenu1.AddItem("N3", s("Изменить"_cp)).OnClick = [this] { N3Click(); };

  // Whatever goes into a dish row must be storable in the catalogue file.
  Edit1.OnKeyPress = refuse_separator_key;
  Edit1.OnValidate = fits_field;
  Edit2.OnKeyPress = refuse_separator_key;
  Edit2.OnValidate = fits_field;
  ComboBox1.OnKeyPress = refuse_separator_key;
  ComboBox1.OnValidate = fits_field;
  Memo1.OnValidate = fits_method;
  Edit3.OnKeyPress = [this](char& key) { Edit3KeyPress(key); };
  Edit3.OnValidate = [](std::string_view text) {
    return text.empty() || parse_portions(text).has_value();
  };

  OnShow = [this] { FormShow(); };
  OnCloseQuery = [this] { return questions_.CloseQuery(); };
  ListBox1.OnClick = [this] { questions_.ListClick(); };
  Search1.OnChange = [this] { questions_.SearchChange(); };
  Edit1.OnChange = [this] { Edit1Change(); };
  ComboBox1.OnChange = [this] { ComboBox1Change(); };
  SpeedButton1.OnClick = [this] { SpeedButton1Click(); };
  SpeedButton2.OnClick = [this] { SpeedButton2Click(); };
  SpeedButton3.OnClick = [this] { SpeedButton3Click(); };
  BitBtn1.OnClick = [this] { questions_.NewClick(); };
  BitBtn2.OnClick = [this] { BitBtn2Click(); };
  BitBtn3.OnClick = [this] { questions_.DeleteClick(); };
  BitBtn4.OnClick = [this] { BitBtn4Click(); };
  BitBtn5.OnClick = [this] { BitBtn5Click(); };
  BitBtn6.SetHint(s("Вставить список ингредиентов рецепта"_cp));
  BitBtn6.OnClick = [this] { BitBtn6Click(); };
}

// --- the editing buffer -----------------------------------------------------

void Tbludo_form::CollectBuf() {
  if (Edit1.Text().empty() || StringGrid1.Cell(kNameCol, 1).empty() || !is_dish(bludo_buf)) return;
  bludo_buf = {Edit1.Text(), MethodText(), Edit2.Text(), TypeText()};
  for (int r = 1; r < StringGrid1.RowCount(); ++r)
    AddBufIngred(StringGrid1.Cell(kNameCol, r), StringGrid1.Cell(kMassCol, r));
}

TSpravRow Tbludo_form::StoredBuf() const {
  TSpravRow row = bludo_buf;
  dish_method(row) = method_on_one_line(dish_method(row));
  return row;
}

// --- lookups ------------------------------------------------------------------

// The type box's items, each type once in the order of first appearance.
std::vector<std::string> Tbludo_form::Types() const {
  std::vector<std::string> items;
  boost::unordered_flat_set<std::string> seen;  // as ru_upper leaves them
  std::string type;
  for (const RowView row : bluda_sprav) {
    if (!is_dish(row)) continue;
    assign_ru_upper(type, dish_type(row));
    // The box is upper case: it holds each item as its own case rule gives it.
    if (seen.insert(type).second) items.push_back(upper_case_1251(type));
  }
  return items;
}

int Tbludo_form::TypeItemIn(const std::vector<std::string>& items, const std::string& type) {
  for (size_t i = 0; i < items.size(); ++i)
    if (same_ru_upper(items[i], type)) return static_cast<int>(i);
  return -1;
}

// --- the editor -----------------------------------------------------------------

std::string Tbludo_form::MethodText() const {
  return method_on_one_line(Memo1.Text());
}

// A type typed into the box rather than picked from its list is a new type.
std::string Tbludo_form::TypeText() const {
  const int item = ComboBox1.ItemIndex();
  return item >= 0 ? ComboBox1.Items()[static_cast<size_t>(item)] : ru_upper(ComboBox1.Text());
}

// ShowBuf puts the buffer's method and time back into the editor: what the
// user typed there must be in the buffer before the lines change, line breaks
// and all.
void Tbludo_form::TakeMethodAndTime() {
  if (!is_dish(bludo_buf)) return;
  dish_method(bludo_buf) = Memo1.Text();
  dish_time(bludo_buf) = Edit2.Text();
}

void Tbludo_form::FillBludoList() {
  ListBox1.Clear();
  for (const RowView row : bluda_sprav)
    ListBox1.Add(row.empty() ? std::string() : std::string(dish_name(row)));
}

void Tbludo_form::ClearEditor() {
  Edit1.SetText("");
  StringGrid1.SetRowCount(2);
  StringGrid1.SetColCount(kGridCols);
  StringGrid1.ClearRow(1);
  write_headers(StringGrid1);  // the whole of row 0
  Memo1.SetText("");
  Edit2.SetText("1");
  Edit3.SetText("");
  for (ui::Label* label : {&Label8, &Label10, &Label17, &Label13, &Label11, &Label16})
    label->SetCaption("0");
  missing_label.SetCaption("");
  missing_label.SetHint("");
  bludo_buf.clear();

  ComboBox1.SetItems(Types());
  SetCaption(s("Справочник блюд"_cp));
}

void Tbludo_form::ShowBuf() {
  if (!is_dish(bludo_buf)) {
    shown_ = dish_figures(Dish{}, ingredient_index());  // the totals of an empty grid
    return;
  }
  for (int r = 1; r < StringGrid1.RowCount(); ++r) StringGrid1.ClearRow(r);
  StringGrid1.SetRowCount(2);
  StringGrid1.SetColCount(kGridCols);
  write_headers(StringGrid1);  // the whole of row 0

  Edit1.SetText(dish_name(bludo_buf));  // Edit1Change writes the upper-case name back
  const std::string type = dish_type(bludo_buf);
  const int item = TypeItemIn(ComboBox1.Items(), type);
  if (item >= 0) {
    ComboBox1.SetItemIndex(item);
  } else {
    ComboBox1.SetItemIndex(-1);
    ComboBox1.SetText(type);
  }
  const std::string time = dish_time(bludo_buf);
  const std::string method = dish_method(bludo_buf);
  Edit2.SetText(time);
  Memo1.SetText(method);

  shown_ = dish_figures(*dish_from_row(bludo_buf), ingredient_index());
  missing_label.SetCaption(missing_count_text(shown_.missing));
  missing_label.SetHint(missing_names_text(shown_.missing));
  if (shown_.lines.empty()) return;
  StringGrid1.SetRowCount(static_cast<int>(shown_.lines.size()) + 1);
  for (size_t j = 0; j < shown_.lines.size(); ++j)
    ShowLine(static_cast<int>(j) + 1, shown_.lines[j]);
  if (shown_.in_lines) shown_.rethrow_if_failed();  // the cells stay as far as they got
}

void Tbludo_form::ShowLine(int row, const LineFigures& line) {
  StringGrid1.SetCell(kCategoryCol, row, line.category);
  StringGrid1.SetCell(kNameCol, row, line.name);
  for (size_t k = 0; k < std::size(kFigureCols); ++k)
    StringGrid1.SetCell(kMassCol + static_cast<int>(k), row, line.shown.*kFigureCols[k]);
}

void Tbludo_form::CalcTotals() {
  // The empty line of a dish without lines reads as zeros too.
  for (int c = kMassCol; c < kGridCols; ++c)
    for (int r = 1; r < StringGrid1.RowCount(); ++r)
      if (StringGrid1.Cell(c, r).empty()) StringGrid1.SetCell(c, r, "0");
  shown_.rethrow_if_failed();
  const Totals& totals = shown_.totals;
  Label8.SetCaption(totals.mass);
  Label10.SetCaption(totals.fat);
  Label17.SetCaption(totals.water);
  Label13.SetCaption(totals.carbohydrates);
  Label11.SetCaption(totals.protein);
  Label16.SetCaption(totals.kcal);
}

// --- handlers -------------------------------------------------------------------

void Tbludo_form::FormShow() {
  ingredient_index();  // built now, so that no click on a dish waits for it
  FillBludoList();
  ClearEditor();
  questions_.MarkUnchanged();
}

void Tbludo_form::ListBox1Click() {
  const int item = ListBox1.ItemIndex();
  if (item < 0 || ListBox1.Count() > static_cast<int>(bluda_sprav.size())) return;
  try {
    ClearEditor();
    LoadBuf(BludoAtListItem(item));
    if (is_dish(bludo_buf)) Edit3.SetText(portions_text(dish_portions.count(dish_name(bludo_buf))));
    ShowBuf();
    CalcTotals();
  } catch (...) {
    questions_.MarkUnchanged();  // what could be shown of the dish is what it holds
    throw;
  }
  questions_.MarkUnchanged();
}

void Tbludo_form::Edit1Change() {
  if (is_dish(bludo_buf)) dish_name(bludo_buf) = Edit1.Text();
}

void Tbludo_form::ComboBox1Change() {
  if (is_dish(bludo_buf)) dish_type(bludo_buf) = TypeText();
}

void Tbludo_form::N1Click() {
  if (!is_dish(bludo_buf)) return;
  const std::optional<PickedIngredient> picked = pick_ingredient();
  if (!picked || !fits_field(picked->name) || !fits_field(picked->mass)) return;
  TakeMethodAndTime();
  AddBufIngred(picked->name, picked->mass);
  ShowBuf();
  CalcTotals();
  StringGrid1.ScrollIntoView(StringGrid1.RowCount() - 1);  // the new line, in sight
}

void Tbludo_form::N2Click() {
  const int row = StringGrid1.Row();
  if (row < 1) return;
  const std::string name = StringGrid1.Cell(kNameCol, row);
  if (name.empty()) return;
  TakeMethodAndTime();
  RemoveBufIngred(name);
  ShowBuf();
  CalcTotals();
  KeepCurrentLine(row);
}

void Tbludo_form::N3Click() {
  const int row = StringGrid1.Row();
  if (row < 1 || StringGrid1.Cell(kNameCol, row).empty()) return;
  const std::string name = StringGrid1.Cell(kNameCol, row);
  edit_massa_form->Edit1.SetText(StringGrid1.Cell(kMassCol, row));
  edit_massa_form->ShowModalFor(name);
  const std::optional<std::string> mass = edit_massa_form->given_mass();
  if (!mass || !fits_field(*mass)) return;
  TakeMethodAndTime();
  SetBufMass(ru_upper(name), *mass);
  ShowBuf();
  CalcTotals();
  KeepCurrentLine(row);
}

// After a line is removed or re-weighed the current line stays where it was
// (on the last line when the last went), so that the next remove or re-weigh
// goes to the line the user is looking at.
void Tbludo_form::KeepCurrentLine(int row) {
  StringGrid1.SetRow(std::min(row, StringGrid1.RowCount() - 1));
}

void Tbludo_form::BitBtn1Click() {
  ClearEditor();
  SetCaption(s("Справочник блюд [Новое блюдо]"_cp));
  bludo_buf.assign(kDishFrameFields, std::string());
  ListBox1.SetItemIndex(-1);
  questions_.MarkUnchanged();
}

void Tbludo_form::BitBtn2Click() {
  const int selected = ListBox1.ItemIndex();
  CollectBuf();
  if (!is_dish(bludo_buf)) return;  // no dish in the editor: nothing to save
  const std::string duplicate =
      s("Блюдо с таким наименованием уже существует! Измените наименование и повторите попытку"_cp);

  if (selected < 0) {
    if (FindBludo(dish_name(bludo_buf)) >= 0) {
      ui::application().ShowMessage(duplicate);
      return;
    }
    const size_t dishes = bluda_sprav.size();
    AppendBuf();
    if (bluda_sprav.size() > dishes)
      dish_portions.saved("", dish_name(bludo_buf), parse_portions(Edit3.Text()));
    // The new dish is last in the list: a search that would hide it goes.
    Search1.SetText("");
    FillBludoList();
    ListBox1.SetItemIndex(ListBox1.Count() - 1);
    ListBox1Click();
    return;
  }

  // Another dish of this name would be the one the list shows and the next
  // save copies over: the dish being edited must keep a name of its own.
  const NameIndex::Entry* named = BludoIndex().find(dish_name(bludo_buf));
  size_t others = named ? named->count : 0;
  if (others > 0 && selected < static_cast<int>(bluda_sprav.size())) {
    const RowView edited = bluda_sprav[static_cast<size_t>(selected)];
    if (!edited.empty() && same_name(dish_name(edited), dish_name(bludo_buf))) --others;
  }
  if (others > 0) {
    ui::application().ShowMessage(duplicate);
    return;
  }
  // The count goes with the dish, from the name it had to the name it has.
  const bool stores = selected < static_cast<int>(bluda_sprav.size());
  const std::string old_name = stores && !bluda_sprav[static_cast<size_t>(selected)].empty()
                                   ? std::string(bluda_sprav[static_cast<size_t>(selected)][0])
                                   : std::string();
  StoreBuf();
  if (stores) dish_portions.saved(old_name, dish_name(bludo_buf), parse_portions(Edit3.Text()));
  FillBludoList();
  ListBox1.SetItemIndex(selected);
  ListBox1Click();
}

void Tbludo_form::BitBtn3Click() {
  const int index = ListBox1.ItemIndex();
  const size_t dishes = bluda_sprav.size();
  const std::string name = index >= 0 && index < static_cast<int>(dishes) &&
                                   !bluda_sprav[static_cast<size_t>(index)].empty()
                               ? std::string(bluda_sprav[static_cast<size_t>(index)][0])
                               : std::string();
  DeleteBludo(index);
  if (bluda_sprav.size() < dishes) dish_portions.deleted(name);
  // The last dish is shown next: a search that would hide it goes.
  Search1.SetText("");
  FillBludoList();
  ListBox1.SetItemIndex(ListBox1.Count() - 1);
  ListBox1Click();
  // With the last dish gone the editor keeps it as a new dish, which the
  // user chose to delete: nothing there to ask about.
  questions_.MarkUnchanged();
}

Tbludo_form::EditorState Tbludo_form::editor_state() const {
  if (!is_dish(bludo_buf)) return {};
  return {bludo_buf, Memo1.Text(), Edit2.Text(), Edit3.Text()};
}

void Tbludo_form::restore_editor(const EditorState& state) {
  if (!is_dish(state.buf)) return;
  const int line = StringGrid1.Row();
  bludo_buf = state.buf;
  ShowBuf();
  CalcTotals();
  Memo1.SetText(state.method);
  Edit2.SetText(state.time);
  Edit3.SetText(state.portions);
  KeepCurrentLine(std::max(line, 1));
}

Totals Tbludo_form::ShownTotals() const {
  return shown_totals(*this);
}

}  // namespace tarvela
