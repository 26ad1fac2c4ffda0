#include "qt/scale_view.h"

#include <algorithm>

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "qt/convert.h"
#include "qt/window_helpers.h"

namespace tarvela::qt {

ScaleView::ScaleView(Tscale_form& f) : DialogView(f) {
  dialog_->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QVBoxLayout(dialog_);
  layout->setContentsMargins(12, 10, 12, 10);
  layout->setSpacing(8);

  auto* prompt = new QLabel(dialog_);
  bindings_.label(f.Label1, prompt);
  layout->addWidget(prompt);

  auto* line = new QHBoxLayout();
  line->setSpacing(6);
  auto* number = new QLineEdit(dialog_);
  number->setFixedWidth(90);
  bindings_.edit(f.Edit1, number);
  prompt->setBuddy(number);
  line->addWidget(number);
  // What the number counts: picked from a fixed list, never typed.
  auto* kind = new QComboBox(dialog_);
  kind->setObjectName("ComboBox1");
  kind->setEditable(false);
  kind->setMinimumWidth(190);
  QObject::connect(kind, qOverload<int>(&QComboBox::activated), kind,
                   [&f](int index) { dispatch([&f, index] { f.ComboBox1.UserPick(index); }); });
  bindings_.watch({&f.ComboBox1}, [kind, &f] {
    const QSignalBlocker quiet(kind);
    kind->clear();
    for (const std::string& item : f.ComboBox1.Items()) kind->addItem(to_q(item));
    kind->setCurrentIndex(f.ComboBox1.ItemIndex());
  });
  line->addWidget(kind);
  line->addStretch(1);
  layout->addLayout(line);

  // The dish as it is now, quietly.
  auto* now = new QLabel(dialog_);
  bindings_.label(f.Label2, now);
  QFont smaller = now->font();
  // A font given in pixels has no point size.
  if (smaller.pointSizeF() > 0)
    smaller.setPointSizeF(smaller.pointSizeF() * 0.9);
  else if (smaller.pixelSize() > 0)
    smaller.setPixelSize(std::max(1, smaller.pixelSize() * 9 / 10));
  now->setFont(smaller);
  layout->addWidget(now);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* accept = new QPushButton(dialog_);
  accept->setDefault(true);
  bindings_.button(f.Button1, accept);
  auto* cancel = new QPushButton(dialog_);
  cancel->setAutoDefault(false);
  bindings_.button(f.Button2, cancel);
  buttons->addWidget(accept);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  set_tab_order({number, kind, accept, cancel});
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TARVELA_REGISTER_VIEW(Tscale_form, ScaleView);

}  // namespace tarvela::qt
