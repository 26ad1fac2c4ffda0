#include "qt/bluda_view.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bluda/dish_figures.h"
#include "qt/column_fit.h"
#include "qt/convert.h"
#include "qt/energy_bar.h"
#include "qt/grid_model.h"
#include "qt/grid_view.h"
#include "qt/icons.h"
#include "qt/search_field.h"
#include "qt/shortcuts.h"
#include "qt/window_helpers.h"
#include "store/rows.h"

namespace tarvela::qt {
namespace {

// Wider by 96 than designed, so that the eight columns of the ingredient lines
// fit their titles and numbers without a sideways scroll.
constexpr int kPanelWidth = 544;
constexpr int kWidth = 522;  // the width of the grid and of the fields above it
// Wider by 56 than designed, so that most dish names show whole.
constexpr int kListWidth = 240;
// The ingredient lines the window shows without scrolling at its first size
// (the designed height showed three).
constexpr int kLinesInSight = 6;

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

// At its first showing the window is as tall as its editor needs with six
// ingredient lines in sight (what is hidden until a dish needs it left out),
// some 600 pixels: the whole window on a 1366 x 768 screen.
class FirstShowHeight : public QObject {
 public:
  FirstShowHeight(QObject* parent, QTableView* lines) : QObject(parent), lines_(lines) {}
  bool eventFilter(QObject* watched, QEvent* ev) override {
    if (ev->type() != QEvent::Show || sized_) return false;
    sized_ = true;
    // The header's height is the grid's own once it is shown (a row's and 2).
    const QHeaderView* header = lines_->horizontalHeader();
    lines_->setMinimumHeight(std::max(header->sizeHint().height(), header->minimumHeight()) +
                             kLinesInSight * lines_->verticalHeader()->defaultSectionSize() +
                             2 * lines_->frameWidth());
    auto* window = static_cast<QWidget*>(watched);
    window->resize(window->width(), window->minimumSizeHint().height());
    place_on_screen(window, {335, 132});
    return false;
  }

 private:
  QTableView* lines_;
  bool sized_ = false;
};

QLabel* make_label(QWidget* parent, Bindings& b, ui::Label& model) {
  auto* l = new QLabel(parent);
  b.label(model, l);
  l->setFixedHeight(16);
  return l;
}

QFrame* separator(QWidget* parent, const char* name) {
  auto* line = new QFrame(parent);
  line->setObjectName(name);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setFixedHeight(2);
  line->setMinimumWidth(kWidth);
  return line;
}

// The edits of the dish in the editor: each action that changes it is a step,
// typing into one field merging into one; a dish given to the editor (chosen,
// begun, saved) starts the history again.
class DishEdits : public UndoHistory::Tracker {
 public:
  DishEdits(Tbludo_form& f, UndoHistory& history) : f_(f), history_(history) {}
  void before() override {
    before_ = f_.editor_state();
    generation_ = f_.editor_generation();
  }
  std::unique_ptr<QUndoCommand> after() override {
    if (f_.editor_generation() != generation_) {
      history_.clear();
      return nullptr;
    }
    State now = f_.editor_state();
    if (now == before_ || !is_dish(before_.buf)) return nullptr;
    const auto [text, key] = describe(before_, now);
    Tbludo_form& f = f_;
    return std::make_unique<SnapshotStep<State>>(
        text, std::move(before_), std::move(now), [&f](const State& s) { f.restore_editor(s); },
        key);
  }

