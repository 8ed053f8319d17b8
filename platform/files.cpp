#include "files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {
std::string& appPathOverride() {
    static std::string s;
    return s;
}
}  // namespace

std::string appPath() {
    if (!appPathOverride().empty()) return appPathOverride();
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec).string();
    return exe.parent_path().string();
}

void setAppPathForTesting(const std::string& folder) {
    appPathOverride() = folder;
}

std::string joinPath(const std::string& folder, const std::string& winName) {
    std::string name = winName;
    for (char& c : name)
        if (c == '\\') c = '/';
    while (!name.empty() && name.front() == '/') name.erase(name.begin());
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool deleteFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec) && !ec;
}

bool renameFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool makeFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return !ec && fs::is_directory(path, ec);
}

namespace {

OpenRefusedHook& openRefusedHook() {
    static OpenRefusedHook hook;
    return hook;
}

// Closes the descriptor it holds when it goes.
struct FdCloser {
    int fd = -1;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens a regular file for reading without ever waiting: O_NONBLOCK makes the
// open of a pipe with no writer return at once, and fstat refuses it (and
// every other non-regular file) before anything is read. -1 and the reason
// when the file cannot be read.
int openRegularForReading(const std::string& path, ReadStatus& why) {
    if (openRefusedHook() && openRefusedHook()(path)) {
        why = ReadStatus::Unreadable;
        return -1;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        switch (errno) {
            case ENOENT:
            case ENOTDIR:
            case ENAMETOOLONG:
            case ELOOP:
                why = ReadStatus::Missing;
                break;
            case ENXIO:  // a socket
            case ENODEV:
                why = ReadStatus::NotRegular;
                break;
            default:  // EACCES, EPERM, EIO, no descriptors left…
                why = ReadStatus::Unreadable;
                break;
        }
        return -1;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        ::close(fd);
        why = ReadStatus::Unreadable;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        why = ReadStatus::NotRegular;
        return -1;
    }
    why = ReadStatus::Ok;
    return fd;
}

// Up to `want` bytes at `offset`; fewer only at the end of the file. False on
// a read error.
bool readAt(int fd, uint8_t* into, size_t want, off_t offset, size_t& got) {
    got = 0;
    while (got < want) {
        const ssize_t n = ::pread(fd, into + got, want - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void setOpenRefusedHookForTesting(OpenRefusedHook hook) {
    openRefusedHook() = std::move(hook);
}

ReadResult readFileBounded(const std::string& path, size_t most) {
    ReadResult result;
    FdCloser file;
    file.fd = openRegularForReading(path, result.status);
    if (file.fd < 0) return result;
    // Grown in steps rather than sized by `most`: a caller may pass a bound
    // far above what the file holds.
    std::vector<uint8_t> data;
    constexpr size_t kStep = 65536;
    size_t done = 0;
    while (done < most) {
        const size_t want = std::min(kStep, most - done);
        data.resize(done + want);
        size_t got = 0;
        if (!readAt(file.fd, data.data() + done, want, static_cast<off_t>(done), got)) {
            result.status = ReadStatus::Unreadable;
            return result;
        }
        done += got;
        if (got < want) break;
    }
    data.resize(done);
    if (done == most) {
        // One byte past the bound tells whether there is more; the size alone
        // would miss files whose size the system does not know (/proc).
        uint8_t probe = 0;
        size_t got = 0;
        if (!readAt(file.fd, &probe, 1, static_cast<off_t>(most), got)) {
            result.status = ReadStatus::Unreadable;
            return result;
        }
        result.longer = got == 1;
    }
    result.bytes = std::move(data);
    return result;
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
    return readFileHead(path, std::numeric_limits<size_t>::max());
}

std::optional<std::vector<uint8_t>> readFileHead(const std::string& path, size_t most) {
    ReadResult read = readFileBounded(path, most);
    if (read.status != ReadStatus::Ok) return std::nullopt;
    return std::move(read.bytes);
}

std::optional<std::vector<uint8_t>> readRecord(const std::string& path, int length, int recordNo) {
    if (length <= 0 || recordNo < 1) return std::nullopt;
    ReadStatus why;
    FdCloser file;
    file.fd = openRegularForReading(path, why);
    if (file.fd < 0) return std::nullopt;
    std::vector<uint8_t> rec(static_cast<size_t>(length));
    size_t got = 0;
    const off_t at = static_cast<off_t>(recordNo - 1) * length;
    if (!readAt(file.fd, rec.data(), rec.size(), at, got) || got != rec.size()) return std::nullopt;
    return rec;
}

bool writeRecord(const std::string& path, int recordNo, const std::vector<uint8_t>& record) {
    if (recordNo < 1) return false;
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!f) {
        f.clear();
        f.open(path, std::ios::binary | std::ios::out | std::ios::trunc);
        if (!f) return false;
    }
    f.seekp(static_cast<std::streamoff>(recordNo - 1) * static_cast<std::streamoff>(record.size()));
    f.write(reinterpret_cast<const char*>(record.data()),
            static_cast<std::streamsize>(record.size()));
    f.flush();
    return static_cast<bool>(f);
}

namespace {

ReplaceStepHook& replaceStepHook() {
    static ReplaceStepHook hook;
    return hook;
}

bool stepAllowed(ReplaceStep step, const std::string& newFile) {
    return !replaceStepHook() || replaceStepHook()(step, newFile);
}

SyncCall& syncCall() {
    static SyncCall call;
    return call;
}

int syncToDisk(int fd) {
    return syncCall() ? syncCall()(fd) : fsync(fd);
}

// The names mkstemp gives: the template with its six X replaced by letters
// and digits.
bool isNewFileName(std::string_view name, std::string_view base) {
    if (name.size() != base.size() + 7 || name.substr(0, base.size()) != base ||
        name[base.size()] != '.')
        return false;
    return std::all_of(name.end() - 6, name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

void removeStaleNewFiles(const std::string& path) {
    const fs::path p(path);
    const std::string base = p.filename().string();
    if (base.empty()) return;
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = dirfd(dir);
    const time_t now = time(nullptr);
    while (const dirent* e = readdir(dir)) {
        if (!isNewFileName(e->d_name, base)) continue;
        struct stat st {};
        if (fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_nlink != 1) continue;
        // A file changed in the future by this clock is not known to be old.
        if (st.st_mtime > now || now - st.st_mtime < kStaleNewFileAge.count()) continue;
        unlinkat(dirFd, e->d_name, 0);
    }
    closedir(dir);
}

}  // namespace

void setReplaceStepHookForTesting(ReplaceStepHook hook) {
    replaceStepHook() = std::move(hook);
}

void setSyncCallForTesting(SyncCall call) {
    syncCall() = std::move(call);
}

bool replaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    removeStaleNewFiles(path);
    // The new file sits beside the old one, so the rename stays on one file
    // system and is atomic.
    std::string tmp = path + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0) return false;
    bool ok = fchmod(fd, 0644) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        if (!stepAllowed(ReplaceStep::Write, tmp)) {
            ok = false;
            break;
        }
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    // The bytes are on the disk before the name points at them: after a
    // crash the file is the old one or the new one, never empty or torn.
    ok = ok && stepAllowed(ReplaceStep::Sync, tmp) && syncToDisk(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && stepAllowed(ReplaceStep::Rename, tmp) && std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

bool replaceRecord(const std::string& path, int recordNo, const std::vector<uint8_t>& record) {
    if (recordNo < 1) return false;
    const size_t at = static_cast<size_t>(recordNo - 1) * record.size();
    std::vector<uint8_t> bytes;
    struct stat st {};
    if (at > 0 && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        auto before = readFileHead(path, at);
        if (!before) return false;
        bytes = std::move(*before);
    }
    bytes.resize(at, 0);
    bytes.insert(bytes.end(), record.begin(), record.end());
    return replaceFile(path, bytes);
}

void RecordWriter::i16(int16_t v) {
    auto u = static_cast<uint16_t>(v);
    bytes_.push_back(static_cast<uint8_t>(u & 0xFF));
    bytes_.push_back(static_cast<uint8_t>(u >> 8));
}

void RecordWriter::i32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>((u >> (8 * i)) & 0xFF));
}

void RecordWriter::text(const std::string& s, int width) {
    for (int i = 0; i < width; ++i)
        bytes_.push_back(i < static_cast<int>(s.size()) ? static_cast<uint8_t>(s[i]) : ' ');
}

uint8_t RecordReader::byte() {
    if (pos_ >= bytes_.size()) {
        short_ = true;
        return 0;
    }
    return bytes_[pos_++];
}

int16_t RecordReader::i16() {
    uint16_t lo = byte();
    uint16_t hi = byte();
    return static_cast<int16_t>(lo | (hi << 8));
}

int32_t RecordReader::i32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(byte()) << (8 * i);
    return static_cast<int32_t>(v);
}

std::string RecordReader::text(int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s.push_back(static_cast<char>(byte()));
    return s;
}

}  // namespace platform
