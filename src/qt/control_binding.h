#pragma once

#include <QString>
#include <cstdint>

#include "qt/bindings.h"

namespace tarvela::qt {

// The common part of a binding of one control to one widget: the widget takes
// the control's name, and a push does something only when the control moved.
template <typename M, typename W>
class ControlBinding : public Binding {
 protected:
  ControlBinding(M& m, W* w) : m_(m), w_(w) { w->setObjectName(QString::fromStdString(m.Name())); }
  bool moved(bool force) {
    if (!force && seen_ == m_.revision()) return false;
    seen_ = m_.revision();
    return true;
  }

  M& m_;
  W* w_;

 private:
  uint64_t seen_ = 0;
};

}  // namespace tarvela::qt
