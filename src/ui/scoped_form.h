#pragma once

#include <memory>

namespace tarvela::ui {

// A window as its global instance for the life of this object: created when
// it is made, destroyed and the global put back to null when it goes. For
// tests, benchmarks and the command-line companion, which make only the
// windows they drive; declared one after another in the order the program
// creates the windows, they go in the reverse order.
template <typename F>
class ScopedForm {
 public:
  explicit ScopedForm(F*& global) : global_(global), form_(std::make_unique<F>()) {
    global_ = form_.get();
  }
  ~ScopedForm() {
    form_.reset();
    global_ = nullptr;
  }
  ScopedForm(const ScopedForm&) = delete;
  ScopedForm& operator=(const ScopedForm&) = delete;

  F& operator*() const { return *form_; }
  F* operator->() const { return form_.get(); }

 private:
  F*& global_;
  std::unique_ptr<F> form_;
};

}  // namespace tarvela::ui
