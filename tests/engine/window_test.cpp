/*
 * Checks the playing screen's start-up state and a few text helpers. centredTwips places a window
 * by halving the spare screen space, and Form_Load sizes and centres the window and fills the
 * level table. The panel's controls sit at fixed pixel rectangles, labels get their numbers
 * through numberText and twoDigits, and a level's file name picks its song.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace vindrel::test {
namespace {

TEST(WindowPlacement, CentresByWholeTwipsAndMayGoNegative) {
    // (15360 − 9720) / 2 = 2820; with 15361 the half twip is dropped, so the result is still 2820.
    EXPECT_EQ(platform::centredTwips(15360, 9720), 2820);
    EXPECT_EQ(platform::centredTwips(15361, 9720), 2820);
    EXPECT_EQ(platform::centredTwips(9000, 9720), -360);  // a small screen pushes it past the edge
    // (9001 − 9720) / 2 = −359.5 comes out as −359, so the division cuts toward zero, not down.
    EXPECT_EQ(platform::centredTwips(9001, 9720), -359);
}

using PlayingScreen = EngineTest;

TEST_F(PlayingScreen, LoadSizesAndCentresTheWindowAndFillsTheLevelTable) {
    // The table is cleared first, so the checks below show that Form_Load itself fills it.
    LevelTable = {};
    screen->Form_Load();
    // 9720 × 7320 twips is 648 × 488 pixels at the 15 twips per pixel that the checks below use.
    EXPECT_EQ(screen->widthTwips(), 9720);
    EXPECT_EQ(screen->heightTwips(), 7320);
    // Centred on its outer size as known before it is shown (the client area).
    EXPECT_EQ(screen->leftTwips(), platform::centredTwips(platform::screenWidthTwips(),
                                                          screen->frameGeometry().width() * 15));
    EXPECT_EQ(screen->topTwips(), platform::centredTwips(platform::screenHeightTwips(),
                                                         screen->frameGeometry().height() * 15));
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Vindrel"));
    // Slot 0 stays empty because levels are numbered from 1 to 25.
    EXPECT_TRUE(LevelTable[0].FileName.empty());
    EXPECT_EQ(LevelTable[1].FileName, "episode1.dat");
    EXPECT_EQ(LevelTable[5].FileName, "fishbut4.dat");
    EXPECT_EQ(LevelTable[25].FileName, "fishbut1.dat");
    EXPECT_EQ(LevelTable[25].EnemyCount, 3);
    EXPECT_EQ(LevelTable[25].Interval3, 48);
    // Every sixth level has no enemy cars.
    for (int level : {6, 12, 18, 24}) EXPECT_EQ(LevelTable[level].EnemyCount, 0) << level;
}

TEST_F(PlayingScreen, ControlsStandAtTheirPlaces) {
    struct Place {
        QWidget* w;
        QRect r;
    } places[] = {
        {screen->Picture1, {0, 0, 504, 404}},   {screen->Picture2, {0, 400, 644, 64}},
        {screen->Panel3D1, {504, 0, 135, 402}}, {screen->radar_screen, {14, 20, 102, 122}},
        {screen->Image[1], {12, 151, 52, 33}},  {screen->Image[2], {68, 151, 52, 33}},
        {screen->Image[3], {12, 192, 52, 33}},  {screen->Image[4], {68, 192, 52, 33}},
        {screen->Image[5], {12, 232, 52, 33}},  {screen->Image[6], {68, 232, 52, 33}},
        {screen->Image[7], {40, 352, 52, 33}},
    };
    for (const auto& p : places) EXPECT_EQ(p.w->geometry(), p.r) << p.w->metaObject()->className();
    EXPECT_EQ(screen->Shape1->geometry(), QRect(20, 337, 91, 6));
    // The gauge frame is part of the panel's picture, under the gauge.
    EXPECT_EQ(screen->Panel3D1->pixel(20, 337), 0xFFFFFFFFu);
    EXPECT_EQ(screen->Panel3D1->pixel(60, 339), 0xFF808080u);
    EXPECT_EQ(screen->Picture1->image().size(), QSize(500, 400));
    EXPECT_EQ(screen->radar_screen->image().size(), QSize(100, 120));
    EXPECT_EQ(screen->car_label->caption(), QStringLiteral("05"));
    EXPECT_EQ(screen->score_label->caption(), QStringLiteral("00000"));
}

TEST(NumberText, LeadingBlankAndTwoDigitCars) {
    // A non-negative number gets a leading blank where a negative one shows its minus sign.
    EXPECT_EQ(numberText(300), QStringLiteral(" 300"));
    EXPECT_EQ(numberText(0), QStringLiteral(" 0"));
    EXPECT_EQ(numberText(-5), QStringLiteral("-5"));
    EXPECT_EQ(twoDigits(5), QStringLiteral("05"));
    EXPECT_EQ(twoDigits(12), QStringLiteral("12"));
    EXPECT_EQ(twoDigits(0), QStringLiteral("00"));
    // Two digits is only a minimum, so 123 keeps all three.
    EXPECT_EQ(twoDigits(123), QStringLiteral("123"));
}

TEST(LevelSong, ChosenByTheFirstFourCharactersWithExactCase) {
    // Only the first four characters are compared, case for case; a name that matches none of
    // them, is shorter than four or is empty gets the intro song.
    const std::pair<const char*, const char*> cases[] = {
        {"episode1.dat", "\\episode.mid"},
        {"fishbut4.dat", "\\fishbut.mid"},
        {"madman_5.dat", "\\madman.mid"},
        {"target_2.dat", "\\target.mid"},
        {"what_a_3.dat", "\\what_a.mid"},
        {"bonus4.dat", "\\bonus.mid"},
        {"Episode1.dat", "\\intro_vd.mid"},
        {"epi", "\\intro_vd.mid"},
        {"", "\\intro_vd.mid"},
    };
    for (const auto& [file, song] : cases) EXPECT_EQ(LevelSongFile(file), song) << file;
}

}  // namespace
}  // namespace vindrel::test
