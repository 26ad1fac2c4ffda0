#include "qt/measures_view.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "qt/convert.h"
#include "qt/window_helpers.h"

namespace tarvela::qt {

MeasuresView::MeasuresView(Tmeasures_form& f) : DialogView(f) {
  dialog_->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  dialog_->resize(380, 320);
  auto* layout = new QVBoxLayout(dialog_);
  layout->setContentsMargins(12, 10, 12, 10);
  layout->setSpacing(6);

  auto* food = new QLabel(dialog_);
  QFont bold = food->font();
  bold.setBold(true);
  food->setFont(bold);
  food->setWordWrap(true);
  bindings_.label(f.Label1, food);
  layout->addWidget(food);
  auto* note = new QLabel(dialog_);
  note->setWordWrap(true);
  bindings_.label(f.Label2, note);
  layout->addWidget(note);
  bindings_.watch({&f.Label2}, [note, &f] { note->setVisible(!f.Label2.Caption().empty()); });

  auto* list = new QListView(dialog_);
  list->setAccessibleName(QString::fromUtf8("Меры"));
  bindings_.list(f.ListBox1, list);
  layout->addWidget(list, 1);

  auto* line = new QHBoxLayout();
  line->setSpacing(6);
  auto* caption = new QLabel(dialog_);
  bindings_.label(f.Label3, caption);
  line->addWidget(caption);
  // The measure: picked from the units a food can have, never typed.
  auto* unit = new QComboBox(dialog_);
  unit->setObjectName("ComboBox1");
  unit->setEditable(false);
  caption->setBuddy(unit);
  QObject::connect(unit, qOverload<int>(&QComboBox::activated), unit,
                   [&f](int index) { dispatch([&f, index] { f.ComboBox1.UserPick(index); }); });
  bindings_.watch({&f.ComboBox1}, [unit, &f] {
    const QSignalBlocker quiet(unit);
    unit->clear();
    for (const std::string& item : f.ComboBox1.Items()) unit->addItem(to_q(item));
    unit->setCurrentIndex(f.ComboBox1.ItemIndex());
  });
  line->addWidget(unit);
  auto* grams = new QLineEdit(dialog_);
  grams->setFixedWidth(70);
  grams->setAccessibleName(QString::fromUtf8("Граммы"));
  bindings_.edit(f.Edit1, grams);
  line->addWidget(grams);
  auto* unit_caption = new QLabel(dialog_);
  bindings_.label(f.Label4, unit_caption);
  line->addWidget(unit_caption);
  line->addStretch(1);
  auto* store = new QPushButton(dialog_);
  store->setAutoDefault(false);
  bindings_.button(f.Button1, store);
  line->addWidget(store);
  auto* remove = new QPushButton(dialog_);
  remove->setAutoDefault(false);
  bindings_.button(f.Button2, remove);
  line->addWidget(remove);
  layout->addLayout(line);

  auto* hint = new QLabel(
      QString::fromUtf8("Изменения сохраняются кнопкой «Сохранить» справочника."), dialog_);
  hint->setWordWrap(true);
  layout->addWidget(hint);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* close = new QPushButton(dialog_);
  close->setAutoDefault(false);
  bindings_.button(f.Button3, close);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  set_tab_order({list, unit, grams, store, remove, close});
}

TARVELA_REGISTER_VIEW(Tmeasures_form, MeasuresView);

}  // namespace tarvela::qt
