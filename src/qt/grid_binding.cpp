#include "qt/grid_binding.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <functional>

#include "qt/convert.h"
#include "qt/dispatch.h"
#include "qt/key_input.h"

namespace tarvela::qt {
namespace {

// Runs a handler on every left double click the watched widget receives, and
// lets the widget have the click too.
class DoubleClickFilter : public QObject {
 public:
  DoubleClickFilter(QObject* context, std::function<void()> on_double_click)
      : QObject(context), on_double_click_(std::move(on_double_click)) {}
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton)
      dispatch(on_double_click_);
    return false;
  }

 private:
  std::function<void()> on_double_click_;
};

// A cell edited in place: typed through the grid's key filter, and handed to
// the grid as the user commits it, once the editor is closed (a question the
// commit asks must not run while the editor can still commit again).
class CellEditDelegate : public QStyledItemDelegate {
 public:
  CellEditDelegate(ui::StringGrid& m, const GridModel& rows, QObject* parent)
      : QStyledItemDelegate(parent), m_(m), rows_(rows) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    auto* e = new QLineEdit(parent);
    const int col = index.column();
    e->installEventFilter(new LineKeyFilter(
        e, e,
        [this, e, col](char c) {
          m_.UserEditKey(col, from_q(e->text()).value_or(std::string()), c);
          return c;
        },
        [] { return true; }, [] {},
        [this, e, col](size_t start, size_t length, const std::string& keys) {
          std::string text = from_q(e->text()).value_or(std::string());
          const size_t cursor = ui::type_over(text, start, length, keys, [&](char c) {
            m_.UserEditKey(col, text, c);
            return c;
          });
          e->setText(to_q(text));
          return cursor;
        }));
    return e;
  }
  // Once: a refresh of the grid while the cell is edited keeps what is typed.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (editor->property("tarvela_filled").toBool()) return;
    editor->setProperty("tarvela_filled", true);
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    const std::optional<std::string> text = from_q(static_cast<QLineEdit*>(editor)->text());
    if (!text) return;
    const int col = index.column();
    const int row = rows_.grid_row(index.row());
    ui::StringGrid& m = m_;
    QMetaObject::invokeMethod(
        parent(), [&m, col, row, t = *text] { dispatch([&] { m.UserSetEditText(col, row, t); }); },
        Qt::QueuedConnection);
  }

 private:
  ui::StringGrid& m_;
  const GridModel& rows_;
};

}  // namespace

GridBinding::GridBinding(ui::StringGrid& m, QTableView* w)
    : ControlBinding(m, w), model_(new GridModel(m, w)) {
  w->setModel(model_);
  w->verticalHeader()->hide();
  w->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  w->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  w->horizontalHeader()->setHighlightSections(false);
  // A click on the header resizes at most: it never moves the current row
  // or the selection that the window's handlers act on.
  w->horizontalHeader()->setSectionsClickable(false);
  w->setCornerButtonEnabled(false);
  if (m.Editable) {
    // A double click, F2 or Enter edits the cell where it stands.
    w->setItemDelegate(new CellEditDelegate(m, *model_, context()));
    w->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  } else {
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
  }
  w->setSelectionBehavior(m.RowSelect ? QAbstractItemView::SelectRows
                                      : QAbstractItemView::SelectItems);
  w->setSelectionMode(m.RowSelect ? QAbstractItemView::SingleSelection
                                  : QAbstractItemView::ContiguousSelection);
  w->setWordWrap(false);
  w->setTextElideMode(Qt::ElideRight);
  w->installEventFilter(new GridKeyFilter(context(), m));
  // The table itself follows its selection model's signals, so they cannot be
  // blocked while the model is pushed: the binding ignores its own moves.
  QObject::connect(w->selectionModel(), &QItemSelectionModel::currentChanged, context(),
                   [this](const QModelIndex& current) {
                     if (pushing_ || !current.isValid()) return;
                     m_.UserSelect(current.column(), model_->grid_row(current.row()));
                   });
  // A double click anywhere on the grid is the grid's: on a cell, on the
  // header, on the blank below the rows.
  auto* double_clicks = new DoubleClickFilter(context(), [this] { m_.UserDoubleClick(); });
  w->viewport()->installEventFilter(double_clicks);
  w->horizontalHeader()->viewport()->installEventFilter(double_clicks);
  apply_geometry();
}

void GridBinding::push(bool force) {
  // A search moves the rows shown without a change of the grid.
  if (!moved(force) && !model_->moved()) return;
  const QScopedValueRollback pushing(pushing_, true);
  const int cols = model_->columnCount();
  model_->refresh();
  // The header keeps its widths over a reset of the same columns: the
  // designed widths come back only with new columns.
  if (force || model_->columnCount() != cols) apply_geometry();
  w_->setEnabled(m_.Enabled());
  if (const int row = model_->table_row(model_->current_grid_row()); row >= 0) {
    const QModelIndex current = model_->index(row, m_.Col());
    if (w_->currentIndex() != current) {
      w_->selectionModel()->setCurrentIndex(
          current, QItemSelectionModel::ClearAndSelect |
                       (m_.RowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    }
  }
  if (m_.scroll_revision() != seen_scroll_) {
    seen_scroll_ = m_.scroll_revision();
    if (const int row = model_->table_row(m_.RowToScrollTo()); row >= 0) {
      // The rows that came with a reset are laid out first, or the scroll
      // would stop at the end of the rows there were before.
      w_->doItemsLayout();
      w_->scrollTo(model_->index(row, m_.Col()));
    }
  }
}

void GridBinding::apply_geometry() {
  const auto& widths = m_.ColWidths();
  for (int c = 0; c < m_.ColCount() && c < static_cast<int>(widths.size()); ++c)
    w_->setColumnWidth(c, widths[static_cast<size_t>(c)]);
  w_->verticalHeader()->setDefaultSectionSize(m_.DefaultRowHeight());
  w_->horizontalHeader()->setFixedHeight(m_.DefaultRowHeight() + 2);
}

}  // namespace tarvela::qt
