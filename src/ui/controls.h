#pragma once

// The control model: plain objects holding the state that the windows read and
// write, with a revision bumped on every change so that a view can tell what
// to redraw. Text is Windows-1251 bytes.
//
// Events fire where the desktop platform fires them: setting an Edit's text
// fires OnChange; setting a ListBox's or ComboBox's selection by code fires
// nothing. The User* methods are what a view (or a test acting as the user)
// calls for real input; they fire the events a person's action fires.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela::ui {

using Event = std::function<void()>;
// Receives the typed character; may replace it, or cancel it by setting it to 0.
using KeyEvent = std::function<void(char& key)>;

inline constexpr char kBackspace = 8;
inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;

class Control {
 public:
  explicit Control(std::string name) : name_(std::move(name)) {}
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  const std::string& Name() const { return name_; }
  uint64_t revision() const { return revision_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  const std::string& Hint() const { return hint_; }
  void SetHint(std::string hint);

 protected:
  void touch();

 private:
  std::string name_;
  uint64_t revision_ = 1;
  bool enabled_ = true;
  bool visible_ = true;
  std::string hint_;
};

class Label : public Control {
 public:
  Label(std::string name, std::string caption = {});
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

 private:
  std::string caption_;
};

// Push button; the other kinds differ only in how they are drawn.
class Button : public Control {
 public:
  Button(std::string name, std::string caption = {});
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  // A click by the user: nothing happens on a disabled button.
  void UserClick();

  Event OnClick;

 private:
  std::string caption_;
};

class BitBtn : public Button {
 public:
  using Button::Button;
};

class SpeedButton : public Button {
 public:
  using Button::Button;
};

class ToolButton : public Button {
 public:
  // image_index -1 and separator true for the tool bar's separators.
  ToolButton(std::string name, int image_index, bool separator = false);
  int ImageIndex() const { return image_index_; }
  bool IsSeparator() const { return separator_; }

 private:
  int image_index_;
  bool separator_;
};

class Edit : public Control {
 public:
  enum class CharCase { Normal, Upper };

  explicit Edit(std::string name, std::string text = {}, CharCase char_case = CharCase::Normal);

  const std::string& Text() const { return text_; }
  // By code: upper-cases when the field is upper case; fires OnChange when the
  // text given differs from the text held.
  void SetText(std::string_view text);
  CharCase GetCharCase() const { return char_case_; }

  // One typed character, at the end of the text: the key filter first, then
  // Backspace erases the last character, Enter and Esc insert nothing, and any
  // other character is appended.
  void UserType(char key);
  void UserTypeText(std::string_view keys);
  // What a view calls after the widget changed its text itself (a paste, a
  // keystroke the filter let through, Delete): the text becomes the field's.
  void UserEdited(std::string_view text);
  // A paste over the `length` bytes from `start` (the selection; 0 for none):
  // leaves the text as typing its characters there one by one would, every
  // one through the key filter, but changes the field once. Returns where
  // the cursor ends.
  size_t UserPaste(size_t start, size_t length, std::string_view keys);
  // Runs the key filter; returns the character to insert (0: cancelled).
  char FilterKey(char key);

  Event OnChange;
  KeyEvent OnKeyPress;
  // Checks a text that reached the field other than by a filtered keystroke
  // (a paste); a refused text leaves the field as it was.
  std::function<bool(std::string_view)> OnValidate;

 private:
  std::string text_;
  CharCase char_case_;
};

// Types `keys` over text[start, start + length) as a field would, the filter
// seeing the text as it grows; returns where the cursor ends. A field's paste.
size_t type_over(std::string& text, size_t start, size_t length, std::string_view keys,
                 const std::function<char(char)>& filter);

class Memo : public Control {
 public:
  explicit Memo(std::string name);
  // The whole text; lines are separated by CR LF.
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& lines);
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool read_only) { read_only_ = read_only; }
  void UserEdited(std::string_view text);
  std::function<bool(std::string_view)> OnValidate;

 private:
  std::string text_;
  bool read_only_ = false;
};

class ListBox : public Control {
 public:
  explicit ListBox(std::string name);

  const std::vector<std::string>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear();
  void Add(std::string item);
  // -1 when nothing is selected. Setting it by code fires nothing.
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);

  void UserSelect(int index);  // a click on an item: selects it, fires OnClick
  void UserDoubleClick();      // fires OnDblClick

  // Moves on when the items change, not when only the selection does, so that
  // a view pushes a click as one index.
  uint64_t items_revision() const { return items_revision_; }

  Event OnClick;
  Event OnDblClick;

 private:
  std::vector<std::string> items_;
  int item_index_ = -1;
  uint64_t items_revision_ = 1;
};

// Editable drop-down box.
class ComboBox : public Control {
 public:
  explicit ComboBox(std::string name, Edit::CharCase char_case = Edit::CharCase::Normal);

  const std::vector<std::string>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  void Add(std::string item);
  void Clear();  // items and text
  // Clear, then Add each item; the items move on only when they differ.
  void SetItems(const std::vector<std::string>& items);
  int ItemIndex() const { return item_index_; }
  // By code: selects the item and shows its text, or none (an empty text);
  // fires nothing.
  void SetItemIndex(int index);
  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);  // by code, fires nothing; selection cleared

  void UserPick(int index);                // picked from the list; fires OnChange
  void UserEdited(std::string_view text);  // typed; no item selected; fires OnChange
  void UserType(char key);                 // one typed character at the end
  // A paste into the edit part, as Edit::UserPaste.
  size_t UserPaste(size_t start, size_t length, std::string_view keys);
  // Runs the key filter; returns the character to insert (0: cancelled).
  char FilterKey(char key);

  // Moves on when the items change, not when only the selection or the text does.
  uint64_t items_revision() const { return items_revision_; }

  Event OnChange;
  KeyEvent OnKeyPress;
  std::function<bool(std::string_view)> OnValidate;

 private:
  std::string cased(std::string_view text) const;

  uint64_t items_revision_ = 1;
  std::vector<std::string> items_;
  int item_index_ = -1;
  std::string text_;
  Edit::CharCase char_case_;
};

