#pragma once
// Showing a form modally, as the old "Show vbModal": the caller waits, while
// the form handles events, until the form is hidden (unloaded); the caller's
// other windows take no input meanwhile.
//
// Tests install a handler that receives the form instead of running a loop.

#include <functional>

namespace platform {

class Form;

void showModal(Form& form);

// Tests: called with the form instead of showing it (empty: show again).
void setModalHandler(std::function<void(Form&)> handler);

}  // namespace platform
