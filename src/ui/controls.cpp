#include "ui/controls.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "store/text.h"
#include "ui/application.h"

namespace tarvela::ui {

// --- Control --------------------------------------------------------------

void Control::touch() {
  ++revision_;
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  touch();
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  touch();
}

void Control::SetHint(std::string hint) {
  hint_ = std::move(hint);
  touch();
}

// --- Label, buttons, image ------------------------------------------------

Label::Label(std::string name, std::string caption)
    : Control(std::move(name)), caption_(std::move(caption)) {}

void Label::SetCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  touch();
}

Button::Button(std::string name, std::string caption)
    : Control(std::move(name)), caption_(std::move(caption)) {}

void Button::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  touch();
}

void Button::UserClick() {
  if (Enabled() && OnClick) OnClick();
}

ToolButton::ToolButton(std::string name, int image_index, bool separator)
    : Button(std::move(name)), image_index_(image_index), separator_(separator) {}

void Image::UserClick() {
  if (Enabled() && OnClick) OnClick();
}

// --- Edit -----------------------------------------------------------------

size_t type_over(std::string& text, size_t start, size_t length, std::string_view keys,
                 const std::function<char(char)>& filter) {
  start = std::min(start, text.size());
  length = std::min(length, text.size() - start);
  size_t cursor = start;
  for (char k : keys) {
    const char c = filter(k);
    if (c == 0 || c == kEnter || c == kEscape) continue;
    if (length > 0) {  // the first character the filter lets through replaces the selection
      text.erase(start, length);
      length = 0;
    }
    if (c == kBackspace) {
      if (cursor > 0) text.erase(--cursor, 1);
      continue;
    }
    text.insert(cursor++, 1, c);
  }
  return cursor;
}

// A paste into a field: typed over its text through its key filter (which
// sees the text as it grows), then taken as one edit; returns the cursor.
template <typename Field>
size_t paste_into(Field& field, std::string& text, size_t start, size_t length,
                  std::string_view keys) {
  const std::string before = text;
  const size_t cursor =
      type_over(text, start, length, keys, [&field](char k) { return field.FilterKey(k); });
  std::string typed = std::move(text);
  text = before;
  field.UserEdited(typed);
  return std::min(cursor, text.size());
}

namespace {

// What a key that the filter let through makes of a field's text when typed
// at its end; nothing for a key that changes nothing (cancelled, Enter, Esc,
// Backspace in an empty field).
std::optional<std::string> typed_at_end(std::string_view text, char key) {
  if (key == 0 || key == kEnter || key == kEscape) return std::nullopt;
  if (key != kBackspace) return std::string(text) + key;
  if (text.empty()) return std::nullopt;
  return std::string(text.substr(0, text.size() - 1));
}

}  // namespace

Edit::Edit(std::string name, std::string text, CharCase char_case)
    : Control(std::move(name)),
      text_(char_case == CharCase::Upper ? upper_case_1251(text) : std::move(text)),
      char_case_(char_case) {}

void Edit::SetText(std::string_view text) {
  if (text == text_) return;
  text_ = char_case_ == CharCase::Upper ? upper_case_1251(text) : std::string(text);
  touch();
  if (OnChange) OnChange();
}

char Edit::FilterKey(char key) {
  if (OnKeyPress) OnKeyPress(key);
  return key;
}

void Edit::UserType(char key) {
  if (auto text = typed_at_end(text_, FilterKey(key))) UserEdited(*text);
}

void Edit::UserTypeText(std::string_view keys) {
  for (char k : keys) UserType(k);
}

size_t Edit::UserPaste(size_t start, size_t length, std::string_view keys) {
  return paste_into(*this, text_, start, length, keys);
}

void Edit::UserEdited(std::string_view text) {
  if (OnValidate && !OnValidate(text)) {
    touch();  // the view puts the held text back
    return;
  }
  const std::string next =
      char_case_ == CharCase::Upper ? upper_case_1251(text) : std::string(text);
  if (next == text_) return;
  text_ = next;
  touch();
  if (OnChange) OnChange();
}

// --- Memo -----------------------------------------------------------------

Memo::Memo(std::string name) : Control(std::move(name)) {}

void Memo::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  touch();
}

void Memo::UserEdited(std::string_view text) {
  if (OnValidate && !OnValidate(text)) {
    touch();
    return;
  }
  SetText(std::string(text));
}

