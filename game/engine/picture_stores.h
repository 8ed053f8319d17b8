#pragma once
// The two hidden windows of picture stores: `sprite_form` (sprite sheets, tile
// set, radar dots, gauge pieces, off-screen buffers) and `Entire_Track` (the
// whole-track picture). Both live as long as the process once loaded.

#include <array>
#include <string_view>

#include "platform/picture.h"

namespace vindrel {

struct SpriteForm {
    platform::Picture Picture1_work{500, 400};
    platform::Picture radar_screen_main{100, 120};
    platform::Picture radar_screen_work{100, 120};
    platform::Picture radar_screen{100, 120};  // the clean radar background
    platform::Picture hero_sprites{200, 84};
    std::array<platform::Picture, 4> enemy_sprites{
        platform::Picture{200, 84}, platform::Picture{200, 84}, platform::Picture{200, 84},
        platform::Picture{200, 84}};
    platform::Picture explosion{175, 68};
    platform::Picture bckpic{350, 450};
    platform::Picture greytile{50, 50};
    platform::Picture hero_buffer{50, 50};
    platform::Picture radtile{5, 5};
    platform::Picture rad_hero{5, 5};
    platform::Picture rad_flag{5, 5};
    std::array<platform::Picture, 4> rad_enemy{platform::Picture{5, 5}, platform::Picture{5, 5},
                                               platform::Picture{5, 5}, platform::Picture{5, 5}};
    platform::Picture FUELBAR{87, 4};
    platform::Picture FUELDEC{1, 4};
    platform::Picture intro_picture{500, 400};
    platform::Picture Pause_Button{52, 33};
    platform::Picture Resume_Button{52, 33};

    // The built-in pictures load() reads, in its order.
    static constexpr std::array<std::string_view, 21> kPictureNames{
        "radar_screen", "hero_sprites",   "enemy_sprites0", "rad_enemy0",     "enemy_sprites1",
        "rad_enemy1",   "enemy_sprites2", "rad_enemy2",     "enemy_sprites3", "rad_enemy3",
        "explosion",    "bckpic",         "greytile",       "radtile",        "rad_hero",
        "rad_flag",     "FUELBAR",        "FUELDEC",        "intro_picture",  "btn_pause",
        "btn_resume"};

    // Loads every picture from the game's built-in pictures. Returns false
    // when any was missing (the store then stays black at its size).
    bool load();
    bool loaded = false;
};

struct EntireTrack {
    EntireTrack() {
        track_bitmap.recordDrawing();
        track_canvas.recordDrawing();
    }
    platform::Picture track_bitmap{1000, 1200};
    // The track as the track window shows it: the view (`Picture1_work`) is a
    // window onto this copy of the whole track, moved with the scroll, and
    // the cars are drawn over it there. Before each frame, what was drawn
    // over the copy and what changed on the track are copied from the track
    // again, so a frame costs the cars, not a copy of the whole view.
    platform::Picture track_canvas{1000, 1200};
};

// The hidden windows, created on first use.
SpriteForm& sprite_form();
EntireTrack& Entire_Track();

}  // namespace vindrel
