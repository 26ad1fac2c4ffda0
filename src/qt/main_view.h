#pragma once

#include "app/main_unit.h"
#include "qt/view.h"

class QWidget;

namespace tarvela::qt {

// The launcher window: fixed size, close box only, the controls at their
// designed places. The buttons that lead nowhere lie below the visible area.
class MainView : public View {
 public:
  explicit MainView(Tmain_form& form);
  ~MainView() override;
  QWidget* widget() const override { return window_; }

 private:
  QWidget* window_;
};

}  // namespace tarvela::qt
