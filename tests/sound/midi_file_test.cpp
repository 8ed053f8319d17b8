// The song check before the mixer: only a whole, well-formed Standard MIDI
// File is played; a damaged one is refused with the toolkit's error instead
// of spinning the synthesiser on the audio thread.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/midi_file.h"
#include "platform/sound_toolkit.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends v as four bytes, most significant first; for example, 19 becomes 00 00 00 13. This is
// the big-endian order that MIDI chunk lengths use.
void putBig32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

// Builds the 14-byte header chunk: the tag, a fixed length of 6, then format, track count and
// division as big-endian 16-bit words. Values that break the rules are passed through unchanged,
// so the negative cases can build bad headers.
Bytes header(uint16_t format, uint16_t tracks, uint16_t division) {
    Bytes b = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    for (uint16_t v : {format, tracks, division}) {
        b.push_back(static_cast<uint8_t>(v >> 8));
        b.push_back(static_cast<uint8_t>(v));
    }
    return b;
}

// Wraps events in a track chunk whose length field always equals events.size(). Cases that need a
// wrong length patch the bytes afterwards.
Bytes track(const Bytes& events) {
    Bytes b = {'M', 'T', 'r', 'k'};
    putBig32(b, static_cast<uint32_t>(events.size()));
    b.insert(b.end(), events.begin(), events.end());
    return b;
}

// Takes the left side by value so it can append to its own copy and return it. Neither operand is
// changed.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A tempo, a note on and off (the off by running status), the end of track.
const Bytes kEvents = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90, 0x3C,
                       0x64, 0x83, 0x60, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
// Every track must end with this event, and it is the only content the empty tracks of the
// two-track cases hold.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

Bytes song() {
    return header(0, 1, 480) + track(kEvents);
}

std::string shippedSong() {
    return VD_GAME_DIR "/episode.mid";
}

// Returns an empty vector if the shipped song cannot be read. The parameterised test then fails on
// its empty-bytes assertion instead of passing as a refused file.
Bytes firstBytes(size_t n) {
    const auto whole = platform::readFile(shippedSong());
    if (!whole) return {};
    return Bytes(whole->begin(), whole->begin() + static_cast<long>(std::min(n, whole->size())));
}

// One table row: a gtest name, a generator run inside the test body, and the verdict
// isWellFormedMidi must give.
struct MidiCase {
    const char* name;
    std::function<Bytes()> bytes;
    bool wellFormed;
};

// gtest appends this to the test name, so each case name must be unique and use only letters,
// digits and underscores.
std::string caseName(const ::testing::TestParamInfo<MidiCase>& info) {
    return info.param.name;
}

class MidiCheck : public ::testing::TestWithParam<MidiCase> {};

// Bytes are built inside the test rather than at instantiation. A missing game file then fails
// only the cases that read it.
TEST_P(MidiCheck, AcceptsOnlyAWholeWellFormedFile) {
    const Bytes bytes = GetParam().bytes();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(platform::isWellFormedMidi(bytes), GetParam().wellFormed);
}

