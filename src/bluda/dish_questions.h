#pragma once

// The dish window asks before the dish in its editor is lost: it remembers
// what the editor was given (a stored dish, or the empty new one), and before
// a click replaces that with another dish, begins a new one, closes the window
// or deletes the dish, it offers to save it. The calculator drives the
// window's own handlers and is never asked anything.

#include <cstdint>
#include <string>

#include "bluda/dish.h"

namespace tarvela {

class Tbludo_form;

class DishQuestions {
 public:
  explicit DishQuestions(Tbludo_form& form);

  // The editor now holds what it was given.
  void MarkUnchanged();
  // Moves at each MarkUnchanged: the editor was given a dish (or saved it).
  uint64_t generation() const { return generation_; }
  // Whether it differs from that: name, type, method, time, lines, masses.
  bool Modified() const;

  // The user's clicks on the list, "Новое" and "Удалить", and the close box.
  void ListClick();
  // A search that hides the dish in the editor moves the list to the first
  // dish it shows, and so the editor too: the dish highlighted is the dish
  // edited, and the one a delete names.
  void SearchChange();
  void NewClick();
  void DeleteClick();
  bool CloseQuery();

 private:
  // The editor as a save would take it: the dish with the editor's name,
  // type, method and time and the buffer's lines, and the portions count.
  struct Editor {
    Dish dish;
    std::string portions;
    bool operator==(const Editor&) const = default;
  };
  Editor editor_now() const;
  // Offers to save the dish in the editor before it is replaced; true when
  // the caller may go on.
  bool AskToSave();

  Tbludo_form& f_;
  Editor unchanged_;            // editor_now() when the dish was put into the editor
  int shown_item_ = -1;         // the list item of that dish, -1 for a new dish
  int kept_under_search_ = -1;  // the hidden item the user chose to keep editing
  uint64_t generation_ = 0;
};

}  // namespace tarvela
