// Drawing: the composition of a frame, masked sprites, the render tick, the
// track window's Paint event and the wait that keeps handling events.

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/engine/main_screen.h"
#include "platform/clock.h"
#include "platform/program.h"

namespace vindrel {

using platform::BitBlt;
using platform::SRCAND;
using platform::SRCCOPY;
using platform::SRCPAINT;

void DrawMaskedSprite(const platform::Surface& sheet, int16_t frame, int16_t x, int16_t y,
                      int16_t width, int16_t height, platform::Surface& target) {
    const int sx = (frame - 1) * (width + 1) + 1;
    BitBlt(target, x, y, width, height, sheet, sx, height + 3, SRCAND);
    BitBlt(target, x, y, width, height, sheet, sx, 1, SRCPAINT);
}

void Main_Screen::update_view() {
    if (game.GameRunning != 0) {
        SpriteForm& sf = sprite_form();
        // Dots of taken flags vanish from the stage's radar background for good.
        for (int i = 0; i <= game.LastFlagIndex && i < kMaxFlags; ++i) {
            const FlagEntry& f = game.FlagList[i];
            if (f.Taken == kOn)
                BitBlt(sf.radar_screen_main, kRadarCell * f.CellX, kRadarCell * f.CellY, 5, 5,
                       sf.radtile, 0, 0, SRCCOPY);
        }
        step(FrameStep::Compose);
        composeFrame();
        step(FrameStep::Show);
        showFrame();
        if (frameShown) frameShown();
    }
    yield();
}

void Main_Screen::step(FrameStep s) {
    if (onFrameStep) onFrameStep(s);
}

void Main_Screen::yield() {
    step(FrameStep::Yield);
    platform::DoEvents();
    step(FrameStep::Yielded);
}

void Main_Screen::composeFrame() {
    SpriteForm& sf = sprite_form();
    EntireTrack& et = Entire_Track();
    // The shown copy of the track becomes the track again where anything was
    // drawn over it or the track changed; then the view moves to the scroll.
    std::vector<QRect> stale = et.track_canvas.takeDrawn();
    for (const QRect& r : et.track_bitmap.takeDrawn()) stale.push_back(r);
    for (const QRect& r : stale)
        BitBlt(et.track_canvas, r.x(), r.y(), r.width(), r.height(), et.track_bitmap, r.x(), r.y(),
               SRCCOPY);
    et.track_canvas.takeDrawn();  // the copy is the track again: nothing stands over it
    if (!sf.Picture1_work.windowOnto(et.track_canvas, QPoint(game.ScrollX, game.ScrollY)))
        BitBlt(sf.Picture1_work, 0, 0, kViewWidth, kViewHeight, et.track_bitmap, game.ScrollX,
               game.ScrollY, SRCCOPY);
    BitBlt(sf.radar_screen_work, 0, 0, 100, 120, sf.radar_screen_main, 0, 0, SRCCOPY);
    DrawMaskedSprite(sf.hero_sprites, game.HeroDirection, game.HeroX - game.ScrollX,
                     game.HeroY - game.ScrollY, kCarWidth, kCarHeight, sf.Picture1_work);
    BitBlt(sf.radar_screen_work, kRadarCell * vars.CurrentX, kRadarCell * vars.CurrentY, 5, 5,
           sf.rad_hero, 0, 0, SRCCOPY);
    // Enemy cars over the player's car, a later car over an earlier one.
    const int cls = game.EnemySpeedClass;
    for (int i = 0; i < game.EnemyCount; ++i) {
        const EnemyCar& car = game.Enemies[i];
        // A car without a heading has no frame on the sheet: only its dot shows.
        if (car.Direction >= 1 && car.Direction <= 4)
            DrawMaskedSprite(sf.enemy_sprites[cls], car.Direction, car.X - game.ScrollX,
                             car.Y - game.ScrollY, kCarWidth, kCarHeight, sf.Picture1_work);
        BitBlt(sf.radar_screen_work, kRadarCell * car.CellX, kRadarCell * car.CellY, 5, 5,
               sf.rad_enemy[cls], 0, 0, SRCCOPY);
    }
}

void Main_Screen::showFrame() {
    SpriteForm& sf = sprite_form();
    BitBlt(*Picture1, 0, 0, kViewWidth, kViewHeight, sf.Picture1_work, 0, 0, SRCCOPY);
    BitBlt(*radar_screen, 0, 0, 100, 120, sf.radar_screen_work, 0, 0, SRCCOPY);
}

void Main_Screen::Hitime1_Timer() {
    if (vars.PaintBusy != 0) return;
    vars.PaintBusy = kOn;
    if (game.StunActive != 0) {
        vars.SpinFrame = static_cast<int16_t>(vars.SpinFrame + 1);
        if (vars.SpinFrame > 4) vars.SpinFrame = 1;
        for (int i = 0; i < game.EnemyCount; ++i) {
            if (game.EnemyStunned[i] != kOn) continue;
            game.Enemies[i].Direction = vars.SpinFrame;
            Picture1_Paint();
            yield();
        }
    } else {
        Picture1_Paint();
    }
    ++game.TickCount;
    yield();
    vars.PaintBusy = 0;
}

void Main_Screen::Picture1_Paint() {
    if (game.CarCrashed == 0) update_view();
}

void WaitSeconds(float seconds) {
    const float start = platform::secondsSinceMidnight();
    for (;;) {
        if (platform::ProgramEnding()) return;
        float now = platform::secondsSinceMidnight();
        // Past midnight the clock starts again from 0: count on across it.
        if (now < start) now += 86400.0f;
        const float end = start + seconds;
        if (!(end > now)) return;
        // Sleeps in the event loop until an event or the end of the wait.
        const auto left = static_cast<int64_t>(std::ceil((end - now) * 1000.0f));
        platform::WaitEvents(std::max<int64_t>(left, 1));
    }
}

}  // namespace vindrel
