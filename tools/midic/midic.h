#pragma once
// The song compiler: note data as text becomes a Standard MIDI File (format 1,
// 480 ticks a quarter note, one conductor track and one track per part).
//
// The text, one statement a line, '#' starts a comment:
//   title Some Name           the conductor track's name
//   tempo 120                 quarter notes a minute
//   time 4/4                  the bar (numerator/denominator)
//   key D minor               key signature (C, G, D, A, E, B, F#, C#, F, Bb,
//                             Eb, Ab, Db, Gb, Cb; major or minor)
//   pattern NAME ... end      a named run of notes to be played in parts
//   track NAME channel N [program P] [volume V] [pan P] [reverb R] [chorus C]
//                             a part; its notes follow until the next
//                             track or pattern. Channel 10 is the drum kit.
// Notes: C4 is middle C (60); sharps '#', flats 'b': F#3, Bb5. Drum names
// stand for their General MIDI keys: kick snare rim clap hat pedalhat
// openhat crash ride tom1 tom2 tom3 tom4 tamb cowbell splash shaker.
// A duration follows a '/': /1 /2 /4 /8 /16 /32, a '.' dots it, '*N'
// multiplies it; a note without one takes the previous duration.
//   r/4          a rest
//   [C4 E4 G4]/2 a chord
//   v90          the velocity of the notes that follow
//   |            a bar line: checked to fall on a bar boundary
//   play NAME [xN] [+K|-K]   a pattern N times, moved K semitones
// Every part must end on the same bar boundary, so the song loops cleanly.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace midic {

inline constexpr int kTicksPerQuarter = 480;

struct Note {
    int64_t tick = 0;
    int64_t length = 0;
    int key = 60;
    int velocity = 100;
};

struct Part {
    std::string name;
    int channel = 1;                                                    // 1 to 16
    int program = -1, volume = -1, pan = -1, reverb = -1, chorus = -1;  // -1: not sent
    std::vector<Note> notes;
    int64_t length = 0;  // ticks
};

struct Song {
    std::string title;
    int tempo = 120;
    int timeNumerator = 4, timeDenominator = 4;
    int keySharps = 0;  // negative: flats
    bool minor = false;
    std::vector<Part> parts;
    int64_t barTicks() const {
        return int64_t{kTicksPerQuarter} * 4 * timeNumerator / timeDenominator;
    }
    int64_t lengthTicks() const { return parts.empty() ? 0 : parts.front().length; }
    double seconds() const { return lengthTicks() * 60.0 / (tempo * double{kTicksPerQuarter}); }
};

struct SongError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws SongError naming the line of the first mistake.
Song parseSong(const std::string& text);

std::vector<uint8_t> midiFile(const Song& song);

}  // namespace midic