INSTANTIATE_TEST_SUITE_P(
    Songs, MidiCheck,
    ::testing::Values(
        MidiCase{"Minimal", song, true},
        MidiCase{"ShippedSong", [] { return *platform::readFile(shippedSong()); }, true},
        MidiCase{"TwoTracksOfFormat1",
                 [] { return header(1, 2, 96) + track(kEnd) + track(kEvents); }, true},
        MidiCase{"SystemExclusive",
                 [] {
                     // A system exclusive event with a length of 2 covering its two data bytes,
                     // followed by the normal end of track.
                     return header(0, 1, 480) + track(Bytes{0, 0xF0, 2, 0x7E, 0xF7} + kEnd);
                 },
                 true},
        // A program change and a channel pressure carry one data byte each;
        // the byte after it is the next delta time, and running status goes on.
        MidiCase{"ProgramChangeThenRunningStatus",
                 [] {
                     // After the program change's single data byte, 0 is a delta time and 0x06 is
                     // a data byte under running status. The whole track therefore parses up to
                     // the end of track.
                     return header(0, 1, 480) + track(Bytes{0, 0xC0, 0x05, 0, 0x06} + kEnd);
                 },
                 true},
        MidiCase{"ChannelPressureThenRunningStatus",
                 [] {
                     return header(0, 1, 480) + track(Bytes{0, 0xD3, 0x40, 0, 0x41} + kEnd);
                 },
                 true},
        // Read with two data bytes, these would end on the end of track.
        MidiCase{"ProgramChangeWithTwoDataBytes",
                 [] {
                     // Read with one data byte, 0x06 is taken as a delta time, so the bytes that
                     // follow no longer line up with the end-of-track event.
                     return header(0, 1, 480) + track(Bytes{0, 0xC0, 0x05, 0x06} + kEnd);
                 },
                 false},
        MidiCase{"ChannelPressureWithTwoDataBytes",
                 [] {
                     return header(0, 1, 480) + track(Bytes{0, 0xD3, 0x40, 0x41} + kEnd);
                 },
                 false},
        MidiCase{"ShippedSongCutTo14Bytes", [] { return firstBytes(14); }, false},
        MidiCase{"ShippedSongCutTo1000Bytes", [] { return firstBytes(1000); }, false},
        MidiCase{"LastByteMissing",
                 [] {
                     Bytes b = song();
                     b.pop_back();
                     return b;
                 },
                 false},
        MidiCase{"FewerTracksThanAnnounced", [] { return header(1, 2, 480) + track(kEvents); },
                 false},
        MidiCase{"Format0WithTwoTracks",
                 [] { return header(0, 2, 480) + track(kEnd) + track(kEnd); }, false},
        MidiCase{"NoTrack", [] { return header(1, 0, 480) + track(kEnd); }, false},
        MidiCase{"TrackLengthPastTheEnd",
                 [] {
                     // The track length is the big-endian word at bytes 18 to 21, after the
                     // 14-byte header and the 4-byte tag. Adding 1 to byte 21 claims one byte more
                     // than the file holds.
                     Bytes b = song();
                     b[14 + 7] += 1;
                     return b;
                 },
                 false},
        MidiCase{"TrackLengthShort",
                 [] {
                     // Taking 4 from the length byte (19 becomes 15) closes the chunk before the
                     // end-of-track event. The last four bytes then sit outside any chunk.
                     Bytes b = song();
                     b[14 + 7] -= 4;
                     return b;
                 },
                 false},
        MidiCase{"BytesAfterTheLastTrack", [] { return song() + Bytes{0}; }, false},
        MidiCase{"AnotherChunkAfterTheTracks", [] { return song() + track(kEnd); }, false},
        MidiCase{"NoEndOfTrack",
                 [] {
                     // The note-on is complete, but the track stops without the end-of-track meta
                     // event.
                     return header(0, 1, 480) + track(Bytes{0, 0x90, 0x3C, 0x64});
                 },
                 false},
        MidiCase{"EventsAfterTheEndOfTrack",
                 [] {
                     // An end of track must be the last event of its chunk, even though the chunk
                     // length here covers the extra note.
                     return header(0, 1, 480) + track(kEnd + Bytes{0, 0x90, 0x3C, 0x64});
                 },
                 false},
        MidiCase{"RunningStatusWithoutAStatus",
                 [] {
                     return header(0, 1, 480) + track(Bytes{0, 0x3C, 0x64} + kEnd);
                 },
                 false},
        MidiCase{"RunningStatusAfterAMetaEvent",
                 [] {
                     // The check must treat a meta event as clearing running status. The later
                     // 0x3C, which has no status byte of its own, is then refused.
                     return header(0, 1, 480) +
                            track(Bytes{0, 0x90, 0x3C, 0x64, 0, 0xFF, 0x01, 0x00, 0, 0x3C, 0} +
                                  kEnd);
                 },
                 false},
        MidiCase{"DataByteWithItsTopBitSet",
                 [] {
                     // Data bytes must stay below 0x80; a set top bit marks a status byte.
                     return header(0, 1, 480) + track(Bytes{0, 0x90, 0x3C, 0xE4} + kEnd);
                 },
                 false},
        MidiCase{"NoteCutByTheTrackEnd",
                 [] {
                     // The first track is valid. The second is cut inside a note-on that lacks its
                     // velocity byte, so each track is checked on its own.
                     return header(0, 1, 480) + track(kEnd) + track(Bytes{0, 0x90, 0x3C});
                 },
                 false},
        MidiCase{"MetaLengthPastTheTrack",
                 [] {
                     // The meta length of 0x20 runs past the two bytes left before the
                     // end-of-track event.
                     return header(0, 1, 480) + track(Bytes{0, 0xFF, 0x03, 0x20, 'a'} + kEnd);
                 },
                 false},
        MidiCase{"SysExLengthPastTheTrack",
                 [] {
                     // The sysex length of 0x40 runs past the end of the chunk.
                     return header(0, 1, 480) + track(Bytes{0, 0xF0, 0x40, 0xF7} + kEnd);
                 },
                 false},
        MidiCase{"DeltaTimeOfFiveBytes",
                 [] {
                     // A variable-length quantity may use at most four bytes, and the fifth byte
                     // here is refused.
                     return header(0, 1, 480) +
                            track(Bytes{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x64} + kEnd);
                 },
                 false},
        MidiCase{"TempoZero",
                 [] {
                     // A tempo must be exactly three bytes and must not be zero.
                     return header(0, 1, 480) + track(Bytes{0, 0xFF, 0x51, 3, 0, 0, 0} + kEnd);
                 },
                 false},
        MidiCase{"TempoOfTwoBytes",
                 [] {
                     return header(0, 1, 480) + track(Bytes{0, 0xFF, 0x51, 2, 7, 0} + kEnd);
                 },
                 false},
        MidiCase{"EndOfTrackWithALength",
                 [] {
                     // The end-of-track event must have length 0.
                     return header(0, 1, 480) + track(Bytes{0, 0xFF, 0x2F, 1, 0});
                 },
                 false},
        MidiCase{"SystemRealTimeByte",
                 [] {
                     // 0xF8 is a real-time status byte, and the check does not accept it as a
                     // track event.
                     return header(0, 1, 480) + track(Bytes{0, 0xF8} + kEnd);
                 },
                 false},
        MidiCase{"DivisionZero", [] { return header(0, 1, 0) + track(kEvents); }, false},
        MidiCase{"TimeCodeDivision", [] { return header(0, 1, 0xE728) + track(kEvents); }, false},
        MidiCase{"FormatThree", [] { return header(3, 1, 480) + track(kEvents); }, false},
        MidiCase{"NotAMidiFile", [] { return Bytes(64, 'x'); }, false},
        MidiCase{"TooLarge",
                 [] {
                     // The file holds kMostSongBytes zero bytes plus the header, chunk framing and
                     // events, so it is always larger than that constant.
                     Bytes meta(platform::kMostSongBytes, 0);
                     Bytes events = {0, 0xF0, 0x80 | 0x40, 0x80, 0x00};  // sysex of 1 MiB
                     events.insert(events.end(), meta.begin(), meta.end());
                     return header(0, 1, 480) + track(events + kEnd);
                 },
                 false}),
    caseName);

