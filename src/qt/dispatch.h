#pragma once

#include <functional>

namespace tarvela::ui {
class Form;
}

namespace tarvela::qt {

// Runs a handler: every exception goes to the default error handler and
// never into the Qt event loop; then the visible windows are synced.
void dispatch(const std::function<void()>& handler);
// The window's close query, dispatched; an error keeps the window open.
bool may_close(ui::Form& form);

// Sees each user action whole: before_action runs before every outermost
// dispatch of the modal loop the user is in, and after_action once that
// dispatch's handler is done (a dialog the handler shows runs dispatches of
// its own inside it, which are outermost in their loop). An observer that
// returns false from before_action is left out of that action.
class DispatchObserver {
 public:
  virtual ~DispatchObserver() = default;
  virtual bool before_action() = 0;
  virtual void after_action() = 0;
};
void observe_dispatch(DispatchObserver* observer);
void stop_observing_dispatch(DispatchObserver* observer);

// Held while a modal dialog runs its own event loop: the dispatches there are
// the user's actions in that dialog.
class ModalLoop {
 public:
  ModalLoop();
  ~ModalLoop();
  ModalLoop(const ModalLoop&) = delete;
  ModalLoop& operator=(const ModalLoop&) = delete;

 private:
  int outer_depth_;
};

}  // namespace tarvela::qt
