#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/form.h"

namespace tarvela {

// Sixteen digits "0" to "8", each of the nine equally likely, drawn from a
// generator seeded with `seed`.
std::string make_profile_id(uint64_t seed);

// The list of user profiles, each with a directory usr/<id>; choosing one
// leaves its id in cur_profile_id. Works on the global `profiles` in place and
// rewrites profiles.dat after every change.
class Tprofile_form : public ui::Form {
 public:
  Tprofile_form();

  void FormShow();
  void BitBtn1Click();  // "Выбрать"
  void BitBtn2Click();  // "Создать"
  void BitBtn3Click();  // "Изменить"
  void BitBtn4Click();  // "Удалить"
  void ListBox1DblClick();

  ui::ListBox ListBox1;
  ui::Label Label1;
  ui::Edit Edit1;
  ui::BitBtn BitBtn1;
  ui::BitBtn BitBtn2;
  ui::BitBtn BitBtn3;
  ui::BitBtn BitBtn4;

 private:
  void RefillList();
  // Shows the message and returns false when the edit text is too short.
  bool CheckName();
  // The selected record, or -1 when no line is selected or the line has no record.
  int SelectedProfile() const;
  void CreateProfile();
  void RenameProfile();
  void DeleteProfile();
};

extern Tprofile_form* profile_form;

}  // namespace tarvela
