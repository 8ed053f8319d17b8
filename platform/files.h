#pragma once
// Files the way the game uses them: paths written the old way ("\name") joined
// to a folder, the program's own folder, and files of fixed-length records,
// numbered from 1, opened for one operation and closed at its end.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The folder that holds the running executable, without a trailing separator.
std::string appPath();
// Tests point the program's folder elsewhere (empty: the real one again).
void setAppPathForTesting(const std::string& folder);

// Joins a folder and a name written with backslashes ("\savegame.vd",
// "VINDO\VINDREL.EXE") using this system's separator.
std::string joinPath(const std::string& folder, const std::string& winName);

bool fileExists(const std::string& path);
// Deletes a file; false if it could not be deleted (a missing file too).
bool deleteFile(const std::string& path);
bool renameFile(const std::string& from, const std::string& to);
// Creates a folder and its parents; false on failure.
bool makeFolder(const std::string& path);

// Every read below opens its file without waiting (a pipe or a device in a
// game folder must never hang the program in open or read) and takes only
// regular files: anything else is refused as not there to be read.

// Why a bounded read gave what it gave.
enum class ReadStatus {
    Ok,
    Missing,     // no file of that name (or a path through a non-folder)
    NotRegular,  // a pipe, device, socket or folder of that name
    Unreadable,  // there, but this user may not read it, or the read failed
};
struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::vector<uint8_t> bytes;  // at most `most` bytes; empty unless Ok
    bool longer = false;         // the file holds more than `most` bytes
};
// The first `most` bytes of a regular file (all of a shorter one), and
// whether it holds more, found without reading the rest.
ReadResult readFileBounded(const std::string& path, size_t most);

// For tests: opening a path for which the hook returns true fails as if this
// user had no right to read it (the tests run as root, who reads mode 000
// files). Empty: no hook.
using OpenRefusedHook = std::function<bool(const std::string& path)>;
void setOpenRefusedHookForTesting(OpenRefusedHook hook);

// Reads a whole file; nothing when it cannot be read.
std::optional<std::vector<uint8_t>> readFile(const std::string& path);

// At most the first `most` bytes of a file (all of a shorter one); nothing when
// it cannot be read. For readers whose format has a size: a huge file is never
// read whole.
std::optional<std::vector<uint8_t>> readFileHead(const std::string& path, size_t most);

// Record `recordNo` (from 1) of length `length`: nothing when the file cannot
// be opened or is too short to hold the whole record.
std::optional<std::vector<uint8_t>> readRecord(const std::string& path, int length, int recordNo);

// Writes record `recordNo` (from 1) into the file, creating it when missing and
// keeping the other records. False when the file cannot be written.
bool writeRecord(const std::string& path, int recordNo, const std::vector<uint8_t>& record);

// Replaces the whole file with `bytes` so that it is never seen half written:
// the bytes go to a new file in the same folder ("<name>.XXXXXX"), are
// flushed to the disk, and that file is renamed over `path`. A link at `path`
// is replaced, never followed. False (and `path` as it was, no new file left)
// on any failure.
//
// A process killed between making the new file and the rename leaves it
// behind: such files of `path` are removed when `path` is next replaced, once
// they are kStaleNewFileAge old (a younger one may be another instance's
// replace in progress). Only regular files of this process's user named
// exactly "<name>." and six letters or digits are taken.
bool replaceFile(const std::string& path, const std::vector<uint8_t>& bytes);
inline constexpr std::chrono::seconds kStaleNewFileAge{10 * 60};

// writeRecord through replaceFile: the file becomes the records before
// `recordNo`, kept (or zeros where the old file had none), and `record`.
// Whatever the old file held past that is dropped unread, so a save costs the
// same however large the old file is. A link at `path` is replaced, never
// followed, and nothing of what it points at is taken over.
bool replaceRecord(const std::string& path, int recordNo, const std::vector<uint8_t>& record);

// For tests: replaceFile shows each step that must come in order, with its
// new file's path, before taking it; a hook returning false makes that step
// fail as if the system had refused it. Empty: no hook.
enum class ReplaceStep { Write, Sync, Rename };
using ReplaceStepHook = std::function<bool(ReplaceStep step, const std::string& newFile)>;
void setReplaceStepHookForTesting(ReplaceStepHook hook);

// Little-endian packing of record fields, one after another, no gaps.
class RecordWriter {
public:
    void i16(int16_t v);
    void i32(int32_t v);
    // Fixed-width text, cut or filled out with spaces.
    void text(const std::string& s, int width);
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

class RecordReader {
public:
    explicit RecordReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    // Reading past the end yields zeros and marks the reader as short.
    int16_t i16();
    int32_t i32();
    std::string text(int width);
    bool shortRead() const { return short_; }

private:
    const std::vector<uint8_t>& bytes_;
    size_t pos_ = 0;
    bool short_ = false;
    uint8_t byte();
};

}  // namespace platform
