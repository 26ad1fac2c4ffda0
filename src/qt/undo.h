#pragma once

// A window's history of the user's changes, for Ctrl+Z and Ctrl+Shift+Z and
// the «Отменить» / «Повторить» entries of its pop-up menus. What a change is
// differs from window to window: each says it through a Tracker, which looks
// at the window before and after every action of the user there.

#include <QString>
#include <QUndoCommand>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <utility>

#include "qt/dispatch.h"

class QAction;
class QWidget;

namespace tarvela::qt {

// One step: undo and redo put the window's state back as it was before and
// after. The first redo is the change itself, done already.
class UndoStep : public QUndoCommand {
 public:
  UndoStep(const QString& text, std::function<void()> undo, std::function<void()> redo)
      : QUndoCommand(text), undo_(std::move(undo)), redo_(std::move(redo)) {}
  void undo() override { undo_(); }
  void redo() override {
    if (done_)
      done_ = false;
    else
      redo_();
  }

 protected:
  bool done_ = true;

 private:
  std::function<void()> undo_;
  std::function<void()> redo_;
};

// A step between two states of one kind: the window takes a state and puts one
// back. Steps of the same kind of edit in a row (typing into one field) merge
// into one when their merge key is the same and not 0.
template <typename State>
class SnapshotStep : public QUndoCommand {
 public:
  SnapshotStep(const QString& text, State before, State after,
               std::function<void(const State&)> restore, int merge_key)
      : QUndoCommand(text),
        before_(std::move(before)),
        after_(std::move(after)),
        restore_(std::move(restore)),
        merge_key_(merge_key) {}
  void undo() override { restore_(before_); }
  void redo() override {
    if (done_)
      done_ = false;
    else
      restore_(after_);
  }
  int id() const override { return merge_key_ == 0 ? -1 : merge_key_; }
  bool mergeWith(const QUndoCommand* other) override {
    after_ = static_cast<const SnapshotStep*>(other)->after_;
    return true;
  }

 private:
  bool done_ = true;
  State before_;
  State after_;
  std::function<void(const State&)> restore_;
  int merge_key_;
};

class UndoHistory : public DispatchObserver {
 public:
  // What a window counts as a change, seen around each action of the user.
  class Tracker {
   public:
    virtual ~Tracker() = default;
    virtual void before() = 0;
    // The step the action made, or none when it changed nothing of this kind.
    virtual std::unique_ptr<QUndoCommand> after() = 0;
  };

  // The actions of `window`'s history; `active` says whether an action there
  // may change what the history follows (the window is open).
  UndoHistory(QWidget* window, std::function<bool()> active);
  ~UndoHistory() override;
  UndoHistory(const UndoHistory&) = delete;
  UndoHistory& operator=(const UndoHistory&) = delete;

  void track(std::unique_ptr<Tracker> tracker);
  // The tracker of one kind of state: a step wherever the state an action leaves
  // differs from the one it found. `describe` names the step for the menu.
  template <typename State>
  void track_state(std::function<State()> take, std::function<void(const State&)> restore,
                   std::function<QString(const State&, const State&)> describe,
                   std::function<int(const State&, const State&)> merge_key = {});

  QUndoStack& stack() { return stack_; }
  QAction* undo_action() const { return undo_; }
  QAction* redo_action() const { return redo_; }
  // Adds both actions to a widget's own actions, which its pop-up menu lists.
  void add_to(QWidget* widget) const;
  // Forgets every step: what is done cannot be undone past this point.
  void clear();
  // Pushes a step the window made itself (a change it has already done).
  void push(QUndoCommand* step);

  bool before_action() override;
  void after_action() override;

  // Runs after each undo and redo of the user's.
  std::function<void()> after_replay;

 private:
  void replay(bool undo);

  QUndoStack stack_;
  std::function<bool()> active_;
  std::vector<std::unique_ptr<Tracker>> trackers_;
  QAction* undo_;
  QAction* redo_;
  bool busy_ = false;  // an action of the window, or an undo, is under way
};

template <typename State>
class StateTracker : public UndoHistory::Tracker {
 public:
  StateTracker(std::function<State()> take, std::function<void(const State&)> restore,
               std::function<QString(const State&, const State&)> describe,
               std::function<int(const State&, const State&)> merge_key)
      : take_(std::move(take)),
        restore_(std::move(restore)),
        describe_(std::move(describe)),
        merge_key_(std::move(merge_key)) {}
  void before() override { before_ = take_(); }
  std::unique_ptr<QUndoCommand> after() override {
    State now = take_();
    if (now == before_) return nullptr;
    const int key = merge_key_ ? merge_key_(before_, now) : 0;
    QString text = describe_(before_, now);
    return std::make_unique<SnapshotStep<State>>(std::move(text), std::move(before_),
                                                 std::move(now), restore_, key);
  }

 private:
  std::function<State()> take_;
  std::function<void(const State&)> restore_;
  std::function<QString(const State&, const State&)> describe_;
  std::function<int(const State&, const State&)> merge_key_;
  State before_{};
};

template <typename State>
void UndoHistory::track_state(std::function<State()> take,
                              std::function<void(const State&)> restore,
                              std::function<QString(const State&, const State&)> describe,
                              std::function<int(const State&, const State&)> merge_key) {
  track(std::make_unique<StateTracker<State>>(std::move(take), std::move(restore),
                                              std::move(describe), std::move(merge_key)));
}

}  // namespace tarvela::qt
