#pragma once

// Each control of a window's model bound to its widget: user input on the
// widget becomes one model operation, and a push brings the widget up to the
// control.

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/row_filter.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QProgressBar;
class QTableView;
class QWidget;

namespace tarvela::qt {

class GridModel;
class ListModel;

// The keys that press a button, as its tooltip names them after its hint.
inline constexpr char kKeysProperty[] = "tarvela_keys";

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
  ListModel* list(ui::ListBox& model, QListView* widget);
  // After the list's own binding: hides the items the search does not show.
  void list_filter(const ui::RowFilter& filter, QListView* widget);
  void combo(ui::ComboBox& model, QComboBox* widget);
  GridModel* grid(ui::StringGrid& model, QTableView* widget);
  void updown(ui::UpDown& model, QAbstractButton* up, QAbstractButton* down);
  void progress(ui::ProgressBar& model, QProgressBar* widget);
  void image(ui::Image& model, QLabel* widget);
  void popup(ui::PopupMenu& model, QWidget* target);
  // Runs `update` whenever one of the controls moved: for widgets of the view
  // that show what the controls hold without being a control themselves.
  void watch(std::vector<const ui::Control*> controls, std::function<void()> update);
  void push_all(bool force);

 private:
  std::vector<std::unique_ptr<Binding>> items_;
};

}  // namespace tarvela::qt
