// The calculator's show: the ingredient table filled from the catalogue and
// every dish's figures computed, at catalogue sizes well
// beyond the starting data (100,000 ingredients, dishes of 5 to 15 lines,
// names of two to four words). The first showing of fresh windows is timed
// apart from a showing again.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include "calc/calc_unit.h"
#include "calc/headless_windows.h"
#include "catalogues.h"
#include "store/literal.h"
#include "store/tables.h"

namespace tarvela {
namespace {

constexpr int kIngredients = 100'000;

void make_catalogues(int dishes) {
  bench::make_catalogues(kIngredients, dishes);
}

bool filled(int dishes) {
  return calc_form->StringGrid1.RowCount() == kIngredients + 1 &&
         calc_form->StringGrid2.RowCount() == dishes + 1 && calc_form->StringGrid2.Enabled() &&
         !calc_form->StringGrid2.Cell(2, dishes).empty();
}

// The first showing after start: fresh windows over catalogues as newly read,
// nothing computed or indexed yet.
void BM_FirstShowing(benchmark::State& state) {
  const int dishes = static_cast<int>(state.range(0));
  make_catalogues(dishes);
  std::optional<HeadlessWindows> windows;
  for (auto _ : state) {
    state.PauseTiming();
    windows.reset();
    ingred_sprav.set_field(0, 3, ingred_sprav[0][3]);
    if (!bluda_sprav.empty()) bluda_sprav.set_field(0, 0, bluda_sprav[0][0]);
    windows.emplace();
    state.ResumeTiming();
    calc_form->FormShow();
  }
  if (!filled(dishes)) state.SkipWithError("the tables were not filled");
  state.counters["dishes"] = dishes;
}

// Shown again with nothing changed in between.
void BM_ShowingAgain(benchmark::State& state) {
  const int dishes = static_cast<int>(state.range(0));
  make_catalogues(dishes);
  HeadlessWindows windows;
  calc_form->FormShow();
  for (auto _ : state) calc_form->FormShow();
  if (!filled(dishes)) state.SkipWithError("the tables were not filled");
  state.counters["dishes"] = dishes;
}

// Shown again after one dish was edited: that dish is computed again.
void BM_ShowingAfterADishEdit(benchmark::State& state) {
  const int dishes = static_cast<int>(state.range(0));
  make_catalogues(dishes);
  HeadlessWindows windows;
  calc_form->FormShow();
  int edit = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bluda_sprav.set_field(0, 2, std::to_string(1 + edit++ % 400));
    state.ResumeTiming();
    calc_form->FormShow();
  }
  if (!filled(dishes)) state.SkipWithError("the tables were not filled");
  state.counters["dishes"] = dishes;
}

// Shown again after an ingredient was edited: every dish may use it.
void BM_ShowingAfterAnIngredientEdit(benchmark::State& state) {
  const int dishes = static_cast<int>(state.range(0));
  make_catalogues(dishes);
  HeadlessWindows windows;
  calc_form->FormShow();
  for (auto _ : state) {
    state.PauseTiming();
    ingred_sprav.set_field(0, 3, ingred_sprav[0][3]);
    state.ResumeTiming();
    calc_form->FormShow();
  }
  if (!filled(dishes)) state.SkipWithError("the tables were not filled");
  state.counters["dishes"] = dishes;
}

BENCHMARK(BM_FirstShowing)->Arg(0)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowingAgain)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowingAfterADishEdit)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowingAfterAnIngredientEdit)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvela

BENCHMARK_MAIN();
