#pragma once
// The game's private folder for the saved game, the control settings and the
// high scores: the platform's Windows directory, a separator and the
// executable's name. The files in it are named the old way ("\savegame.vd")
// and joined with platform::joinPath.

#include <string>

namespace vindrel {

// Empty until MakeDataFolder has run, and when there is no data folder at
// all; an absolute path without a separator at its end otherwise. Nothing is
// read from or written to the data folder while it is empty.
extern std::string DataFolder;

// Computes DataFolder and creates the folder with its parents. Where the user
// has no data directory (no absolute $XDG_DATA_HOME or home folder) it says
// so once and leaves DataFolder empty. A folder that cannot be made is
// swallowed: the files kept in it meet that when they are opened.
void MakeDataFolder();

}  // namespace vindrel
