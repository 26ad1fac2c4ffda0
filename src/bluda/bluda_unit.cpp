#include "bluda/bluda_unit.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "ingred/add_ingred_unit.h"
#include "ingred/edit_massa_unit.h"
#include "store/cp1251.h"
#include "store/decimal.h"
#include "store/errors.h"
#include "store/html_page.h"
#include "store/literal.h"
#include "store/text.h"
#include "ui/application.h"

namespace tarvela {

TSpravRow bludo_buf;
Tbludo_form* bludo_form = nullptr;

namespace {

std::string s(std::string_view t) {
  return std::string(t);
}

constexpr int kGridCols = 8;
constexpr std::string_view kGridHeaders[kGridCols] = {
    "Категория"_cp, "Наименование"_cp, "Масса, г"_cp, "жиры"_cp,
    "вода"_cp,      "углеводы"_cp,     "белок"_cp,    "ККал"_cp};

// Grid column <- ingredient field, for the category and the five nutrients.
struct Source {
  int col;
  size_t field;
};
constexpr Source kIngredCells[] = {{0, 0}, {3, 3}, {4, 7}, {5, 5}, {6, 4}, {7, 6}};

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

// fp_to_double, asked only when its checks can fail.
double held_as_double(long double value) {
  const double d = static_cast<double>(value);
  return std::isfinite(d) ? d : fp_to_double(value);
}

bool has_point(std::string_view text) {
  for (char c : text)
    if (c == '.') return true;
  return false;
}

// Whether ru_upper would leave the text as it is.
bool is_ru_upper(std::string_view text) {
  static const std::array<bool, 256> changes = [] {
    std::array<bool, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const std::string one(1, static_cast<char>(b));
      t[static_cast<size_t>(b)] = ru_upper(one) != one;
    }
    return t;
  }();
  for (char c : text)
    if (changes[static_cast<unsigned char>(c)]) return false;
  return true;
}

void write_headers(ui::StringGrid& grid) {
  for (int c = 0; c < kGridCols; ++c) grid.SetCell(c, 0, kGridHeaders[c]);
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
      BitBtn4("BitBtn4", s("Экспорт"_cp)) {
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
  ListBox1.OnClick = [this] { ListBox1Click(); };
  Edit1.OnChange = [this] { Edit1Change(); };
  ComboBox1.OnChange = [this] { ComboBox1Change(); };
  SpeedButton1.OnClick = [this] { SpeedButton1Click(); };
  SpeedButton2.OnClick = [this] { SpeedButton2Click(); };
  SpeedButton3.OnClick = [this] { SpeedButton3Click(); };
  BitBtn1.OnClick = [this] { BitBtn1Click(); };
  BitBtn2.OnClick = [this] { BitBtn2Click(); };
  BitBtn3.OnClick = [this] { BitBtn3Click(); };
  BitBtn4.OnClick = [this] { BitBtn4Click(); };
}

// --- the editing buffer -----------------------------------------------------

void Tbludo_form::LoadBuf(int index) {
  if (index < 0 || index > static_cast<int>(bluda_sprav.size()) - 1) return;
  bludo_buf = bluda_sprav[static_cast<size_t>(index)];
}

void Tbludo_form::CollectBuf() {
  if (Edit1.Text().empty() || StringGrid1.Cell(1, 1).empty() || bludo_buf.size() < 4) return;
  bludo_buf.resize(4);
  bludo_buf[0] = Edit1.Text();
  bludo_buf[1] = MethodText();
  bludo_buf[2] = Edit2.Text();
  bludo_buf[3] = TypeText();
  for (int r = 1; r < StringGrid1.RowCount(); ++r)
    AddBufIngred(StringGrid1.Cell(1, r), StringGrid1.Cell(2, r));
}

void Tbludo_form::AddBufIngred(const std::string& name, const std::string& mass) {
  if (bludo_buf.size() < 4) return;
  bludo_buf.resize(bludo_buf.size() + 2);
  const size_t n = bludo_buf.size();
  bludo_buf[n - 1] = bludo_buf[n - 3];
  bludo_buf[n - 2] = bludo_buf[n - 4];
  bludo_buf[n - 3] = bludo_buf[n - 5];
  bludo_buf[n - 4] = mass;
  bludo_buf[n - 5] = ru_upper(name);
}

void Tbludo_form::SetBufMass(const std::string& name, const std::string& mass) {
  const std::string key = ru_upper(name);
  const int n = static_cast<int>(bludo_buf.size());
  for (int p = 1; p < n - 3; p += 2)
    if (ru_upper(bludo_buf[static_cast<size_t>(p)]) == key)
      bludo_buf[static_cast<size_t>(p) + 1] = mass;
}

void Tbludo_form::RemoveBufIngred(const std::string& name) {
  if (bludo_buf.size() < 4) return;
  const std::string key = ru_upper(name);
  const size_t n = bludo_buf.size();
  TSpravRow row;
  row.reserve(n);
  row.push_back(bludo_buf[0]);
  for (size_t p = 1; p + 3 < n; p += 2) {
    if (ru_upper(bludo_buf[p]) == key) continue;
    row.push_back(bludo_buf[p]);
    row.push_back(bludo_buf[p + 1]);
  }
  for (size_t f = n - 3; f < n; ++f) row.push_back(bludo_buf[f]);
  bludo_buf = std::move(row);
}

void Tbludo_form::StoreBuf() {
  const int index = ListBox1.ItemIndex();
  if (bludo_buf.size() < 4 || index < 0 || index > static_cast<int>(bluda_sprav.size()) - 1) return;
  bluda_sprav.set_row(static_cast<size_t>(index), bludo_buf);
  SaveBluda();
}

void Tbludo_form::AppendBuf() {
  if (bludo_buf.size() < 4 || Edit1.Text().empty()) return;
  if (FindBludo(Edit1.Text()) >= 0) {
    ui::application().ShowMessage(
        s("Блюдо с таким наименование уже существует! Измените наименование ..."_cp));
    return;
  }
  bluda_sprav.push_back(bludo_buf);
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
  static const std::vector<size_t> shown_fields = [] {
    std::vector<size_t> fields;
    for (const Source& src : kIngredCells) fields.push_back(src.field);
    return fields;
  }();
  ingred_index_.Update(ingred_sprav, 1, 2, shown_fields);
  return ingred_index_;
}

const NameIndex& Tbludo_form::BludoIndex() {
  bludo_index_.Update(bluda_sprav, 0, 1);
  return bludo_index_;
}

std::shared_ptr<const Tbludo_form::TypeList> Tbludo_form::Types() {
  if (types_ && types_->revision == bluda_sprav.revision()) return types_;
  auto list = std::make_shared<TypeList>();
  list->revision = bluda_sprav.revision();
  for (const TSpravRow& row : bluda_sprav) {
    if (row.size() < 4) continue;  // not a dish: its last field is no type
    const std::string type = ru_upper(row.back());
    if (list->first.contains(type)) continue;
    // The box is upper case: it holds the item as its own case rule gives it,
    // and later types are compared with that.
    std::string held = upper_case_1251(type);
    list->first.try_emplace(ru_upper(held), static_cast<int>(list->items.size()));
    list->items.push_back(std::move(held));
  }
  types_ = std::move(list);
  return types_;
}

int Tbludo_form::TypeItem(const std::string& type) {
  const std::string key = ru_upper(type);
  if (shown_types_ && ComboBox1.Items() == shown_types_->items) {
    const auto it = shown_types_->first.find(key);
    return it == shown_types_->first.end() ? -1 : it->second;
  }
  for (int i = 0; i < ComboBox1.Count(); ++i)
    if (ru_upper(ComboBox1.Items()[static_cast<size_t>(i)]) == key) return i;
  return -1;
}

// The list is filled in catalogue order, so item i is dish i unless the
// catalogue moved since; only then is the dish looked up by its name.
int Tbludo_form::BludoAtListItem(int item) {
  const std::string& name = ListBox1.Items()[static_cast<size_t>(item)];
  if (item < static_cast<int>(bluda_sprav.size())) {
    const TSpravRow& row = bluda_sprav[static_cast<size_t>(item)];
    if (!row.empty() && same_name(row[0], name)) return item;
  }
  return FindBludo(name);
}

// --- the editor -----------------------------------------------------------------

std::string Tbludo_form::MethodText() const {
  const std::string& text = Memo1.Text();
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

// A type typed into the box rather than picked from its list is a new type.
std::string Tbludo_form::TypeText() const {
  const int item = ComboBox1.ItemIndex();
  return item >= 0 ? ComboBox1.Items()[static_cast<size_t>(item)] : ru_upper(ComboBox1.Text());
}

// ShowBuf puts the buffer's method and time back into the editor: what the
// user typed there must be in the buffer before the lines change.
void Tbludo_form::TakeMethodAndTime() {
  const size_t n = bludo_buf.size();
  if (n < 4) return;
  bludo_buf[n - 3] = MethodText();
  bludo_buf[n - 2] = Edit2.Text();
}

void Tbludo_form::FillBludoList() {
  ListBox1.Clear();
  for (const TSpravRow& row : bluda_sprav) ListBox1.Add(row.empty() ? std::string() : row[0]);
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

  std::shared_ptr<const TypeList> types = Types();
  if (ComboBox1.Items() != types->items) {
    ComboBox1.Clear();
    for (const std::string& item : types->items) ComboBox1.Add(item);
  } else {
    ComboBox1.SetText("");  // the same items: only the text and the selection go
  }
  shown_types_ = std::move(types);
  SetCaption(s("Справочник блюд"_cp));
}

void Tbludo_form::ShowBuf() {
  if (bludo_buf.size() < 4) return;
  shown_revision_ = 0;
  for (int r = 1; r < StringGrid1.RowCount(); ++r) StringGrid1.ClearRow(r);
  StringGrid1.SetRowCount(2);
  StringGrid1.SetColCount(kGridCols);
  write_headers(StringGrid1);  // the whole of row 0

  Edit1.SetText(bludo_buf[0]);  // Edit1Change writes the upper-case name back
  const size_t n = bludo_buf.size();
  const std::string type = bludo_buf[n - 1];
  const int item = TypeItem(type);
  if (item >= 0) {
    ComboBox1.SetItemIndex(item);
  } else {
    ComboBox1.SetItemIndex(-1);
    ComboBox1.SetText(type);
  }
  const std::string time = bludo_buf[n - 2];
  const std::string method = bludo_buf[n - 3];
  Edit2.SetText(time);
  Memo1.SetText(method);

  TIngreds lines;
  lines.reserve((bludo_buf.size() - 3) / 2);
  for (size_t p = 1; p + 3 < bludo_buf.size(); p += 2)
    lines.push_back({bludo_buf[p], bludo_buf[p + 1]});
  if (lines.empty()) return;

  StringGrid1.SetRowCount(static_cast<int>(lines.size()) + 1);
  shown_values_.assign((lines.size() + 1) * kShownCols, kUnknown);
  // All the lines' ingredients are looked up at once, before any is shown:
  // the lookups change nothing, and together they wait for memory only once.
  std::vector<const NameIndex::Entry*> found(lines.size(), nullptr);
  if (!ingred_sprav.empty()) {
    std::vector<std::string_view> names(lines.size());
    for (size_t j = 0; j < lines.size(); ++j) names[j] = lines[j].name;
    IngredIndex().FindAll(names.data(), names.size(), found.data());
  }
  for (size_t j = 0; j < lines.size(); ++j) ShowLine(static_cast<int>(j) + 1, lines[j], found[j]);
  shown_revision_ = StringGrid1.revision();
}

// found: the line's ingredient, as IngredIndex found it by the line's name.
void Tbludo_form::ShowLine(int row, const TIngred& line, const NameIndex::Entry* found) {
  if (is_ru_upper(line.name))
    StringGrid1.SetCell(1, row, line.name);
  else
    StringGrid1.SetCell(1, row, ru_upper(line.name));
  StringGrid1.SetCell(2, row, line.mass);
  if (ingred_sprav.empty()) return;

  // The first ingredient of that name supplies the values; with none, the
  // line shows no category and no nutrients.
  if (!found) {
    StringGrid1.SetCell(0, row, "");
    for (int c = 3; c <= 7; ++c) StringGrid1.SetCell(c, row, "0");
    return;
  }
  // The index that found the line carries the fields of that first row: the
  // category and the five values per 100 g, decimal points made commas.
  std::string_view texts[std::size(kIngredCells)];
  std::string converted[std::size(kIngredCells)];
  ingred_index_.CarriedAll(*found, texts);
  for (size_t k = 0; k < std::size(kIngredCells); ++k) {
    if (has_point(texts[k])) {
      converted[k] = dot_to_comma(texts[k]);
      texts[k] = converted[k];
    }
  }
  StringGrid1.SetCell(0, row, texts[0]);
  const std::string& mass_text = StringGrid1.Cell(2, row);
  auto show_as_read = [&](int from) {
    for (int c = from; c <= 7; ++c) StringGrid1.SetCell(c, row, texts[c - 2]);
  };
  if (mass_text.empty()) {  // no mass: the values per 100 g stay
    show_as_read(3);
    return;
  }
  // Each value goes into its cell scaled. Should one fail, it and the values
  // after it are left in their cells as read, where writing them all first
  // and scaling them in turn would have left them. The mass is read after the
  // first value, as each column reads it; the same text gives the same number.
  long double mass = 0;
  int c = 3;
  try {
    long double* shown = &shown_values_[static_cast<size_t>(row) * kShownCols];
    for (; c <= 7; ++c) {
      const long double value = parse_decimal(texts[c - 2]);
      if (c == 3) shown[0] = mass = parse_decimal(mass_text);
      const double scaled = held_as_double(value / 100.0L * mass);
      StringGrid1.SetCell(c, row, format_hundredths(scaled));
      // Below 1e13 the text holds the hundredths digits of the rounded value,
      // and reading it back gives that value again.
      const long double rounded = round_hundredths(scaled);
      if (std::fabs(rounded) < 1e13L) shown[c - 2] = rounded;
    }
  } catch (...) {
    show_as_read(c);
    throw;
  }
}

void Tbludo_form::CalcTotals() {
  // Untouched since ShowBuf wrote them, the scaled cells hold what it computed.
  const bool shown = shown_revision_ == StringGrid1.revision();
  shown_revision_ = 0;
  const int rows = StringGrid1.RowCount();
  for (int c = 2; c <= 7; ++c)
    for (int r = 1; r < rows; ++r)
      if (StringGrid1.Cell(c, r).empty()) StringGrid1.SetCell(c, r, "0");

  auto value_of = [&](int c, int r) {
    if (shown) {
      const size_t at = static_cast<size_t>(r) * kShownCols + static_cast<size_t>(c - 2);
      if (at < shown_values_.size() && !std::isnan(shown_values_[at])) return shown_values_[at];
    }
    return parse_decimal(StringGrid1.Cell(c, r));
  };
  std::string totals[6];
  for (int c = 2; c <= 7; ++c) {
    double sum = 0;
    for (int r = 1; r < rows; ++r) sum = held_as_double(sum + value_of(c, r));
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
}

void Tbludo_form::ListBox1Click() {
  const int item = ListBox1.ItemIndex();
  if (item < 0 || ListBox1.Count() > static_cast<int>(bluda_sprav.size())) return;
  ClearEditor();
  LoadBuf(BludoAtListItem(item));
  ShowBuf();
  CalcTotals();
}

void Tbludo_form::Edit1Change() {
  if (bludo_buf.size() >= 4) bludo_buf[0] = Edit1.Text();
}

void Tbludo_form::ComboBox1Change() {
  if (bludo_buf.size() >= 4) bludo_buf.back() = TypeText();
}

void Tbludo_form::N1Click() {
  if (bludo_buf.size() < 4) return;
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
}

void Tbludo_form::BitBtn1Click() {
  ClearEditor();
  SetCaption(s("Справочник блюд [Новое блюдо]"_cp));
  bludo_buf.assign(4, std::string());
  ListBox1.SetItemIndex(-1);
}

void Tbludo_form::BitBtn2Click() {
  const int selected = ListBox1.ItemIndex();
  CollectBuf();
  if (bludo_buf.size() < 4) return;  // no dish in the editor: nothing to save
  const std::string duplicate =
      s("Блюдо с таким наименованием уже существует! Измените наименование и повторите попытку"_cp);

  if (selected < 0) {
    if (FindBludo(bludo_buf[0]) >= 0) {
      ui::application().ShowMessage(duplicate);
      return;
    }
    AppendBuf();
    FillBludoList();
    ListBox1.SetItemIndex(ListBox1.Count() - 1);
    ListBox1Click();
    return;
  }

  // Another dish of this name would be the one the list shows and the next
  // save copies over: the dish being edited must keep a name of its own.
  const NameIndex::Entry* named = BludoIndex().Find(bludo_buf[0]);
  size_t others = named ? named->count : 0;
  if (others > 0 && selected < static_cast<int>(bluda_sprav.size())) {
    const TSpravRow& edited = bluda_sprav[static_cast<size_t>(selected)];
    if (!edited.empty() && same_name(edited[0], bludo_buf[0])) --others;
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
  FillBludoList();
  ListBox1.SetItemIndex(ListBox1.Count() - 1);
  ListBox1Click();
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
