// The song compiler: the MIDI file it writes, byte for byte, its checks, and
// the songs the game ships.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "midic.h"
#include "support/case_name.h"

namespace {

// Reads the whole file as text. A file that cannot be opened gives an empty string, which
// parseSong then receives as the song text.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(MidiFile, ASmallSongIsExact) {
    midic::Song song = midic::parseSong(
        "# a bar of two halves\n"
        "title T\ntempo 120\ntime 4/4\nkey G major\n"
        "track Lead channel 2 program 5 volume 100\n"
        "  v80 C4/2 [E4 G4] |\n");
    // At 480 ticks a quarter (0x01E0), the tempo bytes 0x07A120 are 500000, and the conductor's
    // closing delta 0x8F 0x00 is 15 × 128 = 1920, one 4/4 bar. In the part, channel 2 is written
    // as status low nibble 1 (0xB1, 0xC1, 0x91), v80 gives velocity 0x50 and C4 is key 0x3C. The
    // half note's delta 0x87 0x40 is 7 × 128 + 64 = 960.
    std::vector<uint8_t> expected = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0,
        // conductor: name, 4/4, one sharp, 500000 us a quarter, end after a bar
        'M', 'T', 'r', 'k', 0, 0, 0, 31, 0x00, 0xFF, 0x03, 0x01, 'T', 0x00, 0xFF, 0x58, 0x04, 0x04,
        0x02, 0x18, 0x08, 0x00, 0xFF, 0x59, 0x02, 0x01, 0x00, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1,
        0x20, 0x8F, 0x00, 0xFF, 0x2F, 0x00,
        // the part on channel 2: name, volume, program, notes (offs before ons)
        'M', 'T', 'r', 'k', 0, 0, 0, 45, 0x00, 0xFF, 0x03, 0x04, 'L', 'e', 'a', 'd', 0x00, 0xB1,
        0x07, 0x64, 0x00, 0xC1, 0x05, 0x00, 0x91, 0x3C, 0x50, 0x87, 0x40, 0x81, 0x3C, 0x40, 0x00,
        0x91, 0x40, 0x50, 0x00, 0x91, 0x43, 0x50, 0x87, 0x40, 0x81, 0x40, 0x40, 0x00, 0x81, 0x43,
        0x40, 0x00, 0xFF, 0x2F, 0x00};
    EXPECT_EQ(midic::midiFile(song), expected);
}

TEST(MidiSong, DurationsDotsMultipliersAndCarriedLengths) {
    midic::Song song =
        midic::parseSong("time 3/4\ntrack A channel 1\n C4/4. D4/8 E4 F4 | G4/2*3 |\n");
    const auto& n = song.parts[0].notes;
    ASSERT_EQ(n.size(), 5u);
    // A 3/4 bar is 1440 ticks. The dotted quarter is 480 + 240 = 720, and D4/8 is 240, which
    // starts E4 at 960; E4 and F4 carry 240 each to fill the bar. G4/2*3 is 3 × 960 = 2880, two
    // bars from 1440, so the song ends at 4320.
    EXPECT_EQ(n[0].length, 720);
    EXPECT_EQ(n[1].length, 240);
    EXPECT_EQ(n[2].tick, 960);
    EXPECT_EQ(n[3].length, 240);  // carried from D4/8
    EXPECT_EQ(n[4].tick, 1440);
    EXPECT_EQ(n[4].length, 2880);  // across a bar line, ending on one
    EXPECT_EQ(song.lengthTicks(), 3 * 1440);
}

TEST(MidiSong, PatternsRepeatAndMoveButDrumsStayPut) {
    midic::Song song = midic::parseSong(
        "pattern p\n C4/4 [kick E4] r/2 |\nend\n"
        "track A channel 10\n play p x2 +2\n");
    const auto& n = song.parts[0].notes;
    // Each pass gives three notes, since the rest makes none. +2 moves C4 from 60 to 62 and E4
    // from 64 to 66 on channel 10, while the kick keeps key 36. A pass is one 4/4 bar of 1920
    // ticks, so two bars with no tempo line last 4 seconds.
    ASSERT_EQ(n.size(), 6u);
    EXPECT_EQ(n[0].key, 62);
    EXPECT_EQ(n[1].key, 36);  // the kick is not moved
    EXPECT_EQ(n[2].key, 66);
    EXPECT_EQ(n[3].tick, 1920);
    EXPECT_EQ(song.seconds(), 4.0);
}

struct KeyCase {
    const char* key;
    int sharps;
    bool minor;
};

class MidiKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MidiKeys, KeySignatureCountsSharpsAndFlats) {
    midic::Song song =
        midic::parseSong(std::string("key ") + GetParam().key + "\ntrack A channel 1\n r/1 |\n");
    EXPECT_EQ(song.keySharps, GetParam().sharps);
    EXPECT_EQ(song.minor, GetParam().minor);
}

// Sharps count up and flats count down: D minor is -1, Bb major -2 and Eb minor -6. minor is a
// separate flag, so A minor and C major both have 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, MidiKeys,
    ::testing::Values(KeyCase{"C major", 0, false}, KeyCase{"A minor", 0, true},
                      KeyCase{"D minor", -1, true}, KeyCase{"E minor", 1, true},
                      KeyCase{"Bb major", -2, false}, KeyCase{"F# major", 6, false},
                      KeyCase{"Eb minor", -6, true}),
    [](const auto& i) { return vdtest::caseName(i.param.key); });

struct BadSong {
    const char* text;
    const char* message;
};

