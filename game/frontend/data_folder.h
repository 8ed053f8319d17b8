#pragma once
// The game's private folder for its own files (saved game, control settings,
// high scores), named after the executable.

#include <string>

namespace vindrel {

// Empty until MakeDataFolder has run; no separator at its end.
extern std::string DataFolder;
void MakeDataFolder();

}  // namespace vindrel
