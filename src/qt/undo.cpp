#include "qt/undo.h"

#include <QAction>
#include <QWidget>

namespace tarvela::qt {

namespace {

// «Отменить» with what it takes back, for the menu and the tool tip.
void name_action(QAction* action, const QString& verb, const QString& step, const QString& keys) {
  action->setText(step.isEmpty() ? verb : verb + QString::fromUtf8(": ") + step);
  action->setToolTip(action->text() + " (" + keys + ")");
}

}  // namespace

UndoHistory::UndoHistory(QWidget* window, std::function<bool()> active)
    : active_(std::move(active)), undo_(new QAction(window)), redo_(new QAction(window)) {
  const QString undo_keys = QString::fromUtf8("Ctrl+Z");
  const QString redo_keys = QString::fromUtf8("Ctrl+Shift+Z");
  undo_->setObjectName("Undo");
  redo_->setObjectName("Redo");
  undo_->setShortcut(QKeySequence(undo_keys));
  redo_->setShortcut(QKeySequence(redo_keys));
  for (QAction* a : {undo_, redo_}) {
    a->setShortcutContext(Qt::WindowShortcut);
    a->setEnabled(false);
    window->addAction(a);
  }
  name_action(undo_, QString::fromUtf8("Отменить"), {}, undo_keys);
  name_action(redo_, QString::fromUtf8("Повторить"), {}, redo_keys);
  QObject::connect(&stack_, &QUndoStack::canUndoChanged, undo_, &QAction::setEnabled);
  QObject::connect(&stack_, &QUndoStack::canRedoChanged, redo_, &QAction::setEnabled);
  QObject::connect(&stack_, &QUndoStack::undoTextChanged, undo_,
                   [this, undo_keys](const QString& t) {
                     name_action(undo_, QString::fromUtf8("Отменить"), t, undo_keys);
                   });
  QObject::connect(&stack_, &QUndoStack::redoTextChanged, redo_,
                   [this, redo_keys](const QString& t) {
                     name_action(redo_, QString::fromUtf8("Повторить"), t, redo_keys);
                   });
  QObject::connect(undo_, &QAction::triggered, &stack_, [this] { replay(true); });
  QObject::connect(redo_, &QAction::triggered, &stack_, [this] { replay(false); });
  observe_dispatch(this);
}

UndoHistory::~UndoHistory() {
  stop_observing_dispatch(this);
}

void UndoHistory::track(std::unique_ptr<Tracker> tracker) {
  trackers_.push_back(std::move(tracker));
}

void UndoHistory::add_to(QWidget* widget) const {
  widget->addAction(undo_);
  widget->addAction(redo_);
}

void UndoHistory::clear() {
  stack_.clear();
}

void UndoHistory::push(QUndoCommand* step) {
  stack_.push(step);
}

bool UndoHistory::before_action() {
  if (busy_ || !active_()) return false;
  busy_ = true;
  for (auto& t : trackers_) t->before();
  return true;
}

void UndoHistory::after_action() {
  busy_ = false;
  for (auto& t : trackers_)
    if (std::unique_ptr<QUndoCommand> step = t->after()) stack_.push(step.release());
}

void UndoHistory::replay(bool undo) {
  if (busy_) return;
  busy_ = true;
  dispatch([this, undo] {
    undo ? stack_.undo() : stack_.redo();
    if (after_replay) after_replay();
  });
  busy_ = false;
}

}  // namespace tarvela::qt
