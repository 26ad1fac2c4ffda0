#pragma once

// The exported pages: HTML in Windows-1251 with one element per line, every
// line ended by CR LF. Texts taken from a window are escaped, so that a
// catalogue shared by someone else cannot put markup into a page.

#include <string>
#include <string_view>

#include "store/text.h"

namespace tarvela {

class HtmlPage {
 public:
  // A line of the page's own markup, as it stands.
  void Line(std::string_view markup) {
    page_ += markup;
    page_ += "\r\n";
  }
  // Markup, a text from the window, more markup: one line.
  void TextLine(std::string_view before, std::string_view text, std::string_view after = {}) {
    page_ += before;
    html_escape_into(page_, text);
    page_ += after;
    page_ += "\r\n";
  }
  // The rows of a table, row 0 its header in bold: "<tr>", then per cell
  // "<td>", the text, "</td>" (each on its line), then "</tr>".
  template <typename CellText>
  void TableRows(int rows, int cols, CellText cell) {
    for (int r = 0; r < rows; ++r) {
      Line("<tr>");
      for (int c = 0; c < cols; ++c) {
        Line("<td>");
        if (r == 0) Line("<b>");
        TextLine("", cell(c, r));
        if (r == 0) Line("</b>");
        Line("</td>");
      }
      Line("</tr>");
    }
  }
  const std::string& bytes() const { return page_; }

 private:
  std::string page_;
};

}  // namespace tarvela
