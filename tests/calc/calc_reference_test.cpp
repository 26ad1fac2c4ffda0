// The tables a showing fills, against the plain reading of what they hold:
// the ingredient table the catalogue's texts, and each dish row the dish
// window's labels turned into values per 100 g, the mass read anew for every
// column.

#include <gtest/gtest.h>

#include <random>

#include "calc_fixture.h"
#include "store/decimal.h"

namespace tarvela::testing {
namespace {

std::vector<std::string> expected_dish_row(int item) {
  bludo_form->ListBox1.SetItemIndex(item);
  bludo_form->ListBox1Click();
  std::vector<std::string> row = {bludo_form->Edit1.Text(), "100"};
  for (const ui::Label* label : {&bludo_form->Label10, &bludo_form->Label17, &bludo_form->Label13,
                                 &bludo_form->Label11, &bludo_form->Label16}) {
    const std::string& caption = bludo_form->Label8.Caption();
    const long double m = parse_decimal(caption.substr(0, caption.size() - 2));
    const long double v = parse_decimal(label->Caption());
    row.push_back(m == 0 ? "0" : format_hundredths(fp_div(fp_check(v * 100.0L), m)));
  }
  return row;
}

std::vector<std::string> cells(const ui::StringGrid& grid, int row) {
  std::vector<std::string> out;
  for (int c = 0; c < grid.ColCount(); ++c) out.push_back(grid.Cell(c, row));
  return out;
}

std::string value(std::mt19937_64& rng) {
  return rng() % 9 == 0 ? std::to_string(rng() % 5)
                        : std::to_string(rng() % 90) + "," + std::to_string(rng() % 1000);
}

// Catalogues of n ingredients and d dishes, some of no mass.
void make_catalogues(std::mt19937_64& rng, int n, int d) {
  std::vector<TSpravRow> ingredients;
  for (int i = 0; i < n; ++i)
    ingredients.push_back({W("Кат ") + std::to_string(i % 5), W("Продукт ") + std::to_string(i),
                           "0", value(rng), value(rng), value(rng), value(rng), value(rng)});
  ingred_sprav.assign(ingredients);
  std::vector<TSpravRow> dishes;
  for (int k = 0; k < d; ++k) {
    TSpravRow row = {W("Блюдо ") + std::to_string(k)};
    const int lines = static_cast<int>(rng() % 8);
    for (int l = 0; l < lines; ++l) {
      row.push_back(W("продукт ") + std::to_string(rng() % static_cast<unsigned>(n)));
      row.push_back(rng() % 10 == 0 ? "0" : value(rng));
    }
    row.insert(row.end(), {"", "1", ""});
    dishes.push_back(std::move(row));
  }
  bluda_sprav.assign(dishes);
}

class CalcAgainstReference : public CalcTest {};

TEST_F(CalcAgainstReference, EveryShowingFillsTheTablesAsThePlainReadingGives) {
  std::mt19937_64 rng(99);
  // Larger, smaller, larger again: rows an earlier showing filled never show through.
  for (auto [n, d] : {std::pair{60, 80}, std::pair{20, 10}, std::pair{90, 120}}) {
    SCOPED_TRACE(std::to_string(n) + " ingredients, " + std::to_string(d) + " dishes");
    make_catalogues(rng, n, d);
    form->ShowModal();
    ASSERT_TRUE(fakes.messages->shown.empty());

    ASSERT_EQ(form->StringGrid1.RowCount(), n + 1);
    for (int i = 0; i < n; ++i) {
      const RowView f = ingred_sprav[static_cast<size_t>(i)];
      ASSERT_EQ(cells(form->StringGrid1, i + 1),
                (std::vector<std::string>{std::string(f[0]), std::string(f[1]), std::string(f[3]),
                                          std::string(f[7]), std::string(f[5]), std::string(f[4]),
                                          std::string(f[6])}));
    }
    EXPECT_EQ(form->StringGrid1.Row(), 1);

    ASSERT_EQ(form->StringGrid2.RowCount(), d + 1);
    const std::vector<std::vector<std::string>> shown = [&, d = d] {
      std::vector<std::vector<std::string>> rows;
      for (int i = 0; i < d; ++i) rows.push_back(cells(form->StringGrid2, i + 1));
      return rows;
    }();
    for (int i = 0; i < d; ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(shown[static_cast<size_t>(i)], expected_dish_row(i));
    }
  }
}

}  // namespace
}  // namespace tarvela::testing
