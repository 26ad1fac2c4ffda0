#pragma once

// The search field above a table or a list: «Поиск» to its left, a clear
// button, and the keys of a search-as-you-type box. Esc empties it (a second
// Esc goes on as Esc did); Enter and the moving keys go to its table, so that
// the user types, steps through what is found and chooses without leaving it.

#include <QString>
#include <initializer_list>
#include <utility>

#include "qt/bindings.h"
#include "qt/dispatch.h"

class QAbstractItemView;
class QLineEdit;
class QWidget;

namespace tarvela::qt {

struct SearchRow {
  QWidget* row;  // the caption and the field, for the window's layout
  QLineEdit* field;
};

// Where Down and Enter in the field go: to the table, the focus staying in the
// field; or into the table, the focus with them (a list whose current item is
// the dish being edited, which the user goes on to work with).
enum class SearchKeysGo { ToTable, IntoTable };

// Gives a search field Qt's clear button, named «Очистить поиск».
void enable_clear_button(QLineEdit* field);

// `what` is the accessible name of the field: what it searches.
SearchRow make_search_row(QWidget* parent, Bindings& bindings, ui::Edit& model,
                          QAbstractItemView* table, const QString& what,
                          SearchKeysGo keys = SearchKeysGo::ToTable);

// Ctrl+F in the window moves to the search field of the table that has the
// focus (or whose field has it), else to the first field.
void search_shortcut(QWidget* window,
                     std::initializer_list<std::pair<QLineEdit*, QAbstractItemView*>> fields);

}  // namespace tarvela::qt
