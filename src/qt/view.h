#pragma once

// The Qt front end of one window: it owns the widgets, binds each control of
// the model to its widget, and pushes the model into the widgets on sync().
// User input becomes one model operation through dispatch(). The registry
// makes each window's view on first use.

#include <functional>
#include <memory>
#include <typeindex>

#include "qt/bindings.h"
#include "qt/dispatch.h"
#include "qt/form_dialog.h"
#include "ui/form.h"

class QDialog;
class QWidget;

namespace tarvela::qt {

class View {
 public:
  explicit View(ui::Form& form);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  ui::Form& form() const { return form_; }
  virtual QWidget* widget() const = 0;
  // The dialog to run modally; null for the main window.
  virtual QDialog* dialog() const { return nullptr; }
  void sync(bool force = false) { bindings_.push_all(force); }

 protected:
  Bindings bindings_;

 private:
  ui::Form& form_;
};

// The usual case: a modal window on a FormDialog.
class DialogView : public View {
 public:
  explicit DialogView(ui::Form& form);
  ~DialogView() override;
  QWidget* widget() const override { return dialog_; }
  QDialog* dialog() const override { return dialog_; }

 protected:
  FormDialog* dialog_;
};

using ViewFactory = std::function<std::unique_ptr<View>(ui::Form&)>;
bool register_view_factory(std::type_index form_type, ViewFactory factory);

template <typename FormT, typename ViewT>
bool register_view() {
  return register_view_factory(typeid(FormT), [](ui::Form& f) -> std::unique_ptr<View> {
    return std::make_unique<ViewT>(static_cast<FormT&>(f));
  });
}

// Registers the view class of a window class; put it in the view's .cpp.
#define TARVELA_REGISTER_VIEW(FormT, ViewT)                            \
  [[maybe_unused]] static const bool tarvela_view_registered_##ViewT = \
      ::tarvela::qt::register_view<FormT, ViewT>()

// The view of a window, made on first use (a plain window with the caption
// when no view class is registered for it).
View& view_of(ui::Form& form);
View* existing_view_of(const ui::Form& form);
void sync_visible_views();
void destroy_views();

}  // namespace tarvela::qt
