#include "qt/diary_view.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <vector>

#include "qt/column_fit.h"
#include "qt/convert.h"
#include "qt/diary_chart.h"
#include "qt/energy_bar.h"
#include "qt/grid_view.h"
#include "qt/shortcuts.h"
#include "qt/window_helpers.h"

namespace tarvela::qt {
namespace {

QPushButton* make_button(QWidget* parent, Bindings& bindings, ui::Button& model) {
  auto* b = new QPushButton(parent);
  b->setAutoDefault(false);
  bindings.button(model, b);
  return b;
}

// A choice among fixed items: the model's combo box, without typing.
QComboBox* make_choice(QWidget* parent, Bindings& bindings, ui::ComboBox& model) {
  auto* box = new QComboBox(parent);
  bindings.combo(model, box);
  box->setEditable(false);
  return box;
}

// The small windows answer as a question does: Enter in a field is OK, Esc is
// Cancel (the windows' own dialogs leave both keys to their buttons).
void answer_keys(QWidget* window, const std::vector<QWidget*>& fields, QPushButton* ok,
                 QPushButton* cancel) {
  for (QWidget* field : fields) keys_click(field, {Qt::Key_Return, Qt::Key_Enter}, ok);
  name_keys(ok, "Enter");
  shortcut_click(window, QKeySequence(Qt::Key_Escape), cancel, "Esc");
}

QLabel* make_label(QWidget* parent, Bindings& bindings, ui::Label& model) {
  auto* l = new QLabel(parent);
  bindings.label(model, l);
  return l;
}

}  // namespace

DiaryView::DiaryView(DiaryForm& f) : DialogView(f) {
  auto* outer = new QHBoxLayout(dialog_);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->setSpacing(8);

  auto* days = new QListView(dialog_);
  bindings_.list(f.DayList, days);
  days->setAccessibleName(QString::fromUtf8("Дни"));
  elide_lines(days);
  days->setFixedWidth(list_width_for(days, days->fontMetrics().horizontalAdvance(QString::fromUtf8(
                                               "Пн, 31.01.2027 — 12345,67 ккал (сегодня)"))));
  outer->addWidget(days);

  auto* right = new QVBoxLayout;
  right->setSpacing(6);
  outer->addLayout(right, 1);

  QLabel* caption = make_label(dialog_, bindings_, f.DayCaption);
  QFont bold = caption->font();
  bold.setBold(true);
  bold.setPixelSize(bold.pixelSize() + 2);
  caption->setFont(bold);
  right->addWidget(caption);

  QTableView* items = make_grid(dialog_);
  bindings_.grid(f.ItemGrid, items);
  tidy_grid(items);
  fit_columns(items, DiaryForm::kNameCol);
  items->setAccessibleName(QString::fromUtf8("Записи дня"));
  right->addWidget(items, 1);

  // The day's totals; beside four of them the day's goal and its share.
  QGridLayout* totals = make_totals();
  place_total(totals, bindings_, f.Label7, f.TotalMass, 0, 0);
  place_total(totals, bindings_, f.Label18, f.TotalWater, 0, 2);
  place_total(totals, bindings_, f.Label15, f.TotalKcal, 1, 0);
  place_total(totals, bindings_, f.Label9, f.TotalFat, 2, 0);
  place_total(totals, bindings_, f.Label12, f.TotalProtein, 3, 0);
  place_total(totals, bindings_, f.Label14, f.TotalCarbohydrates, 4, 0);
  const std::pair<ui::Label*, int> goals[] = {
      {&f.GoalKcal, 1}, {&f.GoalFat, 2}, {&f.GoalProtein, 3}, {&f.GoalCarbohydrates, 4}};
  for (const auto& [model, row] : goals) {
    QLabel* l = make_label(dialog_, bindings_, *model);
    // Room for the longest a day's figures and goals make it.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(
        QString::fromUtf8("99999,99 из 99999,99 ккал (9999 %)")));
    totals->addWidget(l, row, 2, 1, 3);
  }
  totals->setColumnStretch(5, 1);
  auto* energy = new EnergyBar(dialog_);
  right->addLayout(totals);
  right->addWidget(energy);
  bindings_.watch({&f.TotalMass, &f.TotalFat, &f.TotalProtein, &f.TotalCarbohydrates, &f.TotalWater,
                   &f.TotalKcal},
                  [energy, &f] { energy->show_totals(f.ShownTotals()); });

  auto* buttons = new QHBoxLayout;
  QPushButton* move = make_button(dialog_, bindings_, f.MoveButton);
  QPushButton* remove = make_button(dialog_, bindings_, f.RemoveButton);
  QPushButton* to_calc = make_button(dialog_, bindings_, f.CalcButton);
  QPushButton* goals_button = make_button(dialog_, bindings_, f.GoalsButton);
  QPushButton* export_button = make_button(dialog_, bindings_, f.ExportButton);
  for (QPushButton* b : {move, remove, to_calc}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(goals_button);
  buttons->addWidget(export_button);
  right->addLayout(buttons);
  keys_click(items, {Qt::Key_Delete}, remove);
  name_keys(remove, "Delete");

  auto* period_row = new QHBoxLayout;
  auto* period_label = new QLabel(QString::fromUtf8("Энергия за последние"), dialog_);
  QComboBox* period = make_choice(dialog_, bindings_, f.PeriodBox);
  period_label->setBuddy(period);
  period_row->addWidget(period_label);
  period_row->addWidget(period);
  period_row->addStretch(1);
  right->addLayout(period_row);

  auto* chart = new DiaryChartView(dialog_);
  chart->setObjectName("Chart");
  chart->setMinimumHeight(230);
  right->addWidget(chart, 1);
  bindings_.watch({&f.Chart}, [chart, &f] { chart->show_days(f.Chart); });

  dialog_->resize(960, 700);
  centre_on_screen(dialog_);
  set_tab_order({days, items, move, remove, to_calc, goals_button, export_button, period});
  days->setFocus();
}

