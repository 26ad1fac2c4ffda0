#include "qt/grid_view.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <algorithm>
#include <vector>

#include "qt/grid_model.h"

namespace tarvela::qt {
namespace {

// What a list line takes beside its text: the margins either side.
constexpr int kLineMargins = 6;

// Shows `text` as the tooltip when it does not fit into `room` pixels, and no
// tooltip when it does.
void tip_if_cut(QHelpEvent* e, QWidget* w, const QString& text, int needed, int room) {
  if (!text.isEmpty() && needed > room)
    QToolTip::showText(e->globalPos(), text, w);
  else
    QToolTip::hideText();
}

class ElidingHeader : public QHeaderView {
 public:
  explicit ElidingHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // As the table's own header is.
    setSectionsClickable(true);
    setHighlightSections(true);
  }

 protected:
  void initStyleOptionForIndex(QStyleOptionHeader* option, int section) const override {
    QHeaderView::initStyleOptionForIndex(option, section);
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
    option->text =
        fontMetrics().elidedText(option->text, Qt::ElideRight, sectionSize(section) - 2 * margin);
  }
};

class HeaderTips : public QObject {
 public:
  explicit HeaderTips(QHeaderView* header) : QObject(header), header_(header) {}
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() != QEvent::ToolTip || !header_->model()) return false;
    auto* e = static_cast<QHelpEvent*>(ev);
    const int section = header_->logicalIndexAt(e->pos());
    if (section < 0) {
      QToolTip::hideText();
      return true;
    }
    const QString text = header_->model()->headerData(section, header_->orientation()).toString();
    const int margin = header_->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header_);
    tip_if_cut(e, header_->viewport(), text,
               header_->fontMetrics().horizontalAdvance(text) + 2 * margin,
               header_->sectionSize(section));
    return true;
  }

 private:
  QHeaderView* header_;
};

// A cell shows its text as a tooltip only where the text is cut: by its
// column, or by the edge of the grid.
class CellTips : public QObject {
 public:
  explicit CellTips(QTableView* grid) : QObject(grid), grid_(grid) {}
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() != QEvent::ToolTip) return false;
    auto* e = static_cast<QHelpEvent*>(ev);
    const QModelIndex cell = grid_->indexAt(e->pos());
    if (!cell.isValid()) {
      QToolTip::hideText();
      return true;
    }
    const QString text = cell.data().toString();
    const QString mark = cell.data(GridModel::kMarkRole).toString();
    if (!mark.isEmpty()) {  // a marked row says why, and the whole text of its cell
      QToolTip::showText(e->globalPos(), text.isEmpty() ? mark : text + "\n" + mark,
                         grid_->viewport());
      return true;
    }
    const QRect r = grid_->visualRect(cell);
    const int margin =
        grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1;
    const int visible = std::min(r.right(), grid_->viewport()->width() - 1) - std::max(r.left(), 0);
    tip_if_cut(e, grid_->viewport(), text,
               grid_->fontMetrics().horizontalAdvance(text) + 2 * margin, visible + 1);
    return true;
  }

 private:
  QTableView* grid_;
};

// Every line is as wide as the list, whatever its text: a long one is cut
// with "…" at the list's edge instead of being scrolled to.
class ListWideLines : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {1, QStyledItemDelegate::sizeHint(option, index).height()};
  }
};

class LineTips : public QObject {
 public:
  explicit LineTips(QListView* list) : QObject(list), list_(list) {}
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() != QEvent::ToolTip) return false;
    auto* e = static_cast<QHelpEvent*>(ev);
    const QModelIndex item = list_->indexAt(e->pos());
    if (!item.isValid()) {
      QToolTip::hideText();
      return true;
    }
    const QString text = item.data().toString();
    tip_if_cut(e, list_->viewport(), text,
               list_->fontMetrics().horizontalAdvance(text) + kLineMargins,
               list_->visualRect(item).width());
    return true;
  }

 private:
  QListView* list_;
};

