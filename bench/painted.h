#pragma once

// Waiting for a window as its user waits for it: until the last paint event.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace tarvela::bench {

// Counts the paint events of every widget of the application.
class PaintCounter : public QObject {
 public:
  PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
  ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
  int painted = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++painted;
    return QObject::eventFilter(watched, event);
  }
};

// Processes events until a pass over them paints nothing more: what was
// changed or shown before the call is then on the screen.
inline void process_until_painted() {
  PaintCounter counter;
  do {
    counter.painted = 0;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  } while (counter.painted > 0);
}

// Asks every widget of the window to repaint and waits until it has.
inline void repaint_everything(QWidget* window) {
  window->update();
  for (QWidget* child : window->findChildren<QWidget*>()) child->update();
  process_until_painted();
}

}  // namespace tarvela::bench
