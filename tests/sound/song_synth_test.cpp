// The process's one synthesiser: what happens to songs asked for while its
// soundfont is still being read, and a song started after another.
//
// The soundfont is read once a process, so each case runs in a child process
// of its own (a death test that is expected to exit with 0), where the read
// is held back until the case lets it finish. A child writes what went wrong
// to its error output, which a failure shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/song_synth.h"
#include "platform/sound_toolkit.h"
#include "support/fresh_process.h"

namespace ss = platform::songsynth;
using vdtest::check;
using vdtest::inFreshProcess;
using vdtest::waitUntil;

namespace {

constexpr int kRate = 44100;

// A Standard MIDI File of one track at 96 ticks a beat (120 a minute).
std::vector<uint8_t> song(std::vector<uint8_t> track) {
    for (uint8_t b : {0x00, 0xFF, 0x2F, 0x00}) track.push_back(b);
    std::vector<uint8_t> smf = {'M', 'T', 'h', 'd', 0,  0,   0,   6,   0,
                                0,   0,   1,   0,   96, 'M', 'T', 'r', 'k'};
    const auto n = static_cast<uint32_t>(track.size());
    for (int shift : {24, 16, 8, 0}) smf.push_back(static_cast<uint8_t>(n >> shift));
    smf.insert(smf.end(), track.begin(), track.end());
    return smf;
}

// One note on channel 1, at the channel's own program, volume and pitch,
// for about a second.
std::vector<uint8_t> plainNote() {
    return song({0x00, 0x90, 64, 100, 0x81, 0x40, 0x80, 64, 0x40});
}

// A song with no notes that leaves channel 1 changed: another program, low
// volume, panned hard left, bent up and the sustain pedal down.
std::vector<uint8_t> changingSong() {
    return song({0x00, 0xC0, 19, 0x00, 0xB0, 7, 30, 0x00, 0xB0, 10, 0, 0x00, 0xE0, 0x00, 0x7F, 0x00,
                 0xB0, 64, 127});
}

// Renders as the mixer does, in chunks of 1024 frames.
std::vector<int16_t> render(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    for (int done = 0; done < frames; done += 1024)
        ss::render(reinterpret_cast<uint8_t*>(out.data() + static_cast<size_t>(done) * 2),
                   std::min(1024, frames - done) * 4);
    return out;
}

int lateFailures = 0;
void countLateFailure() {
    ++lateFailures;
}

}  // namespace

// A song waiting for the soundfont and then stopped never starts: the read
// finishes with no song, and no failure is reported for it.
TEST(SongSynth, AStoppedSongThatWaitedForTheSoundfontNeverStarts) {
    inFreshProcess([] {
        std::string p;
        ss::holdReadForTesting(true);
        ss::prepare(platform::kSoundFontPath, kRate, countLateFailure);
        check(p, ss::readingForTesting(), "the soundfont is not being read");
        check(p, ss::play(plainNote(), 1), "a song asked for during the read was refused");
        check(p, ss::waiting() && ss::playing(), "the song does not wait for the soundfont");
        ss::stop();
        check(p, !ss::waiting(), "the stopped song still waits for the soundfont");
        check(p, !ss::playing(), "the stopped song still counts as playing");
        ss::holdReadForTesting(false);
        check(p, waitUntil([] { return !ss::readingForTesting(); }), "the read never ended");
        render(4096);
        check(p, !ss::playing() && ss::framesOfSong() == 0, "the stopped song started");
        check(p, lateFailures == 0, "a failure was reported for a song nobody waits for");
        return p;
    });
}

// Opening the toolkit again while the soundfont is read (a level loads while
// the title's song waits) starts no second read; the song asked for last
// starts when the one read ends.
TEST(SongSynth, APreparationDuringTheReadStartsNoSecondRead) {
    inFreshProcess([] {
        std::string p;
        ss::holdReadForTesting(true);
        ss::prepare(platform::kSoundFontPath, kRate, countLateFailure);
        check(p, ss::soundFontReads() == 1, "no read started");
        check(p, ss::play(changingSong(), 1), "a song asked for during the read was refused");
        ss::prepare(platform::kSoundFontPath, kRate, countLateFailure);
        ss::prepare(platform::kSoundFontPath, kRate, countLateFailure);
        check(p, ss::soundFontReads() == 1, "a second read of the soundfont started");
        check(p, ss::play(plainNote(), 1), "the second song was refused");
        ss::holdReadForTesting(false);
        check(p, waitUntil([] { return !ss::readingForTesting(); }), "the read never ended");
        check(p, ss::soundFontReads() == 1, "the soundfont was read more than once");
        check(p, ss::playing() && !ss::waiting(), "the waiting song did not start");
        const std::vector<int16_t> heard = render(kRate / 2);
        int loudest = 0;
        for (int16_t s : heard) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        check(p, loudest > 500, "the song that started is not heard");
        check(p, lateFailures == 0, "a failure was reported");
        return p;
    });
}

// Every song sounds the same however it comes: after a song that changed the
// channel's program, volume, pan, pitch and pedal, a song sounds as it did
// when it was the first of the process. (The effects' echo of a song cut off
// rings on for a moment: the songs here are far enough apart for it to end.)
TEST(SongSynth, ASongAfterAnotherSoundsAsTheFirstOfTheProcess) {
    inFreshProcess([] {
        std::string p;
        ss::prepare(platform::kSoundFontPath, kRate, countLateFailure);
        check(p, waitUntil([] { return !ss::readingForTesting(); }), "the read never ended");
        check(p, ss::play(plainNote(), 1), "the first song was refused");
        const std::vector<int16_t> first = render(42 * 1024);
        check(p, ss::play(changingSong(), 1), "the changing song was refused");
        render(130 * 1024);
        check(p, ss::play(plainNote(), 1), "the song again was refused");
        const std::vector<int16_t> again = render(42 * 1024);
        int loudest = 0;
        for (int16_t s : first) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        check(p, loudest > 500, "the song is not heard");
        // The effects run on between songs (the chorus's sway, a last echo):
        // the same song differs by a few steps, one played on the old
        // song's program, volume, pan or pitch by thousands.
        int most = 0;
        for (size_t i = 0; i < first.size(); ++i)
            most = std::max(most, std::abs(first[i] - again[i]));
        if (most > loudest / 50)
            p += "the song sounds otherwise after another: samples differ by up to " +
                 std::to_string(most) + " of " + std::to_string(loudest) + "\n";
        return p;
    });
}
