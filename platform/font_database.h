#pragma once
// The font database read ahead. Qt reads the system's font configuration and
// lists its fonts once per process, at the first font a widget resolves: some
// ten milliseconds that would otherwise fall inside the first window's
// construction.

namespace platform {

// Starts reading the font database on a worker thread. Call once the
// QApplication exists; the worker is joined before the application quits.
// A second call does nothing.
void readFontDatabaseAhead();

}  // namespace platform
