// The effects and songs built into the game's folder load and start the way
// the start-up and the levels use them.
#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>

#include "platform/sound_toolkit.h"
#include "sound_fixture.h"

using namespace vindrel;

namespace {

class ShippedSoundTest : public soundfixture::SoundTest {};

TEST_F(ShippedSoundTest, TheNineEffectsLoadIntoSlotsZeroToEightAndPlay) {
    OpenSound();
    for (int n = 1; n <= 9; ++n)
        SoundIds[n] = dwsLoadWave(platform::joinPath(VD_GAME_DIR, kEffectFiles[n]));
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(SoundIds[n], n - 1) << kEffectFiles[n];
        EXPECT_EQ(PlayEffect(SoundIds[n]), -1) << kEffectFiles[n];
    }
    EXPECT_EQ(WavesLoaded, 9);
    EXPECT_TRUE(boxes.empty());
    CloseSound();
    EXPECT_EQ(WavesLoaded, 0);
}

// A song is read into the mixer away from the caller: it starts once it is
// loaded, and one stopped or replaced before that never starts.
TEST_F(ShippedSoundTest, ASongStartsOnceLoadedAndOneStoppedWhileLoadingNeverDoes) {
    OpenSound();
    ASSERT_TRUE(platform::soundtest::isOpen());
    const std::string song = platform::joinPath(VD_GAME_DIR, "\\episode.mid");
    PlaySong(song, 0);
    EXPECT_TRUE(platform::soundtest::songPlaying());  // started, as far as the caller knows
    platform::soundtest::waitForSong();
    EXPECT_TRUE(platform::soundtest::songPlaying());

    PlaySong(song, 0);
    platform::dws_MClear();
    EXPECT_FALSE(platform::soundtest::songPlaying());
    platform::soundtest::waitForSong();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a late start would show
    EXPECT_FALSE(platform::soundtest::songPlaying());

    PlaySong(song, 0);
    PlaySong(platform::joinPath(VD_GAME_DIR, "\\madman.mid"), 0);
    platform::soundtest::waitForSong();
    EXPECT_TRUE(platform::soundtest::songPlaying());
    EXPECT_TRUE(boxes.empty());
    CloseSound();
}

TEST_F(ShippedSoundTest, ClosingWhileASongLoadsStartsNothingAndTheNextOpeningPlaysAgain) {
    OpenSound();
    PlaySong(platform::joinPath(VD_GAME_DIR, "\\target.mid"), 0);
    CloseSound();
    EXPECT_FALSE(platform::soundtest::isOpen());
    EXPECT_FALSE(platform::soundtest::songPlaying());
    OpenSound();
    PlaySong(platform::joinPath(VD_GAME_DIR, "\\target.mid"), 0);
    platform::soundtest::waitForSong();
    EXPECT_TRUE(platform::soundtest::songPlaying());
    EXPECT_TRUE(boxes.empty());
    CloseSound();
}

int threadsOfThisProcess() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

// Every level load and crash restart asks for a song: the synthesiser and
// its soundfont stay from the first opening of the toolkit to the end of the
// process, through closing and opening again.
TEST_F(ShippedSoundTest, TheSoundfontIsReadOnceForEverySongOfTheProcess) {
    OpenSound();
    for (const char* song : {"\\episode.mid", "\\madman.mid", "\\target.mid", "\\episode.mid"}) {
        PlaySong(platform::joinPath(VD_GAME_DIR, song), 0);
        platform::soundtest::waitForSong();
        EXPECT_TRUE(platform::soundtest::songPlaying()) << song;
    }
    CloseSound();
    OpenSound();
    PlaySong(platform::joinPath(VD_GAME_DIR, "\\bonus.mid"), 0);
    platform::soundtest::waitForSong();
    EXPECT_TRUE(platform::soundtest::songPlaying());
    EXPECT_EQ(platform::soundtest::soundFontReads(), 1);
    EXPECT_TRUE(boxes.empty());
    CloseSound();
}

// Songs leave no team of threads behind: the mixer's own thread and at most
// one of the synthesiser's while it reads the soundfont.
TEST_F(ShippedSoundTest, SongChangesLeaveAtMostTwoMoreThreadsThanTheMixersOwn) {
    const int before = threadsOfThisProcess();
    OpenSound();
    for (const char* song : {"\\episode.mid", "\\fishbut.mid", "\\what_a.mid"}) {
        PlaySong(platform::joinPath(VD_GAME_DIR, song), 0);
        platform::soundtest::waitForSong();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a song read late would show
    EXPECT_LE(threadsOfThisProcess() - before, 3);
    EXPECT_TRUE(platform::soundtest::songPlaying());
    CloseSound();
}

class ShippedSongTest : public soundfixture::SoundTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedSongTest, StartsWithoutComplaint) {
    OpenSound();
    PlaySong(platform::joinPath(VD_GAME_DIR, GetParam()), 0);
    EXPECT_TRUE(boxes.empty());
    CloseSound();
}

INSTANTIATE_TEST_SUITE_P(Songs, ShippedSongTest,
                         ::testing::Values("\\intro_vd.mid", "\\episode.mid", "\\fishbut.mid",
                                           "\\madman.mid", "\\target.mid", "\\what_a.mid",
                                           "\\bonus.mid", "\\you_won.mid"));

}  // namespace
