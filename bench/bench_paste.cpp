// A paste of 10,000 characters into a field whose keys the window filters
// must take under 50 ms, from the key to the repainted window. The baseline
// is the same paste into a plain line edit of the same window, which nothing
// filters and no model holds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>
#include <vector>

#include "ingred/ingred_unit.h"
#include "qt/view.h"
#include "qt_bench_main.h"
#include "store/literal.h"
#include "store/tables.h"
#include "ui/scoped_form.h"

namespace tarvela {
namespace {

constexpr int kPasted = 10'000;
constexpr int kIngredients = 1'000;

struct Window {
  ui::ScopedForm<Tingred_form> form{ingred_form};
  QWidget* window = nullptr;
  QLineEdit* plain = nullptr;
  Window() {
    std::vector<TSpravRow> rows;
    for (int i = 0; i < kIngredients; ++i)
      rows.push_back({std::string("Крупы"_cp), std::string("Гречка "_cp) + std::to_string(i), "0",
                      "3,4", "12,6", "62,1", "313", "14"});
    ingred_sprav.assign(rows);
    ingred_form->FormShow();
    qt::View& view = qt::view_of(*ingred_form);
    view.sync(true);
    window = view.widget();
    plain = new QLineEdit(window);
    window->show();
    plain->show();
    QCoreApplication::processEvents();
  }
  ~Window() {
    qt::destroy_views();
    ingred_sprav.clear();
  }
  // Ctrl+V over the whole field, until the window is repainted.
  static void Paste(QLineEdit* field) {
    field->selectAll();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(field, &press);
    QCoreApplication::processEvents();
  }
};

QString repeated(const char* piece) {
  QString text;
  const QString p = QString::fromUtf8(piece);
  while (text.size() < kPasted) text += p;
  text.truncate(kPasted);
  return text;
}

void paste_into(benchmark::State& state, const char* field_name, const char* piece) {
  Window w;
  auto* field = field_name ? w.window->findChild<QLineEdit*>(field_name) : w.plain;
  QApplication::clipboard()->setText(repeated(piece));
  for (auto _ : state) Window::Paste(field);
  if (field->text().isEmpty()) state.SkipWithError("nothing was pasted");
  state.counters["chars"] = kPasted;
}

// Digits with commas and points: the filter reads the growing text at every character.
void BM_PasteIntoANumberField(benchmark::State& state) {
  paste_into(state, "Edit6", "12.5,7");
}
BENCHMARK(BM_PasteIntoANumberField)->Unit(benchmark::kMillisecond);

void BM_PasteIntoTheNameField(benchmark::State& state) {
  paste_into(state, "Edit2", "Творог|домашний#");
}
BENCHMARK(BM_PasteIntoTheNameField)->Unit(benchmark::kMillisecond);

void BM_PasteIntoAPlainFieldBaseline(benchmark::State& state) {
  paste_into(state, nullptr, "Творог|домашний#");
}
BENCHMARK(BM_PasteIntoAPlainFieldBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvela

int main(int argc, char** argv) {
  return tarvela::bench::run_qt_benchmarks(argc, argv);
}
