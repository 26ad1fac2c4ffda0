#include "ingred/ingred_unit.h"

#include <algorithm>
#include <string>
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

// "в 1 блюде", "в 3 блюдах".
std::string in_dishes(size_t count) {
  const bool one = count % 10 == 1 && count % 100 != 11;
  return s("в "_cp) + std::to_string(count) + (one ? s(" блюде"_cp) : s(" блюдах"_cp));
}

// The dish rows whose lines name the ingredient `from`, with those lines
// naming `to` (in capitals, as the dish window writes a line's name); the
// dish rows that do not use it are left out.
struct Renamed {
  std::vector<size_t> indexes;
  std::vector<TSpravRow> before;
  std::vector<TSpravRow> after;
};
Renamed dishes_renamed(std::string_view from, std::string_view to) {
  Renamed r;
  const std::string folded = ru_upper(from);
  const std::string new_name = ru_upper(to);
  for (size_t i = 0; i < bluda_sprav.size(); ++i) {
    const RowView dish = bluda_sprav[i];
    bool uses = false;
    for (size_t line = 0; line < dish_line_count(dish) && !uses; ++line)
      uses = same_ru_upper(dish_line_name(dish, line), folded);
    if (!uses) continue;
    TSpravRow row = dish.to_row();
    for (size_t line = 0; line < dish_line_count(row); ++line)
      if (same_ru_upper(dish_line_name(row, line), folded)) dish_line_name(row, line) = new_name;
    r.indexes.push_back(i);
    r.before.push_back(dish.to_row());
    r.after.push_back(std::move(row));
  }
  return r;
}

// Above these no food's values can be per 100 g: a typing slip or values per
// portion, which every dish using the ingredient would take silently.
constexpr long double kMostGramsPer100 = 105;
constexpr long double kMostKcalPer100 = 950;

long double number_in(const ui::Edit& e) {
  return e.Text().empty() ? 0 : parse_decimal(e.Text());
}

// The question before putting in values that cannot be per 100 g, ending in
// `ask` («Всё равно добавить?»); empty when they can be.
std::string per_100_g_question(long double grams, long double kcal, std::string_view ask) {
  std::string text;
  if (grams > kMostGramsPer100)
    text += s("Сумма жиров, белков, углеводов и воды — "_cp) +
            format_decimal(round_hundredths(grams)) + s(" г на 100 г продукта. "_cp);
  if (kcal > kMostKcalPer100)
    text += s("Энергия — "_cp) + format_decimal(round_hundredths(kcal)) +
            s(" ккал на 100 г продукта. "_cp);
  if (!text.empty()) text += ask;
  return text;
}

