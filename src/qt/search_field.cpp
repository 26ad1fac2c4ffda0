#include "qt/search_field.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QShortcut>
#include <QToolButton>
#include <vector>

namespace tarvela::qt {
namespace {

class SearchKeys : public QObject {
 public:
  SearchKeys(QLineEdit* field, ui::Edit& model, QAbstractItemView* table, bool into_table)
      : QObject(field), field_(field), model_(model), table_(table), into_table_(into_table) {}
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() != QEvent::KeyPress && ev->type() != QEvent::KeyRelease) return false;
    auto* e = static_cast<QKeyEvent*>(ev);
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    switch (e->key()) {
      case Qt::Key_Escape:
        if (ev->type() == QEvent::KeyRelease) return false;
        if (!field_->text().isEmpty()) {
          dispatch([this] { model_.UserEdited(""); });
          return true;
        }
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Down:
        if (into_table_) {
          if (ev->type() == QEvent::KeyPress) go_into_table();
          return true;
        }
        break;
      case Qt::Key_Up:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        break;
      default:
        return false;
    }
    // The table answers as it would with the focus (its release too, for
    // whoever watches keys go down and up there); the typing stays here.
    QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text());
    QApplication::sendEvent(table_, &copy);
    return true;
  }

 private:
  // The focus goes to the table, on the row it shows as current; when the
  // search hides that row, or there is none, on the first row it shows.
  void go_into_table() {
    const QModelIndex current = table_->currentIndex();
    auto* list = qobject_cast<QListView*>(table_);
    const bool shown = current.isValid() && (!list || !list->isRowHidden(current.row())) &&
                       table_->selectionModel()->isSelected(current);
    if (!shown) {
      QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
      QApplication::sendEvent(table_, &home);
    }
    table_->setFocus(Qt::TabFocusReason);
  }

  QLineEdit* field_;
  ui::Edit& model_;
  QAbstractItemView* table_;
  bool into_table_;
};

}  // namespace

void enable_clear_button(QLineEdit* field) {
  field->setClearButtonEnabled(true);
  // Qt's clear button has no name of its own.
  for (QAction* a : field->actions()) {
    a->setText(QString::fromUtf8("Очистить поиск"));
    a->setToolTip(a->text());
  }
  for (QToolButton* b : field->findChildren<QToolButton*>())
    b->setAccessibleName(QString::fromUtf8("Очистить поиск"));
}

SearchRow make_search_row(QWidget* parent, Bindings& bindings, ui::Edit& model,
                          QAbstractItemView* table, const QString& what, SearchKeysGo keys) {
  auto* row = new QWidget(parent);
  row->setObjectName(QString::fromStdString(model.Name()) + "Row");
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(4, 2, 4, 2);
  line->setSpacing(6);
  auto* caption = new QLabel(QString::fromUtf8("Поиск"), row);
  auto* field = new QLineEdit(row);
  bindings.edit(model, field);
  field->setPlaceholderText(QString::fromUtf8("Поиск по названию"));
  enable_clear_button(field);
  field->setAccessibleName(what);
  caption->setBuddy(field);
  field->installEventFilter(new SearchKeys(field, model, table, keys == SearchKeysGo::IntoTable));
  line->addWidget(caption);
  line->addWidget(field, 1);
  return {row, field};
}

void search_shortcut(QWidget* window,
                     std::initializer_list<std::pair<QLineEdit*, QAbstractItemView*>> fields) {
  auto* shortcut = new QShortcut(QKeySequence::Find, window);
  shortcut->setContext(Qt::WindowShortcut);
  std::vector<std::pair<QLineEdit*, QAbstractItemView*>> all(fields);
  QObject::connect(shortcut, &QShortcut::activated, window, [all] {
    QWidget* focus = QApplication::focusWidget();
    QLineEdit* target = all.front().first;
    for (const auto& [field, table] : all)
      if (focus == field || focus == table) target = field;
    target->setFocus(Qt::ShortcutFocusReason);
    target->selectAll();
  });
}

}  // namespace tarvela::qt
