#pragma once
// Showing a window modally, as the old "Show vbModal": the program's other
// windows take no input while it is up, and the call returns only once the
// window is hidden, closed or destroyed (its unload). A minimise by the
// window manager hides it only for a while and does not end the wait.
// Pending events, timers included, run meanwhile.
//
// Tests install a handler that receives the window instead of running a loop.

#include <functional>

class QWidget;

namespace platform {

void showModal(QWidget& form);

// Tests: called with the window instead of showing it (empty: show again).
void setModalHandler(std::function<void(QWidget&)> handler);

}  // namespace platform
