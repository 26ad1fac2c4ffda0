#include <QApplication>
#include <QFont>

#include "app/main_unit.h"
#include "qt/icons.h"
#include "qt/services.h"
#include "qt/view.h"
#include "qt/window_helpers.h"
#include "store/data_folder.h"
#include "ui/application.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("tarvela");
  QGuiApplication::setDesktopFileName("example.velmora.Tarvela");
  QApplication::setQuitOnLastWindowClosed(false);  // the launcher's close ends the run itself
  QFont font("DejaVu Sans");
  font.setPixelSize(11);
  QApplication::setFont(font);
  // The program speaks Russian: so do the standard dialogs and buttons.
  tarvela::qt::install_qt_translations();
  QApplication::setWindowIcon(QIcon(tarvela::qt::make_logo(41, 41)));

  tarvela::qt::install_qt_services();
  const auto data_folder = tarvela::OpenDataFolder([] { return tarvela::locate_data_folder(); });
  if (!data_folder) return 1;
  tarvela::CreateForms(*data_folder);

  tarvela::qt::View& main_view = tarvela::qt::view_of(*tarvela::main_form);
  QWidget* window = main_view.widget();
  tarvela::qt::centre_on_screen(window);
  window->show();
  // The show event of the launcher (it opens the home page).
  tarvela::qt::dispatch([] {
    if (tarvela::main_form->OnShow) tarvela::main_form->OnShow();
  });

  int rc = 0;
  if (!tarvela::ui::application().Terminated()) rc = QApplication::exec();
  tarvela::qt::destroy_views();
  tarvela::DestroyForms();
  return rc;
}
