#include "qt/column_fit.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <vector>

namespace tarvela::qt {
namespace {

// A little air on either side of the widest text, so that columns do not run together.
constexpr int kAir = 4;

int title_width(QTableView* grid, int col) {
  return grid->horizontalHeader()->sectionSizeHint(col) + kAir;
}

// The width a column needs for its header and for the cells of the rows in view.
int needed_width(QTableView* grid, int col) {
  int width = title_width(grid, col);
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
  ColumnFit(QTableView* grid, int name_col, int category_col)
      : QObject(grid),
        grid_(grid),
        viewport_(grid->viewport()),
        name_col_(name_col),
        category_col_(category_col) {
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
      if (!fitting_) user_resized_ = true;
    });
    // The rows shown changed (a search, an add, another dish): what is in view is measured again.
    connect(grid->model(), &QAbstractItemModel::modelReset, this, &ColumnFit::refit);
    connect(grid->model(), &QAbstractItemModel::dataChanged, this, &ColumnFit::refit);
    // Rows scrolled into view may hold a longer number than those measured.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
      if (!user_resized_ && grid_->isVisible() && a_number_is_cut()) fit();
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
      if (width != seen_width_ && grid_->isVisible()) {
        if (user_resized_)
          take_spare_width();
        else
          fit();
      }
      seen_width_ = width;
    }
    return false;
  }

 private:
  void refit() {
    if (!user_resized_ && grid_->isVisible()) fit();
  }

  bool a_number_is_cut() const {
    const int cols = grid_->model()->columnCount();
    for (int c = 0; c < cols; ++c)
      if (c != name_col_ && c != category_col_ && needed_width(grid_, c) > grid_->columnWidth(c))
        return true;
    return false;
  }

  void fit() {
    const int cols = grid_->model()->columnCount();
    std::vector<int> widths(static_cast<size_t>(cols));
    int total = 0;
    for (int c = 0; c < cols; ++c) total += widths[static_cast<size_t>(c)] = needed_width(grid_, c);
    int short_by = total - grid_->viewport()->width();
    if (short_by < 0 && name_col_ < cols) widths[static_cast<size_t>(name_col_)] -= short_by;
    for (int c : {category_col_, name_col_}) {
      if (c < 0 || c >= cols || short_by <= 0) continue;
      int& width = widths[static_cast<size_t>(c)];
      const int cut = std::clamp(width - title_width(grid_, c), 0, short_by);
      width -= cut;
      short_by -= cut;
    }
    fitting_ = true;
    for (int c = 0; c < cols; ++c) grid_->setColumnWidth(c, widths[static_cast<size_t>(c)]);
    fitting_ = false;
    fitted_cols_ = cols;
  }

  // After the user's own widths: the name column takes the room the others
  // leave, never below its title.
  void take_spare_width() {
    const int cols = grid_->model()->columnCount();
    if (name_col_ >= cols || fitted_cols_ != cols) return;
    int others = 0;
    for (int c = 0; c < cols; ++c)
      if (c != name_col_) others += grid_->columnWidth(c);
    fitting_ = true;
    grid_->setColumnWidth(
        name_col_, std::max(title_width(grid_, name_col_), grid_->viewport()->width() - others));
    fitting_ = false;
  }

  QTableView* grid_;
  QWidget* viewport_;
  int name_col_;
  int category_col_;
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

void fit_columns(QTableView* grid, int name_col, int category_col) {
  new ColumnFit(grid, name_col, category_col);
}

void scroll_left_on_show(QAbstractScrollArea* area) {
  area->installEventFilter(new ScrollLeft(area));
}

}  // namespace tarvela::qt
