/*
 * Turns the text source into a Level plus a list of diagnostics, and maps symbols and theme names
 * in both directions. parseLevelText splits the text into lines and reads header lines until the
 * first line that is not blank, a comment or a header. Every later line except ';' comments is a
 * map row. Each row symbol goes through legend() to a tile row and cell type, and the theme
 * supplies the tile set column. All errors are collected rather than stopping at the first, so one
 * run reports every problem. symbolOfCell and themeName do the reverse mapping when a decoded
 * level is shown as text.
 */
#include "level_text.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace levelc {

namespace {

// The index is the tile set column, so themeColumn("target") returns 3. The order matches the list
// in the unknown-theme message.
constexpr std::array<std::string_view, 6> kThemeNames = {"episode", "madman",  "what_a",
                                                         "target",  "fishbut", "bonus"};

// A header line is "key: value" with a lower-case key; map rows never hold
// lower-case letters or blanks, so the two cannot be mistaken for each other.
bool isHeaderLine(std::string_view line) {
    // Scans a run of lower-case letters and underscores, then requires a colon. "theme: x"
    // qualifies, while ":x" (empty key) and "theme" (no colon) do not.
    size_t i = 0;
    while (i < line.size() && (std::islower(static_cast<unsigned char>(line[i])) || line[i] == '_'))
        ++i;
    return i > 0 && i < line.size() && line[i] == ':';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A trailing newline adds no empty last line because the loop stops once the text is used up.
// "a\n\nb" gives three lines with an empty middle one. Trailing '\r' is dropped so CRLF files
// parse the same.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string quoted(char c) {
    // Non-printable characters are shown as hex so the message stays readable, for example a tab
    // appears as 0x09.
    if (std::isprint(static_cast<unsigned char>(c))) return std::string("'") + c + "'";
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned char>(c));
    return buf;
}

}  // namespace

const std::vector<CellKind>& legend() {
    // Built once on first call and reused, so the references and copies handed out by kindOfSymbol
    // stay consistent.
    static const std::vector<CellKind> kinds = {
        {'.', 0, cell::kRoad, "road"},
        {':', 7, cell::kRoad, "road with markings"},
        {'#', 1, cell::kWall, "wall"},
        {'%', 6, cell::kWall, "wall variant B (trees, water, buildings)"},
        {'&', 8, cell::kWall, "wall variant C (decorative edge)"},
        {'F', 2, cell::kFlag, "flag"},
        {'S', 3, cell::kSpecialFlag, "special flag"},
        {'R', 4, cell::kRock, "rock"},
        {'K', 5, cell::kSkid, "skid patch"},
        {'~', 0, cell::kNotDrawn, "not drawn"},
    };
    return kinds;
}

std::optional<CellKind> kindOfSymbol(char symbol) {
    for (const CellKind& k : legend())
        if (k.symbol == symbol) return k;
    return std::nullopt;
}

char symbolOfCell(const TileCell& c) {
    // Any kNotDrawn cell shows as '~' whatever its tile row. Other cells need both type and tile
    // row to match, and the tile column is ignored: type kRoad with tile row 7 gives ':'.
    if (c.cellType == cell::kNotDrawn) return '~';
    for (const CellKind& k : legend())
        if (k.cellType == c.cellType && k.tileRow == c.tileRow) return k.symbol;
    return '?';
}

int themeColumn(std::string_view name) {
    for (size_t i = 0; i < kThemeNames.size(); ++i)
        if (kThemeNames[i] == name) return static_cast<int>(i);
    return -1;
}

std::string_view themeName(int column) {
    if (column >= 0 && column < static_cast<int>(kThemeNames.size())) return kThemeNames[column];
    // The neutral column is never produced by themeColumn from a source file, but it still gets a
    // name here.
    if (column == kNeutralThemeColumn) return "neutral";
    return "";
}

