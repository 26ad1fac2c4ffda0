// The real windows through their Qt views (offscreen platform) on catalogues of
// 100,000 ingredients and 20,000 dishes: a click on a dish until the dish
// window is painted, and the calculator's opening, first in fresh windows and
// then again with nothing changed. Each runs until the last paint event, and
// has as its baseline a repaint of every widget of the same window with
// nothing changed, in the same run. The first opening comes after the
// catalogues were changed, as a fresh start has read them: it builds the
// ingredient index.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QTest>
#include <optional>
#include <string>

#include "calc/headless_windows.h"
#include "catalogues.h"
#include "painted.h"
#include "qt/view.h"
#include "qt_bench_main.h"
#include "store/literal.h"
#include "store/tables.h"

namespace tarvela {
namespace {

using Catalogues = bench::ScopedCatalogues;

// The catalogues as a fresh start has them: nothing built over them yet.
void as_newly_loaded() {
  ingred_sprav.set_field(0, 3, ingred_sprav[0][3]);
  bluda_sprav.set_field(0, 0, bluda_sprav[0][0]);
}

// A window opened as its modal show opens it, without running its loop: its
// show handler, the view brought up to the model, shown and painted.
QWidget* open(ui::Form& form) {
  qt::dispatch([&form] {
    if (form.OnShow) form.OnShow();
  });
  qt::View& view = qt::view_of(form);
  view.sync(true);
  view.widget()->show();
  bench::process_until_painted();
  return view.widget();
}

void repaint_unchanged(benchmark::State& state, QWidget* window) {
  for (auto _ : state) bench::repaint_everything(window);
}

// A click on one of the first dishes of the list, until the window is painted.
void BM_DishClick(benchmark::State& state) {
  Catalogues catalogues;
  HeadlessWindows windows;
  QWidget* window = open(*bludo_form);
  auto* list = window->findChild<QListView*>("ListBox1");
  int row = 0;
  for (auto _ : state) {
    const QRect item = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    bench::process_until_painted();
    row = (row + 1) % 10;
  }
  if (bludo_form->ListBox1.ItemIndex() < 0) state.SkipWithError("no dish was chosen");
  qt::destroy_views();
}
BENCHMARK(BM_DishClick)->Unit(benchmark::kMillisecond);

// The same clicks on the window's model alone, without the views: what of
// the click is the window's own computing.
void BM_DishClickWindowLogic(benchmark::State& state) {
  Catalogues catalogues;
  HeadlessWindows windows;
  bludo_form->FormShow();
  int row = 0;
  for (auto _ : state) {
    bludo_form->ListBox1.UserSelect(row);
    row = (row + 1) % 10;
  }
}
BENCHMARK(BM_DishClickWindowLogic)->Unit(benchmark::kMillisecond);

void BM_DishWindowUnchangedRepaint(benchmark::State& state) {
  Catalogues catalogues;
  HeadlessWindows windows;
  QWidget* window = open(*bludo_form);
  QTest::mouseClick(window->findChild<QListView*>("ListBox1")->viewport(), Qt::LeftButton, {},
                    {10, 5});
  bench::process_until_painted();
  repaint_unchanged(state, window);
  qt::destroy_views();
}
BENCHMARK(BM_DishWindowUnchangedRepaint)->Unit(benchmark::kMillisecond);

// The calculator opened for the first time: windows and views made afresh.
void BM_CalcOpenFirst(benchmark::State& state) {
  Catalogues catalogues;
  std::optional<HeadlessWindows> windows;
  for (auto _ : state) {
    state.PauseTiming();
    qt::destroy_views();
    windows.reset();
    as_newly_loaded();
    windows.emplace();
    state.ResumeTiming();
    open(*calc_form);
  }
  qt::destroy_views();
}
BENCHMARK(BM_CalcOpenFirst)->Unit(benchmark::kMillisecond)->Iterations(5);

// Closed and opened again with nothing changed.
void BM_CalcOpenAgain(benchmark::State& state) {
  Catalogues catalogues;
  HeadlessWindows windows;
  QWidget* window = open(*calc_form);
  for (auto _ : state) {
    window->hide();
    open(*calc_form);
  }
  qt::destroy_views();
}
BENCHMARK(BM_CalcOpenAgain)->Unit(benchmark::kMillisecond)->Iterations(10);

// The calculator's show handler alone, in fresh windows and again with
// nothing changed: what of the opening is the window's own computing.
void BM_CalcShowWindowLogicFirst(benchmark::State& state) {
  Catalogues catalogues;
  std::optional<HeadlessWindows> windows;
  for (auto _ : state) {
    state.PauseTiming();
    windows.reset();
    as_newly_loaded();
    windows.emplace();
    state.ResumeTiming();
    calc_form->FormShow();
  }
}
BENCHMARK(BM_CalcShowWindowLogicFirst)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CalcShowWindowLogic(benchmark::State& state) {
  Catalogues catalogues;
  HeadlessWindows windows;
  calc_form->FormShow();
  for (auto _ : state) calc_form->FormShow();
}
BENCHMARK(BM_CalcShowWindowLogic)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CalcUnchangedRepaint(benchmark::State& state) {
  Catalogues catalogues;
  HeadlessWindows windows;
  repaint_unchanged(state, open(*calc_form));
  qt::destroy_views();
}
BENCHMARK(BM_CalcUnchangedRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvela

int main(int argc, char** argv) {
  return tarvela::bench::run_qt_benchmarks(argc, argv);
}
