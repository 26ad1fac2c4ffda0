#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"
#include "store/literal.h"
#include "ui/controls.h"

namespace tarvela::ui {
namespace {

using tarvela::testing::W;

// Which change fires which event, by code and by the user.
struct EventCase {
  const char* what;
  std::function<void(Edit&, ListBox&, ComboBox&)> act;
  int edit_changes, list_clicks, combo_changes;
};

TEST(ControlEvents, FireWhereThePlatformFiresThem) {
  const std::vector<EventCase> cases = {
      {"Edit text set by code to a new text", [](Edit& e, ListBox&, ComboBox&) { e.SetText("x"); },
       1, 0, 0},
      {"Edit text set by code to the same text",
       [](Edit& e, ListBox&, ComboBox&) { e.SetText("start"); }, 0, 0, 0},
      {"Edit typed character", [](Edit& e, ListBox&, ComboBox&) { e.UserType('a'); }, 1, 0, 0},
      {"Edit typed and cancelled by the filter",
       [](Edit& e, ListBox&, ComboBox&) { e.UserType('!'); }, 0, 0, 0},
      {"Edit Enter and Esc insert nothing",
       [](Edit& e, ListBox&, ComboBox&) {
         e.UserType(kEnter);
         e.UserType(kEscape);
       },
       0, 0, 0},
      {"ListBox selection by code", [](Edit&, ListBox& l, ComboBox&) { l.SetItemIndex(1); }, 0, 0,
       0},
      {"ListBox click by the user", [](Edit&, ListBox& l, ComboBox&) { l.UserSelect(1); }, 0, 1, 0},
      {"ComboBox selection by code", [](Edit&, ListBox&, ComboBox& c) { c.SetItemIndex(0); }, 0, 0,
       0},
      {"ComboBox text by code", [](Edit&, ListBox&, ComboBox& c) { c.SetText("q"); }, 0, 0, 0},
      {"ComboBox picked by the user", [](Edit&, ListBox&, ComboBox& c) { c.UserPick(1); }, 0, 0, 1},
      {"ComboBox typed by the user", [](Edit&, ListBox&, ComboBox& c) { c.UserType('z'); }, 0, 0,
       1},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.what);
    Edit edit("Edit1", "start");
    ListBox list("ListBox1");
    ComboBox combo("ComboBox1");
    list.Add("a");
    list.Add("b");
    combo.Add("one");
    combo.Add("two");
    int edit_changes = 0, list_clicks = 0, combo_changes = 0;
    edit.OnChange = [&] { ++edit_changes; };
    edit.OnKeyPress = [](char& k) {
      if (k == '!') k = 0;
    };
    list.OnClick = [&] { ++list_clicks; };
    combo.OnChange = [&] { ++combo_changes; };
    tc.act(edit, list, combo);
    EXPECT_EQ(edit_changes, tc.edit_changes);
    EXPECT_EQ(list_clicks, tc.list_clicks);
    EXPECT_EQ(combo_changes, tc.combo_changes);
  }
}

TEST(Edit, KeyFilterMayReplaceAndBackspaceErases) {
  Edit e("Edit1", "1");
  e.OnKeyPress = [](char& k) {
    if (k == '.') k = ',';
  };
  e.UserTypeText("2.5");
  EXPECT_EQ(e.Text(), "12,5");
  e.UserType(kBackspace);
  EXPECT_EQ(e.Text(), "12,");
}

TEST(Edit, UpperCaseFieldUpperCasesTypedAndSetText) {
  Edit e("Edit1", "", Edit::CharCase::Upper);
  e.SetText(W("борщ і"));
  EXPECT_EQ(e.Text(), W("БОРЩ І"));
  e.UserTypeText(W("ё"));
  EXPECT_EQ(e.Text(), W("БОРЩ ІЁ"));
}

TEST(Edit, ValidatorRefusesAPasteAndKeepsTheText) {
  Edit e("Edit1", "ok");
  int changes = 0;
  e.OnChange = [&] { ++changes; };
  e.OnValidate = [](std::string_view t) { return t.find('|') == std::string_view::npos; };
  const auto before = e.revision();
  e.UserEdited("a|b");
  EXPECT_EQ(e.Text(), "ok");
  EXPECT_EQ(changes, 0);
  EXPECT_GT(e.revision(), before);  // so that a view puts the held text back
}

// A paste leaves what typing its characters at the cursor would, the filter
// seeing the text grow, and changes the field once.
TEST(Edit, APasteIsTypedThroughTheFilterAndChangesTheFieldOnce) {
  struct Case {
    const char* before;
    size_t start, length;
    const char* pasted;
    const char* after;
    size_t cursor;
  };
  const Case cases[] = {
      {"", 0, 0, "1.5.3", "1,53", 4},    // "." becomes ","; the second is refused
      {"12", 2, 0, ",5,6", "12,56", 5},  // a comma only where the text has none
      {"1,2", 0, 3, "7.5", "7,5", 3},    // over the selection: its comma counts at first
      {"1,2", 0, 3, "ab", "1,2", 0},     // nothing let through: the selection stays
      {"19", 1, 0, "2,3", "12,39", 4},   // at the cursor, not at the end
      {"5", 0, 0, "", "5", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " + " + c.pasted);
    Edit e("Edit1", c.before);
    e.OnKeyPress = [&e](char& key) {
      if (key == '.') key = ',';
      if (key == ',' && e.Text().find(',') != std::string::npos) key = 0;
      if ((key < '0' || key > '9') && key != ',') key = 0;
    };
    int changes = 0;
    e.OnChange = [&changes] { ++changes; };
    EXPECT_EQ(e.UserPaste(c.start, c.length, c.pasted), c.cursor);
    EXPECT_EQ(e.Text(), c.after);
    EXPECT_EQ(changes, std::string(c.before) == c.after ? 0 : 1);
  }

  // Upper case and the validator apply to the result, as for any edit.
  Edit upper("Edit1", "", Edit::CharCase::Upper);
  upper.OnValidate = [](std::string_view text) { return text.find('#') == std::string::npos; };
  upper.UserPaste(0, 0, W("щи"));
  EXPECT_EQ(upper.Text(), W("ЩИ"));
  upper.UserPaste(2, 0, "a#b");
  EXPECT_EQ(upper.Text(), W("ЩИ"));
  ComboBox box("ComboBox1", Edit::CharCase::Upper);
  box.OnKeyPress = [](char& key) {
    if (key == '|') key = 0;
  };
  EXPECT_EQ(box.UserPaste(0, 0, W("обед|ужин")), 8u);
  EXPECT_EQ(box.Text(), W("ОБЕДУЖИН"));
}

TEST(ComboBox, TypingLeavesNoItemSelected) {
  ComboBox c("ComboBox1", Edit::CharCase::Upper);
  c.Add(W("суп"));
  c.UserPick(0);
  EXPECT_EQ(c.ItemIndex(), 0);
  EXPECT_EQ(c.Text(), W("СУП"));
  c.UserType('x');
  EXPECT_EQ(c.ItemIndex(), -1);
  EXPECT_EQ(c.Text(), W("СУПX"));
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
  EXPECT_EQ(c.Text(), "");
}

// SetItems leaves the box as Clear and Add leave it; a view is told the items
// changed only when they did.
TEST(ComboBox, SetItemsEmptiesTheTextAndMovesTheItemsOnlyWhenTheyDiffer) {
  ComboBox c("ComboBox1", Edit::CharCase::Upper);
  c.SetItems({W("суп"), W("каша")});
  EXPECT_EQ(c.Items(), (std::vector<std::string>{W("СУП"), W("КАША")}));
  c.UserPick(1);
  const uint64_t items = c.items_revision();
  const uint64_t any = c.revision();

  c.SetItems({W("СУП"), W("каша")});
  EXPECT_EQ(c.ItemIndex(), -1);
  EXPECT_EQ(c.Text(), "");
  EXPECT_GT(c.revision(), any);
  EXPECT_EQ(c.items_revision(), items);

  c.SetItems({W("СУП")});
  EXPECT_EQ(c.Items(), std::vector<std::string>{W("СУП")});
  EXPECT_GT(c.items_revision(), items);
}

TEST(StringGrid, LoweringRowCountKeepsCellsAndClampsTheCurrentRow) {
  StringGrid g("StringGrid1", 3, 5);
  for (int r = 0; r < 5; ++r) g.SetCell(1, r, "r" + std::to_string(r));
  g.SetRow(4);
  g.SetRowCount(3);
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Cell(1, 2), "r2");
  g.SetRowCount(5);
  EXPECT_EQ(g.Cell(1, 3), "");  // rows gained start empty
  EXPECT_EQ(g.Cell(1, 4), "");
  EXPECT_EQ(g.Cell(7, 1), "");  // outside the grid reads as empty
  const auto shape = g.shape_revision();
  g.SetCell(0, 1, "x");
  EXPECT_EQ(g.shape_revision(), shape);  // a text change is not a shape change
  g.SetColCount(4);
  EXPECT_GT(g.shape_revision(), shape);
  EXPECT_EQ(g.Cell(1, 2), "r2");
}