// Every shipped song passes, so the check never silences the game's own music.
TEST(MidiCheckShipped, EverySongOfTheGamePasses) {
    // The names are joined to VD_GAME_DIR and ".mid". Streaming the name into each assertion shows
    // which song failed.
    for (const char* name :
         {"episode", "fishbut", "madman", "target", "what_a", "bonus", "intro_vd", "you_won"}) {
        const auto bytes = platform::readFile(std::string(VD_GAME_DIR "/") + name + ".mid");
        ASSERT_TRUE(bytes) << name;
        EXPECT_TRUE(platform::isWellFormedMidi(*bytes)) << name;
    }
}

class SongPlay : public ::testing::Test {
protected:
    // Each test starts the sound system on the software device. If initialisation fails, the test
    // stops before any song call.
    void SetUp() override {
        platform::DetectRecord d;
        platform::IdealRecord ideal;
        ideal.DeviceType = platform::dws_DEVICE_SOFTWARE;
        ideal.DigitalType = 2;
        ASSERT_TRUE(platform::dws_Init(d, ideal));
    }
    // Resets the sound test state so a song left playing by one test cannot affect the next.
    void TearDown() override { platform::soundtest::reset(); }
    std::string write(const Bytes& bytes) {
        const std::string path = dir.filePath(QStringLiteral("song.mid")).toStdString();
        // The unnamed ofstream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to dws_MPlay. The QTemporaryDir removes it when the
        // fixture is destroyed.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(SongPlay, ADamagedSongIsRefusedWithBadMPlayAndNothingPlays) {
    const std::string path = write(firstBytes(14));
    platform::MPlayRecord play;
    // Path points into the local string, which must outlive the dws_MPlay call.
    play.Path = path.c_str();
    // A refused song makes dws_MPlay return 0 and leaves dws_M_BADMPLAY in the error number. The
    // whole-song test below expects -1 instead.
    EXPECT_EQ(platform::dws_MPlay(play), 0);
    EXPECT_EQ(platform::dws_ErrNo(), platform::dws_M_BADMPLAY);
    // Both tests call waitForSong before reading songPlaying, so the result is checked only after
    // the waiting step has finished.
    platform::soundtest::waitForSong();
    EXPECT_FALSE(platform::soundtest::songPlaying());
}

TEST_F(SongPlay, AWholeSongStillPlays) {
    // The shipped song is copied into the temporary directory, so it goes through the same
    // write-and-play path as the damaged one.
    const std::string path = write(*platform::readFile(shippedSong()));
    platform::MPlayRecord play;
    play.Path = path.c_str();
    EXPECT_EQ(platform::dws_MPlay(play), -1);
    platform::soundtest::waitForSong();
    EXPECT_TRUE(platform::soundtest::songPlaying());
}

}  // namespace
