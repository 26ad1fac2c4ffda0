#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bluda/dish_questions.h"
#include "bluda/name_index.h"
#include "store/tables.h"
#include "store/totals.h"
#include "ui/form.h"
#include "ui/row_filter.h"

namespace tarvela {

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
  ui::BitBtn BitBtn1;
  ui::BitBtn BitBtn2;
  ui::BitBtn BitBtn3;
  ui::BitBtn BitBtn4;
  // The search over the dish list; the list's items and selection stay the model's.
  ui::Edit Search1;
  ui::RowFilter Filter1;

  // The totals as the labels show them; the mass ends in "г.".
  Totals ShownTotals() const;

  // Builds the lookup of ingredients by name at once, for a caller about to
  // show many dishes: the first dishes shown after the ingredient catalogue
  // changed otherwise walk it, which pays for one dish or a few.
  void IndexIngredients() { IngredIndex(); }

  // The dish page as the export writes it, from what the window shows.
  std::string PageText() const;

 private:
  void FillBludoList();
  void ClearEditor();
  void ShowBuf();
  void CalcTotals();

  // One ingredient line of the dish on display: its name as ru_upper leaves
  // it, and its mass as the buffer holds it (which does not change while the
  // lines are shown).
  struct TIngred {
    std::string_view name;
    std::string_view mass;
  };
  using TIngreds = std::vector<TIngred>;

  const NameIndex& IngredIndex();
  const NameIndex& BludoIndex();
  const std::vector<std::string>& Types();
  static int TypeItemIn(const std::vector<std::string>& items, const std::string& type);
  int BludoAtListItem(int item);
  std::vector<std::optional<RowView>> FindIngredients(const TIngreds& lines);
  void ShowLine(int row, const TIngred& line, const std::optional<RowView>& ingred);
  void TakeMethodAndTime();
  std::string MethodText() const;
  TSpravRow StoredBuf() const;
  void KeepCurrentLine(int row);
  std::string TypeText() const;

  // The user's clicks that would lose the editor's dish ask first.
  friend class DishQuestions;
  DishQuestions questions_{*this};

  // The line names of the dish on display as the grid shows them, kept to
  // reuse their storage.
  std::vector<std::string> folded_names_;
  // What ShowBuf knows the line cells read as, by grid row and column, so
  // that CalcTotals need not read them back while the grid's cells are as
  // it left them: reading them back was 12 ms of the calculator's first
  // showing at 20,000 dishes (some 270 ms, against a goal of 250).
  using KnownValues = std::array<std::optional<long double>, 8>;  // a grid row
  std::vector<KnownValues> known_values_;
  uint64_t known_values_revision_ = 0;  // the grid's cells revision they hold for
  NameIndex ingred_index_;
  uint64_t walks_revision_ = 0;  // the ingredient catalogue's, when walks_ was last reset
  int walks_ = 0;
  NameIndex bludo_index_;
  std::vector<std::string> types_;
  uint64_t types_revision_ = 0;
};

extern Tbludo_form* bludo_form;

}  // namespace tarvela
