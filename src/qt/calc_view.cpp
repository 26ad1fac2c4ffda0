#include "qt/calc_view.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <tuple>

#include "diary/diary_model.h"
#include "qt/column_fit.h"
#include "qt/convert.h"
#include "qt/energy_bar.h"
#include "qt/grid_model.h"
#include "qt/grid_view.h"
#include "qt/icons.h"
#include "qt/search_field.h"
#include "qt/shortcuts.h"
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
  // Tab reaches it; a click leaves the focus in the table, where Enter adds.
  b->setFocusPolicy(Qt::TabFocus);
  bindings.button(model, b);
  return b;
}

QTableView* make_table(QWidget* parent, Bindings& bindings, ui::StringGrid& model,
                       const ui::RowFilter* search) {
  auto* table = make_grid(parent);
  if (GridModel* shown = bindings.grid(model, table); search) shown->set_filter(search);
  tidy_grid(table);
  return table;
}

// The mass of a dish taken by portions shows its portions beside its grams
// («1131,5 (2 порц.)»); the cell itself keeps the grams the totals add up.
class MassWithPortions : public QStyledItemDelegate {
 public:
  MassWithPortions(QObject* parent, const Tcalc_form& f) : QStyledItemDelegate(parent), f_(f) {}
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // The calculation has no search: table row r is grid row r + 1.
    const std::string note = f_.PortionsNote(index.row() + 1);
    if (!note.empty()) option->text += QString(" (%1)").arg(to_q(note));
  }

 private:
  const Tcalc_form& f_;
};

// How many items a calculation holds: an empty one is a single empty row.
int item_count(const Tcalc_form::Calculation& c) {
  return c.items.empty() || c.items.front()[0].empty() ? 0 : static_cast<int>(c.items.size());
}

// The menu's name for what an action did to the calculation.
QString describe_change(const Tcalc_form::Calculation& before,
                        const Tcalc_form::Calculation& after) {
  const int was = item_count(before);
  const int is = item_count(after);
  if (is == 0 && was > 1) return QString::fromUtf8("очистку калькуляции");
  if (is > was) return QString::fromUtf8("добавление «%1»").arg(to_q(after.items[is - 1][0]));
  if (is < was) return QString::fromUtf8("удаление элемента");
  return QString::fromUtf8("изменение калькуляции");
}

}  // namespace

