#pragma once

// Opening a window in a view test as its modal show would, without blocking.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "qt/view.h"

namespace tarvela::testing {

inline QWidget* show_window(ui::Form& form) {
  if (form.OnShow) form.OnShow();
  qt::View& view = qt::view_of(form);
  view.sync(true);
  view.widget()->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(view.widget()));
  return view.widget();
}

}  // namespace tarvela::testing
