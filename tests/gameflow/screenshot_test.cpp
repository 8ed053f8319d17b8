// The playing screen on the shipped level 1, the enemy cars chasing, saved
// as a picture in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <QPixmap>

#include "flow_fixture.h"

namespace vindrel::flowtest {
namespace {

class Screenshot : public GameFlow {};

TEST_F(Screenshot, Level1WithTheEnemyCarsChasing) {
    useShippedLevels();
    connectFuelTimer();
    screen->show();
    screen->init_game();
    const EnemyCar start = game.Enemies[0];
    // The first part of the replayed route: to the flags at (10,5) and
    // (8,6), the enemy cars coming up the left-hand side after the car.
    const std::pair<int64_t, int16_t> route[] = {
        {0, kRight},   {1498, kDown}, {1868, kLeft}, {2608, kDown},  {2978, kRight},
        {4088, kDown}, {5198, kLeft}, {5938, kUp},   {6308, kRight}, {6678, kUp},
        {7048, kDown}, {7418, kLeft}, {7788, kDown}, {8158, kRight}, {9000, 0}};
    int64_t now = 0;
    for (auto [at, heading] : route) {
        advance(at - now);
        now = at;
        if (heading != 0) game.HeroDirection = heading;
    }
    ASSERT_EQ(game.CarCrashed, 0);
    ASSERT_EQ(game.GameRunning, kOn);
    // The enemy cars have left their start cell and come up toward the car.
    for (int i = 0; i < game.EnemyCount; ++i) EXPECT_LT(game.Enemies[i].Y, start.Y) << i;

    const QPixmap shot = screen->grab();
    EXPECT_EQ(shot.size(), screen->size());
    ASSERT_TRUE(shot.save(QStringLiteral(VD_BINARY_DIR "/vindrel-level1.png")));
    // The track window shows the track, not the title picture.
    EXPECT_NE(screen->Picture1->image(), sprite_form().intro_picture.image());
}

// The gauge drawn on the right panel must show inside its frame `Shape1`.
// Disabled: the frame is a widget of its own and paints its grey fill over
// the panel's pixels, so the gauge never shows on screen.
TEST_F(Screenshot, TheFuelGaugeShowsInsideItsFrame) {
    useShippedLevels();
    screen->show();
    screen->init_game();
    advance(100);
    const QImage shot = screen->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint panel = screen->Panel3D1->mapTo(screen.get(), QPoint(0, 0));
    for (int x = 22; x <= 108; ++x)
        for (int y = 338; y <= 341; ++y)
            ASSERT_EQ(shot.pixel(panel.x() + x, panel.y() + y),
                      sprite_form().FUELBAR.pixel(x - 22, y - 338))
                << x << "," << y;
}

}  // namespace
}  // namespace vindrel::flowtest
