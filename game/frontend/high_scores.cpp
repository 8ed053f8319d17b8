// The high-score table: reading and writing its records, entering a new
// score, and printing the table on the high-score window.

#include "game/frontend/high_scores.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "game/engine/game_state.h"
#include "game/frontend/data_folder.h"
#include "game/frontend/high_score_form.h"
#include "platform/code_page.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/program.h"

namespace vindrel {

namespace {

HighScoreFiles& testFiles() {
    static HighScoreFiles f;
    return f;
}

// The operations in use: the test's where it set one, the real ones else.
HighScoreFiles files() {
    HighScoreFiles real = realHighScoreFiles();
    const HighScoreFiles& t = testFiles();
    if (t.open) real.open = t.open;
    if (t.replace) real.replace = t.replace;
    if (t.rename) real.rename = t.rename;
    if (t.remove) real.remove = t.remove;
    return real;
}

// Runs a file operation until it succeeds, kHighScoreTries times at most.
template <class Step>
bool tryStep(Step&& step) {
    for (int i = 0; i < kHighScoreTries; ++i)
        if (step()) return true;
    return false;
}

// The table's file is there but cannot be read (this user may not, or it is
// not a file at all): it is not damaged, and is left as it is.
bool fileUnreadable(platform::ReadStatus status) {
    return status == platform::ReadStatus::Unreadable || status == platform::ReadStatus::NotRegular;
}

QString fileFault() {
    return QStringLiteral("The file ") + QString::fromStdString(highScorePath()) +
           QStringLiteral(" cannot be read.");
}

QString folderFault() {
    return QStringLiteral("The folder ") + QString::fromStdString(DataFolder) +
           QStringLiteral(" cannot be read or written.");
}

void tellNotShown() {
    platform::MsgBox(QStringLiteral("The high-score table cannot be shown.\r") + fileFault(),
                     platform::vbOKOnly | platform::vbExclamation, QStringLiteral("High Score"));
}

// `status`: how the table was read. A table read but not written, or never
// made, is the folder's fault.
void tellNotSaved(platform::ReadStatus status) {
    platform::MsgBox(QStringLiteral("Your score could not be saved in the high-score table.\r") +
                         (fileUnreadable(status) ? fileFault() : folderFault()),
                     platform::vbOKOnly | platform::vbExclamation, QStringLiteral("High Score"));
}

// A damaged table is put aside as "hspoints.bad" (replacing an earlier one),
// or deleted when that fails, so that the player meets it once; the game goes
// on with an empty table.
void putAsideDamaged(const HighScoreFiles& fs) {
    if (!fs.rename(highScorePath(), damagedHighScorePath())) fs.remove(highScorePath());
}

void tellDamaged() {
    platform::MsgBox(QStringLiteral("The high-score table is damaged and cannot be read.\r"
                                    "A new table is started."),
                     platform::vbOKOnly | platform::vbExclamation, QStringLiteral("High Score"));
}

// The table as read (Ok; empty when it was damaged and put aside), or why it
// could not be read.
struct TableRead {
    platform::ReadStatus status = platform::ReadStatus::Missing;
    std::vector<uint8_t> bytes;
    bool damaged = false;
};

// Reads the table, trying kHighScoreTries times, and puts it aside when it is
// damaged. The caller holds the data folder's lock, and tells the player of a
// damaged table only once it is released: a message box waits for the
// player, and another game must not wait for it.
TableRead readTable(const HighScoreFiles& fs) {
    TableRead r;
    platform::ReadResult read;
    if (!tryStep(
            [&] { return (read = fs.open(highScorePath())).status == platform::ReadStatus::Ok; })) {
        r.status = read.status;
        return r;
    }
    r.status = platform::ReadStatus::Ok;
    r.bytes = std::move(read.bytes);
    if (!highScoreTableUsable(r.bytes)) {
        putAsideDamaged(fs);
        r.bytes.clear();
        r.damaged = true;
    }
    return r;
}

std::vector<uint8_t> tableBytes(const std::array<HighScoreEntry, kHighScoreEntries + 1>& entries) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < kHighScoreEntries; ++i) {
        const std::vector<uint8_t> rec = packHighScoreRecord(entries[i]);
        bytes.insert(bytes.end(), rec.begin(), rec.end());
    }
    return bytes;
}

}  // namespace

bool nameCharacter(uint8_t b) {
    const char32_t c = platform::ansiToUnicode(b);
    return c >= 0x20 && !(c >= 0x7F && c < 0xA0);
}

