#include "qt/view.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "ui/application.h"

namespace tarvela::qt {

namespace {

// Dispatches running in the current modal loop.
int dispatch_depth = 0;

std::vector<DispatchObserver*>& observers() {
  static std::vector<DispatchObserver*> o;
  return o;
}

}  // namespace

void dispatch(const std::function<void()>& handler) {
  std::vector<DispatchObserver*> watching;
  if (dispatch_depth == 0)
    for (DispatchObserver* o : observers())
      if (o->before_action()) watching.push_back(o);
  ++dispatch_depth;
  try {
    handler();
  } catch (...) {
    ui::application().HandleCurrentException();
  }
  --dispatch_depth;
  for (DispatchObserver* o : watching) o->after_action();
  sync_visible_views();
}

void observe_dispatch(DispatchObserver* observer) {
  observers().push_back(observer);
}

void stop_observing_dispatch(DispatchObserver* observer) {
  std::erase(observers(), observer);
}

ModalLoop::ModalLoop() : outer_depth_(std::exchange(dispatch_depth, 0)) {}
ModalLoop::~ModalLoop() {
  dispatch_depth = outer_depth_;
}

bool may_close(ui::Form& form) {
  bool may = false;
  dispatch([&] { may = form.CloseQuery(); });
  return may;
}

namespace {

std::map<std::type_index, ViewFactory>& factories() {
  static std::map<std::type_index, ViewFactory> f;
  return f;
}

std::map<const ui::Form*, std::unique_ptr<View>>& views() {
  static std::map<const ui::Form*, std::unique_ptr<View>> v;
  return v;
}

// A window without a view of its own: its caption and nothing else.
class PlainView : public DialogView {
 public:
  explicit PlainView(ui::Form& form) : DialogView(form) { dialog_->resize(400, 300); }
};

}  // namespace

View::View(ui::Form& form) : form_(form) {}
View::~View() = default;

DialogView::DialogView(ui::Form& form) : View(form), dialog_(new FormDialog()) {
  bindings_.form(form, dialog_);
  dialog_->close_query = [&form] { return may_close(form); };
}

DialogView::~DialogView() {
  delete dialog_;
}

bool register_view_factory(std::type_index form_type, ViewFactory factory) {
  factories()[form_type] = std::move(factory);
  return true;
}

View& view_of(ui::Form& form) {
  auto& all = views();
  auto it = all.find(&form);
  if (it != all.end()) return *it->second;
  auto f = factories().find(typeid(form));
  std::unique_ptr<View> view =
      f != factories().end() ? f->second(form) : std::make_unique<PlainView>(form);
  view->sync(true);
  return *all.emplace(&form, std::move(view)).first->second;
}

View* existing_view_of(const ui::Form& form) {
  auto it = views().find(&form);
  return it == views().end() ? nullptr : it->second.get();
}

void sync_visible_views() {
  for (auto& [form, view] : views())
    if (view->widget() && view->widget()->isVisible()) view->sync();
}

void destroy_views() {
  auto& all = views();
  while (!all.empty()) all.erase(std::prev(all.end()));
}

}  // namespace tarvela::qt