std::vector<std::string> Memo::Lines() const {
  std::vector<std::string> lines;
  if (text_.empty()) return lines;
  size_t start = 0;
  for (;;) {
    const size_t br = text_.find("\r\n", start);
    if (br == std::string::npos) {
      lines.push_back(text_.substr(start));
      break;
    }
    lines.push_back(text_.substr(start, br - start));
    start = br + 2;
    if (start == text_.size()) break;
  }
  return lines;
}

void Memo::SetLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\r\n";
    text += lines[i];
  }
  SetText(std::move(text));
}

// --- ListBox --------------------------------------------------------------

ListBox::ListBox(std::string name) : Control(std::move(name)) {}

void ListBox::Clear() {
  items_.clear();
  item_index_ = -1;
  ++items_revision_;
  touch();
}

void ListBox::Add(std::string item) {
  items_.push_back(std::move(item));
  ++items_revision_;
  touch();
}

void ListBox::SetItemIndex(int index) {
  if (index < -1 || index >= Count()) index = -1;
  if (item_index_ == index) return;
  item_index_ = index;
  touch();
}

void ListBox::UserSelect(int index) {
  if (!Enabled()) return;
  SetItemIndex(index);
  if (OnClick) OnClick();
}

void ListBox::UserDoubleClick() {
  if (Enabled() && OnDblClick) OnDblClick();
}

// --- ComboBox -------------------------------------------------------------

ComboBox::ComboBox(std::string name, Edit::CharCase char_case)
    : Control(std::move(name)), char_case_(char_case) {}

std::string ComboBox::cased(std::string_view text) const {
  return char_case_ == Edit::CharCase::Upper ? upper_case_1251(text) : std::string(text);
}

void ComboBox::Add(std::string item) {
  items_.push_back(cased(item));
  ++items_revision_;
  touch();
}

void ComboBox::Clear() {
  items_.clear();
  item_index_ = -1;
  text_.clear();
  ++items_revision_;
  touch();
}

void ComboBox::SetItems(const std::vector<std::string>& items) {
  item_index_ = -1;
  text_.clear();
  touch();
  bool same = items.size() == items_.size();
  for (size_t i = 0; same && i < items.size(); ++i) same = cased(items[i]) == items_[i];
  if (same) return;
  items_.clear();
  for (const std::string& item : items) items_.push_back(cased(item));
  ++items_revision_;
}

void ComboBox::SetItemIndex(int index) {
  if (index < -1 || index >= Count()) index = -1;
  item_index_ = index;
  // Selecting no item empties the edit part too, as the platform's box does.
  text_ = index >= 0 ? items_[static_cast<size_t>(index)] : std::string();
  touch();
}

void ComboBox::SetText(std::string_view text) {
  text_ = cased(text);
  item_index_ = -1;
  touch();
}

void ComboBox::UserPick(int index) {
  if (!Enabled()) return;
  SetItemIndex(index);
  if (OnChange) OnChange();
}

void ComboBox::UserEdited(std::string_view text) {
  if (OnValidate && !OnValidate(text)) {
    touch();
    return;
  }
  const std::string next = cased(text);
  if (next == text_ && item_index_ == -1) return;
  text_ = next;
  item_index_ = -1;
  touch();
  if (OnChange) OnChange();
}

size_t ComboBox::UserPaste(size_t start, size_t length, std::string_view keys) {
  return paste_into(*this, text_, start, length, keys);
}

char ComboBox::FilterKey(char key) {
  if (OnKeyPress) OnKeyPress(key);
  return key;
}

void ComboBox::UserType(char key) {
  if (auto text = typed_at_end(text_, FilterKey(key))) UserEdited(*text);
}

// --- StringGrid -----------------------------------------------------------

StringGrid::StringGrid(std::string name, int col_count, int row_count)
    : Control(std::move(name)),
      rows_(static_cast<size_t>(std::max(row_count, 1)),
            std::vector<std::string>(static_cast<size_t>(std::max(col_count, 1)))),
      row_count_(std::max(row_count, 1)),
      col_count_(std::max(col_count, 1)),
      col_widths_(static_cast<size_t>(col_count_), 64) {}

void StringGrid::reshape() {
  ++shape_revision_;
  ++cells_revision_;
  touch();
}

void StringGrid::SetRowCount(int count) {
  count = std::max(count, 1);
  if (count == row_count_) return;
  const size_t kept = std::min(rows_.size(), static_cast<size_t>(count));
  for (size_t r = static_cast<size_t>(row_count_); r < kept; ++r) {
    rows_[r].resize(static_cast<size_t>(col_count_));
    for (auto& c : rows_[r]) c.clear();
  }
  if (rows_.size() < static_cast<size_t>(count))
    rows_.resize(static_cast<size_t>(count),
                 std::vector<std::string>(static_cast<size_t>(col_count_)));
  row_count_ = count;
  if (row_ >= count) row_ = count - 1;
  reshape();
}

