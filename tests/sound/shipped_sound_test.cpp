// The effects and songs built into the game's folder load and start the way
// the start-up and the levels use them.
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
