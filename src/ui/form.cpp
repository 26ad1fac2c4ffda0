/*
 * Runs a window modally: ShowModal makes it visible, fires OnShow, then keeps it on the
 * application's modal stack while the runner works.
 */
#include "ui/form.h"

#include "ui/application.h"

namespace tarvela::ui {

Form::Form(std::string name, std::string caption)
    : Control(std::move(name)), caption_(std::move(caption)) {
  SetVisible(false);
}

void Form::SetCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  touch();
}

void Form::ShowModal() {
  Application& app = application();
  showing_ = true;
  SetVisible(true);
  if (OnShow) {
    try {
      OnShow();
    } catch (...) {
      app.HandleCurrentException();
    }
  }
  app.push_modal(this);
  try {
    app.modal_runner().Run(*this);
  } catch (...) {
    // Undone here too, or a throwing runner would leave a closed window on the stack, still marked
    // as showing.
    app.pop_modal();
    showing_ = false;
    SetVisible(false);
    throw;
  }
  app.pop_modal();
  showing_ = false;
  SetVisible(false);
}

bool Form::CloseQuery() {
  return !OnCloseQuery || OnCloseQuery();
}

void Form::Close() {
  if (close_hook) close_hook();
}

}  // namespace tarvela::ui
