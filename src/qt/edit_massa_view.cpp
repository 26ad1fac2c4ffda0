#include "qt/edit_massa_view.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "qt/convert.h"
#include "qt/window_helpers.h"

namespace tarvela::qt {
namespace {

// Each opening centres the dialog on the window that asked for the mass, and
// selects the field's text, so that typing replaces the mass the last use
// left there instead of adding to it.
class OnShow : public QObject {
 public:
  OnShow(QObject* parent, QLineEdit* field, const ui::Form& form)
      : QObject(parent), field_(field), form_(form) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      auto* dialog = static_cast<QWidget*>(watched);
      if (!centre_on_asker(dialog, form_)) place_on_screen(dialog, {192, 114});
      field_->setFocus(Qt::OtherFocusReason);
      field_->selectAll();
    }
    return false;
  }

 private:
  QLineEdit* field_;
  const ui::Form& form_;
};

}  // namespace

EditMassaView::EditMassaView(Tedit_massa_form& f) : DialogView(f) {
  dialog_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint);
  dialog_->allow_close = false;
  // The designed 167 x 105, wider where the caption needs it to show whole,
  // and a line taller for the name of what is weighed.
  const int width = std::max(167, caption_room(to_q(f.Caption())));
  dialog_->setFixedSize(width, 123);
  place_on_screen(dialog_, {192, 114});  // its designed place, when no window asked

  auto* label = new QLabel(dialog_);
  label->setGeometry(8, 8, width - 16, 16);
  bindings_.label(f.Label1, label);
  // The prompt was laid out for a narrow 8-point face; a condensed one keeps it whole.
  if (label->fontMetrics().horizontalAdvance(to_q(f.Label1.Caption())) > label->width()) {
    QFont narrow = label->font();
    narrow.setStretch(QFont::SemiCondensed);
    label->setFont(narrow);
  }

  // What is weighed, above the field; a long name ends in "…" and shows whole
  // as the label's tooltip.
  auto* what = new QLabel(dialog_);
  what->setObjectName("what_label");
  what->setGeometry(8, 26, width - 16, 16);
  QFont bold = what->font();
  bold.setBold(true);
  what->setFont(bold);
  bindings_.watch({&f.what_label}, [what, &f] {
    const QString name = to_q(f.what_label.Caption());
    what->setText(what->fontMetrics().elidedText(name, Qt::ElideRight, what->width()));
    what->setToolTip(what->text() == name ? QString() : name);
    what->setAccessibleName(name);
  });

  auto* edit = new QLineEdit(dialog_);
  edit->setGeometry(8, 46, 121, 22);
  bindings_.edit(f.Edit1, edit);
  label->setBuddy(edit);

  // What an amount in words weighs, in the gap between the field and the buttons.
  auto* grams = new QLabel(dialog_);
  grams->setGeometry(8, 69, width - 16, 16);
  bindings_.label(f.grams_label, grams);

  auto* accept = new QPushButton(dialog_);
  accept->setGeometry(8, 88, 73, 25);
  bindings_.button(f.Button1, accept);
  auto* close = new QPushButton(dialog_);
  close->setGeometry(86, 88, 73, 25);
  bindings_.button(f.Button2, close);

  // For a dish with portions: grams or portions, beside a narrower field.
  auto* unit = new QPushButton(dialog_);
  unit->setAutoDefault(false);
  unit->setGeometry(84, 46, 75, 22);
  bindings_.button(f.Button3, unit);
  bindings_.watch({&f.Button3}, [edit, unit, &f] {
    const bool shown = f.Button3.Visible();
    unit->setVisible(shown);
    edit->setGeometry(8, 46, shown ? 72 : 121, 22);
  });
  // Tab goes from the number to what it counts, then to the buttons.
  QWidget::setTabOrder(edit, unit);
  QWidget::setTabOrder(unit, accept);
  QWidget::setTabOrder(accept, close);

  dialog_->installEventFilter(new OnShow(dialog_, edit, f));
}

TARVELA_REGISTER_VIEW(Tedit_massa_form, EditMassaView);

}  // namespace tarvela::qt
