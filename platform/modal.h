#pragma once
// A window shown modally, as the old "Show vbModal": the program's other
// windows take no input while it is up, and the call returns only once the
// window is hidden, closed or destroyed (its unload). Pending events, timers
// included, run meanwhile.

class QWidget;

namespace platform {

void ShowModal(QWidget& form);

}  // namespace platform
