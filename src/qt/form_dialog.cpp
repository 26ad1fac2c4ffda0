#include "qt/form_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

namespace tarvela::qt {

FormDialog::FormDialog(QWidget* parent) : QDialog(parent) {
  setModal(true);
}

void FormDialog::keyPressEvent(QKeyEvent* e) {
  // Esc and Enter are the window's own business, never an automatic close;
  // Enter on a focused button presses it.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget()); b && isAncestorOf(b))
      b->animateClick();
    e->accept();
    return;
  }
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void FormDialog::closeEvent(QCloseEvent* e) {
  if (!allow_close || (close_query && !close_query())) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void FormDialog::reject() {
  if (allow_close) QDialog::reject();
}

}  // namespace tarvela::qt
