// Small level maps for the tests, written in the source symbols.
#pragma once

#include <string>
#include <vector>

#include "level_format.h"
#include "level_text.h"

namespace levelfixtures {

// A ring road round the edge of the track with flags at (19,12) and (10,23)
// and the special flag at (0,12); walls inside. The enemy start is (0,23).
inline std::vector<std::string> ringRows() {
    std::vector<std::string> rows(levelc::kRows, "." + std::string(18, '#') + ".");
    rows[0] = std::string(20, '.');
    rows[23] = std::string(20, '.');
    rows[12][19] = 'F';
    rows[23][10] = 'F';
    rows[12][0] = 'S';
    return rows;
}

inline std::string sourceText(const std::vector<std::string>& rows,
                              const std::string& header = "theme: episode\n") {
    std::string text = header;
    for (const std::string& r : rows) text += r + "\n";
    return text;
}

// Compiles rows that must be well formed; the test fails otherwise.
inline levelc::Level levelOf(const std::vector<std::string>& rows,
                             const std::string& theme = "episode") {
    const levelc::ParsedLevel parsed =
        levelc::parseLevelText(sourceText(rows, "theme: " + theme + "\n"));
    return parsed.level;
}

}  // namespace levelfixtures
