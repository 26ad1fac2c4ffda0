#include "bluda/bluda_unit.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "ingred/add_ingred_unit.h"
#include "ingred/edit_massa_unit.h"
#include "store/cp1251.h"
#include "store/decimal.h"
#include "store/errors.h"
#include "store/html_page.h"
#include "store/literal.h"
#include "store/rows.h"
#include "store/text.h"
#include "ui/application.h"

namespace tarvela {

TSpravRow bludo_buf;
Tbludo_form* bludo_form = nullptr;

namespace {

constexpr int kGridCols = 8;
constexpr std::string_view kGridHeaders[kGridCols] = {
    "Категория"_cp, "Наименование"_cp, "Масса, г"_cp, "жиры"_cp,
    "вода"_cp,      "углеводы"_cp,     "белок"_cp,    "ККал"_cp};

// Grid column <- ingredient field, for the category and the five nutrients.
struct Source {
  int col;
  IngredField field;
};
constexpr Source kIngredCells[] = {{0, IngredField::Category}, {3, IngredField::Fat},
                                   {4, IngredField::Water},    {5, IngredField::Carbohydrates},
                                   {6, IngredField::Protein},  {7, IngredField::Kcal}};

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
  for (int c = 0; c < kGridCols; ++c) grid.SetCell(c, 0, kGridHeaders[c]);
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
      BitBtn1("BitBtn1", s("Новое"_cp)),
      BitBtn2("BitBtn2", s("Сохранить"_cp)),
      BitBtn3("BitBtn3", s("Удалить"_cp)),
      BitBtn4("BitBtn4", s("Экспорт"_cp)),
      Search1("Search1"),
      Filter1(Search1, ListBox1) {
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
}

// --- the editing buffer -----------------------------------------------------

void Tbludo_form::LoadBuf(int index) {
  if (index < 0 || index > static_cast<int>(bluda_sprav.size()) - 1) return;
  bludo_buf = bluda_sprav[static_cast<size_t>(index)].to_row();
}

void Tbludo_form::CollectBuf() {
  if (Edit1.Text().empty() || StringGrid1.Cell(1, 1).empty() || !is_dish(bludo_buf)) return;
  bludo_buf = {Edit1.Text(), MethodText(), Edit2.Text(), TypeText()};
  for (int r = 1; r < StringGrid1.RowCount(); ++r)
    AddBufIngred(StringGrid1.Cell(1, r), StringGrid1.Cell(2, r));
}

void Tbludo_form::AddBufIngred(const std::string& name, const std::string& mass) {
  if (!is_dish(bludo_buf)) return;
  append_dish_line(bludo_buf, ru_upper(name), mass);
}

void Tbludo_form::SetBufMass(const std::string& name, const std::string& mass) {
  const std::string key = ru_upper(name);
  for (size_t line = 0; line < dish_line_count(bludo_buf); ++line)
    if (ru_upper(dish_line_name(bludo_buf, line)) == key) dish_line_mass(bludo_buf, line) = mass;
}

void Tbludo_form::RemoveBufIngred(const std::string& name) {
  if (!is_dish(bludo_buf)) return;
  const std::string key = ru_upper(name);
  TSpravRow row = {dish_name(bludo_buf), dish_method(bludo_buf), dish_time(bludo_buf),
                   dish_type(bludo_buf)};
  for (size_t line = 0; line < dish_line_count(bludo_buf); ++line)
    if (ru_upper(dish_line_name(bludo_buf, line)) != key)
      append_dish_line(row, dish_line_name(bludo_buf, line), dish_line_mass(bludo_buf, line));
  bludo_buf = std::move(row);
}

TSpravRow Tbludo_form::StoredBuf() const {
  TSpravRow row = bludo_buf;
  dish_method(row) = method_on_one_line(dish_method(row));
  return row;
}

void Tbludo_form::StoreBuf() {
  const int index = ListBox1.ItemIndex();
  if (!is_dish(bludo_buf) || index < 0 || index > static_cast<int>(bluda_sprav.size()) - 1) return;
  bluda_sprav.set_row(static_cast<size_t>(index), StoredBuf());
  SaveBluda();
}

void Tbludo_form::AppendBuf() {
  if (!is_dish(bludo_buf) || Edit1.Text().empty()) return;
  if (FindBludo(Edit1.Text()) >= 0) {
    ui::application().ShowMessage(
        s("Блюдо с таким наименование уже существует! Измените наименование ..."_cp));
    return;
  }
  bluda_sprav.push_back(StoredBuf());
  SaveBluda();
}

void Tbludo_form::DeleteBludo(int index) {
  if (index < 0 || index > static_cast<int>(bluda_sprav.size()) - 1) return;
  bluda_sprav.erase(static_cast<size_t>(index));
  SaveBluda();
  LoadBluda();
}

int Tbludo_form::FindBludo(const std::string& name) {
  const NameIndex::Entry* dish = BludoIndex().Find(name);
  return dish ? static_cast<int>(dish->first) : -1;
}

// --- lookups ------------------------------------------------------------------

const NameIndex& Tbludo_form::IngredIndex() {
  // A row with a name is listed.
  ingred_index_.Update(ingred_sprav, field_index(IngredField::Name),
                       field_index(IngredField::Name) + 1);
  return ingred_index_;
}

const NameIndex& Tbludo_form::BludoIndex() {
  bludo_index_.Update(bluda_sprav, 0, 1);
  return bludo_index_;
}

// The type box's items, each type once in the order of first appearance. The
// calculator clears the editor once for every dish, so the walk over the dish
// catalogue is done again only when that catalogue has changed.
const std::vector<std::string>& Tbludo_form::Types() {
  if (types_revision_ == bluda_sprav.revision()) return types_;
  types_.clear();
  // The items as ru_upper leaves them, beside the items: each dish's type is
  // compared with those as they are. TypeItemIn folded both sides anew for
  // every dish: the first dish after start took 4.5 ms so, 3.9 ms this way.
  std::vector<std::string> folded;
  std::string type;
  for (const RowView row : bluda_sprav) {
    if (!is_dish(row)) continue;
    // The box is upper case: it holds each item as its own case rule gives it,
    // and later types are compared with that.
    assign_ru_upper(type, dish_type(row));
    if (std::find(folded.begin(), folded.end(), type) != folded.end()) continue;
    types_.push_back(upper_case_1251(type));
    folded.push_back(ru_upper(types_.back()));
  }
  types_revision_ = bluda_sprav.revision();
  return types_;
}

int Tbludo_form::TypeItemIn(const std::vector<std::string>& items, const std::string& type) {
  for (size_t i = 0; i < items.size(); ++i)
    if (same_ru_upper(items[i], type)) return static_cast<int>(i);
  return -1;
}

// The list is filled in catalogue order, so item i is dish i unless the
// catalogue moved since; only then is the dish looked up by its name.
int Tbludo_form::BludoAtListItem(int item) {
  const std::string& name = ListBox1.Items()[static_cast<size_t>(item)];
  if (item < static_cast<int>(bluda_sprav.size())) {
    const RowView row = bluda_sprav[static_cast<size_t>(item)];
    if (!row.empty() && same_name(dish_name(row), name)) return item;
  }
  return FindBludo(name);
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
  for (ui::Label* label : {&Label8, &Label10, &Label17, &Label13, &Label11, &Label16})
    label->SetCaption("0");
  bludo_buf.clear();

  ComboBox1.SetItems(Types());
  SetCaption(s("Справочник блюд"_cp));
}

void Tbludo_form::ShowBuf() {
  if (!is_dish(bludo_buf)) return;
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

  // The lines by the names the grid shows, as ru_upper leaves them: folded
  // once here for the lookups and the cells.
  const size_t count = dish_line_count(bludo_buf);
  if (count == 0) return;
  if (folded_names_.size() < count) folded_names_.resize(count);
  TIngreds lines;
  lines.reserve(count);
  for (size_t line = 0; line < count; ++line) {
    assign_ru_upper(folded_names_[line], dish_line_name(bludo_buf, line));
    lines.push_back({folded_names_[line], dish_line_mass(bludo_buf, line)});
  }

  StringGrid1.SetRowCount(static_cast<int>(lines.size()) + 1);
  const std::vector<std::optional<RowView>> found = FindIngredients(lines);
  known_values_.resize(lines.size() + 1);
  for (size_t j = 0; j < lines.size(); ++j) ShowLine(static_cast<int>(j) + 1, lines[j], found[j]);
  known_values_revision_ = StringGrid1.cells_revision();
}

// The first ingredient of each line's name, or nothing. The first dishes
// shown after the ingredient catalogue changed walk it, once for all their
// lines (the first dish after start shows in 3.5 ms at 100,000 ingredients,
// where its goal is 5 ms); the index, whose building takes some 12 ms there,
// serves the dishes after those, and the calculator's, which builds it first.
std::vector<std::optional<RowView>> Tbludo_form::FindIngredients(const TIngreds& lines) {
  constexpr int kWalksBeforeIndex = 3;
  std::vector<std::optional<RowView>> found(lines.size());
  if (ingred_sprav.empty()) return found;
  if (walks_revision_ != ingred_sprav.revision()) {
    walks_revision_ = ingred_sprav.revision();
    walks_ = 0;
  }
  const size_t name = field_index(IngredField::Name);
  if (!ingred_index_.Current(ingred_sprav) && walks_ < kWalksBeforeIndex) {
    ++walks_;
    // The lines by the length of their names: a row is compared only with the
    // lines of its name's length.
    std::vector<std::vector<size_t>> by_length;
    for (size_t j = 0; j < lines.size(); ++j) {
      const size_t length = lines[j].name.size();
      if (by_length.size() <= length) by_length.resize(length + 1);
      by_length[length].push_back(j);
    }
    size_t left = lines.size();
    for (const RowView row : ingred_sprav) {
      if (row.size() <= name || row[name].size() >= by_length.size()) continue;
      for (size_t j : by_length[row[name].size()]) {
        if (found[j] || !same_ru_upper(row[name], lines[j].name)) continue;
        found[j] = row;
        --left;
      }
      if (left == 0) break;
    }
    return found;
  }
  std::vector<std::string_view> names(lines.size());
  for (size_t j = 0; j < lines.size(); ++j) names[j] = lines[j].name;
  const std::vector<const NameIndex::Entry*> entries = IngredIndex().FindAllFolded(names);
  for (size_t j = 0; j < lines.size(); ++j)
    if (entries[j]) found[j] = ingred_sprav[entries[j]->first];
  // Each row is read from memory while the others are asked for: the lines
  // shown one after another waited for them in turn, 14 % of the
  // calculator's first showing.
  for (const std::optional<RowView>& row : found)
    if (row) __builtin_prefetch(ingred_field(*row, IngredField::Fat).data());
  return found;
}

void Tbludo_form::ShowLine(int row, const TIngred& line, const std::optional<RowView>& ingred) {
  StringGrid1.SetCell(1, row, line.name);
  StringGrid1.SetCell(2, row, line.mass);
  static_assert(std::tuple_size_v<KnownValues> == kGridCols);
  KnownValues& known = known_values_[static_cast<size_t>(row)];
  known.fill(std::nullopt);
  if (ingred_sprav.empty()) return;

  // The first ingredient of that name supplies the values; with none, the
  // line shows no category and no nutrients.
  if (!ingred) {
    StringGrid1.SetCell(0, row, "");
    for (int c = 3; c <= 7; ++c) {
      StringGrid1.SetCell(c, row, "0");
      known[static_cast<size_t>(c)] = 0.0L;
    }
    return;
  }
  // Each cell as read, with a decimal comma.
  std::string with_comma;
  const auto as_read = [&](const Source& src) {
    const std::string_view field = ingred_field(*ingred, src.field);
    // A loop rather than find's memchr call, which was 3 % of the
    // calculator's first showing for fields of a few bytes.
    if (std::find(field.begin(), field.end(), '.') == field.end()) return field;
    with_comma = dot_to_comma(field);
    return std::string_view(with_comma);
  };
  const auto show_as_read = [&](size_t from) {
    for (size_t k = from; k < std::size(kIngredCells); ++k)
      StringGrid1.SetCell(kIngredCells[k].col, row, as_read(kIngredCells[k]));
  };
  StringGrid1.SetCell(kIngredCells[0].col, row, as_read(kIngredCells[0]));
  if (line.mass.empty()) {  // no mass: the values per 100 g stay
    show_as_read(1);
    return;
  }
  // A value that does not read stops the handler: the cells before it are
  // scaled, it and those after it stay as read. The mass is read after the
  // first value, once: it reads the same each time. Each cell is written
  // once, with what it ends up holding.
  std::optional<long double> mass;
  for (size_t k = 1; k < std::size(kIngredCells); ++k) {
    try {
      const long double value = parse_decimal(as_read(kIngredCells[k]));
      if (!mass) {
        mass = parse_decimal(line.mass);
        known[2] = *mass;
      }
      const int col = kIngredCells[k].col;
      long double shown = 0;
      StringGrid1.SetCell(col, row, format_hundredths(fp_to_double(value / 100.0L * *mass), shown));
      known[static_cast<size_t>(col)] = shown;
    } catch (...) {
      show_as_read(k);
      throw;
    }
  }
}

void Tbludo_form::CalcTotals() {
  const int rows = StringGrid1.RowCount();
  // What ShowBuf knows the cells read as holds while no cell changed since.
  const bool known = known_values_revision_ == StringGrid1.cells_revision() &&
                     known_values_.size() >= static_cast<size_t>(rows);
  for (int c = 2; c <= 7; ++c)
    for (int r = 1; r < rows; ++r)
      if (StringGrid1.Cell(c, r).empty()) {
        StringGrid1.SetCell(c, r, "0");
        if (known) known_values_[static_cast<size_t>(r)][static_cast<size_t>(c)] = 0.0L;
      }
  if (known) known_values_revision_ = StringGrid1.cells_revision();

  std::string totals[6];
  for (int c = 2; c <= 7; ++c) {
    double sum = 0;
    for (int r = 1; r < rows; ++r) {
      const std::optional<long double> value =
          known ? known_values_[static_cast<size_t>(r)][static_cast<size_t>(c)] : std::nullopt;
      sum = fp_to_double(sum + (value ? *value : parse_decimal(StringGrid1.Cell(c, r))));
    }
    totals[c - 2] = format_hundredths(sum);
  }
  Label8.SetCaption(totals[0] + s("г."_cp));
  Label10.SetCaption(totals[1]);
  Label17.SetCaption(totals[2]);
  Label13.SetCaption(totals[3]);
  Label11.SetCaption(totals[4]);
  Label16.SetCaption(totals[5]);
}

// --- handlers -------------------------------------------------------------------

void Tbludo_form::FormShow() {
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
  add_ingred_form->ShowModal();
  const int row = add_ingred_form->Tag();
  if (row == -1) return;
  const std::string name = add_ingred_form->StringGrid1.Cell(1, row);
  const std::string mass = edit_massa_form->Edit1.Text();
  if (!fits_field(name) || !fits_field(mass)) return;
  TakeMethodAndTime();
  AddBufIngred(name, mass);
  ShowBuf();
  CalcTotals();
  StringGrid1.ScrollIntoView(StringGrid1.RowCount() - 1);  // the new line, in sight
}

void Tbludo_form::N2Click() {
  const int row = StringGrid1.Row();
  if (row < 1) return;
  const std::string name = StringGrid1.Cell(1, row);
  if (name.empty()) return;
  TakeMethodAndTime();
  RemoveBufIngred(name);
  ShowBuf();
  CalcTotals();
  KeepCurrentLine(row);
}

void Tbludo_form::N3Click() {
  const int row = StringGrid1.Row();
  if (row < 1 || StringGrid1.Cell(1, row).empty()) return;
  const std::string name = StringGrid1.Cell(1, row);
  edit_massa_form->Edit1.SetText(StringGrid1.Cell(2, row));
  edit_massa_form->ShowModal();
  const std::string mass = edit_massa_form->Edit1.Text();
  if (mass == "0" || !fits_field(mass)) return;
  TakeMethodAndTime();
  SetBufMass(ru_upper(name), mass);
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
    AppendBuf();
    // The new dish is last in the list: a search that would hide it goes.
    Search1.SetText("");
    FillBludoList();
    ListBox1.SetItemIndex(ListBox1.Count() - 1);
    ListBox1Click();
    return;
  }