// Rows dropped and taken back are kept as storage; what they held must not come back.
TEST(StringGrid, RowsTakenBackAreEmptyWhateverTheyHeldBefore) {
  StringGrid g("StringGrid1", 3, 4);
  const std::string long_text(40, 'x');
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) g.SetCell(c, r, long_text + std::to_string(r));
  g.SetRowCount(1);
  g.SetColCount(5);
  g.SetRowCount(4);
  EXPECT_EQ(g.Cell(0, 0), long_text + "0");
  for (int r = 1; r < 4; ++r)
    for (int c = 0; c < 5; ++c) EXPECT_EQ(g.Cell(c, r), "") << c << "," << r;
  g.SetCell(4, 3, "new");
  EXPECT_EQ(g.Cell(4, 3), "new");
  g.SetColCount(2);
  g.SetRowCount(2);
  g.SetColCount(5);
  g.SetRowCount(4);
  EXPECT_EQ(g.Cell(4, 3), "");
  EXPECT_EQ(g.Cell(4, 0), "");  // a column dropped and added again starts empty too
}

TEST(StringGrid, SettingACellToTheTextItHoldsChangesNothing) {
  StringGrid g("StringGrid1", 2, 2);
  const std::string text = "12,5";
  g.SetCell(1, 1, text);
  auto revision = g.revision();
  g.SetCell(1, 1, std::string_view(text));
  g.SetCell(1, 1, std::string(text));
  g.SetCell(1, 1, "12,5");
  EXPECT_EQ(g.revision(), revision);
  g.SetCell(1, 1, std::string("0"));
  EXPECT_GT(g.revision(), revision);
  revision = g.revision();
  g.SetCell(1, 1, std::string_view("1"));
  EXPECT_GT(g.revision(), revision);
  EXPECT_EQ(g.Cell(1, 1), "1");
  // A piece of a cell's own text, and a text from another cell.
  g.SetCell(1, 1, "abcdefghijklmnopqrstuvwxyz");
  g.SetCell(1, 1, std::string_view(g.Cell(1, 1)).substr(20));
  EXPECT_EQ(g.Cell(1, 1), "uvwxyz");
  g.SetCell(0, 1, g.Cell(1, 1));
  EXPECT_EQ(g.Cell(0, 1), "uvwxyz");
  g.SetCell(2, 1, "outside");
  g.SetCell(0, 2, "outside");
  EXPECT_EQ(g.Cell(2, 1), "");
  EXPECT_EQ(g.RowCount(), 2);
}

