// The dish row and the editing buffer: the 4 + 2k layout, and the operations
// that copy a dish out of the catalogue and back into it.

#include <filesystem>

#include "bluda_fixture.h"
#include "store/errors.h"

namespace tarvela::testing {
namespace {

using Buffer = BludaTest;

// A dish is a name, k pairs of ingredient and mass, then three closing fields, so a new pair goes
// in at size - 3: index 1 in a row of 4 fields, index 3 in a row of 6. The name is stored in upper
// case. Four empty fields still count as a dish, since the number of fields decides and not their
// content.
TEST_F(Buffer, AddBufIngredInsertsBeforeTheLastThreeFields) {
  struct Case {
    TSpravRow start;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {Row({"СУП", "варить", "20", "ОБЕД"}), {"СУП", "МОЛОКО ЁЁ", "150", "варить", "20", "ОБЕД"}},
      {Row({"СУП", "РИС", "50", "варить", "20", "ОБЕД"}),
       {"СУП", "РИС", "50", "МОЛОКО ЁЁ", "150", "варить", "20", "ОБЕД"}},
      {Row({"", "", "", ""}), {"", "МОЛОКО ЁЁ", "150", "", "", ""}},
      // Fewer than 4 fields is no dish: nothing changes.
      {Row({"СУП", "варить", "20"}), {"СУП", "варить", "20"}},
      {Row({}), {}},
  };
  for (const auto& c : cases) {
    bludo_buf = c.start;
    form->AddBufIngred(W("молоко ёё"), "150");
    EXPECT_EQ(Buf(), c.after);
  }
}

TEST_F(Buffer, TheSameIngredientTwiceMakesTwoLinesThatChangeAndGoTogether) {
  bludo_buf = Row({"СУП", "м", "5", "ОБЕД"});
  form->AddBufIngred(W("Ёж"), "10");
  form->AddBufIngred(W("РИС"), "20");
  form->AddBufIngred(W("ЁЖ"), "30");
  // Three pairs make 4 + 2 * 3 = 10 fields; the second "ЁЖ" is not merged with the first.
  EXPECT_EQ(Buf(), (std::vector<std::string>{"СУП", "ЁЖ", "10", "РИС", "20", "ЁЖ", "30", "м", "5",
                                             "ОБЕД"}));

  form->SetBufMass(W("ёж"), "99");  // names compare through ru_upper
  EXPECT_EQ(Buf(), (std::vector<std::string>{"СУП", "ЁЖ", "99", "РИС", "20", "ЁЖ", "99", "м", "5",
                                             "ОБЕД"}));

  // Both "ЁЖ" pairs go in one call, name and mass together, which takes the row from 10 fields to
  // 6.
  form->RemoveBufIngred(W("ёж"));
  EXPECT_EQ(Buf(), (std::vector<std::string>{"СУП", "РИС", "20", "м", "5", "ОБЕД"}));
  form->RemoveBufIngred(W("ГРЕЧКА"));  // no such line
  EXPECT_EQ(Buf(), (std::vector<std::string>{"СУП", "РИС", "20", "м", "5", "ОБЕД"}));
  form->RemoveBufIngred(W("РИС"));
  EXPECT_EQ(Buf(), (std::vector<std::string>{"СУП", "м", "5", "ОБЕД"}));
}

TEST_F(Buffer, TheLastThreeFieldsAreNeverTakenForAnIngredientLine) {
  // The method happens to read like an ingredient name; it is not one.
  bludo_buf = Row({"СУП", "РИС", "20", "РИС", "5", "ОБЕД"});
  // The one pair sits at fields 1 and 2, and the method at field 3. A scan running past the pairs
  // would also match field 3 and overwrite the "5" after it.
  form->SetBufMass(W("РИС"), "77");
  EXPECT_EQ(Buf(), (std::vector<std::string>{"СУП", "РИС", "77", "РИС", "5", "ОБЕД"}));
  form->RemoveBufIngred(W("РИС"));
  // "РИС" at field 1 is now the method, moved up by the removal, and not a pair left behind.
  EXPECT_EQ(Buf(), (std::vector<std::string>{"СУП", "РИС", "5", "ОБЕД"}));
}

// In the three-field row "Б" stands just where an ingredient's name would, yet it must not match.
// Sizes below 3 matter as well: an unsigned size() - 3 would wrap round there.
TEST_F(Buffer, ShortBuffersAreNoDish) {
  for (const TSpravRow& start : {Row({"А", "Б", "В"}), Row({"А"}), Row({})}) {
    bludo_buf = start;
    form->SetBufMass(W("Б"), "1");
    form->RemoveBufIngred(W("Б"));
    form->AddBufIngred(W("Б"), "1");
    EXPECT_EQ(bludo_buf, start);
  }
}

TEST_F(Buffer, LoadBufCopiesTheRowAtAnIndexInsideTheCatalogue) {
  // The rows end in a bare "\n" here while the program writes "\r\n", so the line ends tell
  // whether the file was rewritten. Other tests below rely on this too.
  Dishes("СУП|РИС|20|м|5|ОБЕД#\nКОРОТКОЕ|x#\n");
  bludo_buf = Row({"Б", "", "", ""});
  // -1 and 2 lie just outside the two rows on either side; the buffer must keep what it held.
  form->LoadBuf(-1);
  form->LoadBuf(2);
  EXPECT_EQ(Buf(), (std::vector<std::string>{"Б", "", "", ""}));
  form->LoadBuf(0);
  EXPECT_EQ(Buf(), (std::vector<std::string>{"СУП", "РИС", "20", "м", "5", "ОБЕД"}));
  // A short row loads as it is, and then no operation changes anything through it.
  form->LoadBuf(1);
  EXPECT_EQ(Buf(), (std::vector<std::string>{"КОРОТКОЕ", "x"}));
  // Two items make index 1 selectable, and it names an existing row of the catalogue. StoreBuf
  // then has a usable selection, and the short buffer is what stops it.
  form->ListBox1.Add(W("КОРОТКОЕ"));
  form->ListBox1.Add(W("КОРОТКОЕ"));
  form->ListBox1.SetItemIndex(1);
  form->Edit1.SetText(W("КОРОТКОЕ"));
  form->StoreBuf();
  form->AppendBuf();
  EXPECT_EQ(bluda_sprav.size(), 2u);
  EXPECT_EQ(Utf8(bluda_sprav[1]), (std::vector<std::string>{"КОРОТКОЕ", "x"}));
  EXPECT_EQ(DishFile(), "СУП|РИС|20|м|5|ОБЕД#\nКОРОТКОЕ|x#\n");  // not rewritten
}

TEST_F(Buffer, FindBludoComparesNamesThroughRuUpperAndReturnsTheFirst) {
  Dishes("ёлка|a|b|c#\nСУП|a|b|c#\nсуп|x|y|z#\nСУП |a|b|c#\n");
  bluda_sprav.push_back({});  // a row of no fields is skipped
  EXPECT_EQ(form->FindBludo(W("ЁЛКА")), 0);
  // Rows 1 and 2 are the same name once folded; the lower index is returned.
  EXPECT_EQ(form->FindBludo(W("суп")), 1);
  EXPECT_EQ(form->FindBludo(W("СУП ")), 3);  // a trailing blank is another name
  EXPECT_EQ(form->FindBludo(W("БОРЩ")), -1);
  // An empty name finds nothing, not even the row without fields.
  EXPECT_EQ(form->FindBludo(""), -1);
}

// The names repeat after 2500 rows, so "БЛЮДО 7" is in rows 7 and 2507 and 7 is expected. The
// highest number is 2499, which makes 2500 a miss, and the bare "БЛЮДО" shows that a prefix is no
// match.
TEST_F(Buffer, FindBludoFindsEveryDishOfALargeCatalogue) {
  std::vector<TSpravRow> rows;
  for (int i = 0; i < 5000; ++i)
    rows.push_back({W("блюдо ") + std::to_string(i % 2500), "", "", ""});
  bluda_sprav.assign(rows);
  for (int i = 0; i < 2500; ++i) ASSERT_EQ(form->FindBludo(W("БЛЮДО ") + std::to_string(i)), i);
  EXPECT_EQ(form->FindBludo(W("БЛЮДО 2500")), -1);
  EXPECT_EQ(form->FindBludo(W("БЛЮДО")), -1);
}

// Lookups stand between the changes so that anything FindBludo might remember from an earlier call
// would be out of date. The table is changed through set_field, erase, push_back and clear in
// turn.
TEST_F(Buffer, FindBludoSeesEveryChangeOfTheCatalogue) {
  Dishes("СУП|a|b|c#\nБОРЩ|a|b|c#\n");
  ASSERT_EQ(form->FindBludo(W("БОРЩ")), 1);
  bluda_sprav.set_field(1, 0, W("ЩИ"));
  EXPECT_EQ(form->FindBludo(W("БОРЩ")), -1);
  EXPECT_EQ(form->FindBludo(W("ЩИ")), 1);
  bluda_sprav.set_field(0, 0, W("ЩИ"));
  // Both rows are now "ЩИ", so the answer moves from 1 to 0.
  EXPECT_EQ(form->FindBludo(W("ЩИ")), 0);
  bluda_sprav.erase(0);
  // The former row 1 has moved up to 0, so the index is the same but the row is another.
  EXPECT_EQ(form->FindBludo(W("ЩИ")), 0);
  EXPECT_EQ(form->FindBludo(W("СУП")), -1);
  bluda_sprav.push_back(Row({"СУП", "a", "b", "c"}));
  EXPECT_EQ(form->FindBludo(W("СУП")), 1);
  bluda_sprav.clear();
  EXPECT_EQ(form->FindBludo(W("ЩИ")), -1);
}

TEST_F(Buffer, StoreBufReplacesTheSelectedDishWithExactlyTheBufferAndRewritesTheFile) {
  Dishes("СУП|РИС|20|м|5|ОБЕД#\nКАША|РИС|50|в|10|ЗАВТРАК#\n");
  // Fills the list from the catalogue, so that item 0 stands for row 0.
  form->FormShow();
  form->ListBox1.SetItemIndex(0);
  bludo_buf = Row({"СУП", "РИС", "20", "МОРКОВЬ", "30", "м", "5", "ОБЕД"});
  form->StoreBuf();
  EXPECT_EQ(Utf8(bluda_sprav[0]), Buf());
  // The untouched second dish has "\r\n" now too: the whole file is written, not just the changed
  // row.
  EXPECT_EQ(DishFile(), "СУП|РИС|20|МОРКОВЬ|30|м|5|ОБЕД#\r\nКАША|РИС|50|в|10|ЗАВТРАК#\r\n");

  // The stored row shrinks from 8 fields to 4, and no old pair may remain behind the new end.
  bludo_buf = Row({"СУП", "м", "5", "ОБЕД"});  // fewer lines than the stored dish
  form->StoreBuf();
  EXPECT_EQ(DishFile(), "СУП|м|5|ОБЕД#\r\nКАША|РИС|50|в|10|ЗАВТРАК#\r\n");
}

TEST_F(Buffer, StoreBufNeedsADishAndASelectionInsideTheCatalogue) {
  Dishes("СУП|РИС|20|м|5|ОБЕД#\n");
  form->FormShow();
  form->ListBox1.Add(W("ЛИШНЕЕ"));  // an item past the catalogue's end
  const TSpravRow dish = Row({"НОВОЕ", "м", "5", "ОБЕД"});
  // The buffer is a proper dish in both turns, so only the selection can stop the store: none at
  // -1, and at 1 an item with no row behind it.
  for (int selected : {-1, 1}) {
    form->ListBox1.SetItemIndex(selected);
    bludo_buf = dish;
    form->StoreBuf();
  }
  // The reverse case: the selection is good, but three fields are no dish.
  form->ListBox1.SetItemIndex(0);
  bludo_buf = Row({"НОВОЕ", "м", "5"});
  form->StoreBuf();
  EXPECT_EQ(Utf8(bluda_sprav[0]), (std::vector<std::string>{"СУП", "РИС", "20", "м", "5", "ОБЕД"}));
  EXPECT_EQ(DishFile(), "СУП|РИС|20|м|5|ОБЕД#\n");  // never rewritten
}

TEST_F(Buffer, AppendBufRefusesANameTheCatalogueHoldsAndOtherwiseAddsAtTheEnd) {
  Dishes("СУП|РИС|20|м|5|ОБЕД#\n");
  bludo_buf = Row({"СУП", "м", "5", "ОБЕД"});
  form->Edit1.SetText(W("суп"));  // the field is upper case
  form->AppendBuf();
  EXPECT_THAT(Messages(),
              ElementsAre("Блюдо с таким наименование уже существует! Измените наименование ..."));
  EXPECT_EQ(bluda_sprav.size(), 1u);
  EXPECT_EQ(DishFile(), "СУП|РИС|20|м|5|ОБЕД#\n");

  // No name, or no dish in the buffer: nothing at all.
  form->Edit1.SetText("");
  bludo_buf = Row({"", "м", "5", "ОБЕД"});
  form->AppendBuf();
  form->Edit1.SetText(W("ЩИ"));
  bludo_buf = Row({"ЩИ", "м", "5"});
  form->AppendBuf();
  EXPECT_EQ(bluda_sprav.size(), 1u);
  // Still the one message from the refused name; the two attempts above end silently.
  EXPECT_EQ(Messages().size(), 1u);

  // Edit1 still holds "ЩИ" from the last attempt, so the longer buffer alone makes this one
  // succeed.
  bludo_buf = Row({"ЩИ", "КАПУСТА", "300", "м", "5", "ОБЕД"});
  form->AppendBuf();
  ASSERT_EQ(bluda_sprav.size(), 2u);
  EXPECT_EQ(Utf8(bluda_sprav[1]), Buf());
  EXPECT_EQ(DishFile(), "СУП|РИС|20|м|5|ОБЕД#\r\nЩИ|КАПУСТА|300|м|5|ОБЕД#\r\n");
}

TEST_F(Buffer, DeleteBludoRewritesTheFileAndReadsItBack) {
  Dishes("СУП|РИС|20|м|5|ОБЕД#\nКАША|РИС|50|в|10|ЗАВТРАК#\n");
  // A line break held in memory does not survive the file: the catalogue read
  // back after a delete is the file's.
  bluda_sprav.set_field(1, 3, W("вар\r\nить"));
  // Indexes outside the two rows are ignored, and neither row is lost.
  form->DeleteBludo(-1);
  form->DeleteBludo(2);
  EXPECT_EQ(bluda_sprav.size(), 2u);
  form->DeleteBludo(0);
  ASSERT_EQ(bluda_sprav.size(), 1u);
  EXPECT_EQ(Utf8(bluda_sprav[0]),
            (std::vector<std::string>{"КАША", "РИС", "50", "варить", "10", "ЗАВТРАК"}));
  // Deleting the last dish writes an empty file, and reading that back gives an empty table.
  form->DeleteBludo(0);
  EXPECT_TRUE(bluda_sprav.empty());
  EXPECT_EQ(DishFile(), "");
}

TEST_F(Buffer, AFailedSaveKeepsTheChangeInMemoryAndStopsThere) {
  Dishes("СУП|РИС|20|м|5|ОБЕД#\nКАША|РИС|50|в|10|ЗАВТРАК#\n");
  // Without the folder every later write of the catalogue fails, while the table in memory can
  // still be changed.
  std::filesystem::remove_all(dir / "sprav");
  form->FormShow();
  form->ListBox1.SetItemIndex(1);
  bludo_buf = Row({"КАША", "м", "5", "ОБЕД"});
  EXPECT_THROW(form->StoreBuf(), EInOutError);
  // The row is replaced before the file is written, so the new content stays although the save
  // threw.
  EXPECT_EQ(Utf8(bluda_sprav[1]), Buf());
  // The reload after the failed write does not run: the table is not emptied.
  EXPECT_THROW(form->DeleteBludo(0), EInOutError);
  // "СУП" was taken out before the write failed, which leaves "КАША" moved up to row 0.
  ASSERT_EQ(bluda_sprav.size(), 1u);
  EXPECT_EQ(U(bluda_sprav[0][0]), "КАША");
}

}  // namespace
}  // namespace tarvela::testing