// A table of text cells addressed (column, row); row 0 is the fixed header.
class StringGrid : public Control {
 public:
  StringGrid(std::string name, int col_count, int row_count);

  int ColCount() const { return col_count_; }
  int RowCount() const { return row_count_; }
  // Lowering keeps the remaining cells; rows gained start empty. When the
  // current row no longer exists it becomes the new last row.
  void SetRowCount(int count);
  void SetColCount(int count);

  const std::string& Cell(int col, int row) const {
    if (row < 0 || row >= row_count_ || col < 0 || col >= col_count_) return empty_cell_;
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
  }
  void SetCell(int col, int row, std::string_view text);
  void SetCell(int col, int row, std::string&& text);
  void SetCell(int col, int row, const char* text) { SetCell(col, row, std::string_view(text)); }
  void ClearRow(int row);

  int Row() const { return row_; }
  int Col() const { return col_; }
  void SetRow(int row);
  void SetCol(int col);

  // Asks the view to scroll `row` into sight, as the user's scroll would:
  // the current cell stays where it is. Each request moves the revision.
  void ScrollIntoView(int row);
  int RowToScrollTo() const { return scroll_row_; }
  uint64_t scroll_revision() const { return scroll_revision_; }

  // Column widths in pixels, for the view.
  const std::vector<int>& ColWidths() const { return col_widths_; }
  void SetColWidths(std::vector<int> widths);
  // Whole-row selection and in-place editing, for the view.
  bool RowSelect = false;
  bool Editable = false;
  int DefaultRowHeight() const { return row_height_; }
  void SetDefaultRowHeight(int height) { row_height_ = height; }

  // A structural change (row or column count) as opposed to cell text only,
  // so that a view can reset its model only when it must.
  uint64_t shape_revision() const { return shape_revision_; }
  // Any change of the texts or the shape, not of the current cell or the looks.
  uint64_t cells_revision() const { return cells_revision_; }

  void UserSelect(int col, int row);  // moves the current cell
  void UserDoubleClick();
  void UserKey(char key);  // a character typed while the grid has the focus
  // A cell edited in place (where Editable): each character typed into it, with
  // the text the editor holds, and the text the user committed.
  void UserEditKey(int col, const std::string& text, char& key);
  void UserSetEditText(int col, int row, const std::string& text);

  Event OnDblClick;
  KeyEvent OnKeyPress;
  std::function<void(int col, const std::string& text, char& key)> OnEditKeyPress;
  std::function<void(int col, int row, const std::string& text)> OnSetEditText;

 private:
  void reshape();
  std::string* cell_at(int col, int row);

  static const std::string empty_cell_;  // what a cell outside the grid reads as

  // Rows past row_count_ are storage kept from a higher count, so that filling
  // a large grid again reuses its rows and strings; they are emptied when the
  // count takes them back.
  std::vector<std::vector<std::string>> rows_;
  int row_count_;
  int col_count_;
  int row_ = 1;
  int col_ = 0;
  int scroll_row_ = 0;
  uint64_t scroll_revision_ = 0;
  std::vector<int> col_widths_;
  int row_height_ = 24;
  uint64_t shape_revision_ = 1;
  uint64_t cells_revision_ = 1;
};

// Spinner bound to an Edit; steps the number in it.
class UpDown : public Control {
 public:
  UpDown(std::string name, Edit& associate, int min, int max, int increment, int position);

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Increment() const { return increment_; }
  int Position() const { return position_; }
  void SetPosition(int position);

  // The arrows: start from the number in the field (or the last position when
  // the field holds none), step, stay within min..max, write it back.
  void UserUp() { step(+1); }
  void UserDown() { step(-1); }

 private:
  void step(int direction);

  Edit& associate_;
  int min_, max_, increment_, position_;
};

class ProgressBar : public Control {
 public:
  explicit ProgressBar(std::string name);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetMin(int v);
  void SetMax(int v);
  void SetPosition(int v);

 private:
  int min_ = 0, max_ = 100, position_ = 0;
};

class Image : public Control {
 public:
  using Control::Control;
  void UserClick();
  Event OnClick;
};

class Panel : public Control {
 public:
  using Control::Control;
};

struct MenuItem {
  std::string name;
  std::string caption;
  Event OnClick;
};

class PopupMenu : public Control {
 public:
  explicit PopupMenu(std::string name) : Control(std::move(name)) {}
  MenuItem& AddItem(std::string name, std::string caption);
  std::vector<MenuItem>& Items() { return items_; }
  const std::vector<MenuItem>& Items() const { return items_; }
  void UserChoose(size_t index);

 private:
  std::vector<MenuItem> items_;
};

// The save-file dialog: Execute asks the application's dialog service.
class SaveDialog : public Control {
 public:
  explicit SaveDialog(std::string name) : Control(std::move(name)) {}
  std::string Filter;    // "*.htm|*.htm"
  std::string FileName;  // a UTF-8 file-system path; empty when cancelled
  bool Execute();
};

}  // namespace tarvela::ui