 private:
  using State = Tbludo_form::EditorState;
  // The menu's name of a step, and what it merges with: 0 for nothing.
  static std::pair<QString, int> describe(const State& a, const State& b) {
    const size_t lines_a = dish_line_count(a.buf);
    const size_t lines_b = dish_line_count(b.buf);
    if (lines_b > lines_a + 1) return {QString::fromUtf8("вставка рецепта"), 0};
    if (lines_b > lines_a)
      return {QString::fromUtf8("добавление «%1»").arg(to_q(dish_line_name(b.buf, lines_b - 1))),
              0};
    if (lines_b < lines_a) return {QString::fromUtf8("удаление ингредиента"), 0};
    size_t masses_changed = 0;
    for (size_t i = 0; i < lines_a; ++i)
      masses_changed += dish_line_mass(a.buf, i) != dish_line_mass(b.buf, i);
    // «Пересчитать…» changes every mass, and the count with them.
    if (masses_changed > 1 || (masses_changed > 0 && a.portions != b.portions))
      return {QString::fromUtf8("пересчёт блюда"), 0};
    for (size_t i = 0; i < lines_a; ++i)
      if (dish_line_name(a.buf, i) != dish_line_name(b.buf, i) ||
          dish_line_mass(a.buf, i) != dish_line_mass(b.buf, i))
        return {QString::fromUtf8("изменение массы «%1»").arg(to_q(dish_line_name(b.buf, i))), 0};
    if (dish_name(a.buf) != dish_name(b.buf)) return {QString::fromUtf8("изменение названия"), 1};
    if (dish_type(a.buf) != dish_type(b.buf)) return {QString::fromUtf8("изменение типа"), 2};
    if (a.method != b.method || dish_method(a.buf) != dish_method(b.buf))
      return {QString::fromUtf8("изменение способа приготовления"), 3};
    if (a.time != b.time || dish_time(a.buf) != dish_time(b.buf))
      return {QString::fromUtf8("изменение времени"), 4};
    if (a.portions != b.portions) return {QString::fromUtf8("изменение числа порций"), 5};
    return {QString::fromUtf8("изменение блюда"), 0};
  }

  Tbludo_form& f_;
  UndoHistory& history_;
  State before_;
  uint64_t generation_ = 0;
};

// Ctrl+Z and Ctrl+Shift+Z in a field of the editor are the window's: the
// field's own undo would be a new edit of the dish, not a step back.
class WindowUndoKeys : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() != QEvent::ShortcutOverride) return false;
    auto* e = static_cast<QKeyEvent*>(ev);
    if (!e->matches(QKeySequence::Undo) && !e->matches(QKeySequence::Redo) &&
        e->keyCombination() != QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z))
      return false;
    e->ignore();
    return true;
  }
};

}  // namespace

