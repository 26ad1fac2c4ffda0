#include "bluda/bluda_unit.h"

#include "store/literal.h"

namespace tarvela {

TSpravRow bludo_buf;
Tbludo_form* bludo_form = nullptr;

namespace {
std::string s(std::string_view t) { return std::string(t); }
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
      BitBtn4("BitBtn4", s("Экспорт"_cp)) {}

}  // namespace tarvela
