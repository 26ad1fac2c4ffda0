// The dish window's editing buffer and its operations on the dish catalogue,
// and finding a dish by name.

#include <string>

#include "bluda/bluda_unit.h"
#include "store/literal.h"
#include "store/rows.h"
#include "store/text.h"
#include "ui/application.h"

namespace tarvela {

void Tbludo_form::LoadBuf(int index) {
  if (index < 0 || index > static_cast<int>(bluda_sprav.size()) - 1) return;
  bludo_buf = bluda_sprav[static_cast<size_t>(index)].to_row();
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
  // Not read back when the user kept another program's file on disk: the
  // window keeps the change.
  if (!bluda_sprav.unsaved_changes()) LoadBluda();
}

int Tbludo_form::FindBludo(const std::string& name) {
  const NameIndex::Entry* dish = BludoIndex().find(name);
  return dish ? static_cast<int>(dish->first) : -1;
}

const NameIndex& Tbludo_form::BludoIndex() {
  bludo_index_.update(bluda_sprav, 0, 1);
  return bludo_index_;
}

int Tbludo_form::BludoAtListItem(int item) {
  const std::string& name = ListBox1.Items()[static_cast<size_t>(item)];
  if (item < static_cast<int>(bluda_sprav.size())) {
    const RowView row = bluda_sprav[static_cast<size_t>(item)];
    if (!row.empty() && same_ru_upper(dish_name(row), name)) return item;
  }
  return FindBludo(name);
}

}  // namespace tarvela
