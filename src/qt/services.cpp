#include "qt/services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>
#include <memory>

#include "qt/convert.h"
#include "qt/view.h"
#include "ui/application.h"
#include "ui/controls.h"

namespace tarvela::qt {
namespace {

QWidget* active_window() {
  return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                           : QApplication::activeWindow();
}

class QtMessages : public ui::MessageService {
 public:
  void Show(const std::string& caption, const std::string& text, Icon icon) override {
    QMessageBox box(icon == Icon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    to_q(caption), to_q(text), QMessageBox::Ok, active_window());
    box.setObjectName("MessageBox");
    box.exec();
  }
  bool Confirm(const std::string& caption, const std::string& text) override {
    QMessageBox box(QMessageBox::Question, to_q(caption), to_q(text),
                    QMessageBox::Yes | QMessageBox::No, active_window());
    box.setObjectName("ConfirmBox");
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  }
};

class QtModalRunner : public ui::ModalRunner {
 public:
  void Run(ui::Form& form) override {
    View& view = view_of(form);
    view.sync(true);
    if (QDialog* d = view.dialog()) d->exec();
  }
};

class QtShell : public ui::ShellService {
 public:
  void Open(const std::string& target) override {
    const QString t = QString::fromStdString(target);
    const QUrl url = t.contains("://") ? QUrl(t) : QUrl::fromLocalFile(t);
    QDesktopServices::openUrl(url);  // the result is not looked at
  }
};

// "description|pattern|..." pairs, as the dialog's filter is written.
QString qt_filter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i] + " (" + parts[i + 1] + ")";
  return out.join(";;");
}

class QtSaveDialogs : public ui::SaveDialogService {
 public:
  bool Execute(ui::SaveDialog& dialog) override {
    // The program asks before replacing a file itself, for the name it writes.
    const QString name = QFileDialog::getSaveFileName(
        active_window(), QString(), QString::fromStdString(dialog.FileName),
        qt_filter(dialog.Filter), nullptr, QFileDialog::DontConfirmOverwrite);
    dialog.FileName = name.toStdString();
    return !name.isEmpty();
  }
};

// Swallows input while a long handler lets the windows repaint.
class InputBlocker : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::ContextMenu:
      case QEvent::Close:
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

void install_qt_services() {
  ui::Application& app = ui::application();
  app.SetMessageService(std::make_shared<QtMessages>());
  app.SetModalRunner(std::make_shared<QtModalRunner>());
  app.SetShellService(std::make_shared<QtShell>());
  app.SetSaveDialogService(std::make_shared<QtSaveDialogs>());
  app.terminate_hook = [] { QCoreApplication::quit(); };
  app.paint_hook = [] {
    sync_visible_views();
    InputBlocker blocker;
    qApp->installEventFilter(&blocker);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    qApp->removeEventFilter(&blocker);
  };
}

}  // namespace tarvela::qt
