#include "bluda/recipe_unit.h"

#include <algorithm>

#include "store/amount.h"
#include "store/cp1251.h"
#include "store/decimal.h"
#include "store/errors.h"
#include "store/literal.h"
#include "store/measures.h"
#include "store/rows.h"
#include "store/tables.h"
#include "store/text.h"

namespace tarvela {
namespace {

enum Column { kTextCol, kFoodCol, kAmountCol, kGramsCol, kStateCol, kColumns };

// A text for a cell: the amount as written when Windows-1251 holds it
// («1 ½ стакана» does not), else as the reader took it.
std::string amount_cell(const RecipeLine& line) {
  if (!line.read.amount) return {};
  if (auto text = utf8_to_cp1251(line.read.amount_text)) return *text;
  return utf8_to_cp1251_lossy(format_amount(*line.read.amount));
}

// What the line says: the words that name its food, or the line itself.
std::string line_cell(const RecipeLine& line) {
  if (line.read.kind == RecipeLineKind::Ingredient && !line.read.name.empty())
    return utf8_to_cp1251_lossy(line.read.name);
  std::string text = line.text;
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return utf8_to_cp1251_lossy(text);
}

// A line the table counts: a blank line is neither shown nor kept.
bool counted(const RecipeLine& line) {
  return !(line.text.empty() && line.state == RecipeState::Skipped);
}

// "1 строка", "3 строки", "7 строк".
std::string lines_count(size_t n) {
  const size_t last = n % 10;
  const bool teen = n % 100 >= 11 && n % 100 <= 14;
  const std::string_view word = last == 1 && !teen                ? "строка"_cp
                                : last >= 2 && last <= 4 && !teen ? "строки"_cp
                                                                  : "строк"_cp;
  return std::to_string(n) + " " + std::string(word);
}

}  // namespace

Trecipe_form::Trecipe_form()
    : ui::Form("recipe_form", s("Вставить рецепт"_cp)),
      Label1("Label1", s("Список ингредиентов, по одному на строку:"_cp)),
      Label2("Label2", s("Что войдёт в блюдо:"_cp)),
      StringGrid1("StringGrid1", kColumns, 2),
      Label3("Label3"),
      Label4("Label4"),
      Button1("Button1", s("Добавить в блюдо"_cp)),
      Button2("Button2", s("Закрыть"_cp)),
      reader_(ingred_sprav, measures) {
  StringGrid1.RowSelect = true;
  StringGrid1.Editable = true;
  StringGrid1.SetColWidths({120, 150, 80, 56, 84});
  StringGrid1.OnSetEditText = [this](int col, int row, const std::string& text) {
    GridSetEditText(col, row, text);
  };
  Button1.SetHint(s("Добавить найденные строки в блюдо"_cp));
  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  ShowLines();
}

std::vector<DishLine> Trecipe_form::Ask() {
  result_.clear();
  // The text kept from the last opening is read again: the catalogue or the
  // measures may have changed meanwhile, and a food the user chose then may
  // be gone.
  if (ingred_sprav.revision() != catalogue_revision_) settled_.assign(settled_.size(), false);
  SetText(text_);
  ShowModal();
  return std::move(result_);
}

void Trecipe_form::SetText(std::string utf8) {
  std::vector<RecipeLine> old = std::move(lines_);
  std::vector<bool> old_settled = std::move(settled_);
  // The word on the last add holds until the user changes what it was about.
  if (utf8 != text_) Label4.SetCaption({});
  text_ = std::move(utf8);
  lines_ = reader_.Read(text_);
  catalogue_revision_ = ingred_sprav.revision();
  settled_.assign(lines_.size(), false);
  // What the user settled stays while its line reads as it did.
  for (size_t i = 0; i < lines_.size() && i < old.size(); ++i) {
    if (old_settled[i] && old[i].text == lines_[i].text) {
      lines_[i] = std::move(old[i]);
      settled_[i] = true;
    }
  }
  ShowLines();
}

std::vector<std::string> Trecipe_form::FoodChoices(size_t line) const {
  std::vector<std::string> names;
  if (line >= lines_.size()) return names;
  const RecipeLine& l = lines_[line];
  auto name_of = [](size_t row) {
    return std::string(ingred_field(ingred_sprav[row], IngredField::Name));
  };
  if (l.food) names.push_back(name_of(*l.food));
  for (size_t row : l.foods)
    if (!l.food || row != *l.food) names.push_back(name_of(row));
  return names;
}

bool Trecipe_form::ChooseFood(size_t line, std::string_view name) {
  if (line >= lines_.size() || lines_[line].read.kind != RecipeLineKind::Ingredient) return false;
  for (size_t row = 0; row < ingred_sprav.size(); ++row) {
    if (!same_ru_upper(ingred_field(ingred_sprav[row], IngredField::Name), name)) continue;
    reader_.Choose(lines_[line], row);
    settled_[line] = true;
    ShowLine(line);
    ShowCounts();
    return true;
  }
  return false;
}

bool Trecipe_form::SetGrams(size_t line, std::string_view grams) {
  if (line >= lines_.size()) return false;
  long double value = 0;
  try {
    value = parse_decimal(dot_to_comma(grams));
  } catch (const EConvertError&) {
    return false;
  }
  if (!(value > 0)) return false;
  RecipeLine& l = lines_[line];
  RecipeReader::SetGrams(l, value);
  if (!RecipeReader::Addable(l)) return false;
  settled_[line] = true;
  ShowLine(line);
  ShowCounts();
  return true;
}

void Trecipe_form::GridSetEditText(int col, int row, const std::string& text) {
  if (row < 1) return;
  const auto line = static_cast<size_t>(row - 1);
  if (col == kFoodCol) ChooseFood(line, text);
  if (col == kGramsCol) SetGrams(line, text);
  ShowLine(line);  // a text that settles nothing goes back to what the line holds
}

void Trecipe_form::ShowLines() {
  StringGrid1.SetRowCount(std::max<int>(2, RowOf(lines_.size())));
  const std::string_view headers[kColumns] = {"В рецепте"_cp, "Продукт"_cp, "Количество"_cp,
                                              "Граммы"_cp, "Состояние"_cp};
  for (int c = 0; c < kColumns; ++c) StringGrid1.SetCell(c, 0, headers[c]);
  if (lines_.empty())
    for (int c = 0; c < kColumns; ++c) StringGrid1.SetCell(c, 1, std::string());
  for (size_t i = 0; i < lines_.size(); ++i) ShowLine(i);
  ShowCounts();
}

void Trecipe_form::ShowLine(size_t line) {
  const RecipeLine& l = lines_[line];
  const int row = RowOf(line);
  StringGrid1.SetCell(kTextCol, row, line_cell(l));
  StringGrid1.SetCell(
      kFoodCol, row,
      l.food ? std::string(ingred_field(ingred_sprav[*l.food], IngredField::Name)) : std::string());
  StringGrid1.SetCell(kAmountCol, row, amount_cell(l));
  StringGrid1.SetCell(kGramsCol, row, l.grams ? grams_text(*l.grams) : std::string());
  StringGrid1.SetCell(
      kStateCol, row,
      l.text.empty() && l.state == RecipeState::Skipped ? std::string() : state_caption(l.state));
}

void Trecipe_form::ShowCounts() {
  size_t counts[4] = {};
  for (const RecipeLine& each : lines_)
    if (counted(each)) ++counts[static_cast<int>(each.state)];
  Label3.SetCaption(s("Найдено: "_cp) + std::to_string(counts[0]) + s(", уточните: "_cp) +
                    std::to_string(counts[1]) + s(", пропущено: "_cp) + std::to_string(counts[2]) +
                    s(", не найдено: "_cp) + std::to_string(counts[3]));
  Button1.SetEnabled(counts[0] > 0);
}

void Trecipe_form::Button1Click() {
  result_.clear();
  // The lines not added stay as written, so that none is lost unseen; a text
  // all added leaves the next paste to start afresh.
  std::string left;
  size_t left_count = 0;
  for (const RecipeLine& l : lines_) {
    if (RecipeReader::Addable(l)) {
      result_.push_back(
          {ru_upper(ingred_field(ingred_sprav[*l.food], IngredField::Name)), grams_text(*l.grams)});
    } else if (counted(l)) {
      left += l.text + "\n";
      ++left_count;
    }
  }
  if (result_.empty()) return;
  SetText(std::move(left));
  if (left_count > 0) {
    Label4.SetCaption(s("Добавлено: "_cp) + lines_count(result_.size()) + s("; осталось: "_cp) +
                      std::to_string(left_count) +
                      (left_count == 1 ? s(" — уточните её или добавьте вручную."_cp)
                                       : s(" — уточните их или добавьте вручную."_cp)));
  }
  Close();
}

// The text stays for the next opening: closing loses nothing.
void Trecipe_form::Button2Click() {
  result_.clear();
  Close();
}

}  // namespace tarvela