class MidiErrors : public ::testing::TestWithParam<BadSong> {};

TEST_P(MidiErrors, NamesTheLineAndTheMistake) {
    try {
        // Only a thrown SongError passes, and its text need only contain the expected words, so a
        // message may carry more.
        midic::parseSong(GetParam().text);
        FAIL() << "accepted";
    } catch (const midic::SongError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Without a time line a bar is longer than three quarters, so the bar line after them comes early.
// Pattern a is a 1/32 rest reached 256 × 256 × 256 × 256 times. The empty-pattern case grows only
// the repeat count and is matched without a line number. The chord case holds 64 × 256 × 256 × 4 =
// 16777216 notes.
INSTANTIATE_TEST_SUITE_P(
    Songs, MidiErrors,
    ::testing::Values(
        BadSong{"track A channel 1\n C4/4 D4 E4 |\n", "line 2: bar line inside a bar"},
        BadSong{"track A channel 1\n C4/1\ntrack B channel 2\n C4/1 D4 |\n",
                "line 3: track B is not as long"},
        BadSong{"track A channel 1\n C4/2\n", "line 1: track A does not end on a bar line"},
        BadSong{"track A channel 17\n", "line 1: 17 is outside 1 to 16"},
        BadSong{"track A channel 1\n H4/1\n", "line 2: not a note: H4"},
        BadSong{"track A channel 1\n C4/3\n", "line 2: not a note length"},
        BadSong{"track A channel 1\n play nothing\n", "line 2: no pattern nothing"},
        BadSong{"pattern p\n C4/1\ntrack A channel 1\n", "line 3: pattern p has no end"},
        BadSong{"C4/1\n", "line 1: notes outside a track"},
        BadSong{"key H major\n", "line 1: unknown key"},
        // Repeats within repeats that would play for days: refused, not run.
        BadSong{"pattern a\n r/32\nend\npattern b\n play a x256\nend\n"
                "pattern c\n play b x256\nend\npattern d\n play c x256\nend\n"
                "track A channel 1\n play d x256\n",
                "line 2: the song plays more than"},
        BadSong{"pattern e\nend\npattern b\n play e x256\nend\n"
                "pattern c\n play b x256\nend\npattern d\n play c x256\nend\n"
                "track A channel 1\n play d x256 C4/1\n",
                "the song plays more than"},
        // A short song of big chords repeated: each chord note counts, so it
        // stops at the guard instead of filling the memory with notes.
        BadSong{"pattern a\n [C4 D4 E4 F4 G4 A4 B4 C5 C4 D4 E4 F4 G4 A4 B4 C5 C4 D4 E4 F4 G4 A4 "
                "B4 C5 C4 D4 E4 F4 G4 A4 B4 C5 C4 D4 E4 F4 G4 A4 B4 C5 C4 D4 E4 F4 G4 A4 B4 C5 C4 "
                "D4 E4 F4 G4 A4 B4 C5 C4 D4 E4 F4 G4 A4 B4 C5]/32\nend\n"
                "pattern b\n play a x256\nend\npattern c\n play b x256\nend\n"
                "track A channel 1\n play c x4\n",
                "line 2: the song plays more than"}),
    [](const auto& i) { return vdtest::caseName(i.param.message, i.index); });

// Each name has a source text under assets/sound/songs and a built .mid in the game folder; both
// are read below.
const char* kSongs[] = {"intro_vd", "episode", "fishbut", "madman",
                        "target",   "what_a",  "bonus",   "you_won"};

class ShippedSong : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedSong, LastsLongEnoughHasDrumsBassAndTuneAndIsBuiltFromItsNotes) {
    std::string name = GetParam();
    midic::Song song =
        midic::parseSong(readText(VD_SOURCE_DIR "/assets/sound/songs/" + name + ".txt"));
    // Each shipped song must run 40 to 120 seconds and have at least three parts, none empty, one
    // of them a channel 10 part with notes.
    EXPECT_GE(song.seconds(), 40.0);
    EXPECT_LE(song.seconds(), 120.0);
    EXPECT_GE(song.parts.size(), 3u);
    bool drums = false;
    for (const midic::Part& p : song.parts) {
        EXPECT_FALSE(p.notes.empty()) << p.name;
        drums = drums || (p.channel == 10 && !p.notes.empty());
        // Every note ends by the loop point, so nothing hangs over into the start.
        for (const midic::Note& n : p.notes)
            EXPECT_LE(n.tick + n.length, song.lengthTicks()) << p.name;
    }
    EXPECT_TRUE(drums);

    // The built file must equal what midiFile makes from the current text, so editing a song's
    // text means rebuilding its .mid. A missing file reads as no bytes and fails.
    std::ifstream built(VD_GAME_DIR "/" + name + ".mid", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(built)),
                               std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, midic::midiFile(song));
}

INSTANTIATE_TEST_SUITE_P(Songs, ShippedSong, ::testing::ValuesIn(kSongs));

TEST(ShippedSongs, EachHasItsOwnTempoAndKey) {
    std::set<std::pair<int, int>> seen;
    for (const char* name : kSongs) {
        midic::Song song = midic::parseSong(
            readText(std::string(VD_SOURCE_DIR "/assets/sound/songs/") + name + ".txt"));
        // keySharps × 2 + minor gives each key and mode its own number, e.g. E minor 3 and D major
        // 4. The set then fails on the first song that repeats another's tempo and key pair.
        EXPECT_TRUE(seen.insert({song.tempo, song.keySharps * 2 + song.minor}).second) << name;
    }
}

}  // namespace
