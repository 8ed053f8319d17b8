#pragma once
// The table of the ten best scores in "\hspoints.dat" in the data folder:
// ten records of 23 bytes (a 15-character name filled with spaces, 32-bit
// points, 16-bit level and stage, little-endian, no header), sorted from the
// most points down. CheckHighScore enters the score of a game that has just
// ended; ShowHighScores prints the table on the high-score window.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace vindrel {

inline constexpr int kHighScoreRecordLength = 23;
inline constexpr int kHighScoreEntries = 10;
inline constexpr int kHighScoreNameLength = 15;
// The ten records: all of the file that is ever read.
inline constexpr size_t kHighScoreTableLength = kHighScoreRecordLength * kHighScoreEntries;
// How often a failing file operation of the update is tried in all before
// the update gives up.
inline constexpr int kHighScoreTries = 3;

struct HighScoreEntry {
    std::array<char, kHighScoreNameLength> Player{};  // ANSI, filled with spaces
    int32_t Points = 0;
    int16_t Level = 0;
    int16_t Stage = 0;
};

// Record n (from 1) of a table's bytes; a record beyond their end reads as
// zero bytes, one cut short by the end reads its missing bytes as zeros.
HighScoreEntry readHighScoreRecord(const std::vector<uint8_t>& table, int n);
std::vector<uint8_t> packHighScoreRecord(const HighScoreEntry& e);

// Whether a byte may stand in a name: a printable character of the ANSI code
// page (1252), one byte a character. Control characters and the five bytes
// the code page leaves undefined may not.
bool nameCharacter(uint8_t b);

// The name stored for an answer of the name box: upper case in the ANSI code
// page, cut to 15 characters, "Top Racer" when that leaves nothing, filled
// with spaces. Characters without an ANSI form, and control characters, are
// stored as '?'.
std::array<char, kHighScoreNameLength> highScoreName(const QString& answer);

// The name as printed: its characters with leading and trailing spaces
// removed; zero characters (a record never written) show as nothing.
QString printedName(const HighScoreEntry& e);

// Sorts entries 1..11 by insertion: an entry moves up past every entry with
// strictly fewer points, so among equal points the earlier stays above.
void sortHighScores(std::array<HighScoreEntry, kHighScoreEntries + 1>& entries);

std::string highScorePath();         // DataFolder + "\hspoints.dat"
std::string backupHighScorePath();   // DataFolder + "\hspoints.bck"
std::string damagedHighScorePath();  // DataFolder + "\hspoints.bad"
// The lock two games running at once take in turn to read and change the
// table: DataFolder + "\hspoints.lck".
std::string lockHighScorePath();
// The fixed new-table name of earlier versions, removed when an update finds
// it: DataFolder + "\tmppoints.dat".
std::string newHighScorePath();

// Whether the game could have written the table: every record is either
// never filled (all zero bytes) or holds a name of name characters (above),
// points of at least 0, a level of 1 to 25 and a stage of 1 to 3.
// CheckHighScore and ShowHighScores put any other table aside as
// "\hspoints.bad" with one message and go on with an empty table.
bool highScoreTableUsable(const std::vector<uint8_t>& table);

// Enters the game's final Score (with CurrentLevel and CurrentStage) into the
// table when it beats the tenth entry, asking for the player's name, and then
// shows the table. Once the name is entered the table is read again, the
// score merged in and the table replaced as one step under the data folder's
// lock, so a score another game entered meanwhile is kept. The update never
// leaves the folder without a table: the previous table is kept in
// "\hspoints.bck", and the new one, written in full to a file of this
// process's own, takes the table's place by one rename. A failing operation
// is tried kHighScoreTries times in all; when it keeps failing the update
// gives up, the table stays as it was, and the player is told once that the
// score could not be saved.
void CheckHighScore();

// Prints the header and the ten entries on the high-score window. A table
// that cannot be read prints as ten empty entries; when the file is there
// but cannot be read (no right to, or not a file), the player is told so,
// by its name, and it is left as it is.
void ShowHighScores();

// Shows the high-score window (modeless) and prints the table on it, as the
// high-score button and the end of a game do.
void showHighScoreWindow();

// The file operations of the high-score table, so tests can make any of them
// fail. Each returns false on failure.
struct HighScoreFiles {
    // Opens the table, creating an empty file when none exists: its first
    // kHighScoreTableLength bytes, or why it cannot be read (Missing: not
    // there, and none could be made).
    std::function<platform::ReadResult(const std::string& path)> open;
    // Replaces a whole file at once, flushed to the disk (never half written).
    std::function<bool(const std::string& path, const std::vector<uint8_t>& bytes)> replace;
    // Renames a file over another in one step.
    std::function<bool(const std::string& from, const std::string& to)> rename;
    std::function<bool(const std::string& path)> remove;
};
HighScoreFiles realHighScoreFiles();
// Tests: the operations CheckHighScore and ShowHighScores use (an empty
// function: the real one).
void setHighScoreFilesForTesting(HighScoreFiles files);

}  // namespace vindrel
