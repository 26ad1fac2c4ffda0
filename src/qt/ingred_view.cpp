#include "qt/ingred_view.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "qt/column_fit.h"
#include "qt/convert.h"
#include "qt/grid_model.h"
#include "qt/grid_view.h"
#include "qt/search_field.h"
#include "qt/shortcuts.h"
#include "qt/window_helpers.h"
#include "store/rows.h"

namespace tarvela::qt {

namespace {

// The catalogue's changes as the window's undo takes them back.
class IngredChanges : public UndoHistory::Tracker {
 public:
  explicit IngredChanges(Tingred_form& f) : f_(f) {}
  void before() override { f_.TakeChange(); }
  std::unique_ptr<QUndoCommand> after() override {
    std::optional<Tingred_form::Change> change = f_.TakeChange();
    if (!change) return nullptr;
    Tingred_form& f = f_;
    auto undo = [&f, c = *change] { f.UndoChange(c); };
    auto redo = [&f, c = *change] { f.RedoChange(c); };
    return std::make_unique<UndoStep>(describe(*change), std::move(undo), std::move(redo));
  }

 private:
  static QString describe(const Tingred_form::Change& c) {
    const TSpravRow& row = c.after ? *c.after : *c.before;
    const QString name = to_q(ingred_field(row, IngredField::Name));
    const char* what = !c.before  ? "добавление «%1»"
                       : !c.after ? "удаление «%1»"
                                  : "изменение «%1»";
    return QString::fromUtf8(what).arg(name);
  }
  Tingred_form& f_;
};

// Runs an action each time the window is shown.
class OnShow : public QObject {
 public:
  OnShow(QWidget* window, std::function<void()> action)
      : QObject(window), action_(std::move(action)) {
    window->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() == QEvent::Show) action_();
    return false;
  }

 private:
  std::function<void()> action_;
};

QLineEdit* entry(QWidget* parent, int width) {
  auto* e = new QLineEdit(parent);
  e->setFixedWidth(width);
  return e;
}

}  // namespace

