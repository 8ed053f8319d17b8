#pragma once
// The three sound switches (-1 on, 0 off). The playing screen plays an effect
// only when SoundEnabled and SoundAvailable are on, and a level's song only
// when MusicEnabled and SoundAvailable are on. The sound layer never tests
// them: its callers decide.

#include <cstdint>

namespace vindrel {

extern int16_t SoundEnabled;
extern int16_t MusicEnabled;
extern int16_t SoundAvailable;

}  // namespace vindrel
