#pragma once
// Connects the high scores to the engine: the check at the end of a game and
// the playing screen's high-score button.

namespace vindrel {

void installHighScoreHooks();

}  // namespace vindrel
