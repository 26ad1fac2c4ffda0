// The calculator's show: the ingredient table filled from the catalogue and
// every dish computed through the hidden dish window, at catalogue sizes well
// beyond the starting data.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bluda/bluda_unit.h"
#include "calc/calc_unit.h"
#include "calc/headless_windows.h"
#include "store/literal.h"
#include "store/tables.h"

namespace tarvela {
namespace {

constexpr int kIngredients = 100'000;
constexpr int kLinesPerDish = 10;

// A small deterministic generator, so that every run measures the same catalogues.
struct Lcg {
  uint64_t state = 0x2545F4914F6CDD1DULL;
  uint32_t next(uint32_t bound) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>((state >> 33) % bound);
  }
};

std::string decimal(Lcg& rng, uint32_t whole) {
  return std::to_string(rng.next(whole)) + "," + std::to_string(rng.next(100));
}

std::string ingredient_name(int i) {
  return std::string("ПРОДУКТ "_cp) + std::to_string(i);
}

void make_catalogues(int dishes) {
  Lcg rng;
  std::vector<TSpravRow> ingredients;
  ingredients.reserve(kIngredients);
  for (int i = 0; i < kIngredients; ++i)
    ingredients.push_back({std::string("Категория "_cp) + std::to_string(i % 40),
                           ingredient_name(i), "0", decimal(rng, 40), decimal(rng, 30),
                           decimal(rng, 80), std::to_string(rng.next(900)), decimal(rng, 100)});
  ingred_sprav.assign(std::move(ingredients));

  std::vector<TSpravRow> rows;
  rows.reserve(static_cast<size_t>(dishes));
  for (int d = 0; d < dishes; ++d) {
    TSpravRow row{std::string("БЛЮДО "_cp) + std::to_string(d)};
    for (int l = 0; l < kLinesPerDish; ++l) {
      row.push_back(ingredient_name(static_cast<int>(rng.next(kIngredients))));
      row.push_back(std::to_string(1 + rng.next(500)));
    }
    row.push_back(std::string("Варить."_cp));
    row.push_back(std::to_string(5 + rng.next(120)));
    row.push_back(std::string("ТИП "_cp) + std::to_string(d % 12));
    rows.push_back(std::move(row));
  }
  bluda_sprav.assign(std::move(rows));
}

using Windows = HeadlessWindows;

bool filled(int dishes) {
  return calc_form->StringGrid1.RowCount() == kIngredients + 1 &&
         calc_form->StringGrid2.RowCount() == dishes + 1 && calc_form->StringGrid2.Enabled() &&
         !calc_form->StringGrid2.Cell(2, dishes).empty();
}

// Showing again with the catalogues unchanged since the last showing.
void BM_FormShow(benchmark::State& state) {
  const int dishes = static_cast<int>(state.range(0));
  make_catalogues(dishes);
  Windows windows;
  for (auto _ : state) calc_form->FormShow();
  if (!filled(dishes)) state.SkipWithError("the tables were not filled");
  state.counters["dishes"] = dishes;
}

// The first showing after both catalogues changed: every lookup the dish
// window keeps over them is built again.
void BM_FormShowAfterEdits(benchmark::State& state) {
  const int dishes = static_cast<int>(state.range(0));
  make_catalogues(dishes);
  Windows windows;
  for (auto _ : state) {
    state.PauseTiming();
    ingred_sprav.set_field(0, 3, ingred_sprav[0][3]);
    bluda_sprav.set_field(0, 0, bluda_sprav[0][0]);
    state.ResumeTiming();
    calc_form->FormShow();
  }
  if (!filled(dishes)) state.SkipWithError("the tables were not filled");
  state.counters["dishes"] = dishes;
}

// The dish window's share of the show: its show, then each dish selected and computed.
void BM_DishWindowAlone(benchmark::State& state) {
  const int dishes = static_cast<int>(state.range(0));
  make_catalogues(dishes);
  Windows windows;
  for (auto _ : state) {
    bludo_form->FormShow();
    for (int i = 0; i < bludo_form->ListBox1.Count(); ++i) {
      bludo_form->ListBox1.SetItemIndex(i);
      bludo_form->ListBox1Click();
    }
    benchmark::DoNotOptimize(bludo_form->Label8.Caption());
  }
  state.counters["dishes"] = dishes;
}

BENCHMARK(BM_FormShow)->Arg(0)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormShowAfterEdits)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DishWindowAlone)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvela

BENCHMARK_MAIN();
