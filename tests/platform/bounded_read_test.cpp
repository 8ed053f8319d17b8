// Reads of outside files never wait on what is not a regular file, and say why
// they gave nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"

using namespace platform;

namespace {

void writeBytes(const std::string& path, size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    ASSERT_TRUE(replaceFile(path, bytes));
}

// A reader that opens a pipe the blocking way waits for a writer for ever.
// This writer comes whenever a reader is waiting, so such a reader gets an
// empty pipe and the test fails on what it returns instead of hanging.
class PipeWriterOnDemand {
public:
    explicit PipeWriterOnDemand(std::string path) : path_(std::move(path)) {
        thread_ = std::thread([this] {
            while (!stop_) {
                // Succeeds only while a reader has the pipe open.
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~PipeWriterOnDemand() {
        stop_ = true;
        thread_.join();
    }

private:
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct BoundCase {
    size_t fileSize;
    size_t most;
    size_t expectBytes;
    bool expectLonger;
};

class BoundedRead : public ::testing::TestWithParam<BoundCase> {};

}  // namespace

TEST_P(BoundedRead, ReadsUpToTheBoundAndTellsWhetherMoreIsThere) {
    const BoundCase c = GetParam();
    QTemporaryDir dir;
    const std::string path = dir.filePath("f.dat").toStdString();
    writeBytes(path, c.fileSize);
    const ReadResult r = readFileBounded(path, c.most);
    ASSERT_EQ(r.status, ReadStatus::Ok);
    ASSERT_EQ(r.bytes.size(), c.expectBytes);
    for (size_t i = 0; i < r.bytes.size(); ++i)
        ASSERT_EQ(r.bytes[i], static_cast<uint8_t>(i * 7 + 1)) << "byte " << i;
    EXPECT_EQ(r.longer, c.expectLonger);
}

INSTANTIATE_TEST_SUITE_P(Files, BoundedRead,
                         ::testing::Values(BoundCase{229, 230, 229, false},  // one short
                                           BoundCase{230, 230, 230, false},  // exactly
                                           BoundCase{231, 230, 230, true},   // one longer
                                           BoundCase{0, 230, 0, false},      // empty
                                           BoundCase{1, 0, 0, true},         // nothing asked
                                           BoundCase{0, 0, 0, false},
                                           // Across the reader's internal steps.
                                           BoundCase{200000, 65536, 65536, true},
                                           BoundCase{65536, 65536, 65536, false}));

TEST(Files, BoundedReadOfAHugeSparseFileReadsOnlyTheBound) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("huge.dat").toStdString();
    writeBytes(path, 10);
    std::filesystem::resize_file(path, 8ull << 30);
    const ReadResult r = readFileBounded(path, 230);
    ASSERT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(r.bytes.size(), 230u);
    EXPECT_TRUE(r.longer);
}

TEST(Files, BoundedReadSaysWhyItReadNothing) {
    QTemporaryDir dir;
    const std::string file = dir.filePath("file").toStdString();
    writeBytes(file, 4);
    const std::string folder = dir.filePath("folder").toStdString();
    ASSERT_TRUE(makeFolder(folder));
    const std::string pipe = dir.filePath("pipe").toStdString();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string dangling = dir.filePath("dangling").toStdString();
    std::filesystem::create_symlink(dir.filePath("nowhere").toStdString(), dangling);
    PipeWriterOnDemand writer(pipe);

    const struct {
        std::string path;
        ReadStatus status;
    } cases[] = {
        {dir.filePath("missing").toStdString(), ReadStatus::Missing},
        {file + "/below", ReadStatus::Missing},  // a path through a file
        {dangling, ReadStatus::Missing},
        {folder, ReadStatus::NotRegular},
        {pipe, ReadStatus::NotRegular},
        {"/dev/null", ReadStatus::NotRegular},
    };
    for (const auto& c : cases) {
        const ReadResult r = readFileBounded(c.path, 100);
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_TRUE(r.bytes.empty()) << c.path;
        EXPECT_FALSE(r.longer) << c.path;
    }
}

TEST(Files, BoundedReadTellsAnUnreadableFileFromAMissingOne) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("locked.dat").toStdString();
    writeBytes(path, 4);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // Root reads a mode 000 file: refuse the open through the hook then.
    if (geteuid() == 0)
        setOpenRefusedHookForTesting([&](const std::string& p) { return p == path; });
    const ReadResult r = readFileBounded(path, 100);
    EXPECT_EQ(r.status, ReadStatus::Unreadable);
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_FALSE(readFile(path));
    EXPECT_FALSE(readFileHead(path, 4));
    EXPECT_FALSE(readRecord(path, 4, 1));
    setOpenRefusedHookForTesting({});
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(readFileBounded(path, 100).status, ReadStatus::Ok);
}

// The older readers take the same way in: a pipe gives nothing, at once.
TEST(Files, EveryReaderRefusesAPipeWithoutWaitingForAWriter) {
    QTemporaryDir dir;
    const std::string pipe = dir.filePath("episode1.dat").toStdString();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    PipeWriterOnDemand writer(pipe);
    EXPECT_FALSE(readFile(pipe));
    EXPECT_FALSE(readFileHead(pipe, 100));
    EXPECT_FALSE(readRecord(pipe, 10, 1));
    EXPECT_FALSE(readFile(dir.path().toStdString()));
    EXPECT_FALSE(readFileHead(dir.path().toStdString(), 100));
}

TEST(Files, ReplaceRecordTakesNothingFromAPipeOfThatName) {
    QTemporaryDir dir;
    const std::string pipe = dir.filePath("control.sav").toStdString();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    PipeWriterOnDemand writer(pipe);
    ASSERT_TRUE(replaceRecord(pipe, 2, {1, 2}));
    EXPECT_EQ(readFile(pipe), (std::vector<uint8_t>{0, 0, 1, 2}));
}
