#pragma once
// The sound layer: the table of loaded effects, playing effects and songs, and
// opening and closing the sound toolkit. None of these calls looks at the
// sound switches (sound_switches.h); each caller decides whether to play.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/sound/sound_switches.h"
#include "platform/sound_toolkit.h"

namespace vindrel {

// On from the end of CloseSound until the next OpenSound: the toolkit is
// closed, and no call of this layer reaches it any more (a handler still
// unwinding while the program ends must not raise the toolkit's errors).
extern bool SoundClosed;

// The toolkit calls the game makes directly: stop one effect, every effect,
// the song. Their results are not looked at.
inline int16_t dws_DClear() {
    return SoundClosed ? 0 : platform::dws_DClear();
}
inline int16_t dws_DDiscard(int16_t soundNum) {
    return SoundClosed ? 0 : platform::dws_DDiscard(soundNum);
}
inline int16_t dws_MClear() {
    return SoundClosed ? 0 : platform::dws_MClear();
}

// One loaded sound.
struct WaveEntry {
    std::string FileName;     // the path it was loaded from; empty once freed
    uint8_t* Data = nullptr;  // its DWD image; null marks a free slot
    int16_t SoundNum = 0;     // the sound number of the slot's latest play
    uint16_t Rate = 0;        // the image's sample rate; nothing reads it
};

// Loaded sounds by slot, from 0. Grows one entry at a time, never shrinks.
extern std::vector<WaveEntry> WaveTable;
// Slots that hold an image.
extern int16_t WavesLoaded;
// Slot of each effect, by effect number 1 to 9 (entry 0 unused).
extern std::array<int16_t, 10> SoundIds;

// What dwsLoadWave returns when nothing was loaded (a file that cannot be
// read, a failed conversion, an error caught in the load). It lies outside
// the table: PlayEffect plays nothing for it and shows nothing.
inline constexpr int16_t kNoSlot = -1;

// The effects' files in the game's folder, by effect number 1 to 9.
inline constexpr std::array<const char*, 10> kEffectFiles = {"",
                                                             "\\whack_.wav",
                                                             "\\exp2.wav",
                                                             "\\fuellow.wav",
                                                             "\\fuelbon.wav",
                                                             "\\sonar.wav",
                                                             "\\tire_ski.wav",
                                                             "\\potato_c.wav",
                                                             "\\select.wav",
                                                             "\\blither.wav"};

// The start-up's first step: the table becomes one free entry, slot 0.
void InitWaveTable();

// Reads a sound file (a WAV file, converted, when its name holds ".WAV" in any
// case; else a ready DWD image) into the first free slot and returns the slot.
int16_t dwsLoadWave(const std::string& path);
// Frees a slot: -1 when it did, 0 when there was nothing to free.
int16_t dwsUnloadLoadWave(int16_t slot);
// Plays a slot's image `count` times (0: until discarded or cleared); keeps
// the play's sound number in the slot. -1 when the play started, else 0.
int16_t PlayEffect(int16_t slot, int16_t count = 1);
// The SoundNum of a slot, 0 for a slot outside the table (no play has 0).
int16_t SoundNumOf(int16_t slot);
// Stops the song and starts the MIDI file `path` (count 0: endless).
void PlaySong(const std::string& path, int16_t count);
// Shows the toolkit's last error in a message box.
void ShowSoundError();

// Detects the hardware, warns when it falls short, sets the three switches
// and opens the toolkit. Once, at start-up.
void OpenSound();
// Stops every effect and the song, frees every slot and closes the toolkit.
// Once, just before the process ends.
void CloseSound();

}  // namespace vindrel
