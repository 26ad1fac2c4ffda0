#pragma once

#include <memory>

#include "ui/application.h"

namespace tarvela::qt {

// The message boxes alone (the view tests answer them with keys).
std::shared_ptr<ui::MessageService> make_message_service();

// Installs the Qt message boxes, modal runner, shell open, save dialog, the
// repaint and terminate hooks into the application object.
void install_qt_services();

}  // namespace tarvela::qt
