#pragma once

// Keys for the actions of a window's buttons, named in the buttons' tooltips.

#include <QKeySequence>
#include <QString>

class QAbstractButton;
class QWidget;

namespace tarvela::qt {

// The keys anywhere in the window press the button (when it is enabled);
// `name` is how the tooltip spells them.
void shortcut_click(QWidget* window, const QKeySequence& keys, QAbstractButton* button,
                    const QString& name);

// The button's tooltip names keys that press it (bound elsewhere, say on one table).
void name_keys(QAbstractButton* button, const QString& keys);

}  // namespace tarvela::qt
