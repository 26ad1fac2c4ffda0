#include "qt/key_input.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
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
                             std::function<bool()> filtered, std::function<void()> edited,
                             Paste paste)
    : QObject(context),
      w_(w),
      filter_(std::move(filter)),
      filtered_(std::move(filtered)),
      edited_(std::move(edited)),
      paste_(std::move(paste)) {}

bool LineKeyFilter::eventFilter(QObject*, QEvent* ev) {
  switch (ev->type()) {
    case QEvent::KeyPress:
      return key_press(static_cast<QKeyEvent*>(ev));
    case QEvent::ContextMenu:
      return context_menu(static_cast<QContextMenuEvent*>(ev));
    case QEvent::MouseButtonRelease: {
      // The middle button pastes the X11 selection.
      if (static_cast<QMouseEvent*>(ev)->button() != Qt::MiddleButton || w_->isReadOnly() ||
          !QGuiApplication::clipboard()->supportsSelection() || !filtered_())
        return false;
      type_text(QGuiApplication::clipboard()->text(QClipboard::Selection));
      return true;
    }
    default:
      return false;
  }
}

bool LineKeyFilter::key_press(QKeyEvent* e) {
  if (e->matches(QKeySequence::Paste) && !w_->isReadOnly() && filtered_()) {
    type_text(QGuiApplication::clipboard()->text());
    return true;
  }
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
  if (!run_filter(result)) return true;
  if (result == c) return false;  // the widget edits as usual
  put(result);
  return true;
}

QAction* paste_action(const QMenu* menu) {
  // Newer Qt names the action; older Qt knows it by its (translated) text only.
  const QString paste = QLineEdit::tr("&Paste");
  for (QAction* a : menu->actions())
    if (a->objectName() == "edit-paste" || a->text().section('\t', 0, 0) == paste) return a;
  return nullptr;
}

// The field's own menu, with its paste typed through the filter.
bool LineKeyFilter::context_menu(QContextMenuEvent* e) {
  if (w_->isReadOnly() || !filtered_()) return false;
  QMenu* menu = w_->createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (QAction* paste = paste_action(menu)) {
    QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
    QObject::connect(paste, &QAction::triggered, this,
                     [this] { type_text(QGuiApplication::clipboard()->text()); });
  }
  menu->popup(e->globalPos());
  return true;
}

// Runs the model's key filter on `c`; false when the handler took the field or
// this filter with it (it may close the window).
bool LineKeyFilter::run_filter(char& c) {
  QPointer<QLineEdit> alive(w_);
  QPointer<LineKeyFilter> self(this);
  char result = c;
  dispatch([&] { result = filter_(c); });
  if (!alive || !self) return false;
  c = result;
  return true;
}

// Puts the character the filter gave into the field as the widget would.
void LineKeyFilter::put(char c) {
  if (c == 0 || c == ui::kEnter || c == ui::kEscape) return;
  if (c == ui::kBackspace)
    w_->backspace();
  else
    w_->insert(QString(to_q(std::string(1, c))));
  edited_();
}

// The whole text in one model operation: typing it through the events, one
// dispatch and one sync of every window a character, froze the window for
// seconds on a long paste.
void LineKeyFilter::type_text(const QString& text) {
  std::string keys;
  keys.reserve(static_cast<size_t>(text.size()));
  for (QChar ch : text) {
    if (ch.unicode() < 32 || ch.unicode() == 127) continue;  // no key types these
    if (const auto c = char_from_q(ch)) keys += *c;          // else refused, as the key would be
  }
  // Every character the field holds is one byte of the model's text.
  const bool selection = w_->hasSelectedText();
  const auto start = static_cast<size_t>(selection ? w_->selectionStart() : w_->cursorPosition());
  const auto length = static_cast<size_t>(selection ? w_->selectedText().size() : 0);
  QPointer<QLineEdit> alive(w_);
  size_t cursor = start;
  dispatch([&] { cursor = paste_(start, length, keys); });
  if (alive) w_->setCursorPosition(static_cast<int>(cursor));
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
