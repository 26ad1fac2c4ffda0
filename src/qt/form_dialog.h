#pragma once

#include <QDialog>

namespace tarvela::qt {

// A modal window: Esc and Enter do not close it (the window's own handlers
// decide), the close box does.
class FormDialog : public QDialog {
 public:
  explicit FormDialog(QWidget* parent = nullptr);
  bool allow_close = true;  // false for a window without a close box

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
};

}  // namespace tarvela::qt
