#include "qt/recipe_view.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>

#include "qt/convert.h"
#include "qt/grid_view.h"
#include "qt/window_helpers.h"

namespace tarvela::qt {
namespace {

// The food cell: a drop-down of the foods that fit the line, the one taken first.
class FoodChoiceDelegate : public QStyledItemDelegate {
 public:
  FoodChoiceDelegate(Trecipe_form& f, QObject* parent) : QStyledItemDelegate(parent), f_(f) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    const std::vector<std::string> names = f_.FoodChoices(static_cast<size_t>(index.row()));
    if (names.empty()) return nullptr;
    auto* box = new QComboBox(parent);
    for (const std::string& name : names) box->addItem(to_q(name));
    // A pick is the user's answer at once, not when the cell loses the focus.
    QObject::connect(box, qOverload<int>(&QComboBox::activated), box, [this, box] {
      auto* self = const_cast<FoodChoiceDelegate*>(this);
      emit self->commitData(box);
      emit self->closeEditor(box);
    });
    return box;
  }
  void setEditorData(QWidget*, const QModelIndex&) const override {}
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    const std::optional<std::string> name = from_q(static_cast<QComboBox*>(editor)->currentText());
    if (!name) return;
    const int row = index.row() + 1;  // the grid's header is its row 0
    Trecipe_form& f = f_;
    QMetaObject::invokeMethod(
        parent(),
        [&f, row, n = *name] { dispatch([&] { f.StringGrid1.UserSetEditText(1, row, n); }); },
        Qt::QueuedConnection);
  }

 private:
  Trecipe_form& f_;
};

// Each opening shows the text the model holds (what an add left) and starts
// in the text field; an empty field takes the clipboard's text as its own
// paste would, since a recipe is pasted there nearly always.
class TextOnShow : public QObject {
 public:
  TextOnShow(QObject* parent, Trecipe_form& f, QPlainTextEdit* text)
      : QObject(parent), f_(f), text_(text) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      if (text_->toPlainText().toStdString() != f_.Text()) {
        const QSignalBlocker quiet(text_);
        text_->setPlainText(QString::fromStdString(f_.Text()));
      }
      text_->setFocus(Qt::OtherFocusReason);
      const QMimeData* clip = QApplication::clipboard()->mimeData();
      if (text_->document()->isEmpty() && clip && clip->hasText() && !clip->text().isEmpty())
        text_->paste();
    }
    return false;
  }

 private:
  Trecipe_form& f_;
  QPlainTextEdit* text_;
};

}  // namespace

RecipeView::RecipeView(Trecipe_form& f) : DialogView(f) {
  dialog_->resize(940, 460);
  auto* layout = new QVBoxLayout(dialog_);
  layout->setContentsMargins(10, 8, 10, 10);
  layout->setSpacing(6);

  auto* split = new QSplitter(Qt::Horizontal, dialog_);
  auto* left = new QWidget(split);
  auto* left_column = new QVBoxLayout(left);
  left_column->setContentsMargins(0, 0, 4, 0);
  left_column->setSpacing(4);
  auto* text_caption = new QLabel(left);
  bindings_.label(f.Label1, text_caption);
  left_column->addWidget(text_caption);
  // The recipe as pasted: UTF-8 in the model too, so that «½» and the
  // bullets of a web page are read as written.
  auto* text = new QPlainTextEdit(left);
  text->setObjectName("Memo1");
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setTabChangesFocus(true);
  text->setPlaceholderText(
      QString::fromUtf8("Например:\n500 г творога\n2 яйца\n3 ст. л. муки\n"
                        "соль по вкусу"));
  text_caption->setBuddy(text);
  QObject::connect(text, &QPlainTextEdit::textChanged, text, [&f, text] {
    dispatch([&f, text] { f.SetText(text->toPlainText().toStdString()); });
  });
  left_column->addWidget(text, 1);
  auto* note = new QLabel(left);
  note->setWordWrap(true);
  bindings_.label(f.Label4, note);
  left_column->addWidget(note);

  auto* right = new QWidget(split);
  auto* right_column = new QVBoxLayout(right);
  right_column->setContentsMargins(4, 0, 0, 0);
  right_column->setSpacing(4);
  auto* table_caption = new QLabel(right);
  bindings_.label(f.Label2, table_caption);
  right_column->addWidget(table_caption);
  auto* table = make_grid(right);
  bindings_.grid(f.StringGrid1, table);
  tidy_grid(table);
  table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  table->horizontalHeader()->setStretchLastSection(true);
  table->setItemDelegateForColumn(1, new FoodChoiceDelegate(f, table));
  table->setToolTip(
      QString::fromUtf8("Двойной щелчок по продукту — выбрать другой; по граммам — ввести массу"));
  table->setAccessibleName(QString::fromUtf8("Строки рецепта"));
  table_caption->setBuddy(table);
  right_column->addWidget(table, 1);
  split->addWidget(left);
  split->addWidget(right);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 5);
  layout->addWidget(split, 1);

  auto* bottom = new QHBoxLayout();
  auto* counts = new QLabel(dialog_);
  bindings_.label(f.Label3, counts);
  bottom->addWidget(counts, 1);
  auto* add = new QPushButton(dialog_);
  add->setDefault(true);
  bindings_.button(f.Button1, add);
  auto* close = new QPushButton(dialog_);
  close->setAutoDefault(false);
  bindings_.button(f.Button2, close);
  bottom->addWidget(add);
  bottom->addWidget(close);
  layout->addLayout(bottom);

  dialog_->installEventFilter(new TextOnShow(dialog_, f, text));
  set_tab_order({text, table, add, close});
}

TARVELA_REGISTER_VIEW(Trecipe_form, RecipeView);

}  // namespace tarvela::qt
