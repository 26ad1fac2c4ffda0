// The yardstick of bench_start: a Qt program that shows one empty window of
// the launcher's size in the program's font, and nothing else.

#include <QApplication>
#include <QFont>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QFont font("DejaVu Sans");
  font.setPixelSize(11);
  QApplication::setFont(font);
  QWidget window;
  window.setFixedSize(447, 215);
  window.show();
  return QApplication::exec();
}
