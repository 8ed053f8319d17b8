#!/usr/bin/env python3
"""Review aid: every level of the game side by side.

    /usr/bin/python3 tools/levelc/levelsheet.py [SOURCE_DIR [SHEET.png]]

Reads the 25 level sources (default assets/levels) in the game's order and
prints them five to a row as text (the sources' symbols, P at the player's
start and E at the enemy start). With SHEET.png it also draws them as a
picture, 5 x 5 with each level's number: road grey, markings light grey,
wall dark, water and scenery blue-green, edge brown, flags yellow, the
special flag orange, rocks red, skid patches purple. The picture is for
review only (write it into the build folder); the game never reads it.
"""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levelgen import COLS, LEVELS, ROWS, enemy_start, read_map  # noqa: E402

CELL = 6  # pixels a cell
GAP = 12  # pixels between levels, the number in the gap above each
COLOURS = {
    ".": (150, 150, 150), ":": (205, 205, 205), "#": (50, 50, 60), "%": (40, 110, 120),
    "&": (110, 80, 50), "F": (240, 220, 40), "S": (255, 140, 0), "R": (210, 40, 40),
    "K": (150, 70, 190), "~": (0, 0, 0), "P": (60, 200, 60), "E": (230, 60, 230),
}
# A 3 x 5 pixel font for the level numbers.
DIGITS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111",
    "3": "111001111001111", "4": "101101111001001", "5": "111100111001111",
    "6": "111100111101111", "7": "111001001001001", "8": "111101111101111",
    "9": "111101111001111",
}


def marked(grid):
    """The map with P at the player's start and E at the enemy start."""
    rows = [list(r) for r in grid]
    rows[0][0] = "P"
    e = enemy_start(grid)
    if e is not None:
        rows[e[1]][e[0]] = "E"
    return ["".join(r) for r in rows]


def text_sheet(maps):
    out = []
    for k in range(0, len(maps), 5):
        group = maps[k:k + 5]
        out.append("   ".join(f"{f'L{level} {name}':<20}" for level, name, _ in group))
        for r in range(ROWS):
            out.append("   ".join(rows[r] for _, _, rows in group))
        out.append("")
    return "\n".join(out)


def png(path, width, height, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3])
                   for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def picture_sheet(maps, path):
    tile_w, tile_h = COLS * CELL + GAP, ROWS * CELL + GAP
    width, height = 5 * tile_w + GAP, ((len(maps) + 4) // 5) * tile_h + GAP
    pixels = bytearray([255] * (width * height * 3))

    def put(x, y, colour):
        i = (y * width + x) * 3
        pixels[i:i + 3] = bytes(colour)

    for k, (level, _, rows) in enumerate(maps):
        x0, y0 = GAP + (k % 5) * tile_w, GAP + (k // 5) * tile_h
        for n, digit in enumerate(str(level)):
            for p, bit in enumerate(DIGITS[digit]):
                if bit == "1":
                    put(x0 + n * 4 + p % 3, y0 - 8 + p // 3, (0, 0, 0))
        for r in range(ROWS):
            for c in range(COLS):
                colour = COLOURS.get(rows[r][c], (255, 0, 255))
                for dy in range(CELL):
                    for dx in range(CELL):
                        put(x0 + c * CELL + dx, y0 + r * CELL + dy, colour)
    png(path, width, height, pixels)


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else "assets/levels"
    maps = [(level, name, marked(read_map(os.path.join(src, name + ".txt"))))
            for level, name, _ in LEVELS]
    print(text_sheet(maps))
    if len(sys.argv) > 2:
        picture_sheet(maps, sys.argv[2])
        print(f"picture: {sys.argv[2]}")


if __name__ == "__main__":
    main()
