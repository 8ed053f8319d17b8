/*
 * Draws text in a built-in 5 x 7 capital font by filling one scale x scale square for each lit
 * glyph pixel. pixelTextWidth and drawPixelText advance by the same (kGlyphWidth + 1) * scale per
 * character, so the width used for centring matches what is drawn. drawPixelTextCentred draws the
 * shadow first and the text over it.
 */
#include "pixel_font.h"

#include <array>

namespace launcherart {

namespace {

using Glyph = std::array<const char*, kGlyphHeight>;

// Rows of each capital, '#' for a lit pixel.
const std::array<Glyph, 26> kLetters = {{
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."},  // B
    {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."},  // C
    {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."},  // D
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#####", "#....", "#....", "####.", "#....", "#....", "#...."},  // F
    {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"},  // G
    {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // H
    {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."},  // I
    {"..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."},  // J
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},  // K
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},  // L
    {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"},  // M
    {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"},  // N
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // O
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},  // P
    {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},  // Q
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."},  // S
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // U
    {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."},  // V
    {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."},  // W
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"},  // X
    {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."},  // Y
    {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"},  // Z
}};

}  // namespace

int pixelTextWidth(const QString& text, int scale) {
    // Without this test the formula below would give -scale for an empty text.
    if (text.isEmpty()) return 0;
    // Example: "HELP" at scale 2 is 4 * 6 * 2 - 2 = 46 pixels.
    return static_cast<int>(text.size()) * (kGlyphWidth + 1) * scale - scale;
}

void drawPixelText(QPainter& p, int x, int y, const QString& text, int scale,
                   const QColor& colour) {
    for (QChar ch : text) {
        // Lower-case letters draw as capitals; a space or any other character draws nothing but
        // still takes a full cell, which is how a space becomes a gap.
        const char c = ch.toUpper().toLatin1();
        if (c >= 'A' && c <= 'Z') {
            const Glyph& g = kLetters[static_cast<size_t>(c - 'A')];
            for (int row = 0; row < kGlyphHeight; ++row)
                for (int col = 0; col < kGlyphWidth; ++col)
                    if (g[static_cast<size_t>(row)][col] == '#')
                        p.fillRect(x + col * scale, y + row * scale, scale, scale, colour);
        }
        x += (kGlyphWidth + 1) * scale;
    }
}

void drawPixelTextCentred(QPainter& p, const QRect& box, const QString& text, int scale,
                          const QColor& colour, const QColor& shadow) {
    // Integer division drops a spare half pixel: "HELP" at scale 2 in a 62 x 37 box starts 8
    // pixels in and, with the 14-pixel glyph height, 11 pixels down.
    const int x = box.x() + (box.width() - pixelTextWidth(text, scale)) / 2;
    const int y = box.y() + (box.height() - kGlyphHeight * scale) / 2;
    // Scale 4 and above get a two-pixel drop, smaller scales one pixel.
    const int drop = scale >= 4 ? 2 : 1;
    // The shadow is drawn first so the main colour covers it where the two overlap.
    drawPixelText(p, x + drop, y + drop, text, scale, shadow);
    drawPixelText(p, x, y, text, scale, colour);
}

}  // namespace launcherart
