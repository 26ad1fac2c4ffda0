#pragma once

#include <functional>
#include <string>

#include "ui/controls.h"

namespace tarvela::ui {

// A window. Each window class derives from it and holds its controls as
// members; it binds their events to its handlers in its constructor.
class Form : public Control {
 public:
  Form(std::string name, std::string caption);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  // Fires OnShow (an error there goes to the default handler and the window
  // is shown all the same), then runs the window modally until Close().
  void ShowModal();
  // Ends the modal run (or closes the main window).
  void Close();
  bool Showing() const { return showing_; }

  // Whether the window holds changes that are not saved; its caption then
  // carries the usual mark.
  virtual bool Modified() const { return false; }
  // Asked before the user closes the window (its close box, or the program's
  // exit); false keeps it open. A close by code asks nothing.
  bool CloseQuery();

  Event OnShow;
  std::function<bool()> OnCloseQuery;
  // Installed by the front end: what Close() does to the real window.
  std::function<void()> close_hook;

 private:
  std::string caption_;
  int tag_ = 0;
  bool showing_ = false;
};

}  // namespace tarvela::ui
