// The dish window against the plain walk that defines what it shows: every
// dish of generated catalogues, computed here line by line with a walk over
// the whole ingredient catalogue and every cell parsed where it stands, must
// give the same cells, the same labels and the same errors.

#include <random>

#include "bluda/dish_figures.h"
#include "bluda_fixture.h"
#include "store/decimal.h"
#include "store/errors.h"
#include "store/text.h"

namespace tarvela::testing {
namespace {

using Grid = std::vector<std::vector<std::string>>;

struct Shown {
  Grid grid;
  std::vector<std::string> labels{6, "0"};  // Label8, 10, 17, 13, 11, 16
  std::string error;
};

std::string_view field_of(const RowView row, size_t f) {
  return f < row.size() ? row[f] : std::string_view();
}

// ShowBuf and CalcTotals for one dish row, step by step.
Shown walk(const TSpravRow& dish) {
  Shown shown;
  const std::vector<std::string> headers = {W("Категория"), W("Наименование"), W("Масса, г"),
                                            W("жиры"),      W("вода"),         W("углеводы"),
                                            W("белок"),     W("ККал")};
  Grid& g = shown.grid;
  g.push_back(headers);
  g.push_back(std::vector<std::string>(8));
  try {
    size_t lines = 0;  // a row of fewer than 4 fields is no dish: no lines, and the totals
    for (size_t p = 1; dish.size() >= 4 && p + 3 < dish.size(); p += 2) ++lines;
    if (lines > 0) g.resize(lines + 1, std::vector<std::string>(8));
    for (size_t j = 0; j < lines; ++j) {
      auto& cells = g[j + 1];
      const std::string& name = dish[1 + 2 * j];
      cells[1] = ru_upper(name);
      cells[2] = dish[2 + 2 * j];
      for (const RowView ingred : ingred_sprav) {
        if (ru_upper(field_of(ingred, 1)) != ru_upper(cells[1])) {
          cells[0] = "";
          for (int c = 3; c <= 7; ++c) cells[static_cast<size_t>(c)] = "0";
          continue;
        }
        const std::pair<int, size_t> sources[] = {{0, 0}, {3, 3}, {4, 7}, {5, 5}, {6, 4}, {7, 6}};
        for (auto [col, f] : sources)
          cells[static_cast<size_t>(col)] = dot_to_comma(field_of(ingred, f));
        if (!cells[2].empty()) {
          for (size_t c = 3; c <= 7; ++c) {
            const double scaled =
                fp_to_double(parse_decimal(cells[c]) / 100.0L * parse_decimal(cells[2]));
            cells[c] = format_hundredths(scaled);
          }
        }
        break;
      }
    }
    for (size_t c = 2; c <= 7; ++c)
      for (size_t r = 1; r < g.size(); ++r)
        if (g[r][c].empty()) g[r][c] = "0";
    std::string totals[6];
    for (size_t c = 2; c <= 7; ++c) {
      double sum = 0;
      for (size_t r = 1; r < g.size(); ++r) sum = fp_to_double(sum + parse_decimal(g[r][c]));
      totals[c - 2] = format_hundredths(sum);
    }
    shown.labels = {totals[0] + W("г."), totals[1], totals[2], totals[3], totals[4], totals[5]};
  } catch (const Exception& e) {
    shown.error = e.what();
  }
  return shown;
}

Shown on_screen(Tbludo_form& form, int item) {
  Shown shown;
  form.ListBox1.SetItemIndex(item);
  try {
    form.ListBox1Click();
  } catch (const Exception& e) {
    shown.error = e.what();
  }
  for (int r = 0; r < form.StringGrid1.RowCount(); ++r) {
    shown.grid.emplace_back();
    for (int c = 0; c < form.StringGrid1.ColCount(); ++c)
      shown.grid.back().push_back(form.StringGrid1.Cell(c, r));
  }
  shown.labels = {form.Label8.Caption(),  form.Label10.Caption(), form.Label17.Caption(),
                  form.Label13.Caption(), form.Label11.Caption(), form.Label16.Caption()};
  return shown;
}

std::string error_of(const DishFigures& figures) {
  try {
    figures.rethrow_if_failed();
  } catch (const Exception& e) {
    return e.what();
  }
  return "";
}

// Values as catalogues hold them, now and then one that is no number.
std::string value(std::mt19937_64& rng) {
  switch (rng() % 12) {
    case 0:
      return std::to_string(rng() % 1000) + "." + std::to_string(rng() % 100);
    case 1:
      return rng() % 20 == 0 ? "" : "1";
    case 2:
      return " " + std::to_string(rng() % 50) + " ";
    case 3:
      return std::to_string(rng() % 10) + "e" + std::to_string(rng() % 3);
    case 4:
      return rng() % 40 == 0 ? "x" : "0";
    case 5:
      return std::to_string(rng() % 100) + "," + std::to_string(rng() % 1000000000);
    default:
      return std::to_string(rng() % 900) + "," + std::to_string(rng() % 100);
  }
}

std::string mass(std::mt19937_64& rng) {
  switch (rng() % 10) {
    case 0:
      return "";
    case 1:
      return "0";
    case 2:
      return std::to_string(rng() % 50) + "," + std::to_string(rng() % 10);
    case 3:
      return rng() % 10 == 0 ? "1.5" : "-" + std::to_string(rng() % 20);
    default:
      return std::to_string(1 + rng() % 500);
  }
}

std::string name(std::mt19937_64& rng, int count) {
  static const std::string stems[] = {W("продукт"), W("ПРОДУКТ"), W("Ёж"), "milk",
                                      W("очень длинное название продукта")};
  return stems[rng() % 5] + " " + std::to_string(rng() % static_cast<unsigned>(count));
}

class DishWindowAgainstTheWalk : public BludaTest {};

TEST_F(DishWindowAgainstTheWalk, EveryDishShowsWhatTheWalkGives) {
  std::mt19937_64 rng(1234);
  for (int round = 0; round < 4; ++round) {
    const int names = 30 + round * 40;
    std::vector<TSpravRow> ingredients;
    for (int i = 0; i < names; ++i) {
      TSpravRow row = {W("Кат.") + std::to_string(i % 7), name(rng, names), "0"};
      for (int f = 3; f < 8; ++f) row.push_back(value(rng));
      ingredients.push_back(std::move(row));
    }
    ingred_sprav.assign(ingredients);
    std::vector<TSpravRow> dishes;
    for (int d = 0; d < 150; ++d) {
      TSpravRow row = {W("БЛЮДО ") + std::to_string(d)};
      const int lines = static_cast<int>(rng() % 40 == 0 ? 0 : rng() % 25);
      for (int l = 0; l < lines; ++l) {
        row.push_back(name(rng, names + 5));  // now and then one the catalogue lacks
        row.push_back(mass(rng));
      }
      for (const char* f : {"м", "5", "ТИП"}) row.push_back(W(f));
      if (rng() % 50 == 0) row.resize(2);  // no dish at all
      dishes.push_back(std::move(row));
    }
    bluda_sprav.assign(dishes);
    form->FormShow();
    int failed = 0;
    for (int i = 0; i < static_cast<int>(bluda_sprav.size()); ++i) {
      SCOPED_TRACE("round " + std::to_string(round) + ", dish " + std::to_string(i));
      const Shown expected = walk(bluda_sprav[static_cast<size_t>(i)].to_row());
      const Shown actual = on_screen(*form, i);
      ASSERT_EQ(actual.error, expected.error);
      ASSERT_EQ(actual.grid, expected.grid);
      ASSERT_EQ(actual.labels, expected.labels);
      // The totals alone, as the calculator computes them, come out the same.
      const std::optional<Dish> dish = dish_from_row(bluda_sprav[static_cast<size_t>(i)]);
      const DishFigures totals =
          dish_figures(dish ? *dish : Dish{}, ingredient_index(), FigureLines::Skipped);
      ASSERT_EQ(error_of(totals), expected.error);
      if (totals.ok()) {
        const tarvela::Totals& t = totals.totals;
        ASSERT_EQ(
            (std::vector<std::string>{t.mass, t.fat, t.water, t.carbohydrates, t.protein, t.kcal}),
            expected.labels);
      }
      if (!expected.error.empty()) ++failed;
      // The catalogue changed behind the window's back, a name or a value, is
      // seen at the next dish.
      if (i % 37 == 36) ingred_sprav.set_field(rng() % ingred_sprav.size(), 1, name(rng, names));
      if (i % 11 == 10)
        ingred_sprav.set_field(rng() % ingred_sprav.size(), 3 + rng() % 5, value(rng));
    }
    EXPECT_GT(failed, 0);  // the errors were reached too
    EXPECT_LT(failed, 75);
  }
}

// Which text a failing line names: each column reads its value before the mass.
TEST_F(DishWindowAgainstTheWalk, AFailingLineStopsAtTheSameCellWithTheSameText) {
  ingred_sprav.assign({{"A", "A", "0", "x", "1", "1", "1", "1"},
                       {"B", "B", "0", "1", "1", "1", "1", "1"},
                       {"C", "C", "0", "1", "1", "1", "y", "1"}});
  bluda_sprav.assign({{"D1", "A", "1.5", "m", "1", "T"},
                      {"D2", "B", "1.5", "m", "1", "T"},
                      {"D3", "B", "2", "C", "-", "m", "1", "T"},
                      {"D4", "C", "3", "m", "1", "T"}});
  form->FormShow();
  const char* errors[] = {"'x' is", "'1.5' is", "'-' is", "'y' is"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Shown expected = walk(bluda_sprav[static_cast<size_t>(i)].to_row());
    const Shown actual = on_screen(*form, i);
    EXPECT_EQ(actual.error.substr(0, std::string(errors[i]).size()), errors[i]);
    EXPECT_EQ(actual.error, expected.error);
    EXPECT_EQ(actual.grid, expected.grid);
    EXPECT_EQ(actual.labels, expected.labels);
  }
}

}  // namespace
}  // namespace tarvela::testing
