#pragma once
// The game's built-in pictures: their names, sizes and the layouts the game
// addresses inside them. Every picture is the resource ":/art/<name>.png",
// drawn at build time by tools/artgen. All load as 32-bit images; only the
// pointer carries an alpha channel.

#include <QString>
#include <array>
#include <string_view>

namespace art {

struct PictureSize {
    std::string_view name;
    int width;
    int height;
};

inline constexpr std::string_view kResourcePrefix = ":/art/";

// The resource path of a picture: ":/art/" + name + ".png".
QString resourcePath(std::string_view name);

inline constexpr std::array<PictureSize, 36> kPictures{{
    {"hero_sprites", 200, 84},
    {"enemy_sprites0", 200, 84},
    {"enemy_sprites1", 200, 84},
    {"enemy_sprites2", 200, 84},
    {"enemy_sprites3", 200, 84},
    {"explosion", 175, 68},
    {"bckpic", 350, 450},
    {"greytile", 50, 50},
    {"radtile", 5, 5},
    {"rad_hero", 5, 5},
    {"rad_flag", 5, 5},
    {"rad_enemy0", 5, 5},
    {"rad_enemy1", 5, 5},
    {"rad_enemy2", 5, 5},
    {"rad_enemy3", 5, 5},
    {"radar_screen", 100, 120},
    {"FUELBAR", 87, 4},
    {"FUELDEC", 1, 4},
    {"intro_picture", 500, 400},
    {"status_strip", 644, 64},
    {"panel", 135, 402},
    {"btn_start", 52, 33},
    {"btn_options", 52, 33},
    {"btn_highscores", 52, 33},
    {"btn_credits", 52, 33},
    {"btn_pause", 52, 33},
    {"btn_resume", 52, 33},
    {"btn_help", 52, 33},
    {"btn_quit", 52, 33},
    {"button_pointer", 32, 32},
    {"hiscore_back", 457, 281},
    // The title window, the about box and the winner window; the title menu's
    // pointer and the game's window icon.
    {"title_picture", 640, 480},
    {"about_picture", 400, 400},
    {"winner_picture", 640, 480},
    {"menu_pointer", 32, 32},
    {"vindrel_icon", 32, 32},
}};

// The high-score window's background fills the window's outer size.
inline constexpr int kHighScoreWidth = 457;
inline constexpr int kHighScoreHeight = 281;

// The pointer shown over the image buttons: where its finger tip is.
inline constexpr int kPointerHotSpotX = 8;
inline constexpr int kPointerHotSpotY = 1;

// The title menu's pointer: where the tip of its pennant's pole is.
inline constexpr int kMenuPointerHotSpotX = 2;
inline constexpr int kMenuPointerHotSpotY = 2;

// Sprite sheets: frame n (from 1) has its image at x = (n - 1) * (w + 1) + 1,
// y = 1, and its mask at the same x, y = h + 3.
inline constexpr int kCarWidth = 48;
inline constexpr int kCarHeight = 40;
inline constexpr int kCarFrames = 4;  // 1 down, 2 up, 3 left, 4 right
inline constexpr int kExplosionWidth = 32;
inline constexpr int kExplosionHeight = 31;
inline constexpr int kExplosionFrames = 5;

// The tile set `bckpic`: column = theme, row = kind, 50 x 50 pixels a tile.
inline constexpr int kTileSize = 50;
enum TileTheme { kEpisode = 0, kMadman, kWhatA, kTarget, kFishbut, kBonus, kNeutral, kThemeCount };
enum TileKind {
    kRoad = 0,
    kWall,
    kFlag,
    kSpecialFlag,
    kRock,
    kSkidPatch,
    kWallB,
    kRoadMarked,
    kWallC,
    kKindCount
};

}  // namespace art
