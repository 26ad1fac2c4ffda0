#include "qt/bluda_view.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "qt/convert.h"
#include "qt/grid_view.h"
#include "qt/icons.h"
#include "qt/ingred_view.h"

namespace tarvela::qt {
namespace {

constexpr int kPanelWidth = 448;
constexpr int kLeft = 8;     // the editor's left edge inside the panel
constexpr int kWidth = 426;  // the width of the grid and of the fields above it
constexpr int kDesignedHeight = 550;
constexpr int kGridBottom = 232;  // the grid's designed bottom edge
constexpr int kMemoBottom = 373;  // the method's

// The method is stored in the catalogue file, which cannot hold "|" or "#":
// those keys are swallowed as they are typed (a paste holding them is refused
// by the model as a whole).
class MethodKeyFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() != QEvent::KeyPress) return false;
    const QString text = static_cast<QKeyEvent*>(ev)->text();
    return text == "|" || text == "#";
  }
};

// A right click moves the current line to the row under the mouse, so that the
// pop-up menu acts on the line the user pointed at.
class RightClickSelects : public QObject {
 public:
  RightClickSelects(QTableView* table) : QObject(table), table_(table) {}
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() != QEvent::MouseButtonPress) return false;
    auto* e = static_cast<QMouseEvent*>(ev);
    if (e->button() != Qt::RightButton) return false;
    const QModelIndex at = table_->indexAt(e->position().toPoint());
    if (at.isValid()) table_->setCurrentIndex(at);
    return false;
  }

 private:
  QTableView* table_;
};

// The editor keeps its designed places; the height a taller window gives it
// goes two thirds to the ingredient lines and one third to the method, and
// what lies below each moves down with it.
class EditorPanel : public QWidget {
 public:
  using QWidget::QWidget;
  void set_growing(QWidget* grid, QWidget* method) {
    grid_ = grid;
    method_ = method;
    designed_.clear();
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      designed_.push_back({w, w->geometry()});
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    const int extra = std::max(0, height() - kDesignedHeight);
    const int to_method = extra / 3;
    const int to_grid = extra - to_method;
    for (const auto& [w, r] : designed_) {
      QRect g = r;
      if (w == grid_) {
        g.setHeight(r.height() + to_grid);
      } else if (w == method_) {
        g.translate(0, to_grid);
        g.setHeight(r.height() + to_method);
      } else if (r.top() >= kMemoBottom) {
        g.translate(0, to_grid + to_method);
      } else if (r.top() >= kGridBottom) {
        g.translate(0, to_grid);
      }
      w->setGeometry(g);
    }
  }

 private:
  QWidget* grid_ = nullptr;
  QWidget* method_ = nullptr;
  std::vector<std::pair<QWidget*, QRect>> designed_;
};

QLabel* make_label(QWidget* parent, Bindings& b, ui::Label& model, int x, int y,
                   bool bold = false) {
  auto* l = new QLabel(parent);
  if (bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  b.label(model, l);
  l->setText(to_q(model.Caption()));  // measured now, before the first sync
  l->move(x, y);
  l->resize(l->sizeHint().width(), 16);
  return l;
}

// A caption and its value label side by side; the value gets room to grow.
void place_total(QWidget* parent, Bindings& b, ui::Label& caption, ui::Label& value, int x, int y,
                 int value_width) {
  QLabel* c = make_label(parent, b, caption, x, y);
  QLabel* v = make_label(parent, b, value, x + c->width() + 4, y, true);
  v->resize(value_width, 16);
}

QFrame* separator(QWidget* parent, const char* name, int y) {
  auto* line = new QFrame(parent);
  line->setObjectName(name);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(kLeft, y, kWidth, 2);
  return line;
}

}  // namespace

