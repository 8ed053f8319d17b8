// levelc: compiles a readable level source into the game's level file, and
// prints any level as text for review.
//
//   levelc SOURCE.txt OUTPUT.dat   compile; fails on a bad source or a broken rule
//   levelc --preview FILE          print a .txt source or a .dat level file
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "level_check.h"
#include "level_format.h"
#include "level_text.h"

namespace {

using namespace levelc;

bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Loads a source or a level file; prints the reasons and fails when it cannot.
bool load(const std::string& path, Level& level, int& firstRowLine, bool& hasEnemies) {
    if (endsWith(path, ".dat")) {
        std::string error;
        if (!readLevelFile(path, level, error)) {
            std::cerr << error << "\n";
            return false;
        }
        firstRowLine = 0;
        hasEnemies = level.at(0, 0).tileColumn != kBonusThemeColumn;
        return true;
    }
    std::string text;
    if (!readText(path, text)) {
        std::cerr << path << ": cannot open\n";
        return false;
    }
    const ParsedLevel parsed = parseLevelText(text);
    for (const Diagnostic& d : parsed.errors) std::cerr << formatDiagnostic(path, d) << "\n";
    if (!parsed.ok()) return false;
    level = parsed.level;
    firstRowLine = parsed.firstRowLine;
    hasEnemies = parsed.themeColumn != kBonusThemeColumn;
    return true;
}

// Prints the broken rules; true when there are none.
bool reportProblems(const std::string& path, const Level& level, int firstRowLine,
                    bool hasEnemies) {
    const std::vector<Problem> problems = checkLevel(level, hasEnemies);
    for (const Problem& p : problems) {
        std::cerr << path;
        if (firstRowLine > 0) std::cerr << ":" << firstRowLine + p.cell.row;
        std::cerr << ": " << ruleName(p.rule) << ": " << p.message << "\n";
    }
    return problems.empty();
}

int usage() {
    std::cerr << "usage: levelc SOURCE.txt OUTPUT.dat\n"
                 "       levelc --preview FILE.txt|FILE.dat\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    const std::string first = argv[1];
    const std::string second = argv[2];
    Level level;
    int firstRowLine = 0;
    bool hasEnemies = true;

    if (first == "--preview") {
        if (!load(second, level, firstRowLine, hasEnemies)) return 1;
        std::cout << previewLevel(level);
        return reportProblems(second, level, firstRowLine, hasEnemies) ? 0 : 1;
    }

    if (!load(first, level, firstRowLine, hasEnemies)) return 1;
    if (!reportProblems(first, level, firstRowLine, hasEnemies)) return 1;
    std::string error;
    if (!writeLevelFile(second, level, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}
