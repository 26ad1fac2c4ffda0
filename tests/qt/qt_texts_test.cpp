// Qt's own dialogs read as the program does: in Russian, Russian dates too.
#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include "qt/services.h"

namespace tarvela {
namespace {

TEST(QtTexts, TheSaveDialogShowsAFolderAndADateInRussian) {
  // Installed before the icon provider and the dialog are created, so that the texts they look up
  // are already Russian.
  qt::install_qt_translations();
  EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QString::fromUtf8("Папка"));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("Борщ.htm");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  QFileDialog dialog(nullptr, {}, dir.path(), "*.htm");
  // The proxy model belongs to Qt's own dialog, so a native one would not show its effect.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  qt::russian_file_dates(dialog);
  QAbstractProxyModel* shown = dialog.proxyModel();
  ASSERT_NE(shown, nullptr);
  auto* files = qobject_cast<QFileSystemModel*>(shown->sourceModel());
  ASSERT_NE(files, nullptr);
  // QFileSystemModel gathers files in the background, so the event loop has to run until the entry
  // appears.
  ASSERT_TRUE(QTest::qWaitFor([&] { return files->index(path).isValid(); }));
  // Column 3 is the modification date. The index is mapped through the proxy because the shown
  // text is what the proxy returns.
  const QModelIndex modified = shown->mapFromSource(files->index(path).siblingAtColumn(3));
  EXPECT_EQ(
      modified.data().toString(),
      QLocale(QLocale::Russian).toString(QFileInfo(path).lastModified(), QLocale::ShortFormat));
  EXPECT_EQ(shown->headerData(3, Qt::Horizontal).toString(), QString::fromUtf8("Дата изменения"));
}

}  // namespace
}  // namespace tarvela
