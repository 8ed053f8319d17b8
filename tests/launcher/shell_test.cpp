/*
 * Tests the launcher's ShellExecuteA replacement and its path resolver. ShellFolder builds a
 * temporary disc folder of executables, non-executables and a folder, with names in mixed letter
 * case. resolveWindowsPath turns a backslash path into a real one, matching each part without
 * regard to case and finding files whose name lacks ".EXE". It returns either that path or a
 * Windows error code in a variant. Other tests fix the result codes, check that files are started
 * by exec rather than a shell, that the call returns at once and leaves no child to reap, and how
 * the launcher's own folder and the root are handled.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>

#include "platform/files.h"
#include "platform/shell.h"
#include "support/case_name.h"

using platform::ShellExecuteA;

namespace {

// The mode is set after writing; it decides whether the file may be run, so 0644 leads to access
// denied.
void writeFile(const QString& path, const QByteArray& text, int mode) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    chmod(path.toLocal8Bit().constData(), static_cast<mode_t>(mode));
}

// Polls every 10 ms until the file exists, and returns false once more than ms milliseconds have
// passed.
bool waitForFile(const QString& path, int ms) {
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path)) {
        if (t.elapsed() > ms) return false;
        QThread::msleep(10);
    }
    return true;
}

// A disc folder: games named as on this system, in mixed letter case, with
// and without the ".EXE" of their Windows names.
class ShellFolder : public ::testing::Test {
protected:
    // The temporary folder is removed when the fixture is destroyed, so each test starts from a
    // fresh tree.
    QTemporaryDir dir;
    void SetUp() override {
        QDir d(dir.path());
        for (const char* f : {"VINDO", "Fesk97", "kelvaro", "EMPTY", "DOCS", "BAD"})
            ASSERT_TRUE(d.mkpath(QString::fromLatin1(f)));
        writeFile(dir.filePath("VINDO/vindrel"), "#!/bin/sh\n", 0755);
        writeFile(dir.filePath("Fesk97/FESKARN.EXE"), "#!/bin/sh\n", 0755);
        writeFile(dir.filePath("kelvaro/Kelva.exe"), "#!/bin/sh\n", 0755);
        writeFile(dir.filePath("DOCS/README.EXE"), "#!/bin/sh\n", 0644);
        // Shell commands without a "#!" line: a shell would run them, exec
        // does not.
        writeFile(dir.filePath("BAD/BAD.EXE"),
                  "touch '" + dir.filePath("ran").toLocal8Bit() + "'\n", 0755);
        // A folder whose name looks like a program; opening it gives ERROR_BAD_FORMAT.
        ASSERT_TRUE(d.mkpath(QStringLiteral("BAD/FOLDER.EXE")));
    }
    // The launcher's way of naming a file: its folder, a backslash, a path.
    std::string win(const char* below) const { return dir.path().toStdString() + "\\" + below; }
    // Opens with the upper-case verb "OPEN" and show command 1.
    intptr_t open(const char* below) const {
        return ShellExecuteA(nullptr, "OPEN", win(below).c_str(), nullptr, nullptr, 1);
    }
};

struct Resolution {
    const char* below;
    const char* found;  // below the folder, or nullptr
    // Only read when found is nullptr.
    int error;
};

class ResolvesWindowsPaths : public ShellFolder,
                             public ::testing::WithParamInterface<Resolution> {};

TEST_P(ResolvesWindowsPaths, PartByPartIgnoringCase) {
    const Resolution& c = GetParam();
    auto got = platform::resolveWindowsPath(win(c.below));
    if (c.found) {
        ASSERT_TRUE(std::holds_alternative<std::string>(got)) << c.below;
        // The result keeps the letter case found on disk, not the case that was asked for.
        EXPECT_EQ(std::get<std::string>(got), dir.path().toStdString() + "/" + c.found);
    } else {
        ASSERT_TRUE(std::holds_alternative<int>(got)) << c.below;
        EXPECT_EQ(std::get<int>(got), c.error);
    }
}

// Cases: a forward slash also splits parts; a missing folder gives path-not-found; an existing
// folder without the file gives file-not-found; a path that goes through a file gives
// path-not-found; a bare ".EXE" gives file-not-found.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolvesWindowsPaths,
    ::testing::Values(Resolution{"VINDO\\VINDREL.EXE", "VINDO/vindrel", 0},
                      Resolution{"vindo\\Vindrel.Exe", "VINDO/vindrel", 0},
                      Resolution{"VINDO/VINDREL", "VINDO/vindrel", 0},
                      Resolution{"FESK97\\FESKARN.EXE", "Fesk97/FESKARN.EXE", 0},
                      Resolution{"KELVARO\\KELVA.EXE", "kelvaro/Kelva.exe", 0},
                      Resolution{"MONDRITH\\MONDRITH.EXE", nullptr, platform::ERROR_PATH_NOT_FOUND},
                      Resolution{"EMPTY\\EMPTY.EXE", nullptr, platform::ERROR_FILE_NOT_FOUND},
                      Resolution{"VINDO\\VINDREL.EXE\\X.EXE", nullptr,
                                 platform::ERROR_PATH_NOT_FOUND},
                      Resolution{"VINDO\\.EXE", nullptr, platform::ERROR_FILE_NOT_FOUND}),
    [](const auto& i) { return vdtest::caseName(i.param.below, i.index); });

// The launcher's own folder is a name of this system: a backslash in it is
// part of the name, and only the Windows-style path below it is split.
TEST(ShellOwnFolder, AFolderNameWithABackslashIsTakenAsItIs) {
    QTemporaryDir dir;
    // The own folder's name holds a literal backslash.
    const std::string own = dir.path().toStdString() + "/a\\b";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(own + "/VINDO")));
    writeFile(QString::fromStdString(own + "/VINDO/vindrel"), "#!/bin/sh\n", 0755);
    // The folder a split of the whole path would find instead.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("a/b/VINDO")));
    writeFile(dir.filePath("a/b/VINDO/vindrel"), "#!/bin/sh\n", 0755);
    platform::setAppPathForTesting(own);
    const auto got = platform::resolveWindowsPath(own + "\\VINDO\\VINDREL.EXE");
    // Reset before the ASSERTs, because a failing ASSERT returns early and would leave the test
    // path set for later tests.
    platform::setAppPathForTesting("");
    ASSERT_TRUE(std::holds_alternative<std::string>(got));
    EXPECT_EQ(std::get<std::string>(got), own + "/VINDO/vindrel");
}

TEST(ShellOwnFolder, APathOutsideTheOwnFolderIsSplitWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("a/b/VINDO")));
    writeFile(dir.filePath("a/b/VINDO/vindrel"), "#!/bin/sh\n", 0755);
    // An own folder that is not a prefix of the path, so the whole path is split at every
    // backslash.
    platform::setAppPathForTesting(dir.filePath("elsewhere").toStdString());
    const auto got =
        platform::resolveWindowsPath(dir.path().toStdString() + "/a\\b\\VINDO\\VINDREL.EXE");
    platform::setAppPathForTesting("");
    ASSERT_TRUE(std::holds_alternative<std::string>(got));
    EXPECT_EQ(std::get<std::string>(got), dir.filePath("a/b/VINDO/vindrel").toStdString());
}

TEST_F(ShellFolder, ResultCodesFollowWindows) {
    // Windows treats results above 32 as success.
    EXPECT_GT(open("VINDO\\VINDREL.EXE"), 32);
    EXPECT_EQ(open("MONDRITH\\MONDRITH.EXE"), platform::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(open("EMPTY\\EMPTY.EXE"), platform::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(open("DOCS\\README.EXE"), platform::SE_ERR_ACCESSDENIED);
    EXPECT_EQ(open("BAD\\FOLDER.EXE"), platform::ERROR_BAD_FORMAT);
    // The lower-case verb also opens, and the success value is kShellStarted.
    EXPECT_EQ(
        ShellExecuteA(nullptr, "open", win("VINDO\\VINDREL.EXE").c_str(), nullptr, nullptr, 1),
        platform::kShellStarted);
    // Any verb other than open gives no-association.
    EXPECT_EQ(
        ShellExecuteA(nullptr, "PRINT", win("VINDO\\VINDREL.EXE").c_str(), nullptr, nullptr, 1),
        platform::SE_ERR_NOASSOC);
}

TEST_F(ShellFolder, NeverRunsAFileThroughAShell) {
    EXPECT_EQ(open("BAD\\BAD.EXE"), platform::ERROR_BAD_FORMAT);
    // Gives a shell, if one had been used, time to create "ran".
    QThread::msleep(100);
    EXPECT_FALSE(QFile::exists(dir.filePath("ran")));
}

TEST_F(ShellFolder, ReturnsWhileTheGameRunsAndLeavesNoChildBehind) {
    const QString go = dir.filePath("go"), done = dir.filePath("done");
    // The game waits for "go" and only then creates "done".
    writeFile(dir.filePath("VINDO/vindrel"),
              "#!/bin/sh\nwhile [ ! -e '" + go.toLocal8Bit() + "' ]; do sleep 0.02; done\ntouch '" +
                  done.toLocal8Bit() + "'\n",
              0755);
    // Were the call to wait for the game, it would never return.
    ASSERT_GT(open("VINDO\\VINDREL.EXE"), 32);
    // "go" is created only after the call has returned.
    writeFile(go, "", 0644);
    ASSERT_TRUE(waitForFile(done, 5000));
    // The game is nobody's child here, so nothing is left to reap.
    errno = 0;
    // With WNOHANG, -1 and ECHILD mean this process has no children at all, not even finished
    // ones.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(ShellRoot, AFolderAtTheRootResolvesFromTheRoot) {
    // The launcher at the root: "/" followed by the game's path.
    EXPECT_EQ(platform::resolveWindowsPath("/VINDO\\VINDREL.EXE"),
              (std::variant<std::string, int>(static_cast<int>(platform::ERROR_PATH_NOT_FOUND))));
    const auto sh = platform::resolveWindowsPath("/BIN\\SH.EXE");
    ASSERT_TRUE(std::holds_alternative<std::string>(sh));
    // "/BIN\SH.EXE" resolves to /bin/sh: the case is ignored and the ".EXE" is dropped.
    EXPECT_EQ(std::get<std::string>(sh), "/bin/sh");
    EXPECT_GT(ShellExecuteA(nullptr, "OPEN", "/BIN\\TRUE.EXE", nullptr, nullptr, 1), 32);
}

}  // namespace
