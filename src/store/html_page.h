#pragma once

// The exported pages: HTML in Windows-1251 with one element per line, every
// line ended by CR LF. Texts taken from a window are escaped, so that a
// catalogue shared by someone else cannot put markup into a page.

#include <string>
#include <string_view>

#include "store/literal.h"
#include "store/text.h"
#include "store/totals.h"

namespace tarvela {

class HtmlPage {
 public:
  // A line of the page's own markup, as it stands.
  void line(std::string_view markup) {
    page_ += markup;
    page_ += "\r\n";
  }
  // Markup, a text from the window, more markup: one line.
  void text_line(std::string_view before, std::string_view text, std::string_view after = {}) {
    page_ += before;
    html_escape_into(page_, text);
    page_ += after;
    page_ += "\r\n";
  }
  // The rows of a table, row 0 its header in bold: "<tr>", then per cell
  // "<td>", the text, "</td>" (each on its line), then "</tr>".
  template <typename CellText>
  void table_rows(int rows, int cols, CellText cell) {
    for (int r = 0; r < rows; ++r) {
      line("<tr>");
      for (int c = 0; c < cols; ++c) {
        line("<td>");
        if (r == 0) line("<b>");
        text_line("", cell(c, r));
        if (r == 0) line("</b>");
        line("</td>");
      }
      line("</tr>");
    }
  }
  // "ИТОГО:" and the six totals a window shows, the mass after mass_caption.
  void totals_block(std::string_view mass_caption, const Totals& t);
  const std::string& bytes() const { return page_; }

 private:
  std::string page_;
};

inline void HtmlPage::totals_block(std::string_view mass_caption, const Totals& t) {
  line("<br><b> ИТОГО:</b>"_cp);
  text_line(mass_caption, t.mass, "<br>");
  text_line("Жиры:"_cp, t.fat, "<br>");
  text_line("Белки:"_cp, t.protein, "<br>");
  text_line("Углеводы:"_cp, t.carbohydrates, "<br>");
  text_line("Вода:"_cp, t.water, "<br>");
  text_line("ККал:"_cp, t.kcal, "<br>");
}

}  // namespace tarvela
