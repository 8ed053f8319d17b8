// The readable level source: a few header lines, then 24 rows of 20 symbols.
//
//   ; comment lines start with a semicolon
//   theme: episode
//   ....#...............
//   ... (24 rows in all)
//
// Each symbol names a kind of cell; the theme picks the tile set column.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level_format.h"

namespace levelc {

// One symbol of the map: which tile row of the theme it shows and its cell type.
struct CellKind {
    char symbol;
    int16_t tileRow;
    int16_t cellType;
    const char* name;
};

// Every symbol the map may use, in the order the README lists them.
const std::vector<CellKind>& legend();
std::optional<CellKind> kindOfSymbol(char symbol);
// The symbol that shows a decoded cell, or '?' when no symbol makes it.
char symbolOfCell(const TileCell& cell);

// Tile set column of a theme name ("episode" 0 .. "bonus" 5), or -1.
int themeColumn(std::string_view name);
// Name of a tile set column, or "" for none.
std::string_view themeName(int column);
inline constexpr int kBonusThemeColumn = 5;
inline constexpr int kNeutralThemeColumn = 6;

struct Diagnostic {
    int line = 0;  // 1-based; 0 when the problem is the file as a whole
    std::string message;
};

struct ParsedLevel {
    Level level;
    int themeColumn = -1;
    int firstRowLine = 0;  // line of map row 0, for messages about cells
    std::vector<Diagnostic> errors;
    bool ok() const { return errors.empty(); }
};

ParsedLevel parseLevelText(std::string_view text);

// "file:line: message", or "file: message" for the file as a whole.
std::string formatDiagnostic(std::string_view fileName, const Diagnostic& d);

}  // namespace levelc
