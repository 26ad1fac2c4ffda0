#pragma once

#include <QDialog>
#include <functional>

namespace tarvela::qt {

// A modal window: Esc and Enter do not close it (the window's own handlers
// decide), the close box does.
class FormDialog : public QDialog {
 public:
  explicit FormDialog(QWidget* parent = nullptr);
  bool allow_close = true;  // false for a window without a close box
  // Asked when the user closes the window; false keeps it open.
  std::function<bool()> close_query;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
};

}  // namespace tarvela::qt