void StringGrid::SetColCount(int count) {
  count = std::max(count, 1);
  if (count == col_count_) return;
  col_count_ = count;
  for (int r = 0; r < row_count_; ++r)
    rows_[static_cast<size_t>(r)].resize(static_cast<size_t>(count));
  col_widths_.resize(static_cast<size_t>(count), 64);
  if (col_ >= count) col_ = count - 1;
  reshape();
}

const std::string StringGrid::empty_cell_;

std::string* StringGrid::cell_at(int col, int row) {
  if (row < 0 || row >= row_count_ || col < 0 || col >= col_count_) return nullptr;
  return &rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void StringGrid::SetCell(int col, int row, std::string_view text) {
  std::string* cell = cell_at(col, row);
  if (!cell || *cell == text) return;
  cell->assign(text);
  ++cells_revision_;
  touch();
}

void StringGrid::SetCell(int col, int row, std::string&& text) {
  std::string* cell = cell_at(col, row);
  if (!cell || *cell == text) return;
  *cell = std::move(text);
  ++cells_revision_;
  touch();
}

void StringGrid::ClearRow(int row) {
  if (row < 0 || row >= row_count_) return;
  for (auto& c : rows_[static_cast<size_t>(row)]) c.clear();
  ++cells_revision_;
  touch();
}

void StringGrid::SetRow(int row) {
  row = std::clamp(row, 0, RowCount() - 1);
  if (row == row_) return;
  row_ = row;
  touch();
}

void StringGrid::ScrollIntoView(int row) {
  scroll_row_ = row;
  ++scroll_revision_;
  touch();
}

void StringGrid::SetCol(int col) {
  col = std::clamp(col, 0, col_count_ - 1);
  if (col == col_) return;
  col_ = col;
  touch();
}

void StringGrid::SetColWidths(std::vector<int> widths) {
  widths.resize(static_cast<size_t>(col_count_), 64);
  col_widths_ = std::move(widths);
  touch();
}

void StringGrid::UserSelect(int col, int row) {
  if (!Enabled()) return;
  // The header row is fixed: the current cell is always below it when there is a row below.
  if (row < 1 && RowCount() > 1) row = 1;
  SetCol(col);
  SetRow(row);
}

void StringGrid::UserDoubleClick() {
  if (Enabled() && OnDblClick) OnDblClick();
}

void StringGrid::UserKey(char key) {
  if (Enabled() && OnKeyPress) OnKeyPress(key);
}

void StringGrid::UserEditKey(int col, const std::string& text, char& key) {
  if (OnEditKeyPress) OnEditKeyPress(col, text, key);
}

void StringGrid::UserSetEditText(int col, int row, const std::string& text) {
  if (Enabled() && Editable && OnSetEditText) OnSetEditText(col, row, text);
}

// --- UpDown, ProgressBar --------------------------------------------------

UpDown::UpDown(std::string name, Edit& associate, int min, int max, int increment, int position)
    : Control(std::move(name)),
      associate_(associate),
      min_(min),
      max_(max),
      increment_(increment),
      position_(position) {}

void UpDown::SetPosition(int position) {
  position_ = std::clamp(position, min_, max_);
  touch();
}

void UpDown::step(int direction) {
  if (!Enabled()) return;
  const std::string& text = associate_.Text();
  int current = position_;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), current);
  if (ec != std::errc() || end != text.data() + text.size()) current = position_;
  SetPosition(current + direction * increment_);
  associate_.SetText(std::to_string(position_));
}

ProgressBar::ProgressBar(std::string name) : Control(std::move(name)) {}

void ProgressBar::SetMin(int v) {
  min_ = v;
  touch();
}

void ProgressBar::SetMax(int v) {
  max_ = v;
  touch();
}

void ProgressBar::SetPosition(int v) {
  position_ = std::clamp(v, min_, std::max(min_, max_));
  touch();
}

// --- PopupMenu, SaveDialog ------------------------------------------------

MenuItem& PopupMenu::AddItem(std::string name, std::string caption) {
  items_.push_back(MenuItem{std::move(name), std::move(caption), {}});
  touch();
  return items_.back();
}

void PopupMenu::UserChoose(size_t index) {
  if (index < items_.size() && items_[index].OnClick) items_[index].OnClick();
}

bool SaveDialog::Execute() {
  return application().save_dialogs().Execute(*this);
}

}  // namespace tarvela::ui
