#pragma once
// Ending the program at once, as the old "End" statement did: every window
// goes away and the event loop stops. Tests install a handler that records the
// request instead.

#include <functional>

namespace platform {

void EndProgram();

// True once EndProgram has run. The real program's event loops all return;
// a handler that waits in a loop of its own (yielding until a time has
// passed) tests this and stops, and no timer event is delivered any more.
bool ProgramEnding();

// Tests: replaces what EndProgram does (empty: the real end again), and
// starts afresh with ProgramEnding() false.
void setEndProgramHandler(std::function<void()> handler);

}  // namespace platform