bool highScoreTableUsable(const std::vector<uint8_t>& table) {
    for (int n = 1; n <= kHighScoreEntries; ++n) {
        const HighScoreEntry e = readHighScoreRecord(table, n);
        const bool never =
            e.Points == 0 && e.Level == 0 && e.Stage == 0 &&
            std::all_of(e.Player.begin(), e.Player.end(), [](char c) { return c == '\0'; });
        if (never) continue;
        // Names are stored in the ANSI code page (a character without a form
        // there as '?'), and only a game's end with its level and stage enters
        // a score.
        const bool printable = std::all_of(e.Player.begin(), e.Player.end(), [](char c) {
            return nameCharacter(static_cast<uint8_t>(c));
        });
        if (!printable || e.Points < 0 || e.Level < 1 || e.Level > kLastLevel || e.Stage < 1 ||
            e.Stage > 3)
            return false;
    }
    return true;
}

HighScoreEntry readHighScoreRecord(const std::vector<uint8_t>& table, int n) {
    std::vector<uint8_t> rec(kHighScoreRecordLength, 0);
    const size_t start = static_cast<size_t>(n - 1) * kHighScoreRecordLength;
    for (size_t i = 0; i < rec.size() && start + i < table.size(); ++i) rec[i] = table[start + i];
    platform::RecordReader in(rec);
    HighScoreEntry e;
    const std::string name = in.text(kHighScoreNameLength);
    std::copy(name.begin(), name.end(), e.Player.begin());
    e.Points = in.i32();
    e.Level = in.i16();
    e.Stage = in.i16();
    return e;
}

std::vector<uint8_t> packHighScoreRecord(const HighScoreEntry& e) {
    platform::RecordWriter w;
    w.text(std::string(e.Player.begin(), e.Player.end()), kHighScoreNameLength);
    w.i32(e.Points);
    w.i16(e.Level);
    w.i16(e.Stage);
    return w.bytes();
}

std::array<char, kHighScoreNameLength> highScoreName(const QString& answer) {
    std::array<char, kHighScoreNameLength> out;
    out.fill(' ');
    // One byte a character, upper-cased in the code page; a character it
    // cannot hold, or a control character, is stored as '?' so that every
    // name written reads back as a name.
    const QList<uint> characters = answer.toUcs4();
    if (characters.isEmpty()) {
        // The default name keeps its mixed case.
        const std::string_view topRacer = "Top Racer";
        std::copy(topRacer.begin(), topRacer.end(), out.begin());
        return out;
    }
    for (int i = 0; i < kHighScoreNameLength && i < characters.size(); ++i) {
        const std::optional<uint8_t> b = platform::unicodeToAnsi(characters[i]);
        const uint8_t stored = b && nameCharacter(*b) ? platform::ansiUpper(*b) : uint8_t{'?'};
        out[i] = static_cast<char>(stored);
    }
    return out;
}

QString printedName(const HighScoreEntry& e) {
    QString name = platform::fromAnsi(std::string_view(e.Player.data(), kHighScoreNameLength));
    int from = 0, to = static_cast<int>(name.size());
    while (from < to && name[from] == QLatin1Char(' ')) ++from;
    while (to > from && name[to - 1] == QLatin1Char(' ')) --to;
    name = name.mid(from, to - from);
    name.remove(QChar(0));
    return name;
}

void sortHighScores(std::array<HighScoreEntry, kHighScoreEntries + 1>& entries) {
    for (size_t i = 1; i < entries.size(); ++i)
        for (size_t j = i; j > 0 && entries[j - 1].Points < entries[j].Points; --j)
            std::swap(entries[j - 1], entries[j]);
}

std::string highScorePath() {
    return platform::joinPath(DataFolder, "\\hspoints.dat");
}
std::string newHighScorePath() {
    return platform::joinPath(DataFolder, "\\tmppoints.dat");
}
std::string backupHighScorePath() {
    return platform::joinPath(DataFolder, "\\hspoints.bck");
}
std::string damagedHighScorePath() {
    return platform::joinPath(DataFolder, "\\hspoints.bad");
}
std::string lockHighScorePath() {
    return platform::joinPath(DataFolder, "\\hspoints.lck");
}

HighScoreFiles realHighScoreFiles() {
    HighScoreFiles f;
    // Only the ten records count: whatever a longer file holds past them is
    // never read (a huge file costs nothing), and is dropped when the table
    // is next written.
    f.open = [](const std::string& path) {
        platform::ReadResult r = platform::readFileBounded(path, kHighScoreTableLength);
        if (r.status == platform::ReadStatus::Missing && platform::replaceFile(path, {}))
            r = platform::readFileBounded(path, kHighScoreTableLength);
        return r;
    };
    f.replace = [](const std::string& path, const std::vector<uint8_t>& bytes) {
        return platform::replaceFile(path, bytes);
    };
    f.rename = [](const std::string& from, const std::string& to) {
        return platform::renameFile(from, to);
    };
    f.remove = [](const std::string& path) { return platform::deleteFile(path); };
    return f;
}