CalcView::CalcView(Tcalc_form& f) : DialogView(f) {
  // The caption stays the window's own; a screen reader is told what it is.
  dialog_->setAccessibleDescription(QString::fromUtf8("Калькулятор"));
  auto* layout = new QVBoxLayout(dialog_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The three tables share the height of a taller window; none is ever lower
  // than it was designed.
  auto add_table = [&](QWidget* search_row, QTableView* table, int designed_height) {
    if (search_row) layout->addWidget(search_row);
    table->setMinimumHeight(designed_height);
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    layout->addWidget(table, 1);
  };

  QTableView* ingredients = make_table(dialog_, bindings_, f.StringGrid1, &f.Filter1);
  ingredients->setAccessibleName(QString::fromUtf8("Ингредиенты"));
  fit_columns(ingredients, 1, 0);
  const SearchRow search1 = make_search_row(dialog_, bindings_, f.Search1, ingredients,
                                            QString::fromUtf8("Поиск ингредиентов"));
  add_table(search1.row, ingredients, 129);
  QFrame* panel1 = make_panel(dialog_, f.Panel1, 31);
  QToolButton* add1 = make_speed_button(panel1, bindings_, f.SpeedButton1, IconKind::Add, 3, 3);
  layout->addWidget(panel1);

  QTableView* dishes = make_table(dialog_, bindings_, f.StringGrid2, &f.Filter2);
  // A dish with a line whose ingredient is missing is marked before its name.
  if (auto* rows = dynamic_cast<GridModel*>(dishes->model()))
    rows->set_row_mark(0, [&f](int row) { return f.DishMissing(row); });
  dishes->setAccessibleName(QString::fromUtf8("Блюда"));
  fit_columns(dishes, 0);
  const SearchRow search2 =
      make_search_row(dialog_, bindings_, f.Search2, dishes, QString::fromUtf8("Поиск блюд"));
  add_table(search2.row, dishes, 129);
  QFrame* panel2 = make_panel(dialog_, f.Panel2, 31);
  QToolButton* add2 = make_speed_button(panel2, bindings_, f.SpeedButton2, IconKind::Add, 3, 3);
  layout->addWidget(panel2);

  QTableView* calculation = make_table(dialog_, bindings_, f.StringGrid3, nullptr);
  calculation->setAccessibleName(QString::fromUtf8("Калькуляция"));
  calculation->setItemDelegateForColumn(1, new MassWithPortions(calculation, f));
  fit_columns(calculation, 0);
  // What the outer 550 x 566 left it below the other tables and panels.
  add_table(nullptr, calculation, 111);

  QFrame* panel3 = make_panel(dialog_, f.Panel3, 137);
  QToolButton* remove =
      make_speed_button(panel3, bindings_, f.SpeedButton3, IconKind::Remove, 3, 3);
  QToolButton* page = make_speed_button(panel3, bindings_, f.SpeedButton4, IconKind::Export, 31, 3);
  QToolButton* clear = make_speed_button(panel3, bindings_, f.SpeedButton5, IconKind::Clear, 59, 3);
  QToolButton* diary = make_speed_button(panel3, bindings_, f.DiaryButton, IconKind::Diary, 87, 3);
  // The totals in three lines: the mass beside the buttons; fat, protein,
  // carbohydrates; water, kilocalories. Under each but the mass and water its
  // share of a day's reference intake, and under them all where the meal's
  // energy comes from. The window narrows no further than they reach.
  QGridLayout* totals = make_totals();
  totals->setContentsMargins(8, 4, 8, 4);
  totals->setVerticalSpacing(1);
  totals->addItem(new QSpacerItem(84, 28, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 0, 1, 2);
  place_total(totals, bindings_, f.Label7, f.Label8, 0, 2);
  place_total(totals, bindings_, f.Label9, f.Label10, 1, 0);
  place_total(totals, bindings_, f.Label12, f.Label11, 1, 2);
  place_total(totals, bindings_, f.Label14, f.Label13, 1, 4);
  place_total(totals, bindings_, f.Label18, f.Label17, 3, 0);
  place_total(totals, bindings_, f.Label15, f.Label16, 3, 2);
  auto* energy = new EnergyBar(panel3);
  totals->addWidget(energy, 5, 0, 1, 7);
  auto share_label = [&](const char* name, int row, int column) {
    return place_quiet_label(panel3, totals, name, row, column);
  };
  QLabel* fat_share = share_label("DailyFat", 2, 0);
  QLabel* protein_share = share_label("DailyProtein", 2, 2);
  QLabel* carbohydrates_share = share_label("DailyCarbohydrates", 2, 4);
  QLabel* kcal_share = share_label("DailyKcal", 4, 2);
  totals->setColumnStretch(6, 1);
  totals->setRowStretch(6, 1);
  panel3->setLayout(totals);
  bindings_.watch({&f.Label8, &f.Label10, &f.Label11, &f.Label13, &f.Label16, &f.Label17}, [=, &f] {
    const Totals shown = f.ShownTotals();
    energy->show_totals(shown);
    // The diary's goals when the user set them, else the reference intakes.
    const diary::Goals goals = diary::current_goals();
    DailyShares shares;
    bool known = true;
    try {
      shares = diary::goal_shares(read_amounts(shown), goals);
    } catch (...) {
      known = false;  // a total that reads as no number has no share
    }
    const QString note = to_q(diary::goals_note(goals));
    const std::pair<QLabel*, long> shows[] = {{fat_share, shares.fat},
                                              {protein_share, shares.protein},
                                              {carbohydrates_share, shares.carbohydrates},
                                              {kcal_share, shares.kcal}};
    for (const auto& [label, percent] : shows) {
      label->setText(known ? to_q(daily_share_text(percent)) : QString());
      label->setToolTip(note);
    }
  });
  layout->addWidget(panel3);

  // The picture buttons take no focus: their keys work on the tables. Insert
  // and Enter add the current row of a source table (or of the one its search
  // field searches), Delete on the calculation removes its current item.
  for (const auto& [table, field, add] :
       {std::tuple{ingredients, search1.field, add1}, std::tuple{dishes, search2.field, add2}}) {
    keys_click(table, {Qt::Key_Insert}, add);
    keys_click(field, {Qt::Key_Insert}, add);
    name_keys(add, "Insert, Enter");
  }
  keys_click(calculation, {Qt::Key_Delete}, remove);
  name_keys(remove, "Delete");
  shortcut_click(dialog_, QKeySequence::Save, page, "Ctrl+S");
  shortcut_click(dialog_, QKeySequence(Qt::CTRL | Qt::Key_D), diary, "Ctrl+D");
  shortcut_click(dialog_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete), clear,
                 "Ctrl+Shift+Delete");
  search_shortcut(dialog_, {{search1.field, ingredients}, {search2.field, dishes}});

  // The outer 550 x 566 less a sizeable frame and the caption, and the room
  // the two search fields and the energy and the day's shares take.
  dialog_->resize(542,
                  539 + search1.row->sizeHint().height() + search2.row->sizeHint().height() + 29);
  place_on_screen(dialog_, {252, 154});

  set_tab_order({search1.field, ingredients, add1, search2.field, dishes, add2, calculation, remove,
                 page, clear, diary});

  // Every change of the calculation can be taken back, its emptying included.
  history_ = std::make_unique<UndoHistory>(dialog_, [this] { return dialog_->isVisible(); });
  using Calculation = Tcalc_form::Calculation;
  history_->track_state<Calculation>(
      [&f] { return f.calculation(); },
      [&f](const Calculation& state) { f.restore_calculation(state); }, describe_change);
  calculation->setContextMenuPolicy(Qt::ActionsContextMenu);
  history_->add_to(calculation);
  ingredients->setFocus();
}

TARVELA_REGISTER_VIEW(Tcalc_form, CalcView);

}  // namespace tarvela::qt