ParsedLevel parseLevelText(std::string_view text) {
    ParsedLevel result;
    auto fail = [&](int line, std::string message) {
        result.errors.push_back({line, std::move(message)});
    };

    const std::vector<std::string_view> lines = splitLines(text);
    struct Row {
        int line;
        std::string_view text;
    };
    std::vector<Row> rows;
    // Zero means no theme header has been seen yet, since real line numbers start at 1.
    int themeLine = 0;
    bool inMap = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        const std::string_view line = lines[i];
        // Comment lines are skipped inside the map too, so they never count as rows.
        if (!line.empty() && line.front() == ';') continue;
        if (!inMap) {
            // Blank lines are skipped only before the map. Inside it, a blank line is a row and
            // fails the width check, unless it is trailing.
            if (trim(line).empty()) continue;
            if (isHeaderLine(line)) {
                const size_t colon = line.find(':');
                const std::string_view key = line.substr(0, colon);
                const std::string_view value = trim(line.substr(colon + 1));
                if (key != "theme") {
                    fail(lineNo, "unknown header '" + std::string(key) + "'");
                } else if (themeLine != 0) {
                    fail(lineNo, "second theme header (the first is on line " +
                                     std::to_string(themeLine) + ")");
                } else {
                    themeLine = lineNo;
                    result.themeColumn = themeColumn(value);
                    if (result.themeColumn < 0)
                        fail(lineNo, "unknown theme '" + std::string(value) +
                                         "' (episode, madman, what_a, target, fishbut, bonus)");
                }
                continue;
            }
            // A header-looking line after this point is taken as a map row and reported as unknown
            // characters.
            inMap = true;
        }
        rows.push_back({lineNo, line});
    }
    while (!rows.empty() && trim(rows.back().text).empty()) rows.pop_back();
    if (!rows.empty()) result.firstRowLine = rows.front().line;

    if (themeLine == 0) fail(0, "missing header line 'theme: <name>' before the map");
    if (rows.size() != static_cast<size_t>(kRows)) {
        fail(rows.empty() ? 0 : rows.back().line,
             "map has " + std::to_string(rows.size()) + " rows, expected " + std::to_string(kRows));
    }

    int flags = 0;
    int specialLine = 0;
    // With an unknown theme, column 0 is used so the cells still fill; the level is not ok anyway
    // because an error was recorded.
    const int column = result.themeColumn < 0 ? 0 : result.themeColumn;
    // Rows beyond kRows are already reported by the count check and are not stored.
    for (size_t r = 0; r < rows.size() && r < static_cast<size_t>(kRows); ++r) {
        const Row& row = rows[r];
        if (row.text.size() != static_cast<size_t>(kColumns)) {
            fail(row.line, "map row " + std::to_string(r) + " has " +
                               std::to_string(row.text.size()) + " characters, expected " +
                               std::to_string(kColumns));
            // A row of the wrong width is skipped whole, so its cells stay at their defaults.
            continue;
        }
        for (int c = 0; c < kColumns; ++c) {
            const std::optional<CellKind> kind = kindOfSymbol(row.text[c]);
            if (!kind) {
                fail(row.line, "unknown character " + quoted(row.text[c]) + " in column " +
                                   std::to_string(c));
                continue;
            }
            if (kind->cellType == cell::kFlag || kind->cellType == cell::kSpecialFlag) {
                // Both flag kinds count toward the limit. The error fires only when the count
                // reaches 12, so it is reported once and not for every later flag.
                if (++flags == kMaxFlags + 1)
                    fail(row.line, "more than " + std::to_string(kMaxFlags) +
                                       " flags (the 12th is in column " + std::to_string(c) + ")");
            }
            if (kind->cellType == cell::kSpecialFlag) {
                // The first special flag's line is kept so that each later one can point back to
                // it.
                if (specialLine != 0)
                    fail(row.line, "more than one special flag (the first is on line " +
                                       std::to_string(specialLine) + ")");
                else
                    specialLine = row.line;
            }
            // The theme column is shared by every cell; the symbol chooses only the tile row and
            // cell type.
            result.level.at(c, static_cast<int>(r)) = {static_cast<int16_t>(column), kind->tileRow,
                                                       kind->cellType};
        }
    }
    return result;
}

std::string formatDiagnostic(std::string_view fileName, const Diagnostic& d) {
    std::string out(fileName);
    if (d.line > 0) out += ":" + std::to_string(d.line);
    return out + ": " + d.message;
}

}  // namespace levelc
