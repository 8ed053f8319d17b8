#pragma once
// The end of a session: a logout, a plain `kill` or Ctrl+C in a terminal
// (SIGTERM, SIGHUP, SIGINT) closes the program's windows as their close
// boxes would, so each runs its own unload, and then ends the program. The
// signal is taken on the UI thread between two events, never inside one, so
// nothing is left half-written.
//
// Call once from main, after the QApplication exists. SDL is always opened
// told to leave these signals alone (its handlers would only queue a quit
// event that the programs never read).

namespace platform {

void closeOnTerminationSignals();

}  // namespace platform
