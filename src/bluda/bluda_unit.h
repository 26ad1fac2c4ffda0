#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bluda/name_index.h"
#include "store/tables.h"
#include "ui/form.h"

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

  // The dish page as the export writes it, from what the window shows.
  std::string PageText() const;

 private:
  void FillBludoList();
  void ClearEditor();
  void ShowBuf();
  void CalcTotals();

  // One ingredient line of the dish on display, as the buffer holds it: the
  // buffer does not change while the lines are shown.
  struct TIngred {
    std::string_view name;
    std::string_view mass;
  };
  using TIngreds = std::vector<TIngred>;

  // The type box's items as ClearEditor's walk over the dish catalogue gives them.
  struct TypeList {
    uint64_t revision = 0;
    std::vector<std::string> items;              // as the box holds them
    std::unordered_map<std::string, int> first;  // ru_upper(item) -> its first position
  };

  const NameIndex& IngredIndex();
  const NameIndex& BludoIndex();
  std::shared_ptr<const TypeList> Types();
  int TypeItem(const std::string& type);
  int BludoAtListItem(int item);
  void ShowLine(int row, const TIngred& line, const NameIndex::Entry* found);
  void TakeMethodAndTime();
  std::string MethodText() const;
  std::string TypeText() const;

  // Name lookups over the global tables, so that a dish shows in the same
  // time whatever the size of the catalogues.
  NameIndex ingred_index_;
  // The numbers in the cells of columns 2 to 7 of each grid row as ShowBuf
  // read or computed them, NaN where it did not; good while the grid keeps
  // shown_revision_.
  static constexpr size_t kShownCols = 6;
  static constexpr long double kUnknown = std::numeric_limits<long double>::quiet_NaN();
  std::vector<long double> shown_values_;
  uint64_t shown_revision_ = 0;
  NameIndex bludo_index_;
  std::shared_ptr<const TypeList> types_;        // the cache
  std::shared_ptr<const TypeList> shown_types_;  // what the type box was last filled with
};

extern Tbludo_form* bludo_form;

}  // namespace tarvela
