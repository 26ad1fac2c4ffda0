#include "qt/shortcuts.h"

#include <QAbstractButton>
#include <QPointer>
#include <QShortcut>

#include "qt/bindings.h"

namespace tarvela::qt {

void shortcut_click(QWidget* window, const QKeySequence& keys, QAbstractButton* button,
                    const QString& name) {
  auto* shortcut = new QShortcut(keys, window);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, window,
                   [b = QPointer<QAbstractButton>(button)] {
                     if (b && b->isEnabled()) b->click();
                   });
  name_keys(button, name);
}

void name_keys(QAbstractButton* button, const QString& keys) {
  const QString named = button->property(kKeysProperty).toString();
  button->setProperty(kKeysProperty, named.isEmpty() ? keys : named + ", " + keys);
}

}  // namespace tarvela::qt
