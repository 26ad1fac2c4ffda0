#pragma once

namespace tarvela::qt {

// Installs the Qt message boxes, modal runner, shell open, save dialog, the
// repaint and terminate hooks into the application object.
void install_qt_services();

}  // namespace tarvela::qt