BludaView::BludaView(Tbludo_form& f) : DialogView(f) {
  // The outer 640 x 577 less a sizeable frame and the caption, and the room
  // the ingredient lines and the dish names take.
  dialog_->resize(kListWidth + kPanelWidth, 550);
  place_on_screen(dialog_, {335, 132});

  auto* layout = new QHBoxLayout(dialog_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* list = new QListView(dialog_);
  list->setMinimumWidth(kListWidth);
  bindings_.list(f.ListBox1, list);
  bindings_.list_filter(f.Filter1, list);
  elide_lines(list);
  current_in_view_on_show(list);
  // A wider window widens the list no further than its longest name needs.
  bindings_.watch({&f.ListBox1}, [list, &f, seen = uint64_t{0}]() mutable {
    if (f.ListBox1.items_revision() == seen) return;
    seen = f.ListBox1.items_revision();
    int widest = 0;
    for (const std::string& item : f.ListBox1.Items())
      widest = std::max(widest, list->fontMetrics().horizontalAdvance(to_q(item)));
    list->setMaximumWidth(std::max(kListWidth, list_width_for(list, widest)));
  });
  list->setAccessibleName(QString::fromUtf8("Справочник блюд"));
  const SearchRow search =
      make_search_row(dialog_, bindings_, f.Search1, list, QString::fromUtf8("Поиск блюд"),
                      SearchKeysGo::IntoTable);
  auto* list_column = new QVBoxLayout();
  list_column->setSpacing(0);
  list_column->addWidget(search.row);
  list_column->addWidget(list, 1);
  layout->addLayout(list_column, 1);
  search_shortcut(dialog_, {{search.field, list}});

  auto* panel = new QWidget(dialog_);
  panel->setObjectName("Panel1");
  // A wider window widens the editor four parts to the list's one.
  panel->setMinimumWidth(kPanelWidth);
  layout->addWidget(panel, 4);

  // The editor top to bottom at its designed places; the height a taller
  // window gives goes to the ingredient lines and the method, three to one,
  // and the width a wider one gives widens the fields, the lines and the method.
  auto* editor = new QVBoxLayout(panel);
  editor->setContentsMargins(8, 6, kPanelWidth - 8 - kWidth, 14);
  editor->setSpacing(0);

  QLabel* name_caption = make_label(panel, bindings_, f.Label1);
  editor->addWidget(name_caption);
  auto* name = new QLineEdit(panel);
  name->setFixedHeight(22);
  name->setMinimumWidth(kWidth);
  bindings_.edit(f.Edit1, name);
  editor->addWidget(name);

  editor->addSpacing(6);
  QLabel* type_caption = make_label(panel, bindings_, f.Label2);
  editor->addWidget(type_caption);
  auto* type = new QComboBox(panel);
  type->setFixedHeight(22);
  type->setMinimumWidth(kWidth);
  bindings_.combo(f.ComboBox1, type);
  type->setAccessibleName(QString::fromUtf8("Тип блюда"));  // not the type it shows
  editor->addWidget(type);

  editor->addSpacing(8);
  editor->addWidget(make_label(panel, bindings_, f.Label3));
  auto* grid = make_grid(panel);
  grid->setMinimumWidth(kWidth);
  GridModel* lines = bindings_.grid(f.StringGrid1, grid);  // RowSelect is set: whole lines
  // A line whose ingredient is not in the catalogue is marked before its name.
  lines->set_row_mark(1, [&f](int row) { return f.LineMissing(row) ? missing_line_text() : ""; });
  tidy_grid(grid);
  fit_columns(grid, 1, 0);
  grid->setAccessibleName(QString::fromUtf8("Ингредиенты блюда"));
  grid->setMinimumHeight(104);  // until the first showing sets room for six lines

  // Left-aligned headers keep the start of a narrow column's title readable.
  grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  bindings_.popup(f.PopupMenu1, grid);
  grid->viewport()->installEventFilter(new RightClickSelects(grid));
  editor->addWidget(grid, 3);

  // The method's caption, and the three small buttons under the grid's right
  // end: add, remove, re-weigh.
  editor->addSpacing(2);
  auto* under_grid = new QHBoxLayout();
  under_grid->setSpacing(0);
  QLabel* method_caption = make_label(panel, bindings_, f.Label4);
  under_grid->addWidget(method_caption, 0, Qt::AlignBottom);
  under_grid->addStretch(1);
  // A recipe's ingredient list, pasted, becomes lines of the dish.
  auto* paste_recipe = new QToolButton(panel);
  paste_recipe->setAutoRaise(true);
  paste_recipe->setFixedHeight(24);
  bindings_.button(f.BitBtn6, paste_recipe);
  under_grid->addWidget(paste_recipe);
  under_grid->addSpacing(4);
  const std::pair<ui::SpeedButton*, IconKind> small[] = {{&f.SpeedButton1, IconKind::Add},
                                                         {&f.SpeedButton2, IconKind::Remove},
                                                         {&f.SpeedButton3, IconKind::Edit}};
  QToolButton* small_buttons[3];
  for (int i = 0; i < 3; ++i) {
    auto* b = new QToolButton(panel);
    b->setIcon(make_icon(small[i].second, 16));
    b->setAutoRaise(true);
    b->setFixedSize(24, 24);
    bindings_.button(*small[i].first, b);
    under_grid->addWidget(b);
    small_buttons[i] = b;
  }
  editor->addLayout(under_grid);

  editor->addSpacing(2);
  auto* method = new QPlainTextEdit(panel);
  method->setMinimumWidth(kWidth - 1);
  method->setMinimumHeight(75);
  method->setTabChangesFocus(true);
  method->installEventFilter(new MethodKeyFilter(method));
  bindings_.memo(f.Memo1, method);
  editor->addWidget(method, 1);

  // The time with its spinner and "мин".
  editor->addSpacing(10);
  auto* time_line = new QHBoxLayout();
  time_line->setSpacing(0);
  QLabel* time_caption = make_label(panel, bindings_, f.Label5);
  time_line->addWidget(time_caption);
  time_line->addSpacing(8);
  auto* time = new QLineEdit(panel);
  time->setFixedSize(56, 22);
  bindings_.edit(f.Edit2, time);
  time_line->addWidget(time);
  auto* spinner = new QVBoxLayout();
  spinner->setSpacing(0);
  auto* up = new QToolButton(panel);
  up->setArrowType(Qt::UpArrow);
  up->setFixedSize(17, 11);
  auto* down = new QToolButton(panel);
  down->setArrowType(Qt::DownArrow);
  down->setFixedSize(17, 11);
  spinner->addWidget(up);
  spinner->addWidget(down);
  time_line->addLayout(spinner);
  bindings_.updown(f.UpDown1, up, down);
  // Each field is known to a screen reader by the caption above or before it.
  name_caption->setBuddy(name);
  type_caption->setBuddy(type);
  if (type->lineEdit()) type->lineEdit()->setAccessibleName(to_q(f.Label2.Caption()));
  method_caption->setBuddy(method);
  time_caption->setBuddy(time);
  up->setAccessibleName(QString::fromUtf8("Прибавить 5 минут"));
  down->setAccessibleName(QString::fromUtf8("Убавить 5 минут"));
  // The spinner is worked from the field with the arrow keys, so its arrows
  // need no stop of their own in the tab order.
  up->setFocusPolicy(Qt::NoFocus);
  down->setFocusPolicy(Qt::NoFocus);
  keys_click(time, {Qt::Key_Up}, up);
  keys_click(time, {Qt::Key_Down}, down);
  time_line->addSpacing(6);
  time_line->addWidget(make_label(panel, bindings_, f.Label6));
  // How many portions the dish makes, and its scaling, beside the time.
  time_line->addSpacing(24);
  QLabel* portions_caption = make_label(panel, bindings_, f.Label19);
  time_line->addWidget(portions_caption);
  time_line->addSpacing(8);
  auto* portions = new QLineEdit(panel);
  portions->setFixedSize(36, 22);
  portions->setMaxLength(2);
  portions->setToolTip(
      QString::fromUtf8("Сколько порций выходит из блюда (1–99); пусто — не задано"));
  bindings_.edit(f.Edit3, portions);
  portions_caption->setBuddy(portions);
  time_line->addWidget(portions);
  time_line->addStretch(1);
  auto* scale = new QPushButton(panel);
  scale->setAutoDefault(false);
  scale->setFixedHeight(22);
  bindings_.button(f.BitBtn5, scale);
  time_line->addWidget(scale);
  editor->addLayout(time_line);

  // The totals in three lines: mass; fat, protein, carbohydrates; kilocalories, water.
  editor->addSpacing(11);
  editor->addWidget(separator(panel, "Panel2"));
  editor->addSpacing(8);
  // Under each total but the mass, its value per 100 g of the dish.
  QGridLayout* totals = make_totals();
  totals->setVerticalSpacing(1);
  // With a count of portions, what one portion holds goes beside the mass and
  // under the values per 100 g; without one those labels are hidden but keep
  // their room, so that typing a count or choosing a dish with one moves
  // nothing below them (the starting dishes all have one).
  place_total(totals, bindings_, f.Label7, f.Label8, 0, 0, 2, 2);
  place_total(totals, bindings_, f.Label9, f.Label10, 1, 0);
  place_total(totals, bindings_, f.Label12, f.Label11, 1, 2);
  place_total(totals, bindings_, f.Label14, f.Label13, 1, 4);
  place_total(totals, bindings_, f.Label15, f.Label16, 4, 0);
  place_total(totals, bindings_, f.Label18, f.Label17, 4, 2);
  auto per_100g_label = [&](const char* name, int row, int column) {
    return place_quiet_label(panel, totals, name, row, column);
  };
  QLabel* fat_100g = per_100g_label("Per100gFat", 2, 0);
  QLabel* protein_100g = per_100g_label("Per100gProtein", 2, 2);
  QLabel* carbohydrates_100g = per_100g_label("Per100gCarbohydrates", 2, 4);
  QLabel* kcal_100g = per_100g_label("Per100gKcal", 5, 0);
  QLabel* water_100g = per_100g_label("Per100gWater", 5, 2);
  QLabel* mass_portion = per_100g_label("PortionMass", 0, 4);
  totals->setAlignment(mass_portion, Qt::AlignLeft | Qt::AlignBottom);
  QLabel* fat_portion = per_100g_label("PortionFat", 3, 0);
  QLabel* protein_portion = per_100g_label("PortionProtein", 3, 2);
  QLabel* carbohydrates_portion = per_100g_label("PortionCarbohydrates", 3, 4);
  QLabel* kcal_portion = per_100g_label("PortionKcal", 6, 0);
  QLabel* water_portion = per_100g_label("PortionWater", 6, 2);
  for (QLabel* l : {mass_portion, fat_portion, protein_portion, carbohydrates_portion, kcal_portion,
                    water_portion}) {
    QSizePolicy keeps_room = l->sizePolicy();
    keeps_room.setRetainSizeWhenHidden(true);
    l->setSizePolicy(keeps_room);
  }
  bindings_.watch(
      {&f.Label8, &f.Label10, &f.Label11, &f.Label13, &f.Label16, &f.Label17, &f.Edit3}, [=, &f] {
        const std::optional<Totals> portion = f.PortionTotals();
        const QString per = QString::fromUtf8("на порцию: ");
        const std::pair<QLabel*, QString> shows[] = {
            {mass_portion,
             portion ? per + to_q(portion->mass) + QString::fromUtf8(" г") : QString()},
            {fat_portion, portion ? per + to_q(portion->fat) : QString()},
            {protein_portion, portion ? per + to_q(portion->protein) : QString()},
            {carbohydrates_portion, portion ? per + to_q(portion->carbohydrates) : QString()},
            {kcal_portion, portion ? per + to_q(portion->kcal) : QString()},
            {water_portion, portion ? per + to_q(portion->water) : QString()}};
        for (const auto& [label, text] : shows) {
          label->setText(text);
          label->setVisible(portion.has_value());
        }
      });
  totals->setColumnStretch(6, 1);
  editor->addLayout(totals);
  // Where the dish's energy comes from.
  auto* energy = new EnergyBar(panel);
  energy->setMinimumWidth(kWidth);
  editor->addWidget(energy);
  // How many lines have no ingredient, which as its tool tip; there only then.
  auto* missing = new QLabel(panel);
  missing->setObjectName("missing_label");
  missing->setFixedHeight(18);
  missing->hide();  // until a dish has a line without its ingredient
  bindings_.watch({&f.missing_label}, [missing, &f] {
    const QString text = to_q(f.missing_label.Caption());
    missing->setText(text.isEmpty() ? QString() : QString::fromUtf8("⚠ ") + text);
    missing->setToolTip(to_q(f.missing_label.Hint()));
    missing->setAccessibleDescription(missing->toolTip());
    missing->setVisible(!text.isEmpty());
  });
  editor->addWidget(missing);
  bindings_.watch({&f.Label8, &f.Label10, &f.Label11, &f.Label13, &f.Label16, &f.Label17}, [=, &f] {
    const Totals shown = f.ShownTotals();
    energy->show_totals(shown);
    Totals per_100g;
    try {
      per_100g = dish_per_100g(shown);
    } catch (...) {
      // Labels that read as no number (before the first dish) have no values per 100 g.
    }
    const QString per = QString::fromUtf8("на 100 г: ");
    const std::pair<QLabel*, const std::string*> shows[] = {
        {fat_100g, &per_100g.fat},
        {protein_100g, &per_100g.protein},
        {carbohydrates_100g, &per_100g.carbohydrates},
        {kcal_100g, &per_100g.kcal},
        {water_100g, &per_100g.water}};
    for (const auto& [label, value] : shows)
      label->setText(value->empty() ? QString() : per + to_q(*value));
  });
  editor->addSpacing(6);
  editor->addWidget(separator(panel, "Panel3"));

  editor->addSpacing(10);
  auto* button_line = new QHBoxLayout();
  button_line->setSpacing(6);
  const std::pair<ui::BitBtn*, IconKind> buttons[] = {{&f.BitBtn1, IconKind::New},
                                                      {&f.BitBtn2, IconKind::Save},
                                                      {&f.BitBtn3, IconKind::Remove},
                                                      {&f.BitBtn4, IconKind::Export}};
  QPushButton* bottom_buttons[4];
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(panel);
    b->setIcon(make_icon(buttons[i].second, 16));
    b->setAutoDefault(false);
    b->setFixedSize(102, 30);
    bindings_.button(*buttons[i].first, b);
    button_line->addWidget(b);
    bottom_buttons[i] = b;
  }
  editor->addLayout(button_line);

  // The grid's keys stand for its small buttons: Insert adds a line, Delete
  // removes the current one, Enter changes its mass.
  keys_click(grid, {Qt::Key_Insert}, small_buttons[0]);
  keys_click(grid, {Qt::Key_Delete}, small_buttons[1]);
  keys_click(grid, {Qt::Key_Return, Qt::Key_Enter}, small_buttons[2]);
  name_keys(small_buttons[0], "Insert");
  name_keys(small_buttons[1], "Delete");
  name_keys(small_buttons[2], "Enter");
  // And on the dish list, for the dish: Insert begins a new one, Delete
  // deletes the one chosen; Ctrl+S saves wherever the focus is.
  keys_click(list, {Qt::Key_Insert}, bottom_buttons[0]);
  name_keys(bottom_buttons[0], "Insert");
  keys_click(list, {Qt::Key_Delete}, bottom_buttons[2]);
  name_keys(bottom_buttons[2], "Delete");
  shortcut_click(dialog_, QKeySequence::Save, bottom_buttons[1], "Ctrl+S");
  shortcut_click(dialog_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), paste_recipe,
                 "Ctrl+Shift+V");
  // A new dish starts with its name.
  QObject::connect(bottom_buttons[0], &QPushButton::clicked, name,
                   [name] { name->setFocus(Qt::OtherFocusReason); });

  // Top to bottom, as the editor reads; the grid's small buttons right after the grid.
  const std::vector<QWidget*> order = {search.field,
                                       list,
                                       name,
                                       type,
                                       grid,
                                       paste_recipe,
                                       small_buttons[0],
                                       small_buttons[1],
                                       small_buttons[2],
                                       method,
                                       time,
                                       portions,
                                       scale,
                                       bottom_buttons[0],
                                       bottom_buttons[1],
                                       bottom_buttons[2],
                                       bottom_buttons[3]};
  set_tab_order(order);

  history_ = std::make_unique<UndoHistory>(dialog_, [this] { return dialog_->isVisible(); });
  history_->track(std::make_unique<DishEdits>(f, *history_));
  history_->add_to(grid);  // after the pop-up menu's own items
  for (QWidget* field : std::initializer_list<QWidget*>{name, method, time, type->lineEdit()})
    if (field) field->installEventFilter(new WindowUndoKeys(field));

  dialog_->installEventFilter(new FirstShowHeight(dialog_, grid));
}

TARVELA_REGISTER_VIEW(Tbludo_form, BludaView);

}  // namespace tarvela::qt
