#include "qt/bindings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <functional>

#include "qt/control_binding.h"
#include "qt/convert.h"
#include "qt/dispatch.h"
#include "qt/grid_binding.h"
#include "qt/grid_model.h"
#include "qt/key_input.h"
#include "qt/list_model.h"

namespace tarvela::qt {
namespace {

QString escape_mnemonic(QString text) {
  return text.replace('&', "&&");
}

class FormBinding : public Binding {
 public:
  FormBinding(ui::Form& m, QWidget* w) : m_(m), w_(w) {
    w->setObjectName(QString::fromStdString(m.Name()));
    m.close_hook = [w = QPointer<QWidget>(w)] {
      if (!w) return;
      if (auto* d = qobject_cast<QDialog*>(w.data()))
        d->done(0);
      else
        w->close();
    };
  }
  ~FormBinding() override { m_.close_hook = nullptr; }
  void push(bool force) override {
    const bool modified = m_.Modified();
    if (!force && seen_ == m_.revision() && shown_modified_ == modified) return;
    seen_ = m_.revision();
    shown_modified_ = modified;
    // Qt's placeholder: the caption shows "*" while the window holds unsaved changes.
    w_->setWindowTitle(to_q(m_.Caption()) + (modified ? "[*]" : ""));
    w_->setWindowModified(modified);
  }

 private:
  ui::Form& m_;
  QPointer<QWidget> w_;
  uint64_t seen_ = 0;
  bool shown_modified_ = false;
};

class LabelBinding : public ControlBinding<ui::Label, QLabel> {
 public:
  LabelBinding(ui::Label& m, QLabel* w) : ControlBinding(m, w) {}
  void push(bool force) override {
    if (!moved(force)) return;
    w_->setText(to_q(m_.Caption()));
    w_->setEnabled(m_.Enabled());
  }
};

class ButtonBinding : public ControlBinding<ui::Button, QAbstractButton> {
 public:
  ButtonBinding(ui::Button& m, QAbstractButton* w) : ControlBinding(m, w) {
    // No button is a dialog's default: Enter clicks the button that has the focus.
    if (auto* push = qobject_cast<QPushButton*>(w)) {
      push->setAutoDefault(false);
      push->setDefault(false);
    }
    QObject::connect(w, &QAbstractButton::clicked, context(),
                     [&m] { dispatch([&m] { m.UserClick(); }); });
  }
  void push(bool force) override {
    if (!moved(force)) return;
    if (!m_.Caption().empty() || !w_->text().isEmpty())
      w_->setText(escape_mnemonic(to_q(m_.Caption())));
    const QString hint = to_q(m_.Hint());
    const QString keys = w_->property(kKeysProperty).toString();
    w_->setToolTip(keys.isEmpty() || hint.isEmpty() ? hint : hint + " (" + keys + ")");
    // A button without a caption is known to a screen reader by its hint.
    if (m_.Caption().empty()) w_->setAccessibleName(hint);
    w_->setEnabled(m_.Enabled());
  }
};

class EditBinding : public ControlBinding<ui::Edit, QLineEdit> {
 public:
  EditBinding(ui::Edit& m, QLineEdit* w) : ControlBinding(m, w) {
    w->installEventFilter(new LineKeyFilter(
        context(), w, [&m](char c) { return m.FilterKey(c); },
        [&m] { return static_cast<bool>(m.OnKeyPress); }, [this] { take_widget_text(); },
        [&m](size_t start, size_t length, const std::string& keys) {
          return m.UserPaste(start, length, keys);
        }));
    QObject::connect(w, &QLineEdit::textEdited, context(), [this] { take_widget_text(); });
  }
  void push(bool force) override {
    if (!moved(force)) return;
    const QString text = to_q(m_.Text());
    if (w_->text() != text) {
      const int cursor = w_->cursorPosition();
      w_->setText(text);
      w_->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
    }
    w_->setEnabled(m_.Enabled());
    w_->setToolTip(to_q(m_.Hint()));
  }

