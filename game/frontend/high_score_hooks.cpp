/*
 * Points the engine's end-of-game check and high-score button hooks at the high-score table.
 */
#include "game/frontend/high_score_hooks.h"

#include "game/engine/engine_hooks.h"
#include "game/frontend/high_scores.h"

namespace vindrel {

void installHighScoreHooks() {
    hooks.CheckHighScore = CheckHighScore;
    hooks.showHighScores = showHighScoreWindow;
}

}  // namespace vindrel
