// The real windows through their Qt views (offscreen platform) on catalogues of
// 100,000 ingredients and 20,000 dishes: a click on a dish until the dish
// window is painted, and the calculator's opening, first in fresh windows and
// then again with nothing changed. Each has as its baseline a full repaint of
// the same window with nothing changed, in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "calc/headless_windows.h"
#include "names.h"
#include "qt/view.h"
#include "qt_bench_main.h"
#include "store/literal.h"
#include "store/tables.h"

namespace tarvela {
namespace {

constexpr int kIngredients = 100'000;
constexpr int kDishes = 20'000;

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

void make_catalogues() {
  Lcg rng;
  std::vector<TSpravRow> ingredients;
  std::vector<std::string> names;
  ingredients.reserve(kIngredients);
  names.reserve(kIngredients);
  for (int i = 0; i < kIngredients; ++i) {
    names.push_back(bench::realistic_name_numbered(i));
    ingredients.push_back({std::string("Категория "_cp) + std::to_string(i % 40), names.back(), "0",
                           decimal(rng, 40), decimal(rng, 30), decimal(rng, 80),
                           std::to_string(rng.next(900)), decimal(rng, 100)});
  }
  ingred_sprav.assign(std::move(ingredients));

  std::vector<TSpravRow> rows;
  rows.reserve(kDishes);
  for (int d = 0; d < kDishes; ++d) {
    TSpravRow row{bench::realistic_name_numbered(d)};
    const uint32_t lines = 5 + rng.next(11);
    for (uint32_t l = 0; l < lines; ++l) {
      row.push_back(names[rng.next(kIngredients)]);
      row.push_back(std::to_string(1 + rng.next(500)));
    }
    row.push_back(std::string("Варить до готовности."_cp));
    row.push_back(std::to_string(5 + rng.next(120)));
    row.push_back(std::string("ТИП "_cp) + std::to_string(d % 12));
    rows.push_back(std::move(row));
  }
  bluda_sprav.assign(std::move(rows));
}

struct Catalogues {
  Catalogues() { make_catalogues(); }
  ~Catalogues() {
    ingred_sprav.clear();
    bluda_sprav.clear();
  }
};

// A window opened as its modal show opens it, without running its loop: its
// show handler, the view brought up to the model, shown and painted.
QWidget* open(ui::Form& form) {
  qt::dispatch([&form] {
    if (form.OnShow) form.OnShow();
  });
  qt::View& view = qt::view_of(form);
  view.sync(true);
  view.widget()->show();
  QCoreApplication::processEvents();
  return view.widget();
}

void repaint_unchanged(benchmark::State& state, QWidget* window) {
  for (auto _ : state) {
    window->update();
    QCoreApplication::processEvents();
  }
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
    QCoreApplication::processEvents();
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
  QCoreApplication::processEvents();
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
