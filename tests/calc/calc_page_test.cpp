/*
 * Checks the HTML page the calculator writes when SpeedButton4 is clicked: its lines, file name,
 * escaping and encoding, and what happens when writing is declined, cancelled or fails. SetUp
 * fills the ingredient catalogue before showing the window, because the showing copies the
 * catalogue into the table that AddIngredient selects from. A test then adds items, Export queues
 * a path for the save dialog and clicks the button, and the result is read back from the program
 * directory. The fakes keep their records between exports, so a test that exports repeatedly must
 * clear a record or expect it to grow.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "calc_fixture.h"
#include "store/errors.h"

namespace tarvela::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The page's lines, each of which must end in CR LF.
std::vector<std::string> Lines(const std::string& page) {
  // Cutting is done on the raw bytes and U is applied afterwards, so callers compare UTF-8 text.
  // The closing CR LF adds no empty entry: "a\r\nb\r\n" gives two lines, and an empty page gives
  // none.
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < page.size()) {
    const size_t end = page.find("\r\n", start);
    // The unterminated tail is still returned, so a comparison made by the caller shows its text
    // as well.
    if (end == std::string::npos) {
      ADD_FAILURE() << "the last line has no CR LF";
      lines.push_back(U(page.substr(start)));
      break;
    }
    const std::string line = page.substr(start, end - start);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare CR or LF in " << U(line);
    lines.push_back(U(line));
    start = end + 2;
  }
  return lines;
}

// The caller passes the whole path without its .htm ending, already escaped where the text needs
// it.
std::string TitleLine(const std::string& name) {
  return "<title> калькуляция :: " + name + "</title>";
}

class CalcPage : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    // Grid row 1 has values that are easy to scale, and row 2 has a name with the four characters
    // the page must escape.
    ingred_sprav.assign({Ingredient("Молочные", "Сметана", "12,5", "2,8", "3,2", "206", "72,7"),
                         Ingredient("Прочее", "Соус \"<Острый> & Ко\"", "1")});
    form->ShowModal();
  }
  // Exports with the dialog answered by the given UTF-8 path.
  void Export(const std::string& chosen) {
    // A click with no queued answer counts as a cancelled dialog, so the path has to be queued
    // first.
    fakes.save_dialogs->answers.push_back(chosen);
    form->SpeedButton4.UserClick();
  }
  std::string In(const std::string& name) const { return (dir.path() / name).string(); }
  std::vector<std::string> HtmFiles() const {
    std::vector<std::string> names;
    // The extension is not filtered, so a file written under an unexpected name shows up too.
    // Sorting is needed because directory iteration has no fixed order.
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(CalcPage, OneItemGivesTheSeventySevenLinesOfThePage) {
  AddIngredient(1, "200");
  Export(In("menu"));
  std::vector<std::string> expected = {
      "<html>",
      "<head>",
      TitleLine(In("menu")),
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
      "</head>",
      "<body>",
      "<table border=\"1\">",
      "<tr>"};
  // The count of 77 is made of 8 opening lines, 7 headings of 5 lines (35), 2 lines between the
  // rows, 7 cells of 3 lines (21) and 11 closing lines.
  for (const char* h : {"Наименование", "Масса, г.", "Жиры", "Вода", "Углеводы", "Белки", "ККал"})
    expected.insert(expected.end(), {"<td>", "<b>", h, "</b>", "</td>"});
  expected.insert(expected.end(), {"</tr>", "<tr>"});
  // Per-100 g values doubled for 200 g, in grid order: fat, water, carbohydrates, protein,
  // kilocalories. The totals further down put protein second and water fourth.
  for (const char* cell : {"Сметана", "200", "25", "145,4", "6,4", "5,6", "412"})
    expected.insert(expected.end(), {"<td>", cell, "</td>"});
  expected.insert(expected.end(),
                  {"</tr>", "</table>", "<br><b> ИТОГО:</b>", "<br> Общая масса :200<br>",
                   "Жиры:25<br>", "Белки:5,6<br>", "Углеводы:6,4<br>", "Вода:145,4<br>",
                   "ККал:412<br>", "</body>", "</html>"});
  ASSERT_EQ(expected.size(), 77u);
  EXPECT_EQ(Lines(dir.Read("menu.htm")), expected);
  EXPECT_THAT(fakes.shell->opened, ElementsAre(In("menu.htm")));
  EXPECT_THAT(fakes.save_dialogs->filters, ElementsAre("*.htm|*.htm"));
  EXPECT_THAT(fakes.messages->shown, IsEmpty());  // a new file is written without a question
}

TEST_F(CalcPage, EachItemAddsTwentyThreeLines) {
  for (int i = 0; i < 3; ++i) AddIngredient(1, "100");
  Export(In("menu"));
  // An item is <tr>, seven cells of three lines and </tr>, which makes 23. The rest of the page is
  // 77 - 23 = 54 lines, so three items give 123.
  EXPECT_EQ(Lines(dir.Read("menu.htm")).size(), 23u * 3 + 54);
}

TEST_F(CalcPage, HtmIsAddedOnlyWhenTheNameLacksIt) {
  struct Case {
    const char* chosen;
    const char* written;
    const char* title;
  };
  // The ending is matched without regard to case and only at the very end of the name. The title
  // loses it in either case, while the file keeps the spelling the user chose.
  const Case cases[] = {{"menu", "menu.htm", "menu"},
                        {"menu.htm", "menu.htm", "menu"},
                        {"Menu.HTM", "Menu.HTM", "Menu"},
                        {"menu.html", "menu.html.htm", "menu.html"},
                        {"menu.htm.txt", "menu.htm.txt.htm", "menu.htm.txt"}};
  AddIngredient(1, "100");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    // The first two cases write the same file, so a leftover would bring up the replace question
    // and would also be listed by HtmFiles.
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.is_regular_file()) fs::remove(e.path());
    fakes.shell->opened.clear();
    Export(In(c.chosen));
    EXPECT_THAT(HtmFiles(), ElementsAre(c.written));
    EXPECT_EQ(Lines(dir.Read(c.written))[2], TitleLine(In(c.title)));
    EXPECT_THAT(fakes.shell->opened, ElementsAre(In(c.written)));
  }
}

TEST_F(CalcPage, ReplacingAnExistingFileAsksFirst) {
  AddIngredient(1, "100");
  dir.WriteBytes("menu.htm", "old");
  const std::string question = W("Файл «") + In("menu.htm") + W("» уже существует. Заменить его?");

  fakes.messages->confirm_answer = false;
  Export(In("menu"));
  EXPECT_THAT(fakes.messages->questions, ElementsAre(question));
  EXPECT_EQ(dir.Read("menu.htm"), "old");
  EXPECT_THAT(fakes.shell->opened, IsEmpty());

  // The second path already ends in .htm but leads to the same file, so the same question is
  // expected again. The list still holds the first one, hence two.
  fakes.messages->confirm_answer = true;
  Export(In("menu.htm"));
  EXPECT_THAT(fakes.messages->questions, ElementsAre(question, question));
  EXPECT_EQ(Lines(dir.Read("menu.htm")).size(), 77u);
  EXPECT_THAT(fakes.shell->opened, ElementsAre(In("menu.htm")));
  EXPECT_THAT(HtmFiles(), ElementsAre("menu.htm"));
}

TEST_F(CalcPage, TextsFromTheWindowAreEscaped) {
  AddIngredient(2, "100");
  form->Label16.SetCaption("1<2");  // the page takes the captions as they stand
  Export(In("a&b \"c\" <d>"));
  const auto lines = Lines(dir.Read("a&b \"c\" <d>.htm"));
  EXPECT_EQ(lines[2], TitleLine(In("a&amp;b &quot;c&quot; &lt;d&gt;")));
  // Index 46 follows the 43 lines up to the last heading, then </tr>, <tr> and <td>. Index 74 is
  // the kilocalorie total, just before </body> and </html>.
  EXPECT_EQ(lines[46], "Соус &quot;&lt;Острый&gt; &amp; Ко&quot;");
  EXPECT_EQ(lines[74], "ККал:1&lt;2<br>");
  EXPECT_EQ(lines[6], "<table border=\"1\">");  // the page's own markup stays
}

TEST_F(CalcPage, TitleHoldsTheNameInWindows1251) {
  AddIngredient(1, "100");
  // The check mark has no Windows-1251 code: it becomes a question mark in the title but survives
  // in the file name.
  Export(In("меню ✓"));
  ASSERT_TRUE(fs::exists(dir.path() / "меню ✓.htm"));
  const std::string page = dir.Read("меню ✓.htm");
  const std::string title =
      page.substr(page.find("<title>"), page.find("</title>") - page.find("<title>"));
  EXPECT_EQ(title, W("<title> калькуляция :: ") + In("") + W("меню ?"));
}

TEST_F(CalcPage, NothingIsWrittenWithoutACalculationOrAName) {
  form->SpeedButton4.UserClick();  // an empty calculation asks for no name
  EXPECT_THAT(fakes.save_dialogs->filters, IsEmpty());
  AddIngredient(1, "100");
  // Removing the only item must count as empty again, although the grid still has its row 1.
  form->SpeedButton3.UserClick();
  form->SpeedButton4.UserClick();
  EXPECT_THAT(fakes.save_dialogs->filters, IsEmpty());

  AddIngredient(1, "100");
  form->SpeedButton4.UserClick();  // the dialog cancelled
  EXPECT_EQ(fakes.save_dialogs->filters.size(), 1u);
  EXPECT_THAT(HtmFiles(), IsEmpty());
  EXPECT_THAT(fakes.shell->opened, IsEmpty());
}

TEST_F(CalcPage, AFileThatCannotBeWrittenIsAnErrorAndNothingIsOpened) {
  AddIngredient(1, "100");
  EXPECT_THROW(Export(In("missing/menu")), EInOutError);
  EXPECT_THAT(fakes.shell->opened, IsEmpty());
  // The header and the one item are still there, so a failed export does not cost the user the
  // calculation.
  EXPECT_EQ(form->StringGrid3.RowCount(), 2);
}

}  // namespace
}  // namespace tarvela::testing
