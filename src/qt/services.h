#pragma once

#include <memory>

#include "ui/application.h"

class QFileDialog;

namespace tarvela::qt {

// The message boxes alone (the view tests answer them with keys).
std::shared_ptr<ui::MessageService> make_message_service();

// Qt's own texts in Russian, so that the standard dialogs read as the program
// does: Qt's translations where they are installed.
void install_qt_translations();

// The save dialog's list of files shows their dates as Russian dates.
void russian_file_dates(QFileDialog& dialog);

// Installs the Qt message boxes, modal runner, shell open, save dialog, the
// repaint and terminate hooks into the application object.
void install_qt_services();

}  // namespace tarvela::qt
