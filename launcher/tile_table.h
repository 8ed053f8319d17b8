#pragma once
// The launcher's ten game tiles: where each tile's two images lie on the
// window (in twips from the client area's top-left corner) and the program
// each one starts, below the launcher's own folder. The picture tool reads the
// same table, so every picture is exactly as large as its image.

#include <array>
#include <string>

namespace launcher {

struct TwipsRect {
    int left, top, width, height;
};

struct TileRow {
    const char* word;  // the tile word, which is also the game's title
    TwipsRect normal;
    TwipsRect highlighted;
    const char* path;  // below the launcher's folder, Windows style
};

inline constexpr int kTileCount = 10;

// Rows from top to bottom, columns from left to right.
inline constexpr std::array<TileRow, kTileCount> kTiles = {{
    {"Mondrith", {300, 1560, 2250, 1695}, {195, 1455, 2460, 1905}, "MONDRITH\\MONDRITH.EXE"},
    {"Hexomur", {2895, 1560, 1785, 1680}, {2790, 1455, 2010, 1905}, "HEXOMUR\\HEXOMUR.EXE"},
    {"Orvendi", {5010, 1560, 1695, 1695}, {4905, 1455, 1905, 1905}, "ORVENDI\\ORVENDI.EXE"},
    {"Tormuth", {7065, 1560, 2235, 1680}, {6960, 1455, 2460, 1905}, "TORMUTH\\TORMUTH.EXE"},
    {"Zampo", {750, 3465, 2250, 1695}, {660, 3360, 2445, 1905}, "ZAMPO\\ZAMPO.EXE"},
    {"Feskarn", {3705, 3465, 2250, 1695}, {3600, 3360, 2460, 1905}, "FESK97\\FESKARN.EXE"},
    {"Vindrel", {6645, 3495, 2205, 1620}, {6540, 3390, 2415, 1830}, "VINDO\\VINDREL.EXE"},
    {"Plindor", {750, 5370, 2250, 1695}, {645, 5265, 2460, 1905}, "PLINDS\\PLINDOR.EXE"},
    {"Wuldane", {3705, 5370, 2250, 1695}, {3600, 5265, 2460, 1905}, "WULDANE\\WULDANE.EXE"},
    {"Kelvaro", {6630, 5415, 2250, 1605}, {6525, 5310, 2460, 1815}, "KELVARO\\KELVA.EXE"},
}};

// The message shown when a tile's game cannot be started.
inline std::string failureMessage(const TileRow& row) {
    return std::string(row.word) + " game not opened";
}

// Resource names of the pictures ("imgVindrel1", "imgVindrel2", ...).
inline std::string imageName(const TileRow& row, bool highlighted) {
    return std::string("img") + row.word + (highlighted ? "2" : "1");
}

}  // namespace launcher
