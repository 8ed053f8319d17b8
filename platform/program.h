#pragma once
// Ending the program at once, as the old "End" statement did: every window
// goes away and the event loop stops. Tests install a handler that records the
// request instead.

#include <functional>

namespace platform {

void EndProgram();

// Tests: replaces what EndProgram does (empty: the real end again).
void setEndProgramHandler(std::function<void()> handler);

}  // namespace platform