void setHighScoreFilesForTesting(HighScoreFiles f) {
    testFiles() = std::move(f);
}

void CheckHighScore() {
    // Without a data folder nothing is kept, and the player was told so at
    // start-up: no table is read or written anywhere else.
    if (DataFolder.empty()) return;
    const HighScoreFiles fs = files();
    TableRead first;
    {
        const platform::FileLock lock(lockHighScorePath());
        first = readTable(fs);
    }
    if (first.status != platform::ReadStatus::Ok) {
        // Nothing below the tables' zero points could have been entered.
        if (game.Score > 0) tellNotSaved(first.status);
        return;
    }
    if (first.damaged) tellDamaged();
    if (game.Score <= readHighScoreRecord(first.bytes, kHighScoreEntries).Points) return;

    const QString answer = platform::InputBox(QStringLiteral("Please Enter Name (Max 15 Chars)"),
                                              QStringLiteral("ENTER NAME-High Score"), QString());
    // The program ended while the box was up: nobody named this score.
    if (platform::ProgramEnding()) return;
    HighScoreEntry added;
    added.Player = highScoreName(answer);
    added.Points = game.Score;
    added.Level = game.CurrentLevel;
    added.Stage = game.CurrentStage;

    // Another game may have entered a score while the name box was up: the
    // score goes into the table as it is now, read, merged and replaced
    // under the data folder's lock, so neither entry is lost.
    TableRead now;
    bool saved = false;
    {
        const platform::FileLock lock(lockHighScorePath());
        now = readTable(fs);
        if (now.status == platform::ReadStatus::Ok) {
            std::array<HighScoreEntry, kHighScoreEntries + 1> entries;
            for (int i = 1; i <= kHighScoreEntries; ++i)
                entries[i - 1] = readHighScoreRecord(now.bytes, i);
            entries[kHighScoreEntries] = added;
            sortHighScores(entries);
            const std::vector<uint8_t> fresh = tableBytes(entries);
            // The fixed new-table name of earlier versions, left by an update
            // killed before its swap.
            if (platform::fileExists(newHighScorePath())) fs.remove(newHighScorePath());
            // The backup first: the table itself is replaced in one step, so
            // the folder always holds a whole table.
            saved = tryStep([&] { return fs.replace(backupHighScorePath(), now.bytes); }) &&
                    tryStep([&] { return fs.replace(highScorePath(), fresh); });
        }
    }
    if (now.damaged) tellDamaged();
    if (!saved) {
        tellNotSaved(now.status);
        return;
    }
    showHighScoreWindow();
}

void ShowHighScores() {
    const HighScoreFiles fs = files();
    TableRead read;
    if (!DataFolder.empty()) {
        const platform::FileLock lock(lockHighScorePath());
        read = readTable(fs);
    }
    if (read.damaged) tellDamaged();
    // A table that is there but cannot be read is left as it is, and prints
    // as ten empty entries. (A folder where none can be made is met, and told
    // of, when a score is to be saved.)
    if (fileUnreadable(read.status)) tellNotShown();
    const std::vector<uint8_t>& table = read.bytes;
    High_Score_Form& f = High_Score_Form::instance();
    const QColor red(255, 0, 0), yellow(255, 255, 0);
    f.Cls();
    for (int i = 0; i < 6; ++i) f.PrintLine();
    f.setCurrentX(25);
    f.setFontUnderline(true);
    f.setForeColor(red);
    f.Print(QStringLiteral("Player"));
    f.Tab(40);
    f.Print(QStringLiteral("Points"));
    f.Tab(50);
    f.Print(QStringLiteral("Level"));
    f.Tab(63);
    f.Print(QStringLiteral("Stage"));
    f.PrintLine();
    f.setFontUnderline(false);
    f.setForeColor(yellow);

    for (int i = 1; i <= kHighScoreEntries; ++i) {
        const HighScoreEntry e = readHighScoreRecord(table, i);
        f.setCurrentX(25);
        f.Print(QStringLiteral(" ") + QString::number(i) + QStringLiteral(". ") + printedName(e));
        f.Tab(40);
        f.Print(QString::number(e.Points));
        f.Tab(50);
        f.Print(QString::number(e.Level));
        f.Tab(63);
        f.Print(QString::number(e.Stage));
        f.PrintLine();
    }
}

void showHighScoreWindow() {
    High_Score_Form& f = High_Score_Form::instance();
    f.show();
    f.raise();
    f.activateWindow();
    ShowHighScores();
}

}  // namespace vindrel