IngredView::IngredView(Tingred_form& f) : DialogView(f) {
  // The outer 870 x 500 less a sizeable frame and the caption.
  dialog_->resize(862, 473);
  centre_on_screen(dialog_);

  auto* layout = new QVBoxLayout(dialog_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  QToolBar* tools = make_tool_bar(dialog_, bindings_,
                                  {{&f.ToolButton1, IconKind::Add},
                                   {&f.ToolButton2, IconKind::Add},
                                   {&f.ToolButton3, IconKind::Remove},
                                   {&f.ToolButton4, IconKind::Add},
                                   {&f.ToolButton5, IconKind::Save},
                                   {&f.ToolButton6, IconKind::Add},
                                   {&f.ToolButton7, IconKind::Exit},
                                   {&f.ToolButton8, IconKind::Add}});
  // The household measures of the current ingredient, after the catalogue's own buttons.
  auto* measures = new QToolButton(tools);
  measures->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bindings_.button(f.measures_button, measures);
  tools->addWidget(measures);
  layout->addWidget(tools);

  auto* panel = new QFrame(dialog_);
  panel->setObjectName("Panel1");
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setFixedHeight(60);
  auto* lines = new QVBoxLayout(panel);
  lines->setContentsMargins(8, 4, 8, 4);
  lines->setSpacing(4);
  // Each field with its label to the left; a wider gap before the next label.
  auto add_line =
      [&](std::initializer_list<std::pair<ui::Label*, std::pair<ui::Edit*, int>>> pairs) {
        auto* line = new QHBoxLayout();
        line->setSpacing(6);
        bool first = true;
        for (const auto& [label_model, field] : pairs) {
          if (!first) line->addSpacing(14);
          first = false;
          auto* label = new QLabel(panel);
          bindings_.label(*label_model, label);
          auto* edit = entry(panel, field.second);
          bindings_.edit(*field.first, edit);
          label->setBuddy(edit);
          line->addWidget(label);
          line->addWidget(edit);
        }
        line->addStretch(1);
        lines->addLayout(line);
      };
  add_line({{&f.Label1, {&f.Edit1, 199}}, {&f.Label2, {&f.Edit2, 191}}});
  add_line({{&f.Label3, {&f.Edit3, 49}},
            {&f.Label4, {&f.Edit4, 49}},
            {&f.Label5, {&f.Edit5, 49}},
            {&f.Label6, {&f.Edit6, 49}},
            {&f.Label7, {&f.Edit7, 49}}});
  layout->addWidget(panel);

  auto* grid = make_grid(dialog_);
  bindings_.grid(f.StringGrid1, grid)->set_filter(&f.Filter1);
  tidy_grid(grid);
  fit_columns(grid, 1, 0);
  grid->setAccessibleName(QString::fromUtf8("Справочник ингредиентов"));
  const SearchRow search =
      make_search_row(dialog_, bindings_, f.Search1, grid, QString::fromUtf8("Поиск ингредиентов"));
  layout->addWidget(search.row);
  layout->addWidget(grid, 1);
  search_shortcut(dialog_, {{search.field, grid}});

  // Enter in an entry field adds the ingredient, as the tool bar's button does.
  // An add empties the fields, and the next ingredient starts at its category;
  // a refused one leaves them, and the name wants correcting.
  const QList<QLineEdit*> fields = panel->findChildren<QLineEdit*>();
  auto* add = dialog_->findChild<QToolButton*>(QString::fromStdString(f.ToolButton2.Name()));
  auto* remove = dialog_->findChild<QToolButton*>(QString::fromStdString(f.ToolButton3.Name()));
  auto* save = dialog_->findChild<QToolButton*>(QString::fromStdString(f.ToolButton5.Name()));
  auto* category = dialog_->findChild<QLineEdit*>(QString::fromStdString(f.Edit1.Name()));
  auto* name = dialog_->findChild<QLineEdit*>(QString::fromStdString(f.Edit2.Name()));
  for (QLineEdit* field : fields) {
    keys_click(field, {Qt::Key_Return, Qt::Key_Enter}, add, [fields, category, name] {
      const bool emptied = std::all_of(fields.begin(), fields.end(),
                                       [](QLineEdit* e) { return e->text().isEmpty(); });
      (emptied ? category : name)->setFocus(Qt::OtherFocusReason);
    });
  }
  // The tool bar's actions by keyboard: Enter in the fields as before, Insert
  // anywhere, Delete on the grid, Ctrl+S to save.
  shortcut_click(dialog_, QKeySequence(Qt::Key_Insert), add, "Insert");
  name_keys(add, "Enter");
  keys_click(grid, {Qt::Key_Delete}, remove);
  name_keys(remove, "Delete");
  shortcut_click(dialog_, QKeySequence::Save, save, "Ctrl+S");
  // Enter on a cell changes it where it stands, as F2 and a double click do.
  on_keys(grid, {Qt::Key_Return, Qt::Key_Enter}, [grid] {
    if (grid->currentIndex().isValid()) grid->edit(grid->currentIndex());
  });

  // Each opening of the window starts a history of its own; undone as far
  // as the file holds it, the catalogue has no unsaved changes again.
  history_ = std::make_unique<UndoHistory>(dialog_, [this] { return dialog_->isVisible(); });
  history_->track(std::make_unique<IngredChanges>(f));
  QUndoStack& steps = history_->stack();
  auto start_again = [&steps] {
    steps.clear();
    if (ingred_sprav.unsaved_changes())
      steps.resetClean();
    else
      steps.setClean();
  };
  new OnShow(dialog_, start_again);
  QObject::connect(save, &QToolButton::clicked, dialog_, start_again);
  // Only an undo or redo that reaches the saved state makes it so: clearing the
  // history (at each opening) also reports "clean", and must mark nothing.
  history_->after_replay = [&steps] {
    if (steps.isClean()) ingred_sprav.mark_saved();
  };
  grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  history_->add_to(grid);

  // As the window reads: the tool bar, the entry fields line by line, then
  // the search and the grid it searches. The window opens in the category.
  auto* exit = dialog_->findChild<QToolButton*>(QString::fromStdString(f.ToolButton7.Name()));
  std::vector<QWidget*> order = {add, remove, save, exit, measures};
  order.insert(order.end(), fields.begin(), fields.end());
  order.push_back(search.field);
  order.push_back(grid);
  set_tab_order(order);
  category->setFocus();
}

TARVELA_REGISTER_VIEW(Tingred_form, IngredView);

}  // namespace tarvela::qt
