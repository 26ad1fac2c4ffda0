#pragma once

// The entry point of a benchmark that shows windows: a QApplication on the
// offscreen platform (unless one is named), in the program's own font.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>

namespace tarvela::bench {

inline int run_qt_benchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QFont font("DejaVu Sans");
  font.setPixelSize(11);
  QApplication::setFont(font);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace tarvela::bench
