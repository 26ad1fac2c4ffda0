#include "bluda/dish_questions.h"

#include <optional>
#include <utility>

#include "bluda/bluda_unit.h"
#include "store/literal.h"
#include "store/rows.h"
#include "ui/application.h"

namespace tarvela {

DishQuestions::DishQuestions(Tbludo_form& form) : f_(form) {}

DishQuestions::Editor DishQuestions::editor_now() const {
  Editor now{Dish{f_.Edit1.Text(), {}, f_.Memo1.Text(), f_.Edit2.Text(), f_.TypeText()},
             f_.Edit3.Text()};  // the portions count, saved with the dish
  if (std::optional<Dish> buffer = dish_from_row(bludo_buf))
    now.dish.lines = std::move(buffer->lines);
  return now;
}

void DishQuestions::MarkUnchanged() {
  ++generation_;
  unchanged_ = editor_now();
  shown_item_ = f_.ListBox1.ItemIndex();
}

bool DishQuestions::Modified() const {
  return is_dish(bludo_buf) && editor_now() != unchanged_;
}

bool DishQuestions::AskToSave() {
  if (!Modified()) return true;
  const std::string& name = f_.Edit1.Text();
  // A dish whose name was erased is still known by the name it had.
  const std::string& known = name.empty() ? unchanged_.dish.name : name;
  const std::string question =
      known.empty() ? s("Новое блюдо не сохранено. Сохранить его?"_cp)
                    : s("Блюдо «"_cp) + known + s("» изменено. Сохранить изменения?"_cp);
  using Answer = ui::MessageService::Answer;
  switch (ui::application().Ask(question)) {
    case Answer::No:
      return true;
    case Answer::Cancel:
      return false;
    case Answer::Yes:
      break;
  }
  // A dish without a name is no dish a save could keep.
  if (name.empty()) {
    ui::application().ShowMessage(s("Введите наименование блюда."_cp));
    return false;
  }
  f_.BitBtn2Click();  // a refused save leaves the editor as it was
  return !Modified();
}

void DishQuestions::ListClick() {
  const int chosen = f_.ListBox1.ItemIndex();
  if (Modified()) {
    // While the user is asked, and the dish saved, the list shows the dish in the editor.
    f_.ListBox1.SetItemIndex(shown_item_);
    if (!AskToSave()) return;
    f_.ListBox1.SetItemIndex(chosen);  // a save keeps the places of the dishes before the end
  }
  f_.ListBox1Click();
}

void DishQuestions::SearchChange() {
  const ui::RowFilter& shown = f_.Filter1;
  const int item = f_.ListBox1.ItemIndex();
  if (!shown.active() || item < 0 || shown.position(item) >= 0) {
    kept_under_search_ = -1;
    return;
  }
  // Asked once: a user who kept the dish is not asked again at every key.
  if (shown.count() == 0 || item == kept_under_search_) return;
  f_.ListBox1.SetItemIndex(shown.at(0));
  ListClick();
  if (f_.ListBox1.ItemIndex() == item) kept_under_search_ = item;
}

void DishQuestions::NewClick() {
  if (AskToSave()) f_.BitBtn1Click();
}

void DishQuestions::DeleteClick() {
  const int item = f_.ListBox1.ItemIndex();
  // A dish the search hides is not the one the user sees: it is not deleted.
  if (item >= 0 && f_.Filter1.active() && f_.Filter1.position(item) < 0) return;
  if (item >= 0 && item < f_.ListBox1.Count()) {
    const std::string question =
        s("Удалить блюдо «"_cp) + f_.ListBox1.Items()[static_cast<size_t>(item)] + s("»?"_cp);
    if (!ui::application().Confirm(question)) return;
  } else if (!AskToSave()) {
    return;  // no dish to delete, but the last one is then shown in the editor's place
  }
  f_.BitBtn3Click();
}

bool DishQuestions::CloseQuery() {
  return AskToSave();
}

}  // namespace tarvela
