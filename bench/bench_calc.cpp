// The calculator's show: the ingredient table filled from the catalogue and
// every dish computed through the hidden dish window, at catalogue sizes well
// beyond the starting data (100,000 ingredients, dishes of 5 to 15 lines,
// names of two to four words). The first showing of fresh windows is timed
// apart from a showing again.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include "bluda/bluda_unit.h"
#include "calc/calc_unit.h"
#include "calc/headless_windows.h"
#include "names.h"
#include "store/literal.h"
#include "store/tables.h"

namespace tarvela {
namespace {

constexpr int kIngredients = 100'000;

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

void make_catalogues(int dishes) {
  Lcg rng;
  std::vector<TSpravRow> ingredients;
  ingredients.reserve(kIngredients);
  for (int i = 0; i < kIngredients; ++i)
    ingredients.push_back({std::string("Категория "_cp) + std::to_string(i % 40),
                           bench::realistic_name_numbered(i), "0", decimal(rng, 40),
                           decimal(rng, 30), decimal(rng, 80), std::to_string(rng.next(900)),
                           decimal(rng, 100)});
  ingred_sprav.assign(std::move(ingredients));

  std::vector<TSpravRow> rows;
  rows.reserve(static_cast<size_t>(dishes));
  for (int d = 0; d < dishes; ++d) {
    TSpravRow row{bench::realistic_name_numbered(d * 7 + 3)};
    const uint32_t lines = 5 + rng.next(11);
    for (uint32_t l = 0; l < lines; ++l) {
      row.push_back(bench::realistic_name_numbered(static_cast<int>(rng.next(kIngredients))));
      row.push_back(std::to_string(1 + rng.next(500)));
    }
    row.push_back(std::string("Варить."_cp));
    row.push_back(std::to_string(5 + rng.next(120)));
    row.push_back(std::string("ТИП "_cp) + std::to_string(d % 12));
    rows.push_back(std::move(row));
  }
  bluda_sprav.assign(std::move(rows));
}

bool filled(int dishes) {
  return calc_form->StringGrid1.RowCount() == kIngredients + 1 &&
         calc_form->StringGrid2.RowCount() == dishes + 1 && calc_form->StringGrid2.Enabled() &&
         !calc_form->StringGrid2.Cell(2, dishes).empty();
}

// The first showing after start: fresh windows, nothing computed yet.
void BM_FirstShowing(benchmark::State& state) {
  const int dishes = static_cast<int>(state.range(0));
  make_catalogues(dishes);
  std::optional<HeadlessWindows> windows;
  for (auto _ : state) {
    state.PauseTiming();
    windows.reset();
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

// The dish window's share of a first showing: its show, then each dish selected and computed.
void BM_DishWindowAlone(benchmark::State& state) {
  const int dishes = static_cast<int>(state.range(0));
  make_catalogues(dishes);
  HeadlessWindows windows;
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

BENCHMARK(BM_FirstShowing)->Arg(0)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowingAgain)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowingAfterADishEdit)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowingAfterAnIngredientEdit)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DishWindowAlone)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvela

BENCHMARK_MAIN();