BludaView::BludaView(Tbludo_form& f) : DialogView(f) {
  // The outer 640 x 577 less a sizeable frame and the caption.
  dialog_->resize(632, 550);
  place_on_screen(dialog_, {335, 132});

  auto* layout = new QHBoxLayout(dialog_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* list = new QListWidget(dialog_);
  list->setMinimumWidth(120);
  bindings_.list(f.ListBox1, list);
  tip_cut_lines(list);  // long dish names run past the list's edge
  layout->addWidget(list, 1);

  auto* panel = new EditorPanel(dialog_);
  panel->setObjectName("Panel1");
  panel->setFixedWidth(kPanelWidth);
  panel->setMinimumHeight(kDesignedHeight);
  layout->addWidget(panel, 0);

  make_label(panel, bindings_, f.Label1, kLeft, 6);
  auto* name = new QLineEdit(panel);
  name->setGeometry(kLeft, 22, kWidth, 22);
  bindings_.edit(f.Edit1, name);

  make_label(panel, bindings_, f.Label2, kLeft, 50);
  auto* type = new QComboBox(panel);
  type->setGeometry(kLeft, 66, kWidth, 22);
  bindings_.combo(f.ComboBox1, type);

  make_label(panel, bindings_, f.Label3, kLeft, 96);
  auto* grid = make_grid(panel);
  grid->setGeometry(kLeft, 112, kWidth, 120);
  bindings_.grid(f.StringGrid1, grid);  // RowSelect is set: whole lines
  tidy_grid(grid);
  // Left-aligned headers keep the start of a narrow column's title readable.
  grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  bindings_.popup(f.PopupMenu1, grid);
  grid->viewport()->installEventFilter(new RightClickSelects(grid));

  // The three small buttons under the grid's right end: add, remove, re-weigh.
  const std::pair<ui::SpeedButton*, IconKind> small[] = {{&f.SpeedButton1, IconKind::Add},
                                                         {&f.SpeedButton2, IconKind::Remove},
                                                         {&f.SpeedButton3, IconKind::Edit}};
  QToolButton* small_buttons[3];
  for (int i = 0; i < 3; ++i) {
    auto* b = new QToolButton(panel);
    b->setIcon(make_icon(small[i].second, 16));
    b->setAutoRaise(true);
    b->setGeometry(kLeft + kWidth - 3 * 24 + i * 24, 234, 24, 24);
    bindings_.button(*small[i].first, b);
    small_buttons[i] = b;
  }

  make_label(panel, bindings_, f.Label4, kLeft, 242);
  auto* method = new QPlainTextEdit(panel);
  method->setGeometry(kLeft, 260, 425, 113);
  method->setTabChangesFocus(true);
  method->installEventFilter(new MethodKeyFilter(method));
  bindings_.memo(f.Memo1, method);

  QLabel* time_caption = make_label(panel, bindings_, f.Label5, kLeft, 386);
  const int time_x = kLeft + time_caption->width() + 8;
  auto* time = new QLineEdit(panel);
  time->setGeometry(time_x, 383, 56, 22);
  bindings_.edit(f.Edit2, time);
  auto* up = new QToolButton(panel);
  up->setArrowType(Qt::UpArrow);
  up->setGeometry(time_x + 56, 383, 17, 11);
  auto* down = new QToolButton(panel);
  down->setArrowType(Qt::DownArrow);
  down->setGeometry(time_x + 56, 394, 17, 11);
  bindings_.updown(f.UpDown1, up, down);
  // The spinner is worked from the field with the arrow keys, so its arrows
  // need no stop of their own in the tab order.
  up->setFocusPolicy(Qt::NoFocus);
  down->setFocusPolicy(Qt::NoFocus);
  keys_click(time, {Qt::Key_Up}, up);
  keys_click(time, {Qt::Key_Down}, down);
  make_label(panel, bindings_, f.Label6, time_x + 56 + 17 + 6, 386);

  // The totals in three lines: mass; fat, protein, carbohydrates; kilocalories, water.
  separator(panel, "Panel2", 416);
  place_total(panel, bindings_, f.Label7, f.Label8, kLeft, 426, 140);
  place_total(panel, bindings_, f.Label9, f.Label10, kLeft, 448, 80);
  place_total(panel, bindings_, f.Label12, f.Label11, kLeft + 142, 448, 80);
  place_total(panel, bindings_, f.Label14, f.Label13, kLeft + 284, 448, 80);
  place_total(panel, bindings_, f.Label15, f.Label16, kLeft, 470, 80);
  place_total(panel, bindings_, f.Label18, f.Label17, kLeft + 142, 470, 80);
  separator(panel, "Panel3", 494);

  const std::pair<ui::BitBtn*, IconKind> buttons[] = {{&f.BitBtn1, IconKind::New},
                                                      {&f.BitBtn2, IconKind::Save},
                                                      {&f.BitBtn3, IconKind::Remove},
                                                      {&f.BitBtn4, IconKind::Export}};
  QPushButton* bottom_buttons[4];
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(panel);
    b->setIcon(make_icon(buttons[i].second, 16));
    b->setAutoDefault(false);
    b->setGeometry(kLeft + i * 108, 506, 102, 30);
    bindings_.button(*buttons[i].first, b);
    bottom_buttons[i] = b;
  }
  panel->set_growing(grid, method);

  // The grid's keys stand for its small buttons: Insert adds a line, Delete
  // removes the current one, Enter changes its mass.
  keys_click(grid, {Qt::Key_Insert}, small_buttons[0]);
  keys_click(grid, {Qt::Key_Delete}, small_buttons[1]);
  keys_click(grid, {Qt::Key_Return, Qt::Key_Enter}, small_buttons[2]);
  // Showing the dish again puts the current line back on the first one; after
  // a line is removed or re-weighed the current line stays where it was, so
  // that the next Delete or Enter goes to the line the user is looking at.
  for (QToolButton* b : {small_buttons[1], small_buttons[2]}) {
    auto row = std::make_shared<int>(-1);
    QObject::connect(b, &QToolButton::pressed, grid,
                     [grid, row] { *row = grid->currentIndex().row(); });
    QObject::connect(b, &QToolButton::clicked, grid, [grid, row] {
      const int rows = grid->model()->rowCount();
      if (*row > 0 && rows > 0)
        grid->setCurrentIndex(grid->model()->index(std::min(*row, rows - 1), 0));
      *row = -1;
    });
  }
  // A new dish starts with its name.
  QObject::connect(bottom_buttons[0], &QPushButton::clicked, name,
                   [name] { name->setFocus(Qt::OtherFocusReason); });

  // Top to bottom, as the editor reads; the grid's small buttons right after the grid.
  const std::vector<QWidget*> order = {list,
                                       name,
                                       type,
                                       grid,
                                       small_buttons[0],
                                       small_buttons[1],
                                       small_buttons[2],
                                       method,
                                       time,
                                       bottom_buttons[0],
                                       bottom_buttons[1],
                                       bottom_buttons[2],
                                       bottom_buttons[3]};
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

TARVELA_REGISTER_VIEW(Tbludo_form, BludaView);

}  // namespace tarvela::qt
