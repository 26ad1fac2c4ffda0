#include "qt/column_fit.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace tarvela::qt {
namespace {

// A little air on either side of the widest text, so that columns do not run together.
constexpr int kAir = 4;

// The width a column needs for its header and for the cells of the rows in view.
int needed_width(QTableView* grid, int col) {
  int width = grid->horizontalHeader()->sectionSizeHint(col) + kAir;
  QAbstractItemModel* model = grid->model();
  const int rows = model->rowCount();
  if (rows == 0) return width;
  const int first = std::max(0, grid->rowAt(0));
  const int row_height = std::max(1, grid->verticalHeader()->defaultSectionSize());
  const int last = std::min(rows - 1, first + grid->viewport()->height() / row_height);
  const int grid_line = grid->showGrid() ? 1 : 0;
  for (int r = first; r <= last; ++r)
    width =
        std::max(width, grid->sizeHintForIndex(model->index(r, col)).width() + grid_line + kAir);
  return width;
}

class ColumnFit : public QObject {
 public:
  ColumnFit(QTableView* grid, int name_col, bool follow_contents)
      : QObject(grid),
        grid_(grid),
        viewport_(grid->viewport()),
        name_col_(name_col),
        follow_(follow_contents) {
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
      if (!fitting_) user_resized_ = true;
    });
    if (follow_)
      connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] {
        if (!user_resized_ && grid_->isVisible()) fit();
      });
  }

  bool eventFilter(QObject* watched, QEvent* ev) override {
    if (watched == grid_ && ev->type() == QEvent::Show) {
      user_resized_ = false;
      fit();
      grid_->horizontalScrollBar()->setValue(0);
    } else if (watched == viewport_ && ev->type() == QEvent::Resize) {
      // The grid is not asked for its viewport here: it still sends events
      // (children removed) while it is destroyed, when it is a table no more.
      const int width = viewport_->width();
      if (width != seen_width_ && grid_->isVisible()) take_spare_width();
      seen_width_ = width;
    }
    return false;
  }

 private:
  void fit() {
    const int cols = grid_->model()->columnCount();
    fitting_ = true;
    for (int c = 0; c < cols; ++c) grid_->setColumnWidth(c, needed_width(grid_, c));
    fitting_ = false;
    fitted_cols_ = cols;
    take_spare_width();
  }

  // The name column takes the room the others leave. Where that is less than
  // its names need, they are cut (a cut name shows whole as a tooltip) rather
  // than the numbers pushed out of view; never below its title, though.
  void take_spare_width() {
    const int cols = grid_->model()->columnCount();
    if (name_col_ >= cols || fitted_cols_ != cols) return;
    int others = 0;
    for (int c = 0; c < cols; ++c)
      if (c != name_col_) others += grid_->columnWidth(c);
    const int title = grid_->horizontalHeader()->sectionSizeHint(name_col_) + kAir;
    const int width = std::max(title, grid_->viewport()->width() - others);
    fitting_ = true;
    grid_->setColumnWidth(name_col_, width);
    fitting_ = false;
  }

  QTableView* grid_;
  QWidget* viewport_;
  int name_col_;
  bool follow_;
  bool fitting_ = false;
  bool user_resized_ = false;
  int seen_width_ = -1;
  // The columns of the last fit: a table with other columns waits for its next fit.
  int fitted_cols_ = 0;
};

class ScrollLeft : public QObject {
 public:
  explicit ScrollLeft(QAbstractScrollArea* area) : QObject(area), area_(area) {}
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() == QEvent::Show) area_->horizontalScrollBar()->setValue(0);
    return false;
  }

 private:
  QAbstractScrollArea* area_;
};

}  // namespace

void fit_columns(QTableView* grid, int name_col, bool follow_contents) {
  new ColumnFit(grid, name_col, follow_contents);
}

void scroll_left_on_show(QAbstractScrollArea* area) {
  area->installEventFilter(new ScrollLeft(area));
}

}  // namespace tarvela::qt
