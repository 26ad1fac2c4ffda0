// Showing the ingredient window with a large catalogue: FormShow rewrites the
// whole grid, and the view must follow without an object per cell.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QFont>
#include <QTableView>
#include <string>

#include "ingred/ingred_unit.h"
#include "qt/view.h"
#include "qt_bench_main.h"
#include "store/literal.h"
#include "store/tables.h"
#include "ui/scoped_form.h"

namespace tarvela {
namespace {

constexpr int kIngredients = 100'000;

std::string num(int i, int scale) {
  return std::to_string(i % scale) + "," + std::to_string(i % 97);
}

// Names long enough to live on the heap, as real ones do.
void make_catalogue(int n) {
  static const std::string categories[] = {
      std::string("Молочные продукты"_cp), std::string("Крупы и злаки"_cp),
      std::string("Овощи и зелень"_cp), std::string("Мясо и птица"_cp)};
  std::vector<TSpravRow> rows;
  rows.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    rows.push_back({categories[i % 4], std::string("Ингредиент номер "_cp) + std::to_string(i), "0",
                    num(i, 40), num(i, 30), num(i, 80), std::to_string(i % 900), num(i, 99)});
  }
  ingred_sprav.assign(rows);
}

size_t heap_in_use() {
  return mallinfo2().uordblks;
}

struct Window {
  ui::ScopedForm<Tingred_form> form{ingred_form};
  Window() { make_catalogue(kIngredients); }
  ~Window() {
    qt::destroy_views();
    ingred_sprav.clear();
  }
};

void BM_IngredFormShow(benchmark::State& state) {
  Window w;
  for (auto _ : state) {
    ingred_form->FormShow();
    benchmark::DoNotOptimize(ingred_form->StringGrid1.RowCount());
  }
  state.counters["rows"] = ingred_form->StringGrid1.RowCount() - 1;
}
BENCHMARK(BM_IngredFormShow)->Unit(benchmark::kMillisecond);

// The view's part alone: the grid adapter's reset and the table's repaint.
void BM_IngredViewSync(benchmark::State& state) {
  Window w;
  qt::View& view = qt::view_of(*ingred_form);
  view.widget()->show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    state.PauseTiming();
    ingred_form->FormShow();
    state.ResumeTiming();
    view.sync();
    QCoreApplication::processEvents();  // layout and paint of the visible rows
  }
}
BENCHMARK(BM_IngredViewSync)->Unit(benchmark::kMillisecond);

// What the user waits for: FormShow, the sync, the first paint.
void BM_IngredFormShowAndSync(benchmark::State& state) {
  Window w;
  qt::View& view = qt::view_of(*ingred_form);
  view.widget()->show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    ingred_form->FormShow();
    view.sync();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_IngredFormShowAndSync)->Unit(benchmark::kMillisecond);

// Heap the view holds for the listed catalogue, beyond the grid's own texts.
void BM_IngredViewHeap(benchmark::State& state) {
  Window w;
  ingred_form->FormShow();
  const size_t before = heap_in_use();
  for (auto _ : state) {
    qt::View& view = qt::view_of(*ingred_form);
    view.sync(true);
    view.widget()->show();
    QCoreApplication::processEvents();
    state.PauseTiming();
    state.counters["view_heap_kB"] = static_cast<double>(heap_in_use() - before) / 1024.0;
    state.counters["bytes_per_row"] = static_cast<double>(heap_in_use() - before) / kIngredients;
    qt::destroy_views();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_IngredViewHeap)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tarvela

int main(int argc, char** argv) {
  return tarvela::bench::run_qt_benchmarks(argc, argv);
}