// The key filter of the five numbers: digits and one comma, a point typed
// as the comma («16.7» is 16,7, as the mass dialog takes it, not 167).
void number_key(std::string_view text, char& key) {
  if (key == ui::kBackspace) return;
  if (key == '.') key = ',';
  if (key == ',' && text.find(',') != std::string_view::npos) key = 0;
  if (std::string_view("0987654321,").find(key) == std::string_view::npos) key = 0;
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
      Filter1(Search1, StringGrid1, {0, 1}),
      measures_button("measures_button", s("Меры…"_cp)) {
  ToolButton2.SetHint(s("Добавить ингредиент"_cp));
  ToolButton3.SetHint(s("Удалить ингредиент"_cp));
  ToolButton5.SetHint(s("Сохранить справочник ингредиентов"_cp));
  ToolButton7.SetHint(s("Выход"_cp));

  StringGrid1.SetDefaultRowHeight(18);
  StringGrid1.SetColWidths({129, 128, 64, 64, 64, 64, 64});
  // A cell changed in place changes the ingredient, with the rules of an add.
  StringGrid1.Editable = true;
  StringGrid1.SetEnabled(false);

  OnShow = [this] { FormShow(); };
  StringGrid1.OnEditKeyPress = [this](int col, const std::string& text, char& key) {
    StringGrid1EditKeyPress(col, text, key);
  };
  StringGrid1.OnSetEditText = [this](int col, int row, const std::string& text) {
    StringGrid1SetEditText(col, row, text);
  };
  ToolButton2.OnClick = [this] { ToolButton2Click(); };
  ToolButton3.OnClick = [this] { ToolButton3Click(); };
  ToolButton5.OnClick = [this] { ToolButton5Click(); };
  ToolButton7.OnClick = [this] { ToolButton7Click(); };
  measures_button.OnClick = [this] { show_measures(); };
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
  const std::string question =
      per_100_g_question(number_in(Edit3) + number_in(Edit4) + number_in(Edit5) + number_in(Edit6),
                         number_in(Edit7), "Всё равно добавить?"_cp);
  if (!question.empty() && !ui::application().Confirm(question)) return;
  ingred_sprav.push_back(row);
  change_ = Change{ingred_sprav.size() - 1, std::nullopt, std::move(row), {}, {}, {}};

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
  const size_t index = static_cast<size_t>(r - 1);
  TSpravRow removed = ingred_sprav[index].to_row();
  ingred_sprav.erase(index);
  // The ingredient's own measures go with it, and come back with an undo.
  std::optional<MeasureSet> own = measures.take_food(ingred_field(removed, IngredField::Name));
  change_ = Change{index, std::move(removed), std::nullopt, {}, {}, std::move(own)};
  FormShow();
  const int shown = Filter1.count();
  if (shown == 0) return;
  const int row = Filter1.at(std::min(position, shown - 1));
  StringGrid1.SetRow(row);
  StringGrid1.ScrollIntoView(row);
}

bool Tingred_form::NameAccepted(const std::string& name, size_t index) {
  if (name.size() < 3) {
    ui::application().ShowMessage(s("Название должно быть не менее 3-х символов!"_cp));
    return false;
  }
  for (size_t i = 0; i < ingred_sprav.size(); ++i) {
    if (i != index && same_ru_upper(ingred_field(ingred_sprav[i], IngredField::Name), name)) {
      ui::application().ShowMessage(
          s("Ингредиент с таким наименованием уже существует! Измените наименование."_cp));
      return false;
    }
  }
  return true;
}

void Tingred_form::StringGrid1SetEditText(int col, int row, const std::string& text) {
  if (row < 1 || static_cast<size_t>(row - 1) >= ingred_sprav.size() || col < 0 ||
      static_cast<size_t>(col) >= kIngredGridFields.size())
    return;
  const size_t index = static_cast<size_t>(row - 1);
  const IngredField field = kIngredGridFields[static_cast<size_t>(col)];
  TSpravRow before = ingred_sprav[index].to_row();
  if (before.size() < kIngredFieldCount) before.resize(kIngredFieldCount);
  TSpravRow after = before;
  std::string& value = after[field_index(field)];
  if (has_catalogue_separator(text)) return;
  if (field == IngredField::Category) {
    value = text;
  } else if (field == IngredField::Name) {
    if (!NameAccepted(text, index)) return;
    value = text;
  } else {
    value = checked_number(dot_to_comma(text));
    if (parse_decimal(value) > 1'000'000) {
      ui::application().ShowMessage(s("Значение должно быть не больше 1 000 000."_cp));
      return;
    }
    auto number = [&after](IngredField f) -> long double {
      const std::string& t = after[field_index(f)];
      return t.empty() ? 0 : parse_decimal(t);
    };
    const std::string question =
        per_100_g_question(number(IngredField::Fat) + number(IngredField::Water) +
                               number(IngredField::Carbohydrates) + number(IngredField::Protein),
                           number(IngredField::Kcal), "Всё равно изменить?"_cp);
    if (!question.empty() && !ui::application().Confirm(question)) return;
  }
  if (after == before) return;

  Change change{index, before, after, {}, {}, {}};
  if (field == IngredField::Name && !same_ru_upper(before[field_index(field)], value)) {
    Renamed dishes = dishes_renamed(before[field_index(field)], value);
    if (!dishes.indexes.empty()) {
      const std::string question = s("Ингредиент «"_cp) + before[field_index(field)] +
                                   s("» используется "_cp) + in_dishes(dishes.indexes.size()) +
                                   s(". Переименовать его и в блюдах?"_cp);
      using Answer = ui::MessageService::Answer;
      const Answer answer = ui::application().Ask(question);
      if (answer == Answer::Cancel) return;
      if (answer == Answer::Yes) {
        change.dishes_before = bluda_sprav.copy_rows();
        for (size_t i = 0; i < dishes.indexes.size(); ++i)
          bluda_sprav.set_row(dishes.indexes[i], dishes.after[i]);
        change.dishes_after = bluda_sprav.copy_rows();
        try {
          SaveBluda();
        } catch (...) {
          PutDishes(change.dishes_before);  // the ingredient keeps its name too
          throw;
        }
      }
    }
  }
  ingred_sprav.set_row(index, after);
  if (field == IngredField::Name) measures.rename_food(before[field_index(field)], value);
  change_ = std::move(change);
  StringGrid1.SetCell(col, row, value);
}

void Tingred_form::StringGrid1EditKeyPress(int col, const std::string& text, char& key) {
  if (col < 0 || static_cast<size_t>(col) >= kIngredGridFields.size()) return;
  const IngredField field = kIngredGridFields[static_cast<size_t>(col)];
  if (field == IngredField::Category || field == IngredField::Name) {
    Edit1KeyPress(key);
    return;
  }
  number_key(text, key);
}

void Tingred_form::PutDishes(const std::vector<TSpravRow>& rows) {
  bluda_sprav.assign(rows);
  SaveBluda();
}

void Tingred_form::PutRow(size_t index, const std::optional<TSpravRow>& was,
                          const std::optional<TSpravRow>& becomes) {
  if (was && becomes) {
    ingred_sprav.set_row(index, *becomes);
    measures.rename_food(ingred_field(*was, IngredField::Name),
                         ingred_field(*becomes, IngredField::Name));
  } else if (becomes)
    ingred_sprav.insert(index, *becomes);
  else if (was)
    ingred_sprav.erase(index);
  FormShow();
  // The row the step changed, in sight: the one after it when it went.
  if (StringGrid1.RowCount() > 1) {
    const int row = std::min(static_cast<int>(index) + 1, StringGrid1.RowCount() - 1);
    StringGrid1.SetRow(row);
    StringGrid1.ScrollIntoView(row);
  }
}

void Tingred_form::UndoChange(const Change& change) {
  if (!change.dishes_before.empty()) PutDishes(change.dishes_before);
  PutRow(change.index, change.after, change.before);
  if (change.measures && !change.after) measures.add_set(*change.measures);
}

void Tingred_form::RedoChange(const Change& change) {
  if (!change.dishes_after.empty()) PutDishes(change.dishes_after);
  PutRow(change.index, change.before, change.after);
  if (change.measures && !change.after) measures.remove_food(change.measures->name);
}

void Tingred_form::ToolButton5Click() {
  SaveIngred();
  // The measures beside the catalogue are saved with it.
  if (measures.unsaved_changes()) SaveMeasures();
  FormShow();
}

bool Tingred_form::Modified() const {
  return ingred_sprav.unsaved_changes() || measures.unsaved_changes();
}

void Tingred_form::show_measures() {
  const int r = Filter1.current_row();
  if (r < 1 || static_cast<size_t>(r - 1) >= ingred_sprav.size()) return;
  const RowView row = ingred_sprav[static_cast<size_t>(r - 1)];
  MeasuresForm.Show(ingred_field(row, IngredField::Name), ingred_field(row, IngredField::Category));
}

void Tingred_form::ToolButton7Click() {
  Close();
}

void Tingred_form::Edit1KeyPress(char& key) {
  if (is_catalogue_separator(static_cast<unsigned char>(key))) key = 0;
}

void Tingred_form::Edit3KeyPress(const ui::Edit& sender, char& key) {
  number_key(sender.Text(), key);
}

}  // namespace tarvela
