#pragma once

// What a user does to the widgets that several view tests need.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include "qt/key_input.h"

namespace tarvela::testing {

// Typed text of any script, one key press per character, as a keyboard sends it.
inline void type_text(QWidget* field, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &release);
  }
}

enum class PasteBy { CtrlV, ShiftInsert, ContextMenu };
inline const char* name_of(PasteBy by) {
  switch (by) {
    case PasteBy::CtrlV:
      return "Ctrl+V";
    case PasteBy::ShiftInsert:
      return "Shift+Insert";
    case PasteBy::ContextMenu:
      return "the context menu";
  }
  return "";
}
constexpr PasteBy kEveryPaste[] = {PasteBy::CtrlV, PasteBy::ShiftInsert, PasteBy::ContextMenu};

// Puts `text` on the clipboard and pastes it over the whole of the field. The
// keys go where the user's would: to the widget that has the focus for the
// field (an editable combo box for its edit part).
inline void PasteOver(QLineEdit* field, const QString& text, PasteBy by) {
  QApplication::clipboard()->setText(text);
  field->setFocus();
  field->selectAll();
  QWidget* keys = field->focusProxy() ? field->focusProxy() : field;
  switch (by) {
    case PasteBy::CtrlV:
      QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
      break;
    case PasteBy::ShiftInsert:
      QTest::keyClick(keys, Qt::Key_Insert, Qt::ShiftModifier);
      break;
    case PasteBy::ContextMenu: {
      const QPoint at = field->rect().center();
      QContextMenuEvent event(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
      QApplication::sendEvent(field, &event);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      QAction* paste = qt::paste_action(menu);
      ASSERT_NE(paste, nullptr);
      paste->trigger();
      menu->close();
      break;
    }
  }
}

// Clicks each header section of a grid, left and middle: the current row and
// the selection stay as they were.
inline void ExpectHeaderClicksKeepTheRow(QTableView* grid) {
  SCOPED_TRACE(grid->objectName().toStdString());
  ASSERT_GE(grid->model()->rowCount(), 2);
  const int row = grid->model()->rowCount() - 1;
  grid->setCurrentIndex(grid->model()->index(row, 1));
  const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
  QHeaderView* header = grid->horizontalHeader();
  for (int section = 0; section < header->count(); ++section) {
    if (header->sectionSize(section) == 0) continue;
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    if (!header->viewport()->rect().contains(at)) continue;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(grid->currentIndex().row(), row) << "section " << section;
    EXPECT_EQ(grid->selectionModel()->selectedIndexes(), selected) << "section " << section;
  }
}

}  // namespace tarvela::testing
