#include "qt/calc_view.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QTableView>
#include <QToolButton>

#include "qt/grid_view.h"
#include "qt/icons.h"
#include "qt/window_helpers.h"

namespace tarvela::qt {
namespace {

QFrame* make_panel(QWidget* parent, const ui::Panel& model, int height) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromStdString(model.Name()));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setFixedHeight(height);
  return panel;
}

QToolButton* make_speed_button(QWidget* parent, Bindings& bindings, ui::SpeedButton& model,
                               IconKind icon, int left, int top) {
  auto* b = new QToolButton(parent);
  b->setGeometry(left, top, 25, 25);
  b->setIcon(make_icon(icon));
  b->setIconSize(QSize(20, 20));
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);  // the focus stays in the table, where Enter adds
  bindings.button(model, b);
  return b;
}

QTableView* make_table(QWidget* parent, Bindings& bindings, ui::StringGrid& model) {
  auto* table = make_grid(parent);
  bindings.grid(model, table);
  tidy_grid(table);
  return table;
}

}  // namespace

CalcView::CalcView(Tcalc_form& f) : DialogView(f) {
  // The outer 550 x 566 less a sizeable frame and the caption.
  dialog_->resize(542, 539);
  place_on_screen(dialog_, {252, 154});

  auto* layout = new QVBoxLayout(dialog_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  QTableView* ingredients = make_table(dialog_, bindings_, f.StringGrid1);
  ingredients->setFixedHeight(129);
  layout->addWidget(ingredients);
  QFrame* panel1 = make_panel(dialog_, f.Panel1, 31);
  make_speed_button(panel1, bindings_, f.SpeedButton1, IconKind::Add, 3, 3);
  layout->addWidget(panel1);

  QTableView* dishes = make_table(dialog_, bindings_, f.StringGrid2);
  dishes->setFixedHeight(129);
  layout->addWidget(dishes);
  QFrame* panel2 = make_panel(dialog_, f.Panel2, 31);
  make_speed_button(panel2, bindings_, f.SpeedButton2, IconKind::Add, 3, 3);
  layout->addWidget(panel2);

  QTableView* calculation = make_table(dialog_, bindings_, f.StringGrid3);
  layout->addWidget(calculation, 1);

  QFrame* panel3 = make_panel(dialog_, f.Panel3, 108);
  QToolButton* remove =
      make_speed_button(panel3, bindings_, f.SpeedButton3, IconKind::Remove, 3, 3);
  // The picture buttons take no focus; Delete on the calculation removes its current item.
  keys_click(calculation, {Qt::Key_Delete}, remove);
  make_speed_button(panel3, bindings_, f.SpeedButton4, IconKind::Export, 31, 3);
  make_speed_button(panel3, bindings_, f.SpeedButton5, IconKind::Clear, 59, 3);
  // The totals in three lines under the buttons: the mass;
  // fat, protein, carbohydrates; water, kilocalories. The window narrows no
  // further than they reach.
  QGridLayout* totals = make_totals();
  totals->setContentsMargins(8, 36, 8, 0);
  place_total(totals, bindings_, f.Label7, f.Label8, 0, 0);
  place_total(totals, bindings_, f.Label9, f.Label10, 1, 0);
  place_total(totals, bindings_, f.Label12, f.Label11, 1, 2);
  place_total(totals, bindings_, f.Label14, f.Label13, 1, 4);
  place_total(totals, bindings_, f.Label18, f.Label17, 2, 0);
  place_total(totals, bindings_, f.Label15, f.Label16, 2, 2);
  totals->setColumnStretch(6, 1);
  totals->setRowStretch(3, 1);
  panel3->setLayout(totals);
  layout->addWidget(panel3);

  QWidget::setTabOrder(ingredients, dishes);
  QWidget::setTabOrder(dishes, calculation);
  ingredients->setFocus();
}

TARVELA_REGISTER_VIEW(Tcalc_form, CalcView);

}  // namespace tarvela::qt
