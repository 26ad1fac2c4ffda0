#pragma once

#include <QIcon>
#include <QPixmap>

namespace tarvela::qt {

// Small icons drawn in code, so that no picture files are needed.
enum class IconKind {
  Add,
  Remove,
  Save,
  Exit,
  Choose,
  Close,
  Edit,
  New,
  Export,
  Clear,
  Refresh,
  Diary
};
QIcon make_icon(IconKind kind, int size = 20);

// The program's logo, for the main window and as the window icon.
QPixmap make_logo(int width, int height);

}  // namespace tarvela::qt
