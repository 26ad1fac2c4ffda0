#pragma once

#include <functional>

namespace tarvela::qt {

// Runs a handler: every exception goes to the default error handler and
// never into the Qt event loop; then the visible windows are synced.
void dispatch(const std::function<void()>& handler);

}  // namespace tarvela::qt
