#pragma once
// The toolkit's MIDI synthesiser: one for the whole process, fed to the
// mixer as its music.
//
// Reading the General MIDI soundfont takes tens of milliseconds and several
// megabytes, so it is read once, on a thread of its own, the first time the
// toolkit opens, and kept: a song change only swaps the song being played
// (well under a millisecond). A song asked for before the soundfont is in
// starts as soon as it is.

#include <cstdint>
#include <vector>

namespace platform::songsynth {

// Starts reading the soundfont, for a mixer of `rate` frames a second (once
// per process; later calls do nothing). lateFailure runs, on the reading
// thread, when a song was waiting for a soundfont that could not be read.
void prepare(const char* soundFontPath, int rate, void (*lateFailure)());
// Plays a whole, checked Standard MIDI File from its beginning, replacing
// any song; loops is how many times it plays (-1: endless). False when the
// synthesiser cannot take the song.
bool play(std::vector<uint8_t> bytes, int loops);
// Stops the song at once and forgets one not yet started.
void stop();
// The mixer's music: renders into its stream of signed 16-bit stereo samples.
void render(uint8_t* stream, int bytes);
// True while a song plays or waits for the soundfont.
bool playing();
// True while a song waits for the soundfont.
bool waiting();
// Frames rendered of the current song so far (0: not heard yet).
int64_t framesOfSong();
// How often this process has started reading the soundfont.
int soundFontReads();

// For tests: while held, a read of the soundfont keeps what it read to
// itself (as a slow disk would), so a test acts while the read goes on.
void holdReadForTesting(bool hold);
// True while the soundfont is being read.
bool readingForTesting();

}  // namespace platform::songsynth
