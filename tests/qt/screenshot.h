#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace tarvela::testing {

// Saves a picture of a window under the build folder, for people to look at.
inline void SaveScreenshot(QWidget* w, const QString& name) {
  const QString dir = qEnvironmentVariable("TARVELA_SCREENSHOT_DIR", QDir::tempPath());
  QDir().mkpath(dir);
  w->grab().save(dir + "/" + name + ".png");
}

}  // namespace tarvela::testing
