/*
 * Tests the platform file layer: path joining with backslash names, fixed-size numbered records
 * read and written in place, and whole-file replacement through a uniquely named new file beside
 * the target that is written, flushed and then renamed over it. Test hooks installed by
 * setReplaceStepHookForTesting and setSyncCallForTesting are process-wide, so each test installs
 * them through a guard that clears them when its scope ends. The cases check the step order, what
 * a failure at each step leaves on disk, record numbers below 1, and which leftover new files a
 * later replace removes.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/peak_memory.h"

using namespace platform;

// Backslashes become slashes and a leading one is dropped, so "/a/b" plus "\savegame.vd" gives
// "/a/b/savegame.vd" with a single separator even when the folder already ends in "/".
TEST(Files, JoinsOldStyleNames) {
    EXPECT_EQ(joinPath("/a/b", "\\savegame.vd"), "/a/b/savegame.vd");
    EXPECT_EQ(joinPath("/a/b/", "VINDO\\VINDREL.EXE"), "/a/b/VINDO/VINDREL.EXE");
    EXPECT_EQ(joinPath("/", "\\x"), "/x");
}

TEST(Files, RecordsAreWrittenInPlaceAndReadBack) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("r.dat").toStdString();
    RecordWriter w;
    w.i16(-2);
    w.i32(0x01020304);
    w.text("Ab", 4);
    // Integers are little-endian, so -2 is FE FF and 0x01020304 is 04 03 02 01; text pads "Ab"
    // with spaces to its four bytes.
    ASSERT_EQ(w.bytes(), (std::vector<uint8_t>{0xFE, 0xFF, 4, 3, 2, 1, 'A', 'b', ' ', ' '}));
    // Record 2 of 10 bytes starts at offset 10, so the first ten bytes of the new file are a
    // zero-filled gap.
    ASSERT_TRUE(writeRecord(path, 2, w.bytes()));
    auto first = readRecord(path, 10, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, std::vector<uint8_t>(10, 0));
    auto second = readRecord(path, 10, 2);
    ASSERT_TRUE(second);
    RecordReader r(*second);
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.i32(), 0x01020304);
    EXPECT_EQ(r.text(4), "Ab  ");
    // The reader flags a short read only once a read runs past the end, so the two extra bytes
    // asked for here set it.
    EXPECT_FALSE(r.shortRead());
    r.i16();
    EXPECT_TRUE(r.shortRead());
    // Record 3 would start at offset 20, past the 20-byte file, so no record is returned.
    EXPECT_FALSE(readRecord(path, 10, 3));
    EXPECT_FALSE(readRecord(dir.filePath("missing").toStdString(), 10, 1));
}

namespace {
// Sorted so a directory listing compares equal to an expected vector whatever the iteration order.
std::vector<std::string> namesIn(const QTemporaryDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST(Files, ReplaceFileWritesTheWholeFileAndLeavesNothingElse) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("t.dat").toStdString();
    ASSERT_TRUE(writeRecord(path, 3, std::vector<uint8_t>(10, 7)));
    ASSERT_TRUE(replaceFile(path, {1, 2, 3}));
    EXPECT_EQ(readFile(path), (std::vector<uint8_t>{1, 2, 3}));
    ASSERT_TRUE(replaceFile(path, {}));
    EXPECT_EQ(readFile(path), std::vector<uint8_t>{});
    // No temporary new file is left beside the target after either replace.
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"t.dat"});
}

// The symlink entry itself is replaced by a plain file, and the file it pointed to keeps its old
// bytes.
TEST(Files, ReplaceFileReplacesALinkInsteadOfWritingThroughIt) {
    QTemporaryDir dir;
    const std::string target = dir.filePath("elsewhere").toStdString();
    const std::string path = dir.filePath("savegame.vd").toStdString();
    ASSERT_TRUE(writeRecord(target, 1, {9, 9, 9, 9}));
    std::filesystem::create_symlink(target, path);
    ASSERT_TRUE(replaceFile(path, {1, 2}));
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(readFile(path), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(readFile(target), (std::vector<uint8_t>{9, 9, 9, 9}));
}

TEST(Files, ReplaceFileFailsCleanlyWhereItCannotWrite) {
    QTemporaryDir dir;
    // A missing parent folder makes the replace fail before anything is created.
    EXPECT_FALSE(replaceFile(dir.filePath("no/such/folder/t.dat").toStdString(), {1}));
    // A folder in the way of the rename: the old entry stays, no new file is left.
    const std::string blocked = dir.filePath("blocked").toStdString();
    std::filesystem::create_directory(blocked);
    std::filesystem::create_directory(blocked + "/inside");
    // Renaming a file onto a non-empty directory fails, so the replace reports failure and removes
    // its new file.
    EXPECT_FALSE(replaceFile(blocked, {1}));
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"blocked"});
}

TEST(Files, ReplaceRecordKeepsTheRecordsBeforeItAndDropsWhatFollows) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("r.dat").toStdString();
    // The record size comes from the data, so record 2 of two bytes starts at offset 2.
    ASSERT_TRUE(replaceRecord(path, 2, {5, 6}));  // a new file: record 1 is zeros
    EXPECT_EQ(readFile(path), (std::vector<uint8_t>{0, 0, 5, 6}));
    ASSERT_TRUE(replaceFile(path, {1, 2, 3, 4, 5, 6, 7}));
    // The seven-byte file keeps bytes 0 and 1, takes the new record at 2 and 3, and loses bytes 4
    // to 6.
    ASSERT_TRUE(replaceRecord(path, 2, {9, 9}));
    EXPECT_EQ(readFile(path), (std::vector<uint8_t>{1, 2, 9, 9}));
    ASSERT_TRUE(replaceRecord(path, 1, {8, 8}));
    EXPECT_EQ(readFile(path), (std::vector<uint8_t>{8, 8}));
    // A short file is filled out with zeros up to the record.
    ASSERT_TRUE(replaceFile(path, {1}));
    // Record 3 of two bytes starts at offset 4, so bytes 1 to 3 are zero-filled after the single
    // existing byte.
    ASSERT_TRUE(replaceRecord(path, 3, {7, 7}));
    EXPECT_EQ(readFile(path), (std::vector<uint8_t>{1, 0, 0, 0, 7, 7}));
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"r.dat"});
}

// A huge old file (sparse here, so the test costs no disk) is neither read
// nor copied: the save holds no more memory than for a small one, and the new
// file is the record alone.
TEST(Files, ReplaceRecordOverAHugeFileReadsNothingPastTheRecord) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("savegame.vd").toStdString();
    const std::vector<uint8_t> record(110, 0x5A);
    ASSERT_TRUE(replaceFile(path, std::vector<uint8_t>(110, 1)));
    // Three GiB, made by extending the file without writing, so most of it is a hole.
    constexpr uintmax_t kHuge = 3ull << 30;
    std::error_code ec;
    std::filesystem::resize_file(path, kHuge, ec);
    // Some filesystems refuse a sparse file this large; the test is skipped rather than failed
    // there.
    if (ec) GTEST_SKIP() << "no sparse file of 3 GiB here: " << ec.message();
    testsupport::PeakMemory peak;
    if (!peak.available()) GTEST_SKIP() << "the kernel keeps no resettable peak";
    ASSERT_TRUE(replaceRecord(path, 1, record));
    // A replace that read or copied the old tail would grow peak memory by about the file's size,
    // far above this bound.
    EXPECT_LT(peak.growthMiB(), 16.0);
    EXPECT_EQ(std::filesystem::file_size(path), record.size());
    EXPECT_EQ(readFile(path), record);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"savegame.vd"});
}

// Replacing record 1 through a link gives a plain file of just that record; the six bytes behind
// the link are neither copied nor changed.
TEST(Files, ReplaceRecordReplacesALinkAndTakesNothingFromItsTarget) {
    QTemporaryDir dir;
    const std::string target = dir.filePath("elsewhere").toStdString();
    const std::string path = dir.filePath("savegame.vd").toStdString();
    ASSERT_TRUE(replaceFile(target, {9, 9, 9, 9, 9, 9}));
    std::filesystem::create_symlink(target, path);
    ASSERT_TRUE(replaceRecord(path, 1, {1, 2}));
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(readFile(path), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(readFile(target), (std::vector<uint8_t>{9, 9, 9, 9, 9, 9}));
}

TEST(Files, ReadFileHeadReadsNoMoreThanAsked) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("big").toStdString();
    std::vector<uint8_t> bytes(200000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(replaceFile(path, bytes));
    EXPECT_EQ(readFileHead(path, 2880), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2880));
    EXPECT_EQ(readFileHead(path, 100000),
              std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100000));
    // A limit beyond the end returns the whole 200000-byte file rather than failing.
    EXPECT_EQ(readFileHead(path, 300000), bytes);  // a shorter file whole
    EXPECT_EQ(readFileHead(path, 0), std::vector<uint8_t>{});
    // A missing file gives an empty optional, not an empty vector.
    EXPECT_FALSE(readFileHead(dir.filePath("missing").toStdString(), 10));
}

// ---- The order of a replace, and what a failed step leaves ----------------

namespace {
// Records each hook call in order, with the new-file path it was given.
struct StepLog {
    std::vector<ReplaceStep> steps;
    std::vector<std::string> newFiles;
};
// Clears the process-wide hook on scope exit, so it is removed even when an assertion returns
// early from the test.
struct HookGuard {
    explicit HookGuard(ReplaceStepHook hook) { setReplaceStepHookForTesting(std::move(hook)); }
    ~HookGuard() { setReplaceStepHookForTesting({}); }
};
}  // namespace

// The new file is complete on the disk before it takes the old one's name:
// a crash in between leaves the old file or the new one, never a torn one.
TEST(Files, ReplaceFileSyncsTheWholeNewFileBeforeTheRename) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("t.dat").toStdString();
    const std::vector<uint8_t> old{1, 2, 3};
    std::vector<uint8_t> bytes(300000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13);
    ASSERT_TRUE(replaceFile(path, old));
    StepLog log;
    // Returning true lets every step go ahead; the hook only observes.
    HookGuard hook([&](ReplaceStep step, const std::string& newFile) {
        log.steps.push_back(step);
        log.newFiles.push_back(newFile);
        if (step != ReplaceStep::Write) {
            // The hook runs before each step takes effect: at Sync and Rename the new file already
            // holds every byte while the target still reads as the old contents.
            EXPECT_EQ(readFile(newFile), bytes) << "step " << static_cast<int>(step);
            EXPECT_EQ(readFile(path), old) << "step " << static_cast<int>(step);
        }
        return true;
    });
    ASSERT_TRUE(replaceFile(path, bytes));
    // The 300000-byte write may be split into several Write steps; exactly one Sync and one Rename
    // follow them.
    ASSERT_GE(log.steps.size(), 3u);
    EXPECT_EQ(log.steps[log.steps.size() - 2], ReplaceStep::Sync);
    EXPECT_EQ(log.steps.back(), ReplaceStep::Rename);
    for (size_t i = 0; i + 2 < log.steps.size(); ++i) EXPECT_EQ(log.steps[i], ReplaceStep::Write);
    for (const std::string& f : log.newFiles) EXPECT_EQ(f, log.newFiles.front());
    // The new file sits beside the target under its name plus a dot and a suffix.
    EXPECT_EQ(log.newFiles.front().substr(0, path.size() + 1), path + ".");
    EXPECT_EQ(readFile(path), bytes);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"t.dat"});
}

namespace platform {
// Lets the test framework print a step by name in failure messages and parameterized test output.
void PrintTo(ReplaceStep step, std::ostream* os) {
    *os << (step == ReplaceStep::Write ? "Write" : step == ReplaceStep::Sync ? "Sync" : "Rename");
}
}  // namespace platform

class FailedReplaceStep : public ::testing::TestWithParam<ReplaceStep> {};

TEST_P(FailedReplaceStep, KeepsTheOldFileAndLeavesNoNewOne) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("t.dat").toStdString();
    ASSERT_TRUE(replaceFile(path, {1, 2, 3}));
    bool failed = false;
    HookGuard hook([&](ReplaceStep step, const std::string&) {
        // Only the step chosen by the test parameter is refused; earlier steps go ahead normally.
        if (step != GetParam()) return true;
        failed = true;
        return false;
    });
    EXPECT_FALSE(replaceFile(path, std::vector<uint8_t>(5000, 9)));
    EXPECT_TRUE(failed);
    EXPECT_EQ(readFile(path), (std::vector<uint8_t>{1, 2, 3}));
    // Whichever step fails, the old three bytes remain and the partly made new file is removed.
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"t.dat"});
}

// Runs the failure test once for each of the three steps.
INSTANTIATE_TEST_SUITE_P(Steps, FailedReplaceStep,
                         ::testing::Values(ReplaceStep::Write, ReplaceStep::Sync,
                                           ReplaceStep::Rename));

namespace {
// Replaces the flush call process-wide and restores the default at scope exit, in the same way as
// HookGuard.
struct SyncGuard {
    explicit SyncGuard(SyncCall call) { setSyncCallForTesting(std::move(call)); }
    ~SyncGuard() { setSyncCallForTesting({}); }
};

// The file an open descriptor of this process stands for.
std::string pathOf(int fd) {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
}
}  // namespace

// The flush itself is made, on the new file once it holds every byte, and
// before the rename; the step hook alone sees only that the step is reached.
TEST(Files, ReplaceFileFlushesTheCompleteNewFileToTheDiskBeforeTheRename) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("t.dat").toStdString();
    const std::vector<uint8_t> old{1, 2, 3};
    std::vector<uint8_t> bytes(300000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 29);
    ASSERT_TRUE(replaceFile(path, old));
    std::string newFile;
    HookGuard hook([&](ReplaceStep step, const std::string& file) {
        if (step == ReplaceStep::Sync) newFile = file;
        return true;
    });
    std::vector<std::string> synced;
    // Checks the file's contents at the moment of the flush, then still calls fsync so the replace
    // proceeds.
    SyncGuard sync([&](int fd) {
        synced.push_back(pathOf(fd));
        EXPECT_EQ(readFile(synced.back()), bytes);
        EXPECT_EQ(readFile(path), old);
        return fsync(fd);
    });
    ASSERT_TRUE(replaceFile(path, bytes));
    ASSERT_FALSE(newFile.empty());
    // Exactly one flush, on the new file; the /proc link gives a resolved path, so the expected
    // one is built from the canonical temporary folder.
    EXPECT_EQ(synced,
              std::vector<std::string>{std::filesystem::canonical(dir.path().toStdString()) /
                                       std::filesystem::path(newFile).filename()});
    EXPECT_EQ(readFile(path), bytes);
}

// A flush the system refuses (a full or failing disk) fails the replace like
// any other step: the old file stays and the new one goes.
TEST(Files, ReplaceFileWhoseFlushFailsKeepsTheOldFile) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("t.dat").toStdString();
    ASSERT_TRUE(replaceFile(path, {1, 2, 3}));
    int calls = 0;
    SyncGuard sync([&](int) {
        ++calls;
        // Reports an I/O error as fsync would on a failing disk.
        errno = EIO;
        return -1;
    });
    EXPECT_FALSE(replaceFile(path, std::vector<uint8_t>(5000, 9)));
    // The replace flushes once and stops at the failure, so no rename follows.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(readFile(path), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"t.dat"});
}

// Records are numbered from 1: a number below that names no record, and
// nothing is read or written for it.
class NoSuchRecord : public ::testing::TestWithParam<int> {};

TEST_P(NoSuchRecord, IsNeitherReadNorWritten) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("r.dat").toStdString();
    ASSERT_TRUE(replaceFile(path, {1, 2, 3, 4}));
    // Each operation rejects the number before touching the file, so the four bytes stay and no
    // new file appears.
    EXPECT_FALSE(readRecord(path, 2, GetParam()));
    EXPECT_FALSE(writeRecord(path, GetParam(), {8, 8}));
    EXPECT_FALSE(replaceRecord(path, GetParam(), {9, 9}));
    EXPECT_EQ(readFile(path), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"r.dat"});
    // Nor is a missing file made for it.
    const std::string missing = dir.filePath("none.dat").toStdString();
    EXPECT_FALSE(writeRecord(missing, GetParam(), {8, 8}));
    EXPECT_FALSE(replaceRecord(missing, GetParam(), {9, 9}));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// Names the cases by index: Zero for 0, then Minus1 for -1 and Minus2 for INT_MIN.
INSTANTIATE_TEST_SUITE_P(Numbers, NoSuchRecord, ::testing::Values(0, -1, INT_MIN),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.index == 0 ? std::string("Zero")
                                                    : "Minus" + std::to_string(info.index);
                         });

// ---- New files left behind by a killed replace -------------------------------

namespace {

// File and OtherUser are plain files, Link is a symlink and SecondName a hard link to other.dat,
// and Folder is a directory.
enum class Kind { File, Link, Folder, SecondName, OtherUser };

// One leftover entry and whether the next replace of savegame.vd should delete it.
struct LeftOver {
    const char* name;
    Kind kind;
    std::chrono::seconds age;  // how long ago it was last changed
    bool removed;
};

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
// Leftovers are judged against this age, so the cases below sit 60 seconds to either side of it.
const seconds kStale = kStaleNewFileAge;

// Sets the time an entry itself (not what a link points at) was changed.
void age(const std::string& path, seconds ago) {
    timespec times[2];
    // A negative age puts the time in the future; access and modification times are both set.
    times[0].tv_sec = times[1].tv_sec = time(nullptr) - ago.count();
    times[0].tv_nsec = times[1].tv_nsec = 0;
    // AT_SYMLINK_NOFOLLOW ages a link itself, so its target's time has no effect.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Prints just the entry name for the test framework.
void PrintTo(const LeftOver& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class StaleNewFiles : public ::testing::TestWithParam<LeftOver> {};

TEST_P(StaleNewFiles, OnlyOldOnesOfThatFileAndThisUserGoAtTheNextReplace) {
    const LeftOver& c = GetParam();
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string path = folder + "/savegame.vd";
    const std::string entry = folder + "/" + c.name;
    const std::string other = folder + "/other.dat";
    ASSERT_TRUE(replaceFile(path, {1, 2}));
    switch (c.kind) {
        case Kind::File:
        case Kind::OtherUser:
            ASSERT_TRUE(replaceFile(entry, {7, 7}));
            break;
        case Kind::Link:
            ASSERT_TRUE(replaceFile(other, {7, 7}));
            std::filesystem::create_symlink(other, entry);
            break;
        case Kind::Folder:
            std::filesystem::create_directory(entry);
            break;
        case Kind::SecondName:
            ASSERT_TRUE(replaceFile(other, {7, 7}));
            std::filesystem::create_hard_link(other, entry);
            break;
    }
    // Giving a file to another user id needs privilege, so without it the case is skipped.
    if (c.kind == Kind::OtherUser && chown(entry.c_str(), geteuid() + 1, getegid()) != 0)
        GTEST_SKIP() << "only an administrator can give a file to another user";
    age(entry, c.age);

    // This replace of savegame.vd triggers the cleanup of its stale new files.
    ASSERT_TRUE(replaceRecord(path, 1, {3, 4}));
    // symlink_status checks the entry itself, so a link counts as present even if its target were
    // gone.
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(entry)), !c.removed);
    EXPECT_EQ(readFile(path), (std::vector<uint8_t>{3, 4}));
    // The file behind a link or a second name keeps its bytes whether or not the entry is removed.
    if (c.kind == Kind::Link || c.kind == Kind::SecondName) {
        EXPECT_EQ(readFile(other), (std::vector<uint8_t>{7, 7}));
    }
}

// Only plain files of this user, older than the stale age and named savegame.vd, a dot and exactly
// six letters or digits, are removed; a longer, shorter or punctuated suffix, another prefix, a
// folder, a link, a second name or a future time keeps the entry.
INSTANTIATE_TEST_SUITE_P(
    Entries, StaleNewFiles,
    ::testing::Values(LeftOver{"savegame.vd.Ab3xYz", Kind::File, hours(24), true},
                      LeftOver{"savegame.vd.q1W2e3", Kind::File, kStale + seconds(60), true},
                      LeftOver{"savegame.vd.R2d2C3", Kind::File, kStale - seconds(60), false},
                      LeftOver{"savegame.vd.N3wOne", Kind::File, seconds(0), false},
                      // Ten minutes: long past any replace, and no other
                      // instance's replace taken from under it.
                      LeftOver{"savegame.vd.Elvn11", Kind::File, minutes(11), true},
                      LeftOver{"savegame.vd.Nine09", Kind::File, minutes(9), false},
                      LeftOver{"savegame.vd.Futur3", Kind::File, -hours(1), false},
                      LeftOver{"savegame.vd.bad", Kind::File, hours(24), false},
                      LeftOver{"savegame.vd.Ab3xYz7", Kind::File, hours(24), false},
                      LeftOver{"savegame.vd.Ab3xY", Kind::File, hours(24), false},
                      LeftOver{"savegame.vd.Ab3-Yz", Kind::File, hours(24), false},
                      LeftOver{"savegame.vd_Ab3xYz", Kind::File, hours(24), false},
                      LeftOver{"xsavegame.vd.Ab3xYz", Kind::File, hours(24), false},
                      LeftOver{"control.sav.Ab3xYz", Kind::File, hours(24), false},
                      LeftOver{"savegame.vd.Lnk123", Kind::Link, hours(24), false},
                      LeftOver{"savegame.vd.Dir123", Kind::Folder, hours(24), false},
                      LeftOver{"savegame.vd.Hrd123", Kind::SecondName, hours(24), false},
                      LeftOver{"savegame.vd.Usr123", Kind::OtherUser, hours(24), false}),
    [](const ::testing::TestParamInfo<LeftOver>& info) {
        // Non-alphanumeric characters become underscores and the index is appended, so
        // "savegame.vd.Ab3xYz" and "savegame.vd_Ab3xYz", which both map to savegame_vd_Ab3xYz,
        // still get distinct names such as savegame_vd_Ab3xYz_0.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n + "_" + std::to_string(info.index);
    });
