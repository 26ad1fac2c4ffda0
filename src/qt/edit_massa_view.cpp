#include "qt/edit_massa_view.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "qt/convert.h"
#include "qt/window_helpers.h"

namespace tarvela::qt {
namespace {

// Each opening selects the field's text, so that typing replaces the mass
// the last use left there instead of adding to it.
class SelectOnShow : public QObject {
 public:
  SelectOnShow(QObject* parent, QLineEdit* field) : QObject(parent), field_(field) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      field_->setFocus(Qt::OtherFocusReason);
      field_->selectAll();
    }
    return false;
  }

 private:
  QLineEdit* field_;
};

}  // namespace

EditMassaView::EditMassaView(Tedit_massa_form& f) : DialogView(f) {
  dialog_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint);
  dialog_->allow_close = false;
  dialog_->setFixedSize(167, 105);
  place_on_screen(dialog_, {192, 114});

  auto* label = new QLabel(dialog_);
  label->setGeometry(8, 8, 153, 16);
  bindings_.label(f.Label1, label);
  // The prompt was laid out for a narrow 8-point face; a condensed one keeps it whole.
  if (label->fontMetrics().horizontalAdvance(to_q(f.Label1.Caption())) > label->width()) {
    QFont narrow = label->font();
    narrow.setStretch(QFont::SemiCondensed);
    label->setFont(narrow);
  }

  auto* edit = new QLineEdit(dialog_);
  edit->setGeometry(8, 30, 121, 22);
  bindings_.edit(f.Edit1, edit);
  label->setBuddy(edit);

  // What an amount in words weighs, in the gap between the field and the buttons.
  auto* grams = new QLabel(dialog_);
  grams->setGeometry(8, 53, 153, 16);
  bindings_.label(f.grams_label, grams);

  auto* accept = new QPushButton(dialog_);
  accept->setGeometry(8, 70, 73, 25);
  bindings_.button(f.Button1, accept);
  auto* close = new QPushButton(dialog_);
  close->setGeometry(86, 70, 73, 25);
  bindings_.button(f.Button2, close);

  dialog_->installEventFilter(new SelectOnShow(dialog_, edit));
}

TARVELA_REGISTER_VIEW(Tedit_massa_form, EditMassaView);

}  // namespace tarvela::qt