 private:
  void take_widget_text() {
    const auto text = from_q(w_->text());
    if (!text) {  // a paste that Windows-1251 cannot hold is refused whole
      push(true);
      return;
    }
    dispatch([&] { m_.UserEdited(*text); });
  }
};

class MemoBinding : public ControlBinding<ui::Memo, QPlainTextEdit> {
 public:
  MemoBinding(ui::Memo& m, QPlainTextEdit* w) : ControlBinding(m, w) {
    QObject::connect(w, &QPlainTextEdit::textChanged, context(), [this] {
      QString text = w_->toPlainText();
      text.replace('\n', "\r\n");
      const auto bytes = from_q(text);
      if (!bytes) {
        push(true);
        return;
      }
      dispatch([&] { m_.UserEdited(*bytes); });
    });
  }
  void push(bool force) override {
    if (!moved(force)) return;
    QString text = to_q(m_.Text());
    text.replace("\r\n", "\n");
    if (w_->toPlainText() != text) {
      const QSignalBlocker quiet(w_);
      w_->setPlainText(text);
    }
    w_->setReadOnly(m_.ReadOnly());
    w_->setEnabled(m_.Enabled());
  }
};

// Runs `after` once a mouse release on the watched viewport has been handled
// (its click signal included).
class DragChoice : public QObject {
 public:
  DragChoice(QObject* context, std::function<void()> after)
      : QObject(context), after_(std::move(after)) {}
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() == QEvent::MouseButtonRelease) QTimer::singleShot(0, this, [this] { after_(); });
    return false;
  }

 private:
  std::function<void()> after_;
};

class ListBinding : public ControlBinding<ui::ListBox, QListView> {
 public:
  ListBinding(ui::ListBox& m, QListView* w)
      : ControlBinding(m, w),
        model_(new ListModel(
            m.Items(), [&m] { return m.items_revision(); }, w)) {
    w->setModel(model_);
    w->setUniformItemSizes(true);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every move of the current item that selects it is the user's choice (the
    // keys, Home and End included, whatever the search hides); a mouse click
    // comes through the click signal, once. The row Qt makes current when the
    // list merely takes the focus is not selected, and is no choice of the
    // user's. The list follows its selection model's signals, so they cannot
    // be blocked while the model is pushed: the binding ignores its own moves.
    QObject::connect(
        w->selectionModel(), &QItemSelectionModel::currentChanged, context(),
        [this](const QModelIndex& current) {
          if (pushing_ || !current.isValid()) return;
          if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
          if (!w_->selectionModel()->isSelected(current) || w_->isRowHidden(current.row())) {
            const QScopedValueRollback pushing(pushing_, true);
            show_selection();
            return;
          }
          dispatch([this, row = current.row()] { m_.UserSelect(row); });
        });
    QObject::connect(w, &QListView::clicked, context(), [this](const QModelIndex& index) {
      if (index.isValid()) dispatch([this, row = index.row()] { m_.UserSelect(row); });
    });
    // A press dragged to another item before its release is no click, but
    // the item it leaves current is the user's choice too.
    w->viewport()->installEventFilter(new DragChoice(context(), [this] {
      const QModelIndex current = w_->currentIndex();
      if (pushing_ || !current.isValid() || current.row() == m_.ItemIndex() ||
          w_->isRowHidden(current.row()) || !w_->selectionModel()->isSelected(current))
        return;
      dispatch([this, row = current.row()] { m_.UserSelect(row); });
    }));
    QObject::connect(w, &QListView::doubleClicked, context(),
                     [this] { dispatch([this] { m_.UserDoubleClick(); }); });
  }
  // A click changes the selection alone: it is pushed as one index.
  void push(bool force) override {
    if (!moved(force)) return;
    const QScopedValueRollback pushing(pushing_, true);
    model_->refresh();
    show_selection();
    w_->setEnabled(m_.Enabled());
  }
  ListModel* model() const { return model_; }

 private:
  void show_selection() {
    const QModelIndex current = model_->index(m_.ItemIndex(), 0);
    if (!current.isValid()) {
      w_->selectionModel()->clear();
      return;
    }
    if (w_->currentIndex() != current || !w_->selectionModel()->isSelected(current))
      w_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
  }

  ListModel* model_;
  bool pushing_ = false;
};

// The list keeps every item: the search hides those it does not show, so that
// the rows, the selection and the keys stay the list's own.
class ListFilterBinding : public Binding {
 public:
  ListFilterBinding(const ui::RowFilter& filter, QListView* w) : filter_(filter), w_(w) {}
  void push(bool force) override {
    const uint64_t revision = filter_.revision();
    const int rows = w_->model()->rowCount();
    if (!force && revision == seen_ && rows == seen_count_) return;
    seen_ = revision;
    seen_count_ = rows;
    const bool active = filter_.active();
    for (int i = 0; i < rows; ++i) w_->setRowHidden(i, active && filter_.position(i) < 0);
  }

