// The nutrition core over the calculator's catalogues (100,000 ingredients,
// 20,000 dishes of 5 to 15 lines, names of two to four words): building the
// ingredient index, and every dish's figures and values per 100 g as the
// calculator lists them. The baseline is the plain computation of the same
// per-100-g rows: each ingredient's values read once into a hash map by
// folded name, each dish's lines looked up, scaled and summed, with none of
// the texts the dish window shows.

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <unordered_map>

#include "bluda/dish.h"
#include "bluda/dish_figures.h"
#include "bluda/nutrition.h"
#include "catalogues.h"
#include "store/decimal.h"
#include "store/rows.h"
#include "store/tables.h"
#include "store/text.h"

namespace tarvela {
namespace {

using Catalogues = bench::ScopedCatalogues;

void BM_IngredientIndex(benchmark::State& state) {
  Catalogues catalogues;
  for (auto _ : state) {
    IngredientIndex index(ingred_sprav);
    benchmark::DoNotOptimize(index);
  }
}
BENCHMARK(BM_IngredientIndex)->Unit(benchmark::kMillisecond);

void BM_DishesFromRows(benchmark::State& state) {
  Catalogues catalogues;
  for (auto _ : state)
    for (const RowView row : bluda_sprav) benchmark::DoNotOptimize(dish_from_row(row));
}
BENCHMARK(BM_DishesFromRows)->Unit(benchmark::kMillisecond);

// What the calculator's show computes for its dish table: the totals alone.
void BM_EveryDishPer100g(benchmark::State& state) {
  Catalogues catalogues;
  const IngredientIndex& index = ingredient_index();
  for (auto _ : state) {
    for (const RowView row : bluda_sprav) {
      const DishFigures figures = dish_figures(*dish_from_row(row), index, FigureLines::Skipped);
      benchmark::DoNotOptimize(dish_per_100g(figures.amounts));
    }
  }
}
BENCHMARK(BM_EveryDishPer100g)->Unit(benchmark::kMillisecond);

// Every dish with its lines' texts, as the dish window shows one.
void BM_EveryDishWithItsLines(benchmark::State& state) {
  Catalogues catalogues;
  const IngredientIndex& index = ingredient_index();
  for (auto _ : state)
    for (const RowView row : bluda_sprav)
      benchmark::DoNotOptimize(dish_figures(*dish_from_row(row), index));
}
BENCHMARK(BM_EveryDishWithItsLines)->Unit(benchmark::kMillisecond);

void BM_EveryDishPer100gPlainBaseline(benchmark::State& state) {
  Catalogues catalogues;
  std::unordered_map<std::string, std::array<double, 5>> values;
  for (const RowView row : ingred_sprav) {
    std::array<double, 5> v{};
    const IngredField fields[] = {IngredField::Fat, IngredField::Water, IngredField::Carbohydrates,
                                  IngredField::Protein, IngredField::Kcal};
    for (size_t k = 0; k < 5; ++k)
      v[k] = static_cast<double>(parse_decimal(ingred_field(row, fields[k])));
    values.try_emplace(ru_upper(ingred_field(row, IngredField::Name)), v);
  }
  std::string key;
  for (auto _ : state) {
    for (const RowView row : bluda_sprav) {
      double mass = 0;
      std::array<double, 5> sums{};
      for (size_t line = 0; line < dish_line_count(row); ++line) {
        const double m = static_cast<double>(parse_decimal(dish_line_mass(row, line)));
        mass += m;
        assign_ru_upper(key, dish_line_name(row, line));
        const auto it = values.find(key);
        if (it == values.end()) continue;
        for (size_t k = 0; k < 5; ++k) sums[k] += it->second[k] / 100 * m;
      }
      std::array<std::string, 5> per_100g;
      for (size_t k = 0; k < 5; ++k) per_100g[k] = format_hundredths(sums[k] * 100 / mass);
      benchmark::DoNotOptimize(per_100g);
    }
  }
}
BENCHMARK(BM_EveryDishPer100gPlainBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvela

BENCHMARK_MAIN();