class CurrentInViewOnShow : public QObject {
 public:
  explicit CurrentInViewOnShow(QAbstractItemView* view) : QObject(view), view_(view) {}
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() != QEvent::Show) return false;
    const QModelIndex current = view_->currentIndex();
    if (current.isValid())
      view_->scrollTo(current);
    else
      view_->scrollToTop();
    return false;
  }

 private:
  QAbstractItemView* view_;
};

// The selection colours of a grid or a list follow its focus within the window; a
// pop-up menu or another window taking the focus changes nothing.
class PaleWithoutFocus : public QObject {
 public:
  explicit PaleWithoutFocus(QAbstractItemView* grid)
      : QObject(grid), grid_(grid), normal_(grid->palette()), pale_(normal_) {
    const QColor highlight = normal_.color(QPalette::Active, QPalette::Highlight);
    const QColor base = normal_.color(QPalette::Active, QPalette::Base);
    const QColor mixed((highlight.red() + 3 * base.red()) / 4,
                       (highlight.green() + 3 * base.green()) / 4,
                       (highlight.blue() + 3 * base.blue()) / 4);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
      pale_.setColor(group, QPalette::Highlight, mixed);
      pale_.setColor(group, QPalette::HighlightedText, normal_.color(group, QPalette::Text));
    }
  }
  bool eventFilter(QObject*, QEvent* ev) override {
    switch (ev->type()) {
      case QEvent::FocusIn:
        grid_->setPalette(normal_);
        break;
      case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(ev)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
          grid_->setPalette(pale_);
        break;
      }
      case QEvent::Show:
        if (!grid_->hasFocus()) grid_->setPalette(pale_);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QAbstractItemView* grid_;
  QPalette normal_;
  QPalette pale_;
};

class KeysDo : public QObject {
 public:
  KeysDo(QWidget* widget, std::initializer_list<int> keys, std::function<void()> action)
      : QObject(widget), keys_(keys), action_(std::move(action)) {}
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() != QEvent::KeyPress) return false;
    auto* e = static_cast<QKeyEvent*>(ev);
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    if (std::find(keys_.begin(), keys_.end(), e->key()) == keys_.end()) return false;
    action_();
    return true;
  }

 private:
  std::vector<int> keys_;
  std::function<void()> action_;
};

}  // namespace

QTableView* make_grid(QWidget* parent) {
  auto* grid = new QTableView(parent);
  grid->setHorizontalHeader(new ElidingHeader(grid));
  return grid;
}

void tidy_grid(QTableView* grid) {
  grid->setTabKeyNavigation(false);
  QHeaderView* header = grid->horizontalHeader();
  header->viewport()->installEventFilter(new HeaderTips(header));
  grid->viewport()->installEventFilter(new CellTips(grid));

  grid->installEventFilter(new PaleWithoutFocus(grid));
}

void elide_lines(QListView* list) {
  list->setItemDelegate(new ListWideLines(list));
  list->setTextElideMode(Qt::ElideRight);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->viewport()->installEventFilter(new LineTips(list));
  list->installEventFilter(new PaleWithoutFocus(list));
}

int list_width_for(QListView* list, int text_width) {
  return text_width + kLineMargins + 2 * list->frameWidth() +
         list->verticalScrollBar()->sizeHint().width();
}

void current_in_view_on_show(QAbstractItemView* view) {
  view->installEventFilter(new CurrentInViewOnShow(view));
}

void on_keys(QWidget* widget, std::initializer_list<int> keys, std::function<void()> action) {
  widget->installEventFilter(new KeysDo(widget, keys, std::move(action)));
}

void keys_click(QWidget* widget, std::initializer_list<int> keys, QAbstractButton* button,
                std::function<void()> then) {
  on_keys(widget, keys, [button = QPointer<QAbstractButton>(button), then = std::move(then)] {
    if (!button || !button->isEnabled()) return;
    button->click();
    if (then) then();
  });
}

}  // namespace tarvela::qt
