// The dish page: the dish window's dish as HTML in the program directory,
// opened with the system's handler.

#include <cerrno>
#include <filesystem>
#include <string>

#include "bluda/bluda_unit.h"
#include "store/atomic_file.h"
#include "store/cp1251.h"
#include "store/html_page.h"
#include "store/literal.h"
#include "store/tables.h"
#include "ui/application.h"

namespace tarvela {

std::string Tbludo_form::PageText() const {
  HtmlPage page;
  const std::string& name = Edit1.Text();
  page.line("<html>");
  page.line("<head>");
  page.text_line("<title>Блюдо ::"_cp, name, "</title>");
  page.line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">");
  page.line("</head>");
  page.line("<body>");
  page.text_line("<b>Наименование: </b>"_cp, name, "<br>");
  page.text_line("<b>Категория: </b>"_cp, ComboBox1.Text(), "<br>");
  page.line("<b>Список ингредиентов:</b><br>"_cp);
  page.line("<table border=\"1\">");
  page.table_rows(StringGrid1.RowCount(), StringGrid1.ColCount(),
                  [this](int c, int r) -> const std::string& { return StringGrid1.Cell(c, r); });
  page.line("</table><br>");
  page.line("<b>Способ приготовления:</b><br>"_cp);
  page.text_line("", Memo1.Text());  // its own CR LF line breaks stand as they are
  page.line("<br><b>Время приготовления:</b>"_cp);
  page.text_line("", Edit2.Text());
  page.totals_block("<br> Общая масса блюда:"_cp, ShownTotals());
  page.line("</body>");
  page.line("</html>");
  return page.bytes();
}

void Tbludo_form::BitBtn4Click() {
  const std::string& name = Edit1.Text();
  if (name.empty()) return;
  const std::filesystem::path path = prog_path / name_to_path(name + ".htm");
  // The page goes into the program directory and nowhere else.
  for (char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0')
      io_error("Cannot create file", path, EINVAL);
  }
  write_file_atomic(path, PageText());
  ui::application().shell().Open(path.string());
}

}  // namespace tarvela
