/*
 * Holds the three sound switches, each starting at 0, meaning off.
 */
#include "sound_switches.h"

namespace vindrel {

int16_t SoundEnabled = 0;
int16_t MusicEnabled = 0;
int16_t SoundAvailable = 0;

}  // namespace vindrel
