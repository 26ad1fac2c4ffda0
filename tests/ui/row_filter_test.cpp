#include "ui/row_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fakes.h"
#include "store/text.h"

namespace tarvela::ui {
namespace {

using tarvela::testing::W;

// The plain definition: both sides through ru_upper, Ё made Е, then a find.
std::string plain_fold(const std::string& text) {
  std::string up = ru_upper(text);
  std::replace(up.begin(), up.end(), '\xA8', '\xC5');
  return up;
}

struct Ingredient {
  const char* category;
  const char* name;
  const char* kcal;
};

const std::vector<Ingredient> kCatalogue = {
    {"Молочные продукты", "Молоко 3,2%", "60"},
    {"Молочные продукты", "Творог 9%", "159"},
    {"Овощи", "Свёкла", "42"},
    {"Овощи", "Свекла столовая", "40"},
    {"Фрукты", "ЁЖИКОВ ОРЕХ", "313"},
    {"", "Milk powder", "496"},
    {"Крупы", "Гречка ядрица", "313"},
    {"Напитки", "Квас хлібний", "27"},
};

class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.SetRowCount(static_cast<int>(kCatalogue.size()) + 1);
    int r = 1;
    for (const Ingredient& i : kCatalogue) {
      grid.SetCell(0, r, W(i.category));
      grid.SetCell(1, r, W(i.name));
      grid.SetCell(2, r, W(i.kcal));
      ++r;
    }
  }
  // The rows a plain scan of the grid finds for the search, in order.
  std::vector<int> PlainScan() const {
    std::vector<int> rows;
    const std::string needle = plain_fold(search.Text());
    for (int r = 1; r < grid.RowCount(); ++r)
      if (plain_fold(grid.Cell(0, r)).find(needle) != std::string::npos ||
          plain_fold(grid.Cell(1, r)).find(needle) != std::string::npos)
        rows.push_back(r);
    return rows;
  }
  std::vector<int> Shown() const {
    std::vector<int> rows;
    for (int i = 0; i < filter.count(); ++i) rows.push_back(filter.at(i));
    return rows;
  }

  Edit search{"Search1"};
  StringGrid grid{"StringGrid1", 3, 2};
  RowFilter filter{search, grid, {0, 1}};
};

TEST_F(Catalogue, ShowsWhatAPlainScanOfNameAndCategoryFinds) {
  struct Case {
    const char* text;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {"", {1, 2, 3, 4, 5, 6, 7, 8}},  // nothing typed: every row, in order
      {"молоко", {1}},                 // lower case finds upper
      {"МОЛОЧ", {1, 2}},               // the category counts
      {"свекла", {3, 4}},              // Е finds Ё
      {"свёкла", {3, 4}},              // and Ё finds Е
      {"ЁЖ", {5}},                     // upper Ё finds upper Ё
      {"ежиков", {5}},
      {"3,2", {1}},  // digits and punctuation as they stand
      {"9%", {2}},
      {"313", {}},    // a number column is not searched
      {"MILK", {6}},  // Latin letters fold too
      {"ХЛі", {8}},   // і is no Russian letter: it is left as it is
      {"ХЛІ", {}},
      {"нет такого", {}},
      {" ", {1, 2, 4, 5, 6, 7, 8}},  // a blank is a character like any other
  };
  for (const Case& c : cases) {
    search.SetText(W(c.text));
    EXPECT_EQ(Shown(), PlainScan()) << c.text;
    EXPECT_EQ(Shown(), c.expected) << c.text;
    EXPECT_EQ(filter.active(), !std::string(c.text).empty()) << c.text;
  }
}

TEST_F(Catalogue, MapsPositionsAndRowsBothWays) {
  search.SetText(W("овощи"));
  ASSERT_EQ(filter.count(), 2);
  EXPECT_EQ(filter.at(0), 3);
  EXPECT_EQ(filter.at(1), 4);
  EXPECT_EQ(filter.at(2), -1);
  EXPECT_EQ(filter.position(4), 1);
  EXPECT_EQ(filter.position(1), -1);  // hidden
  EXPECT_EQ(filter.position(0), -1);  // the header is never a shown row

  search.SetText("");
  EXPECT_EQ(filter.count(), 8);
  EXPECT_EQ(filter.at(0), 1);
  EXPECT_EQ(filter.position(8), 7);
  EXPECT_EQ(filter.position(9), -1);
}

TEST_F(Catalogue, FollowsTheGridWhenItIsFilledAgain) {
  search.SetText(W("молоко"));
  ASSERT_EQ(Shown(), std::vector<int>{1});
  const uint64_t before = filter.revision();

  grid.SetRowCount(3);  // a refill: fewer rows, other texts
  grid.SetCell(1, 1, W("Гречка"));
  grid.SetCell(1, 2, W("Молоко козье"));
  EXPECT_EQ(Shown(), std::vector<int>{2});
  EXPECT_NE(filter.revision(), before);

  // Moving the current row changes nothing that is shown.
  const uint64_t settled = filter.revision();
  grid.SetRow(1);
  EXPECT_EQ(filter.revision(), settled);
}

TEST_F(Catalogue, CurrentRowIsTheOneTheSearchShows) {
  grid.SetRow(2);  // "Творог"
  struct Case {
    const char* text;
    int current;
  };
  const std::vector<Case> cases = {
      {"", 2},            // no search: the grid's own row, as it stands
      {"МОЛОЧ", 2},       // shown: stays
      {"свекла", 3},      // hidden: the first row shown
      {"нет такого", 0},  // nothing shown: no row
  };
  for (const Case& c : cases) {
    search.SetText(W(c.text));
    EXPECT_EQ(filter.current_row(), c.current) << c.text;
    EXPECT_EQ(grid.Row(), 2) << "the filter never moves the grid's row";
  }
}

TEST(ListFilter, ShowsTheItemsThatHoldTheSearch) {
  Edit search("Search1");
  ListBox list("ListBox1");
  for (const char* dish : {"СУП ОВОЩНОЙ", "ОМЛЕТ", "СУП-ПЮРЕ ГРИБНОЙ", "ЗЕЛЁНЫЙ САЛАТ"})
    list.Add(W(dish));
  RowFilter filter(search, list);
  list.SetItemIndex(1);

  EXPECT_EQ(filter.count(), 4);
  EXPECT_EQ(filter.current_row(), 1);

  search.SetText(W("суп"));
  ASSERT_EQ(filter.count(), 2);
  EXPECT_EQ(filter.at(0), 0);
  EXPECT_EQ(filter.at(1), 2);
  EXPECT_EQ(filter.current_row(), 0);  // ОМЛЕТ is hidden

  search.SetText(W("зеленый"));
  EXPECT_EQ(filter.at(0), 3);

  list.Clear();
  EXPECT_EQ(filter.count(), 0);
  EXPECT_EQ(filter.current_row(), -1);
}

}  // namespace
}  // namespace tarvela::ui