  // Another dish of this name would be the one the list shows and the next
  // save copies over: the dish being edited must keep a name of its own.
  const NameIndex::Entry* named = BludoIndex().Find(dish_name(bludo_buf));
  size_t others = named ? named->count : 0;
  if (others > 0 && selected < static_cast<int>(bluda_sprav.size())) {
    const RowView edited = bluda_sprav[static_cast<size_t>(selected)];
    if (!edited.empty() && same_name(dish_name(edited), dish_name(bludo_buf))) --others;
  }
  if (others > 0) {
    ui::application().ShowMessage(duplicate);
    return;
  }
  StoreBuf();
  FillBludoList();
  ListBox1.SetItemIndex(selected);
  ListBox1Click();
}

void Tbludo_form::BitBtn3Click() {
  DeleteBludo(ListBox1.ItemIndex());
  // The last dish is shown next: a search that would hide it goes.
  Search1.SetText("");
  FillBludoList();
  ListBox1.SetItemIndex(ListBox1.Count() - 1);
  ListBox1Click();
  // With the last dish gone the editor keeps it as a new dish, which the
  // user chose to delete: nothing there to ask about.
  questions_.MarkUnchanged();
}

Totals Tbludo_form::ShownTotals() const {
  return {Label8.Caption(),  Label10.Caption(), Label11.Caption(),
          Label13.Caption(), Label17.Caption(), Label16.Caption()};
}

// --- the dish page ----------------------------------------------------------------

std::string Tbludo_form::PageText() const {
  HtmlPage page;
  const std::string& name = Edit1.Text();
  page.Line("<html>");
  page.Line("<head>");
  page.TextLine("<title>Блюдо ::"_cp, name, "</title>");
  page.Line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">");
  page.Line("</head>");
  page.Line("<body>");
  page.TextLine("<b>Наименование: </b>"_cp, name, "<br>");
  page.TextLine("<b>Категория: </b>"_cp, ComboBox1.Text(), "<br>");
  page.Line("<b>Список ингредиентов:</b><br>"_cp);
  page.Line("<table border=\"1\">");
  page.TableRows(StringGrid1.RowCount(), StringGrid1.ColCount(),
                 [this](int c, int r) -> const std::string& { return StringGrid1.Cell(c, r); });
  page.Line("</table><br>");
  page.Line("<b>Способ приготовления:</b><br>"_cp);
  page.TextLine("", Memo1.Text());  // its own CR LF line breaks stand as they are
  page.Line("<br><b>Время приготовления:</b>"_cp);
  page.TextLine("", Edit2.Text());
  page.Line("<br><b> ИТОГО:</b>"_cp);
  page.TextLine("<br> Общая масса блюда:"_cp, Label8.Caption(), "<br>");
  page.TextLine("Жиры:"_cp, Label10.Caption(), "<br>");
  page.TextLine("Белки:"_cp, Label11.Caption(), "<br>");
  page.TextLine("Углеводы:"_cp, Label13.Caption(), "<br>");
  page.TextLine("Вода:"_cp, Label17.Caption(), "<br>");
  page.TextLine("ККал:"_cp, Label16.Caption(), "<br>");
  page.Line("</body>");
  page.Line("</html>");
  return page.bytes();
}

void Tbludo_form::BitBtn4Click() {
  const std::string& name = Edit1.Text();
  if (name.empty()) return;
  const std::filesystem::path path = prog_path / name_to_path(name + ".htm");
  // The page goes into the program directory and nowhere else.
  for (char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0')
      throw EInOutError("Cannot create file \"" + path_to_name(path) +
                        "\": " + std::strerror(EINVAL));
  }
  write_file_atomic(path, PageText());
  ui::application().shell().Open(path.string());
}

}  // namespace tarvela
