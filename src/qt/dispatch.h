#pragma once

#include <functional>

namespace tarvela::ui {
class Form;
}

namespace tarvela::qt {

// Runs a handler: every exception goes to the default error handler and
// never into the Qt event loop; then the visible windows are synced.
void dispatch(const std::function<void()>& handler);
// The window's close query, dispatched; an error keeps the window open.
bool may_close(ui::Form& form);

}  // namespace tarvela::qt
