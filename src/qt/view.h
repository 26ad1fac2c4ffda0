#pragma once

// The Qt front end of one window: it owns the widgets, binds each control of
// the model to its widget, and pushes the model into the widgets on sync().
// User input becomes one model operation through dispatch().

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QTableView;
class QWidget;

namespace tarvela::qt {

class GridModel;

// Runs a handler: every exception goes to the default error handler and
// never into the Qt event loop; then the visible windows are synced.
void dispatch(const std::function<void()>& handler);

// One model control bound to one widget.
class Binding {
 public:
  virtual ~Binding() = default;
  // Pushes the control into the widget when its revision moved (or always).
  virtual void push(bool force) = 0;

 protected:
  // The receiver of every connection and the owner of every event filter a binding makes: when
  // the binding goes they go with it, so a widget that outlives it calls nothing of it.
  QObject* context() { return &context_; }

 private:
  QObject context_;
};

class Bindings {
 public:
  Bindings();
  ~Bindings();
  void form(ui::Form& model, QWidget* window);
  void label(ui::Label& model, QLabel* widget);
  void button(ui::Button& model, QAbstractButton* widget);
  void edit(ui::Edit& model, QLineEdit* widget);
  void memo(ui::Memo& model, QPlainTextEdit* widget);
  void list(ui::ListBox& model, QListWidget* widget);
  void combo(ui::ComboBox& model, QComboBox* widget);
  GridModel* grid(ui::StringGrid& model, QTableView* widget);
  void updown(ui::UpDown& model, QAbstractButton* up, QAbstractButton* down);
  void progress(ui::ProgressBar& model, QProgressBar* widget);
  void image(ui::Image& model, QLabel* widget);
  void popup(ui::PopupMenu& model, QWidget* target);
  void push_all(bool force);

 private:
  std::vector<std::unique_ptr<Binding>> items_;
};

// A modal window: Esc and Enter do not close it (the window's own handlers
// decide), the close box does.
class FormDialog : public QDialog {
 public:
  explicit FormDialog(QWidget* parent = nullptr);
  bool allow_close = true;  // false for a window without a close box

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
};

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
