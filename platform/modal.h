#pragma once
// Showing a window modally, as the old "Show vbModal" did: the window comes up
// over the others, the other windows take no input, and the caller waits,
// with events (paints, other windows' timers) still handled, until the window
// is hidden, closed or destroyed.
//
// Tests install a handler that is called with the shown window in place of
// the wait; it drives the window (keys, clicks) and returns.

#include <QWidget>
#include <functional>

namespace platform {

void ShowModal(QWidget& window);

// Installs the handler (empty: wait for real again).
void setModalHandler(std::function<void(QWidget& window)> handler);

}  // namespace platform
