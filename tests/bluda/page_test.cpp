// The dish page: written beside the program, named after the dish, then opened.

#include <algorithm>
#include <filesystem>

#include "bluda_fixture.h"
#include "store/errors.h"

namespace tarvela::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;

class DishPage : public BludaTest {
 protected:
  void SetUp() override {
    BludaTest::SetUp();
    Ingredients("Молочные|Молоко|0|3,2|2,8|4,7|60|88#\n");
    Dishes("ОМЛЕТ|МОЛОКО|50|Взбить|10|ЗАВТРАК#\n");
    form->FormShow();
  }
  // The page as UTF-8 lines; each line must end in CR LF.
  Strings PageLines(const std::string& utf8_file) {
    const std::string bytes = dir.Read(utf8_file);
    Strings lines;
    size_t start = 0;
    while (start < bytes.size()) {
      const size_t end = bytes.find("\r\n", start);
      if (end == std::string::npos) {
        ADD_FAILURE() << "a line without CR LF at the end of the page";
        break;
      }
      lines.push_back(U(bytes.substr(start, end - start)));
      start = end + 2;
    }
    return lines;
  }
  std::vector<std::string> ProgramDirEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

Strings Cells(const Strings& cells, bool header) {
  Strings out{"<tr>"};
  for (const auto& c : cells) {
    out.push_back("<td>");
    if (header) out.push_back("<b>");
    out.push_back(c);
    if (header) out.push_back("</b>");
    out.push_back("</td>");
  }
  out.push_back("</tr>");
  return out;
}

TEST_F(DishPage, ADishOfOneLineGivesThePageOf92Lines) {
  Select(0);
  form->BitBtn4.UserClick();

  Strings expected = {
      "<html>",
      "<head>",
      "<title>Блюдо ::ОМЛЕТ</title>",
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
      "</head>",
      "<body>",
      "<b>Наименование: </b>ОМЛЕТ<br>",
      "<b>Категория: </b>ЗАВТРАК<br>",
      "<b>Список ингредиентов:</b><br>",
      "<table border=\"1\">",
  };
  for (const auto& l :
       Cells({"Категория", "Наименование", "Масса, г", "жиры", "вода", "углеводы", "белок", "ККал"},
             true))
    expected.push_back(l);
  for (const auto& l : Cells({"Молочные", "МОЛОКО", "50", "1,6", "44", "2,35", "1,4", "30"}, false))
    expected.push_back(l);
  for (const char* l : {"</table><br>", "<b>Способ приготовления:</b><br>", "Взбить",
                        "<br><b>Время приготовления:</b>", "10", "<br><b> ИТОГО:</b>",
                        "<br> Общая масса блюда:50г.<br>", "Жиры:1,6<br>", "Белки:1,4<br>",
                        "Углеводы:2,35<br>", "Вода:44<br>", "ККал:30<br>", "</body>", "</html>"})
    expected.push_back(l);
  EXPECT_EQ(expected.size(), 92u);
  EXPECT_EQ(PageLines("ОМЛЕТ.htm"), expected);
  EXPECT_EQ(expected[3].size(), 74u);
  // The shell gets the UTF-8 path of the file just written.
  EXPECT_THAT(fakes.shell->opened, ElementsAre((dir.path() / "ОМЛЕТ.htm").string()));
}

TEST_F(DishPage, EveryTextFromTheWindowIsEscapedAndTheLinesStayAsTheyWere) {
  Select(0);
  form->Edit1.SetText("<IMG SRC=X ONERROR=\"A&B\">");
  form->ComboBox1.SetText("<B>");
  form->StringGrid1.SetCell(0, 1, "<script>");
  form->Memo1.SetText("a<b\r\nc&d");
  form->Edit2.SetText("\"1\"");
  form->Label16.SetCaption("<i>");
  form->BitBtn4Click();

  const Strings lines = PageLines("<IMG SRC=X ONERROR=\"A&B\">.htm");
  ASSERT_EQ(lines.size(), 93u);  // the memo's two lines stand as two
  EXPECT_EQ(lines[2], "<title>Блюдо ::&lt;IMG SRC=X ONERROR=&quot;A&amp;B&quot;&gt;</title>");
  EXPECT_EQ(lines[3],
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">");
  EXPECT_EQ(lines[6], "<b>Наименование: </b>&lt;IMG SRC=X ONERROR=&quot;A&amp;B&quot;&gt;<br>");
  EXPECT_EQ(lines[7], "<b>Категория: </b>&lt;B&gt;<br>");
  EXPECT_EQ(lines[9], "<table border=\"1\">");
  EXPECT_EQ(lines[52 + 2], "&lt;script&gt;");
  EXPECT_EQ(lines[80], "a&lt;b");
  EXPECT_EQ(lines[81], "c&amp;d");
  EXPECT_EQ(lines[83], "&quot;1&quot;");
  EXPECT_EQ(lines[90], "ККал:&lt;i&gt;<br>");
}

TEST_F(DishPage, ANameThatLeadsOutOfTheProgramDirectoryIsRefused) {
  const auto before = ProgramDirEntries();
  for (const char* name : {"../ВНЕ", "A/B", "C:D", "E\\F"}) {
    SCOPED_TRACE(name);
    form->Edit1.SetText(W(name));
    EXPECT_THROW(form->BitBtn4Click(), EInOutError);
  }
  form->Edit1.SetText(std::string("G\0H", 3));
  EXPECT_THROW(form->BitBtn4Click(), EInOutError);
  EXPECT_EQ(ProgramDirEntries(), before);
  EXPECT_FALSE(fs::exists(dir.path().parent_path() / "ВНЕ.htm"));
  EXPECT_THAT(fakes.shell->opened, IsEmpty());
}

TEST_F(DishPage, NoNameNoPage) {
  const auto before = ProgramDirEntries();
  Select(0);
  form->Edit1.SetText("");
  form->BitBtn4Click();
  EXPECT_EQ(ProgramDirEntries(), before);
  EXPECT_THAT(fakes.shell->opened, IsEmpty());
}

TEST_F(DishPage, ExportingAgainReplacesThePage) {
  Select(0);
  form->BitBtn4Click();
  form->Memo1.SetText(W("Жарить"));
  form->Edit2.SetText("15");
  form->BitBtn4Click();
  const Strings lines = PageLines("ОМЛЕТ.htm");
  ASSERT_EQ(lines.size(), 92u);
  EXPECT_EQ(lines[80], "Жарить");
  EXPECT_EQ(lines[82], "15");
  EXPECT_EQ(fakes.shell->opened.size(), 2u);
}

TEST_F(DishPage, TheGridRowsOfANewDishAndOfADishWithoutLines) {
  form->BitBtn1Click();
  form->Edit1.UserTypeText(W("НОВОЕ"));
  form->BitBtn4Click();
  Strings lines = PageLines("НОВОЕ.htm");
  ASSERT_EQ(lines.size(), 92u);
  EXPECT_EQ(Strings(lines.begin() + 52, lines.begin() + 78),
            Cells({"", "", "", "", "", "", "", ""}, false));

  Dishes("ПУСТОЕ|м|5|ОБЕД#\n");
  form->FormShow();
  Select(0);
  form->BitBtn4Click();
  lines = PageLines("ПУСТОЕ.htm");
  EXPECT_EQ(Strings(lines.begin() + 52, lines.begin() + 78),
            Cells({"", "", "0", "0", "0", "0", "0", "0"}, false));
  EXPECT_EQ(lines[84], "<br> Общая масса блюда:0г.<br>");
}

TEST_F(DishPage, ATypedTypeAndATimeShowAsTyped) {
  Select(0);
  form->ComboBox1.UserEdited(W("десерт"));
  form->Edit2.UserEdited(W("5 часов"));
  form->BitBtn4Click();
  const Strings lines = PageLines("ОМЛЕТ.htm");
  EXPECT_EQ(lines[7], "<b>Категория: </b>ДЕСЕРТ<br>");
  EXPECT_EQ(lines[82], "5 часов");
}

}  // namespace
}  // namespace tarvela::testing
