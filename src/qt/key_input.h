#pragma once

// Key presses as the windows' key filters receive them.

#include <QObject>
#include <functional>
#include <string>

class QAction;
class QContextMenuEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;

namespace tarvela::ui {
class StringGrid;
}

namespace tarvela::qt {

// The character a key press produces, as the platform hands it to a key
// filter: Backspace 8, Enter 13, Esc 27. Keys that produce no character and
// shortcuts (Ctrl+V and the like) give None; a character Windows-1251 cannot
// hold gives Refused.
enum class KeyChar { None, Refused, Char };
KeyChar key_char(const QKeyEvent* e, char& out);

// Calls a model's key filter for each character typed into a line edit and
// lets through, replaces or swallows it as the filter says; `edited` runs
// after the filter replaced the character. Where the model has a filter
// (`filtered`), a paste by key, context menu or middle button goes to the
// model's paste (`paste`: the selection's start and length, the bytes
// pasted; returns the cursor), which keeps what typing would, in one change.
class LineKeyFilter : public QObject {
 public:
  using Paste = std::function<size_t(size_t start, size_t length, const std::string& keys)>;
  LineKeyFilter(QObject* context, QLineEdit* w, std::function<char(char)> filter,
                std::function<bool()> filtered, std::function<void()> edited, Paste paste);
  bool eventFilter(QObject*, QEvent* ev) override;

 private:
  bool key_press(QKeyEvent* e);
  bool context_menu(QContextMenuEvent* e);
  bool run_filter(char& c);
  void put(char c);
  void type_text(const QString& text);

  QLineEdit* w_;
  std::function<char(char)> filter_;
  std::function<bool()> filtered_;
  std::function<void()> edited_;
  Paste paste_;
};

// The paste action of a line edit's standard context menu.
QAction* paste_action(const QMenu* menu);

// Tells whether a key is down on the widget it watches.
class KeyTracker : public QObject {
 public:
  using QObject::QObject;
  bool down() const { return down_; }
  bool eventFilter(QObject*, QEvent* ev) override;

 private:
  bool down_ = false;
};

// Hands each character typed on a grid to the grid's model; Enter and Esc
// stop there, other keys go on to the table.
class GridKeyFilter : public QObject {
 public:
  GridKeyFilter(QObject* context, ui::StringGrid& m) : QObject(context), m_(m) {}
  bool eventFilter(QObject*, QEvent* ev) override;

 private:
  ui::StringGrid& m_;
};

}  // namespace tarvela::qt
