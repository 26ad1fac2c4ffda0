#include "qt/key_input.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include "qt/convert.h"
#include "qt/dispatch.h"
#include "ui/controls.h"

namespace tarvela::qt {

KeyChar key_char(const QKeyEvent* e, char& out) {
  switch (e->key()) {
    case Qt::Key_Backspace:
      out = ui::kBackspace;
      return KeyChar::Char;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      out = ui::kEnter;
      return KeyChar::Char;
    case Qt::Key_Escape:
      out = ui::kEscape;
      return KeyChar::Char;
    default:
      break;
  }
  if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return KeyChar::None;
  const QString text = e->text();
  if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
    return KeyChar::None;
  const auto c = char_from_q(text.at(0));
  if (!c) return KeyChar::Refused;
  out = *c;
  return KeyChar::Char;
}

LineKeyFilter::LineKeyFilter(QObject* context, QLineEdit* w, std::function<char(char)> filter,
                             std::function<void()> edited)
    : QObject(context), w_(w), filter_(std::move(filter)), edited_(std::move(edited)) {}

bool LineKeyFilter::eventFilter(QObject*, QEvent* ev) {
  if (ev->type() != QEvent::KeyPress) return false;
  auto* e = static_cast<QKeyEvent*>(ev);
  char c = 0;
  switch (key_char(e, c)) {
    case KeyChar::None:
      return false;
    case KeyChar::Refused:
      return true;
    case KeyChar::Char:
      break;
  }
  char result = c;
  // The handler may close the window and take the field or this filter with it.
  QPointer<QLineEdit> alive(w_);
  QPointer<LineKeyFilter> self(this);
  dispatch([&] { result = filter_(c); });
  if (!alive || !self) return true;
  if (result == 0 || result == ui::kEnter || result == ui::kEscape) return true;
  if (result == c) return false;  // the widget edits as usual
  if (result == ui::kBackspace)
    w_->backspace();
  else
    w_->insert(QString(to_q(std::string(1, result))));
  edited_();
  return true;
}

bool KeyTracker::eventFilter(QObject*, QEvent* ev) {
  if (ev->type() == QEvent::KeyPress) down_ = true;
  if (ev->type() == QEvent::KeyRelease || ev->type() == QEvent::FocusOut) down_ = false;
  return false;
}

bool GridKeyFilter::eventFilter(QObject*, QEvent* ev) {
  if (ev->type() != QEvent::KeyPress) return false;
  char c = 0;
  if (key_char(static_cast<QKeyEvent*>(ev), c) != KeyChar::Char) return false;
  dispatch([&] { m_.UserKey(c); });
  return c == ui::kEnter || c == ui::kEscape;
}

}  // namespace tarvela::qt
