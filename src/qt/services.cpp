#include "qt/services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>
#include <memory>

#include "qt/convert.h"
#include "qt/view.h"
#include "qt/window_helpers.h"
#include "ui/application.h"
#include "ui/controls.h"

namespace tarvela::qt {
namespace {

QWidget* active_window() {
  return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                           : QApplication::activeWindow();
}

// A box as wide as its caption needs to show whole in the title bar: Qt sizes
// it by its text, and a short text cut the program's title to «Velmo…рвела"».
void fit_caption(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  grid->addItem(
      new QSpacerItem(caption_room(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
      grid->rowCount(), 0, 1, grid->columnCount());
}

class QtMessages : public ui::MessageService {
 public:
  void Show(const std::string& caption, const std::string& text, Icon icon) override {
    QMessageBox box(icon == Icon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    to_q(caption), to_q(text), QMessageBox::Ok, active_window());
    box.setObjectName("MessageBox");
    fit_caption(box);
    box.exec();
  }
  bool Confirm(const std::string& caption, const std::string& text) override {
    sync_visible_views();  // the windows show what the question is about
    QMessageBox box(QMessageBox::Question, to_q(caption), to_q(text), QMessageBox::NoButton,
                    active_window());
    box.setObjectName("ConfirmBox");
    fit_caption(box);
    QPushButton* yes = add_button(box, QMessageBox::Yes, "Да");
    QPushButton* no = add_button(box, QMessageBox::No, "Нет");
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
  }
  Answer Ask(const std::string& caption, const std::string& text) override {
    sync_visible_views();
    QMessageBox box(QMessageBox::Question, to_q(caption), to_q(text), QMessageBox::NoButton,
                    active_window());
    box.setObjectName("QuestionBox");
    fit_caption(box);
    QPushButton* yes = add_button(box, QMessageBox::Yes, "Да");
    QPushButton* no = add_button(box, QMessageBox::No, "Нет");
    QPushButton* cancel = add_button(box, QMessageBox::Cancel, "Отмена");
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) return Answer::Yes;
    if (box.clickedButton() == no) return Answer::No;
    return Answer::Cancel;
  }

 private:
  // The program speaks Russian whether or not Qt's own translations are installed.
  static QPushButton* add_button(QMessageBox& box, QMessageBox::StandardButton which,
                                 const char* text) {
    QPushButton* b = box.addButton(which);
    b->setText(QString::fromUtf8(text));
    b->setObjectName(QString::fromUtf8(text));
    return b;
  }
};

class QtModalRunner : public ui::ModalRunner {
 public:
  void Run(ui::Form& form) override {
    View& view = view_of(form);
    view.sync(true);
    if (QDialog* d = view.dialog()) {
      const ModalLoop loop;
      d->exec();
    }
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
    QFileDialog files(active_window(), QString(), QString::fromStdString(dialog.FileName),
                      qt_filter(dialog.Filter));
    files.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks before replacing a file itself, for the name it writes.
    files.setOption(QFileDialog::DontConfirmOverwrite);
    russian_file_dates(files);
    const QString name = files.exec() == QDialog::Accepted ? files.selectedFiles().value(0) : "";
    dialog.FileName = name.toStdString();
    return !name.isEmpty();
  }
};

// Qt's file list writes its dates in the locale of the system, whatever the
// program's own: this shows them as the program's dates.
class ProgramDates : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || index.column() != kModifiedColumn || !files)
      return QIdentityProxyModel::data(index, role);
    return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
  }

  static constexpr int kModifiedColumn = 3;
};

// Qt's Russian translation keeps some words of the file dialog (a folder's
// type, a drive) where earlier releases of Qt asked for them.
class EarlierContexts : public QTranslator {
 public:
  explicit EarlierContexts(const QTranslator& qt) : qt_(qt) {}
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
    return qt_.translate("QFileDialog", source, disambiguation, n);
  }
  bool isEmpty() const override { return false; }

 private:
  const QTranslator& qt_;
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

void install_qt_translations() {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  static QTranslator qt_texts;
  static EarlierContexts earlier(qt_texts);
  if (qt_texts.isEmpty() && !qt_texts.load(QLocale(QLocale::Russian), "qtbase", "_",
                                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return;
  QApplication::installTranslator(&qt_texts);
  QApplication::installTranslator(&earlier);
}

void russian_file_dates(QFileDialog& dialog) {
  dialog.setProxyModel(new ProgramDates(&dialog));
  if (auto* details = dialog.findChild<QTreeView*>("treeView"))
    details->header()->setSectionResizeMode(ProgramDates::kModifiedColumn,
                                            QHeaderView::ResizeToContents);
}

std::shared_ptr<ui::MessageService> make_message_service() {
  return std::make_shared<QtMessages>();
}

void install_qt_services() {
  ui::Application& app = ui::application();
  app.SetMessageService(make_message_service());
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