 private:
  const ui::RowFilter& filter_;
  QListView* w_;
  uint64_t seen_ = 0;
  int seen_count_ = -1;
};

class ComboBinding : public ControlBinding<ui::ComboBox, QComboBox> {
 public:
  ComboBinding(ui::ComboBox& m, QComboBox* w)
      : ControlBinding(m, w),
        model_(new ListModel(
            m.Items(), [&m] { return m.items_revision(); }, w)) {
    w->setModel(model_);
    w->setEditable(true);
    w->setInsertPolicy(QComboBox::NoInsert);
    w->setCompleter(nullptr);
    QObject::connect(w, qOverload<int>(&QComboBox::activated), context(),
                     [this](int index) { dispatch([this, index] { m_.UserPick(index); }); });
    if (QLineEdit* le = w->lineEdit()) {
      // On the box too: it has the focus and hands its keys to its edit part
      // directly, past the edit part's own filters.
      auto* keys = new LineKeyFilter(
          context(), le, [&m](char c) { return m.FilterKey(c); },
          [&m] { return static_cast<bool>(m.OnKeyPress); }, [this] { take_widget_text(); },
          [&m](size_t start, size_t length, const std::string& pasted) {
            return m.UserPaste(start, length, pasted);
          });
      le->installEventFilter(keys);
      w->installEventFilter(keys);
      QObject::connect(le, &QLineEdit::textEdited, context(), [this] { take_widget_text(); });
    }
  }
  void push(bool force) override {
    if (!moved(force)) return;
    const QSignalBlocker quiet(w_);
    model_->refresh();
    if (w_->currentIndex() != m_.ItemIndex()) w_->setCurrentIndex(m_.ItemIndex());
    const QString text = to_q(m_.Text());
    if (w_->currentText() != text) w_->setEditText(text);
    w_->setEnabled(m_.Enabled());
  }

 private:
  void take_widget_text() {
    const auto text = from_q(w_->currentText());
    if (!text) {
      push(true);
      return;
    }
    dispatch([&] { m_.UserEdited(*text); });
  }

  ListModel* model_;
};

class UpDownBinding : public Binding {
 public:
  UpDownBinding(ui::UpDown& m, QAbstractButton* up, QAbstractButton* down)
      : m_(m), up_(up), down_(down) {
    up->setObjectName(QString::fromStdString(m.Name()) + "Up");
    down->setObjectName(QString::fromStdString(m.Name()) + "Down");
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    QObject::connect(up, &QAbstractButton::clicked, context(),
                     [&m] { dispatch([&m] { m.UserUp(); }); });
    QObject::connect(down, &QAbstractButton::clicked, context(),
                     [&m] { dispatch([&m] { m.UserDown(); }); });
  }
  void push(bool force) override {
    if (!force && seen_ == m_.revision()) return;
    seen_ = m_.revision();
    up_->setEnabled(m_.Enabled());
    down_->setEnabled(m_.Enabled());
  }

 private:
  ui::UpDown& m_;
  QAbstractButton* up_;
  QAbstractButton* down_;
  uint64_t seen_ = 0;
};

class ProgressBinding : public ControlBinding<ui::ProgressBar, QProgressBar> {
 public:
  ProgressBinding(ui::ProgressBar& m, QProgressBar* w) : ControlBinding(m, w) {}
  void push(bool force) override {
    if (!moved(force)) return;
    // Qt draws an empty range as busy; this bar then shows no progress at all.
    if (m_.Max() <= m_.Min()) {
      w_->setRange(0, 1);
      w_->setValue(0);
      return;
    }
    w_->setRange(m_.Min(), m_.Max());
    w_->setValue(m_.Position());
  }
};

class ClickFilter : public QObject {
 public:
  ClickFilter(QObject* parent, std::function<void()> on_click)
      : QObject(parent), on_click_(std::move(on_click)) {}
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton) {
      dispatch(on_click_);
      return true;
    }
    return false;
  }

 private:
  std::function<void()> on_click_;
};

class ImageBinding : public ControlBinding<ui::Image, QLabel> {
 public:
  ImageBinding(ui::Image& m, QLabel* w) : ControlBinding(m, w) {
    w->setCursor(Qt::PointingHandCursor);
    w->installEventFilter(new ClickFilter(context(), [&m] { m.UserClick(); }));
  }
  void push(bool force) override {
    if (!moved(force)) return;
    w_->setEnabled(m_.Enabled());
  }
};