TEST(UpDown, StepsTheFieldWithinItsLimits) {
  Edit e("Edit2", "1");
  UpDown u("UpDown1", e, 1, 1000, 5, 1);
  u.UserUp();
  EXPECT_EQ(e.Text(), "6");
  u.UserDown();
  u.UserDown();
  EXPECT_EQ(e.Text(), "1");
  e.SetText("998");
  u.UserUp();
  EXPECT_EQ(e.Text(), "1000");
  e.SetText("abc");  // not a number: the spinner goes on from its own position
  u.UserDown();
  EXPECT_EQ(e.Text(), "995");
}

TEST(Buttons, DisabledButtonTakesNoClick) {
  Button b("Button2", "x");
  int clicks = 0;
  b.OnClick = [&] { ++clicks; };
  b.SetEnabled(false);
  b.UserClick();
  EXPECT_EQ(clicks, 0);
  b.SetEnabled(true);
  b.UserClick();
  EXPECT_EQ(clicks, 1);
}

TEST(Memo, LinesAreSeparatedByCrLf) {
  Memo m("Memo1");
  m.SetLines({"a", "", "b"});
  EXPECT_EQ(m.Text(), "a\r\n\r\nb");
  EXPECT_EQ(m.Lines(), (std::vector<std::string>{"a", "", "b"}));
}

}  // namespace
}  // namespace tarvela::ui