DiaryEntryView::DiaryEntryView(DiaryEntryForm& f) : DialogView(f) {
  dialog_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QVBoxLayout(dialog_);
  auto* form = new QFormLayout;
  QLabel* date_label = make_label(dialog_, bindings_, f.DateLabel);
  auto* date = new QLineEdit(dialog_);
  bindings_.edit(f.DateEdit, date);
  date->setPlaceholderText(QString::fromUtf8("31.01.2027"));
  date_label->setBuddy(date);
  form->addRow(date_label, date);
  QLabel* meal_label = make_label(dialog_, bindings_, f.MealLabel);
  QComboBox* meal = make_choice(dialog_, bindings_, f.MealBox);
  meal_label->setBuddy(meal);
  form->addRow(meal_label, meal);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QPushButton* ok = make_button(dialog_, bindings_, f.OkButton);
  QPushButton* cancel = make_button(dialog_, bindings_, f.CancelButton);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  answer_keys(dialog_, {date, meal}, ok, cancel);
  dialog_->setFixedSize(260, dialog_->sizeHint().height());
  centre_on_screen(dialog_);
  date->setFocus();
}

GoalsView::GoalsView(GoalsForm& f) : DialogView(f) {
  dialog_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QVBoxLayout(dialog_);
  auto* form = new QFormLayout;
  const std::pair<ui::Label*, ui::Edit*> rows[] = {{&f.KcalLabel, &f.KcalEdit},
                                                   {&f.FatLabel, &f.FatEdit},
                                                   {&f.ProteinLabel, &f.ProteinEdit},
                                                   {&f.CarbohydratesLabel, &f.CarbohydratesEdit}};
  QLineEdit* first = nullptr;
  std::vector<QWidget*> fields;
  for (const auto& [label_model, edit_model] : rows) {
    QLabel* label = make_label(dialog_, bindings_, *label_model);
    auto* edit = new QLineEdit(dialog_);
    bindings_.edit(*edit_model, edit);
    label->setBuddy(edit);
    form->addRow(label, edit);
    fields.push_back(edit);
    if (!first) first = edit;
  }
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(make_button(dialog_, bindings_, f.DefaultsButton));
  buttons->addStretch(1);
  QPushButton* ok = make_button(dialog_, bindings_, f.OkButton);
  QPushButton* cancel = make_button(dialog_, bindings_, f.CancelButton);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  answer_keys(dialog_, fields, ok, cancel);
  dialog_->setFixedSize(330, dialog_->sizeHint().height());
  centre_on_screen(dialog_);
  first->setFocus();
}

TARVELA_REGISTER_VIEW(DiaryForm, DiaryView);
TARVELA_REGISTER_VIEW(DiaryEntryForm, DiaryEntryView);
TARVELA_REGISTER_VIEW(GoalsForm, GoalsView);

}  // namespace tarvela::qt
