#pragma once
// The game's private folder for the saved game, the control settings and the
// high scores: the platform's Windows directory, a separator and the
// executable's name. The files in it are named the old way ("\savegame.vd")
// and joined with platform::joinPath.

#include <string>

namespace vindrel {

// Empty until MakeDataFolder has run; no separator at its end.
extern std::string DataFolder;

// Computes DataFolder and creates the folder with its parents. Failures are
// swallowed: the files kept in it meet them when they are opened.
void MakeDataFolder();

}  // namespace vindrel
