#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bluda/dish_figures.h"
#include "bluda/dish_questions.h"
#include "bluda/name_index.h"
#include "bluda/recipe_unit.h"
#include "bluda/scale_unit.h"
#include "store/literal.h"
#include "store/tables.h"
#include "store/totals.h"
#include "ui/form.h"
#include "ui/row_filter.h"

namespace tarvela {

// The ingredient grid's header texts: category, name, mass, then the five values.
inline constexpr std::array<std::string_view, 8> kDishGridHeaders = {
    "Категория"_cp, "Наименование"_cp, "Масса, г"_cp, "жиры"_cp,
    "вода"_cp,      "углеводы"_cp,     "белок"_cp,    "ККал"_cp};

// The dish being edited: a copy of a catalogue row until it is stored.
extern TSpravRow bludo_buf;

class Tbludo_form : public ui::Form {
 public:
  Tbludo_form();

  // Handlers.
  void FormShow();
  void ListBox1Click();
  void Edit1Change();
  void ComboBox1Change();
  void N1Click();
  void N2Click();
  void N3Click();
  void SpeedButton1Click() { N1Click(); }
  void SpeedButton2Click() { N2Click(); }
  void SpeedButton3Click() { N3Click(); }
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();

  // Whether the editor differs from the dish it was given (a stored dish, or
  // the empty new one).
  bool Modified() const override { return questions_.Modified(); }

  // The editing buffer.
  void LoadBuf(int index);
  void CollectBuf();
  void AddBufIngred(const std::string& name, const std::string& mass);
  void SetBufMass(const std::string& name, const std::string& mass);
  void RemoveBufIngred(const std::string& name);
  void StoreBuf();
  void AppendBuf();
  void DeleteBludo(int index);
  int FindBludo(const std::string& name);

  ui::ListBox ListBox1;
  ui::Panel Panel1;
  ui::Label Label1;
  ui::Edit Edit1;
  ui::Label Label2;
  ui::ComboBox ComboBox1;
  ui::Label Label3;
  ui::StringGrid StringGrid1;
  ui::SpeedButton SpeedButton1;
  ui::SpeedButton SpeedButton2;
  ui::SpeedButton SpeedButton3;
  ui::PopupMenu PopupMenu1;
  ui::Label Label4;
  ui::Memo Memo1;
  ui::Label Label5;
  ui::Edit Edit2;
  ui::UpDown UpDown1;
  ui::Label Label6;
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
  ui::Panel Panel2;
  ui::Panel Panel3;
  // Under the totals: how many lines have no ingredient in the catalogue
  // («Не найдено в справочнике: 2 ингр.»), their names as its hint.
  ui::Label missing_label;
  ui::BitBtn BitBtn1;
  ui::BitBtn BitBtn2;
  ui::BitBtn BitBtn3;
  ui::BitBtn BitBtn4;
  // The search over the dish list; the list's items and selection stay the model's.
  ui::Edit Search1;
  ui::RowFilter Filter1;
  // How many portions the dish makes (empty: not said), kept beside the
  // catalogue; and «Пересчитать…», which scales the dish to portions or a mass.
  ui::Label Label19;
  ui::Edit Edit3;
  ui::BitBtn BitBtn5;
  Tscale_form ScaleForm;
  void Edit3KeyPress(char& key);
  void BitBtn5Click();
  // «Вставить рецепт…»: a pasted ingredient list's lines, added to the dish.
  ui::BitBtn BitBtn6;
  Trecipe_form RecipeForm;
  void BitBtn6Click();
  // The lines appended to the dish in the editor as the picker's would be; a
  // dish is begun when the editor has none.
  void AddLines(const std::vector<DishLine>& lines);
  // What «Пересчитать…» does once the target is known. Raises Exception for
  // a target the dish cannot be scaled to (portions without a count).
  void ScaleDish(const ScaleTarget& target);
  // What one portion of the dish in the editor holds, when its count is set
  // and its figures can be computed; the mass without its unit.
  std::optional<Totals> PortionTotals() const;

  // Whether grid row `row` is a line whose ingredient is not in the catalogue.
  bool LineMissing(int row) const {
    return row >= 1 && static_cast<size_t>(row) <= shown_.lines.size() &&
           shown_.lines[static_cast<size_t>(row) - 1].missing;
  }

  // The totals as the labels show them; the mass ends in "г."
  Totals ShownTotals() const;

  // The catalogue row the list's item shows: dish item, as the list is filled
  // in catalogue order, unless the catalogue moved since; then the first dish
  // of the item's name. -1 for none.
  int BludoAtListItem(int item);

  // The dish in the editor as an undo takes it and puts it back: the editing
  // buffer and the method and time fields (which the buffer takes only when
  // a line changes or the dish is saved), and the count of portions. An empty
  // buffer for no dish.
  struct EditorState {
    TSpravRow buf;
    std::string method;
    std::string time;
    std::string portions;
    bool operator==(const EditorState&) const = default;
  };
  EditorState editor_state() const;
  void restore_editor(const EditorState& state);
  // Moves whenever the editor is given a dish (chosen, begun, saved): no undo
  // goes back past it.
  uint64_t editor_generation() const { return questions_.generation(); }

  // The dish page as the export writes it, from what the window shows.
  std::string PageText() const;

 private:
  void FillBludoList();
  void ClearEditor();
  void ShowBuf();
  void CalcTotals();

  const NameIndex& BludoIndex();
  std::vector<std::string> Types() const;
  static int TypeItemIn(const std::vector<std::string>& items, const std::string& type);
  void ShowLine(int row, const LineFigures& line);
  void TakeMethodAndTime();
  std::string MethodText() const;
  TSpravRow StoredBuf() const;
  void KeepCurrentLine(int row);
  std::string TypeText() const;

  // The user's clicks that would lose the editor's dish ask first.
  friend class DishQuestions;
  DishQuestions questions_{*this};

  // The figures of the dish ShowBuf put on the grid, whose totals CalcTotals shows.
  DishFigures shown_;
  NameIndex bludo_index_;
};

extern Tbludo_form* bludo_form;

}  // namespace tarvela