class PopupBinding : public Binding {
 public:
  PopupBinding(ui::PopupMenu& m, QWidget* target) {
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(target, &QWidget::customContextMenuRequested, context(),
                     [&m, target](const QPoint& pos) {
                       QMenu menu(target);
                       menu.setObjectName(QString::fromStdString(m.Name()));
                       for (size_t i = 0; i < m.Items().size(); ++i) {
                         QAction* a = menu.addAction(escape_mnemonic(to_q(m.Items()[i].caption)));
                         a->setObjectName(QString::fromStdString(m.Items()[i].name));
                         a->setData(static_cast<qulonglong>(i));
                       }
                       // The view's own actions for the same place (its undo) come after.
                       if (!target->actions().isEmpty()) {
                         menu.addSeparator();
                         menu.addActions(target->actions());
                       }
                       QPoint at = pos;
                       if (auto* view = qobject_cast<QAbstractScrollArea*>(target))
                         at = view->viewport()->mapTo(target, pos);
                       QAction* chosen = menu.exec(target->mapToGlobal(at));
                       if (chosen && target->actions().contains(chosen)) return;  // it ran itself
                       if (chosen) {
                         const auto i = static_cast<size_t>(chosen->data().toULongLong());
                         dispatch([&m, i] { m.UserChoose(i); });
                       }
                     });
  }
  void push(bool) override {}
};

}  // namespace

// --- Bindings ---------------------------------------------------------------

Bindings::Bindings() = default;
Bindings::~Bindings() = default;

void Bindings::form(ui::Form& m, QWidget* w) {
  items_.push_back(std::make_unique<FormBinding>(m, w));
}
void Bindings::label(ui::Label& m, QLabel* w) {
  items_.push_back(std::make_unique<LabelBinding>(m, w));
}
void Bindings::button(ui::Button& m, QAbstractButton* w) {
  items_.push_back(std::make_unique<ButtonBinding>(m, w));
}
void Bindings::edit(ui::Edit& m, QLineEdit* w) {
  items_.push_back(std::make_unique<EditBinding>(m, w));
}
void Bindings::memo(ui::Memo& m, QPlainTextEdit* w) {
  items_.push_back(std::make_unique<MemoBinding>(m, w));
}
ListModel* Bindings::list(ui::ListBox& m, QListView* w) {
  auto b = std::make_unique<ListBinding>(m, w);
  ListModel* model = b->model();
  items_.push_back(std::move(b));
  return model;
}
void Bindings::list_filter(const ui::RowFilter& filter, QListView* w) {
  items_.push_back(std::make_unique<ListFilterBinding>(filter, w));
}
void Bindings::combo(ui::ComboBox& m, QComboBox* w) {
  items_.push_back(std::make_unique<ComboBinding>(m, w));
}
GridModel* Bindings::grid(ui::StringGrid& m, QTableView* w) {
  auto b = std::make_unique<GridBinding>(m, w);
  GridModel* model = b->model();
  items_.push_back(std::move(b));
  return model;
}
void Bindings::updown(ui::UpDown& m, QAbstractButton* up, QAbstractButton* down) {
  items_.push_back(std::make_unique<UpDownBinding>(m, up, down));
}
void Bindings::progress(ui::ProgressBar& m, QProgressBar* w) {
  items_.push_back(std::make_unique<ProgressBinding>(m, w));
}
void Bindings::image(ui::Image& m, QLabel* w) {
  items_.push_back(std::make_unique<ImageBinding>(m, w));
}
void Bindings::popup(ui::PopupMenu& m, QWidget* target) {
  items_.push_back(std::make_unique<PopupBinding>(m, target));
}
namespace {

class WatchBinding : public Binding {
 public:
  WatchBinding(std::vector<const ui::Control*> controls, std::function<void()> update)
      : controls_(std::move(controls)), update_(std::move(update)), seen_(controls_.size(), 0) {}
  void push(bool force) override {
    bool moved = force;
    for (size_t i = 0; i < controls_.size(); ++i) {
      moved = moved || seen_[i] != controls_[i]->revision();
      seen_[i] = controls_[i]->revision();
    }
    if (moved) update_();
  }

 private:
  std::vector<const ui::Control*> controls_;
  std::function<void()> update_;
  std::vector<uint64_t> seen_;
};

}  // namespace

void Bindings::watch(std::vector<const ui::Control*> controls, std::function<void()> update) {
  items_.push_back(std::make_unique<WatchBinding>(std::move(controls), std::move(update)));
}

void Bindings::push_all(bool force) {
  for (auto& b : items_) b->push(force);
}

}  // namespace tarvela::qt
