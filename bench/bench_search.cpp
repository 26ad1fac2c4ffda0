// A keystroke in a search field over 100,000 ingredients: the shown rows must
// follow within 20 ms. The baseline is a plain scan that folds and copies
// every searched cell, the obvious way to write the same match.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ingred/ingred_grid.h"
#include "ingred/ingred_unit.h"
#include "qt/view.h"
#include "qt_bench_main.h"
#include "store/literal.h"
#include "store/tables.h"
#include "store/text.h"
#include "ui/controls.h"
#include "ui/row_filter.h"
#include "ui/scoped_form.h"

namespace tarvela {
namespace {

constexpr int kIngredients = 100'000;

// Names of the starting catalogue's kind, varied so that a few letters still
// leave many rows and a whole word only a few.
void make_catalogue() {
  static const std::array<std::string_view, 8> categories = {
      "Молочные продукты"_cp,   "Крупы и злаки"_cp,  "Овощи и зелень"_cp, "Мясо и птица"_cp,
      "Рыба и морепродукты"_cp, "Фрукты и ягоды"_cp, "Хлеб и выпечка"_cp, "Напитки"_cp};
  static const std::array<std::string_view, 12> words = {
      "Творог"_cp, "Молоко"_cp, "Гречка"_cp, "Свёкла"_cp,  "Курица"_cp, "Треска"_cp,
      "Яблоко"_cp, "Батон"_cp,  "Кефир"_cp,  "Морковь"_cp, "Сыр"_cp,    "Овсянка"_cp};
  static const std::array<std::string_view, 6> kinds = {
      "обезжиренный"_cp, "домашний"_cp, "варёный"_cp, "сушёный"_cp, "свежий"_cp, "копчёный"_cp};
  std::vector<TSpravRow> rows;
  rows.reserve(kIngredients);
  for (int i = 0; i < kIngredients; ++i) {
    std::string name(words[static_cast<size_t>(i) % words.size()]);
    name += ' ';
    name += kinds[static_cast<size_t>(i / 12) % kinds.size()];
    name += ' ';
    name += std::to_string(i);
    rows.push_back({std::string(categories[static_cast<size_t>(i / 7) % categories.size()]),
                    std::move(name), "0", "3,4", "12,6", "62,1", "313", "14"});
  }
  ingred_sprav.assign(rows);
}

// Typing "творог" one letter after another, then erasing it the same way.
const std::vector<std::string>& keystrokes() {
  static const std::vector<std::string> texts = [] {
    const std::string word("творог"_cp);
    std::vector<std::string> t;
    for (size_t n = 1; n <= word.size(); ++n) t.push_back(word.substr(0, n));
    for (size_t n = word.size() - 1; n >= 1; --n) t.push_back(word.substr(0, n));
    return t;
  }();
  return texts;
}

struct Grid {
  Grid() {
    make_catalogue();
    fill_ingredient_grid(grid);
  }
  ~Grid() { ingred_sprav.clear(); }
  ui::StringGrid grid{"StringGrid1", 7, 2};
};

void BM_SearchKeystroke(benchmark::State& state) {
  Grid g;
  ui::Edit search("Search1");
  ui::RowFilter filter(search, g.grid, {0, 1});
  size_t k = 0;
  for (auto _ : state) {
    search.SetText(keystrokes()[k++ % keystrokes().size()]);
    benchmark::DoNotOptimize(filter.count());
  }
  state.counters["rows"] = kIngredients;
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_PlainScanBaseline(benchmark::State& state) {
  Grid g;
  std::vector<int> shown;
  size_t k = 0;
  for (auto _ : state) {
    std::string needle = ru_upper(keystrokes()[k++ % keystrokes().size()]);
    std::replace(needle.begin(), needle.end(), '\xA8', '\xC5');
    shown.clear();
    for (int r = 1; r < g.grid.RowCount(); ++r) {
      for (int c : {0, 1}) {
        std::string text = ru_upper(g.grid.Cell(c, r));
        std::replace(text.begin(), text.end(), '\xA8', '\xC5');
        if (text.find(needle) != std::string::npos) {
          shown.push_back(r);
          break;
        }
      }
    }
    benchmark::DoNotOptimize(shown.size());
  }
}
BENCHMARK(BM_PlainScanBaseline)->Unit(benchmark::kMillisecond);

// The ingredient window shown over the catalogue: a key typed into a field,
// through the model, the sync and the repaint of the rows in view.
struct Window {
  ui::ScopedForm<Tingred_form> form{ingred_form};
  QWidget* window = nullptr;
  Window() {
    make_catalogue();
    ingred_form->FormShow();
    qt::View& view = qt::view_of(*ingred_form);
    view.sync(true);
    window = view.widget();
    window->show();
    QCoreApplication::processEvents();
  }
  ~Window() {
    qt::destroy_views();
    ingred_sprav.clear();
  }
  // Types "творог" a letter at a time, then erases it a letter at a time.
  void Keystroke(QLineEdit* field, size_t k) {
    static const QString word = QString::fromUtf8("творог");
    const auto n = static_cast<size_t>(word.size());
    const size_t step = k % (2 * n);
    QKeyEvent press = step < n ? QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier,
                                           QString(word.at(static_cast<qsizetype>(step))))
                               : QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
    QCoreApplication::processEvents();  // layout and paint of the rows in view
  }
};

void BM_SearchKeystrokeInTheWindow(benchmark::State& state) {
  Window w;
  auto* field = w.window->findChild<QLineEdit*>("Search1");
  size_t k = 0;
  for (auto _ : state) w.Keystroke(field, k++);
  state.counters["rows"] = kIngredients;
}
BENCHMARK(BM_SearchKeystrokeInTheWindow)->Unit(benchmark::kMillisecond);

// The same keys typed into the window's category field, which filters nothing.
void BM_KeystrokeInTheWindowBaseline(benchmark::State& state) {
  Window w;
  auto* field = w.window->findChild<QLineEdit*>("Edit1");
  size_t k = 0;
  for (auto _ : state) w.Keystroke(field, k++);
}
BENCHMARK(BM_KeystrokeInTheWindowBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvela

int main(int argc, char** argv) {
  return tarvela::bench::run_qt_benchmarks(argc, argv);
}
