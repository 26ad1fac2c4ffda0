// The dish window over generated catalogues of up to 100,000 ingredients and
// 20,000 dishes of 20 lines, names of two to four words: showing one dish
// (what a click on the list and every dish of the calculator's table cost),
// the first dish after start, and filling the window on show.

#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <string>

#include "bluda/bluda_unit.h"
#include "names.h"
#include "store/literal.h"
#include "store/tables.h"

namespace {

using namespace tarvela;

constexpr int kDishes = 20'000;
constexpr int kLines = 20;

std::string ingredient_name(int i) {
  return bench::realistic_name_numbered(i);
}

std::string decimal(std::mt19937& rng, int max_hundredths) {
  const int v = std::uniform_int_distribution<int>(0, max_hundredths)(rng);
  std::string text = std::to_string(v / 100);
  if (v % 100) text += "," + std::to_string(100 + v % 100).substr(1);
  return text;
}

void make_catalogues(int ingredients) {
  std::mt19937 rng(20240601);
  std::vector<TSpravRow> rows;
  rows.reserve(static_cast<size_t>(ingredients));
  for (int i = 0; i < ingredients; ++i) {
    rows.push_back({std::string("Категория "_cp) + std::to_string(i % 40), ingredient_name(i), "0",
                    decimal(rng, 9000), decimal(rng, 4000), decimal(rng, 9000), decimal(rng, 90000),
                    decimal(rng, 9900)});
  }
  ingred_sprav.assign(rows);

  std::uniform_int_distribution<int> pick(0, ingredients - 1);
  std::vector<TSpravRow> dishes;
  dishes.reserve(kDishes);
  for (int d = 0; d < kDishes; ++d) {
    TSpravRow dish{std::string("БЛЮДО "_cp) + std::to_string(d)};
    for (int l = 0; l < kLines; ++l) {
      // Names as users type them: the dish row holds them upper-cased.
      std::string name = ingredient_name(pick(rng));
      for (char& c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 224) c = static_cast<char>(b - 32);
      }
      dish.push_back(std::move(name));
      dish.push_back(std::to_string(std::uniform_int_distribution<int>(1, 500)(rng)));
    }
    dish.push_back(std::string("Смешать, варить, подать горячим."_cp));
    dish.push_back("30");
    dish.push_back(std::string("ТИП "_cp) + std::to_string(d % 15));
    dishes.push_back(std::move(dish));
  }
  bluda_sprav.assign(dishes);
}

// One dish after another, as the list's clicks and the calculator show them.
void BM_ListBox1Click(benchmark::State& state) {
  make_catalogues(static_cast<int>(state.range(0)));
  Tbludo_form form;
  form.FormShow();
  form.ListBox1.SetItemIndex(0);
  form.ListBox1Click();  // the indexes are built once per catalogue revision
  if (form.StringGrid1.RowCount() != kLines + 1 || form.StringGrid1.Cell(0, 1).empty())
    state.SkipWithError("the dish's lines do not match the ingredient catalogue");
  int item = 0;
  for (auto _ : state) {
    item = (item + 7919) % kDishes;
    form.ListBox1.SetItemIndex(item);
    form.ListBox1Click();
    benchmark::DoNotOptimize(form.Label16.Caption().data());
  }
  state.SetLabel(std::to_string(state.range(0)) + " ingredients, 20000 dishes of 20 lines");
}
BENCHMARK(BM_ListBox1Click)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// The first dish shown after start: a fresh window over catalogues it has
// not seen, its show, then a click on the first dish.
void BM_FirstDishAfterStart(benchmark::State& state) {
  make_catalogues(100'000);
  std::optional<Tbludo_form> form;
  for (auto _ : state) {
    state.PauseTiming();
    form.reset();
    ingred_sprav.set_field(0, 3, ingred_sprav[0][3]);  // as newly loaded
    bluda_sprav.set_field(0, 0, bluda_sprav[0][0]);
    form.emplace();
    state.ResumeTiming();
    form->FormShow();
    form->ListBox1.SetItemIndex(0);
    form->ListBox1Click();
  }
  if (form->StringGrid1.RowCount() != kLines + 1 || form->StringGrid1.Cell(0, 1).empty())
    state.SkipWithError("the dish's lines do not match the ingredient catalogue");
}
BENCHMARK(BM_FirstDishAfterStart)->Unit(benchmark::kMillisecond);

// The first dish shown after the ingredient catalogue changed: the index is rebuilt.
void BM_ListBox1ClickAfterIngredientChange(benchmark::State& state) {
  make_catalogues(static_cast<int>(state.range(0)));
  Tbludo_form form;
  form.FormShow();
  int item = 0;
  for (auto _ : state) {
    ingred_sprav.set_field(0, 3, item % 2 ? "1" : "2");
    item = (item + 7919) % kDishes;
    form.ListBox1.SetItemIndex(item);
    form.ListBox1Click();
  }
}
BENCHMARK(BM_ListBox1ClickAfterIngredientChange)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

// The window's show: the dish list and the type box from 20,000 dishes.
void BM_FormShow(benchmark::State& state) {
  make_catalogues(100'000);
  Tbludo_form form;
  form.FormShow();
  for (auto _ : state) {
    form.FormShow();
    benchmark::DoNotOptimize(form.ListBox1.Count());
  }
}
BENCHMARK(BM_FormShow)->Unit(benchmark::kMillisecond);

// The show after a dish was saved: the type list is walked again.
void BM_FormShowAfterDishChange(benchmark::State& state) {
  make_catalogues(100'000);
  Tbludo_form form;
  form.FormShow();
  for (auto _ : state) {
    bluda_sprav.set_field(0, 1, bluda_sprav[0][1]);
    form.FormShow();
  }
}
BENCHMARK(BM_FormShowAfterDishChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
