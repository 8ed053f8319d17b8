// The table of loaded sounds and the playing of effects and songs.
#include <QString>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <new>

#include "game/sound/sound.h"
#include "platform/files.h"
#include "platform/memory_block.h"
#include "platform/msgbox.h"
#include "platform/sound_toolkit.h"

namespace vindrel {

// Slot 0 exists from the start, and InitWaveTable resets the table to that one empty entry. A slot
// is free when its Data is null, and a load reuses the lowest free slot before the table grows.
std::vector<WaveEntry> WaveTable(1);
// Count of slots holding an image. CloseSound unloads slots only when it is above 0.
int16_t WavesLoaded = 0;
std::array<int16_t, 10> SoundIds = {};

namespace {

constexpr const char* kGameTitle = "Vindrel";

// The description the runtime gives for an error caught in a load or an unload.
QString describe(const std::exception& e) {
    // An allocation failure, including the one thrown by takeBlock, gets a fixed text instead of
    // what().
    if (dynamic_cast<const std::bad_alloc*>(&e)) return QStringLiteral("Out of memory");
    return QString::fromLocal8Bit(e.what());
}

void showCaught(const std::exception& e, const char* operation) {
    platform::MsgBox(QStringLiteral("Error '") + describe(e) + QStringLiteral("' occurred in ") +
                         QLatin1String(operation) + QStringLiteral("!"),
                     platform::vbOKOnly, QLatin1String(kGameTitle));
}

// Turns a null result from the platform allocator into std::bad_alloc, so dwsLoadWave's catch
// reports it.
uint8_t* takeBlock(uint32_t bytes) {
    uint8_t* block = platform::GlobalAlloc(bytes);
    if (!block) throw std::bad_alloc();
    return block;
}

// Case-insensitive substring test: "boom.wav" and "BOOM.WAV.bak" both count and are converted. Any
// other path is taken as a ready image.
bool namesWaveFile(const std::string& path) {
    std::string upper = path;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper.find(".WAV") != std::string::npos;
}

// Texts for the toolkit's error numbers. Any other code gives null, and ShowSoundError then shows
// the number itself.
const char* errorText(int16_t code) {
    switch (code) {
        case 1:
            return "Not Initialized";
        case 2:
            return "Already Initialized";
        case 3:
            return "Not Supported";
        case 4:
            return "Internal Error";
        case 5:
            return "Invalid Pointer";
        case 6:
            return "Resource In Use";
        case 7:
            return "Memory Alloc Failed";
        case 8:
            return "Set Event Failed";
        case 9:
            return "Busy";
        case 101:
            return "Buffer Too Small";
        case 201:
            return "Not a DWD";
        case 202:
            return "Not Supported Version";
        case 203:
            return "Bad (D) Play";
        case 251:
            return "No Space For Sound";
        case 301:
            return "Not A Wave";
        case 302:
            return "Unsupport Format";
        case 401:
            return "Bad (M) Play";
        default:
            return nullptr;
    }
}

}  // namespace

// Leaves exactly one empty slot and a loaded count of zero.
void InitWaveTable() {
    WaveTable.assign(1, WaveEntry{});
    WavesLoaded = 0;
}

// Reads the file, converts it when the path names a wave file, and stores the image in the lowest
// free slot, returning that slot. Returns kNoSlot when the file cannot be read or the toolkit
// refuses it, and -1 when an exception is caught.
int16_t dwsLoadWave(const std::string& path) {
    uint8_t* fileBlock = nullptr;
    uint8_t* image = nullptr;
    try {
        // One byte past the toolkit's limit is enough for it to refuse the file.
        std::optional<std::vector<uint8_t>> bytes =
            platform::readFileHead(path, size_t{platform::kMostWaveBytes} + 1);
        if (!bytes) return kNoSlot;
        const auto fileSize = static_cast<uint32_t>(bytes->size());
        fileBlock = takeBlock(fileSize);
        if (fileSize > 0) std::memcpy(fileBlock, bytes->data(), fileSize);
        bytes.reset();

        if (!namesWaveFile(path)) {
            image = fileBlock;  // a ready DWD image, used as read
            fileBlock = nullptr;
        } else {
            uint32_t length = fileSize;
            // The first call passes no target. The length it leaves behind is the size of the
            // block allocated for the second call.
            if (!platform::dws_WAV2DWD(fileBlock, length, nullptr)) {
                platform::GlobalFree(fileBlock);
                ShowSoundError();
                return kNoSlot;
            }
            image = takeBlock(length);
            // The second call starts again from the file's size, not from the length the first
            // call produced.
            uint32_t length2 = fileSize;
            int16_t converted = platform::dws_WAV2DWD(fileBlock, length2, image);
            platform::GlobalFree(fileBlock);
            fileBlock = nullptr;
            if (!converted) {
                platform::GlobalFree(image);
                ShowSoundError();
                return kNoSlot;
            }
        }

        // Counted only once an image exists for the slot.
        ++WavesLoaded;
        size_t slot = 0;
        while (slot < WaveTable.size() && WaveTable[slot].Data) ++slot;
        // With no free slot the table grows by one; for example, slots 0-2 all filled gives slot
        // 3.
        if (slot == WaveTable.size()) WaveTable.emplace_back();
        WaveEntry& entry = WaveTable[slot];
        entry.FileName = path;
        entry.Data = image;
        // Fills the slot's Rate from the image; the call's result is not checked.
        platform::dws_DGetRateFromDWD(image, entry.Rate);
        return static_cast<int16_t>(slot);
    } catch (const std::exception& e) {
        // fileBlock is null once it became the image or was freed, so only a block still held here
        // is released.
        platform::GlobalFree(fileBlock);
        showCaught(e, "DWSTEST:dwsLoadWave");
        return -1;
    }
}

// Frees a slot's image and empties the slot for reuse. Returns -1 when freed, and 0 when the slot
// is out of range, already empty, or an exception is caught. Rate and SoundNum are left as they
// were.
int16_t dwsUnloadLoadWave(int16_t slot) {
    try {
        if (slot < 0 || static_cast<size_t>(slot) >= WaveTable.size() || !WaveTable[slot].Data)
            return 0;
        WaveEntry& entry = WaveTable[slot];
        platform::GlobalFree(entry.Data);
        entry.Data = nullptr;
        entry.FileName.clear();
        --WavesLoaded;
        return -1;
    } catch (const std::exception& e) {
        showCaught(e, "DWSTEST:dwsUnloadLoadWave");
        return 0;
    }
}

// Returns -1 when the toolkit started the play. Returns 0 when sound is closed, the slot is out of
// range, or the toolkit fails, in which case its error is shown. An empty slot that is in range is
// still passed on, with a null image.
int16_t PlayEffect(int16_t slot, int16_t count) {
    if (SoundClosed) return 0;
    // A failed load left kNoSlot here: there is nothing to play and nothing to say.
    if (slot < 0 || static_cast<size_t>(slot) >= WaveTable.size()) return 0;
    platform::DPlayRecord play;
    play.Flags = 0xC0000000;
    play.Image = WaveTable[slot].Data;
    play.Count = static_cast<uint16_t>(count);
    int16_t started = platform::dws_DPlay(play);
    WaveTable[slot].SoundNum = play.SoundNum;  // kept whether or not the play started
    if (started) return -1;
    ShowSoundError();
    return 0;
}

// The toolkit's sound number stored by the slot's latest PlayEffect; 0 for an out-of-range slot.
int16_t SoundNumOf(int16_t slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= WaveTable.size()) return 0;
    return WaveTable[slot].SoundNum;
}

// Clears the current music first, so a new song replaces it. Does nothing once sound is closed.
void PlaySong(const std::string& path, int16_t count) {
    if (SoundClosed) return;
    platform::dws_MClear();
    platform::MPlayRecord play;
    play.Path = path.c_str();
    play.Count = static_cast<uint16_t>(count);
    if (!platform::dws_MPlay(play)) ShowSoundError();
}

// Shows the toolkit's last error number as text. For example, 302 shows 'Unsupport Format' and 57
// shows '<unknown #57>'.
void ShowSoundError() {
    const int16_t code = platform::dws_ErrNo();
    const char* known = errorText(code);
    QString text = known
                       ? QLatin1String(known)
                       : QStringLiteral("<unknown #") + QString::number(code) + QStringLiteral(">");
    platform::MsgBox(QStringLiteral("Error '") + text + QStringLiteral("' occurred!"),
                     platform::vbOKOnly, QLatin1String(kGameTitle));
}

}  // namespace vindrel
