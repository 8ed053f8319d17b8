#pragma once
// The sound toolkit's calls, records and results, played through SDL2_mixer.
//
// What the game relies on: 16-bit results where 0 means failure and
// dws_ErrNo() tells why; effects are converted once from WAV into a "DWD"
// image held in the game's memory and played from there with no file access;
// effects mix with each other and with one MIDI song at a time.
//
// The DWD image is this toolkit's own form: a 16-byte header ("DWD" 0x1A,
// 16-bit version 1, 16-bit channel count 2, 32-bit rate 44100, 32-bit sample
// byte count) followed by signed 16-bit little-endian stereo samples, the
// mixer's own format, so a play hands the samples to the mixer unchanged.
// Images live in blocks from platform::GlobalAlloc; the toolkit checks every
// image and target against the size of its block.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

struct SoundLibraries;

// Failure codes of dws_ErrNo().
enum DwsError : int16_t {
    dws_NOTINITTED = 1,
    dws_ALREADYINITTED = 2,
    dws_NOTSUPPORTED = 3,
    dws_INTERNALERROR = 4,
    dws_INVALIDPOINTER = 5,
    dws_RESOURCEINUSE = 6,
    dws_MEMORYALLOCFAILED = 7,
    dws_SETEVENTFAILED = 8,
    dws_BUSY = 9,
    dws_BUFFERTOOSMALL = 101,
    dws_D_NOTADWD = 201,
    dws_D_NOTSUPPORTEDVER = 202,
    dws_D_BADDPLAY = 203,
    dws_DIGI_NOSPACEFORSOUND = 251,
    dws_WAV2DWD_NOTAWAVE = 301,
    dws_WAV2DWD_UNSUPPORTEDFORMAT = 302,
    dws_M_BADMPLAY = 401,
};

// Bits of DetectRecord::DeviceBits (low byte) and values of
// IdealRecord::DeviceType: what kind of output the device is.
enum DwsDevice : uint32_t {
    dws_DEVICE_SOFTWARE = 0x01,  // samples go to a file or nowhere (SDL's disk, dummy)
    dws_DEVICE_HARDWARE = 0x10,  // a sound card or sound server
};

// Bits of DetectRecord::DigitalCaps.
enum DwsDigitalCaps : uint32_t {
    dws_DIGITAL_PLAYBACK = 0x01,
    dws_DIGITAL_11025_STEREO_8BIT = 0x02,
};

struct DetectRecord {
    uint32_t DeviceBits = 0;   // the game tests the low byte
    uint32_t DigitalCaps = 0;  // 0: no playback
    uint8_t reserved[28] = {};
};
static_assert(sizeof(DetectRecord) == 36);

struct IdealRecord {
    uint32_t reserved0 = 0;
    uint32_t DeviceType = 0;   // 0: no device, the toolkit opens silent
    uint32_t DigitalType = 0;  // the game passes 2
    uint16_t MaxEffects = 0;   // effects mixed at once at first (the game passes 8);
                               // more are added when all are busy, up to 64
    uint8_t reserved[74] = {};
};
static_assert(sizeof(IdealRecord) == 88);

// Addresses are pointer-sized here; the game only fills and passes them.
struct DPlayRecord {
    uint32_t Flags = 0;              // the game passes 0xC0000000
    const uint8_t* Image = nullptr;  // the DWD image
    uint16_t Count = 0;              // 0: until discarded
    int16_t SoundNum = 0;            // written by dws_DPlay on success
    uint8_t reserved[33] = {};
};

struct MPlayRecord {
    const char* Path = nullptr;  // zero-terminated; read only during dws_MPlay
    uint16_t Count = 0;          // 0: endless
    uint8_t reserved[11] = {};
};

int16_t dws_DetectHardWare(DetectRecord& detect);
// Opens the sound libraries on a worker thread and there starts SDL's audio
// and joystick parts for the process and probes the device the first
// detection reports: their slow first starts (the audio drivers, the session
// bus, the input devices) then fall while the first window is built.
void startSoundAhead();
// The worker's audio part: with SDL alone, never through soundLibraries.
void readySoundAhead(const SoundLibraries& libs);
int16_t dws_Init(DetectRecord& detect, IdealRecord& ideal);
int16_t dws_Kill();
int16_t dws_ErrNo();
// Effects are short sounds: a WAV file larger than kMostWaveBytes, or one whose
// image would be larger than kMostImageBytes (about three minutes), is refused
// with dws_MEMORYALLOCFAILED.
inline constexpr uint32_t kMostWaveBytes = 8 * 1024 * 1024;
inline constexpr uint32_t kMostImageBytes = 32 * 1024 * 1024;
// With target null: writes the size of the converted image into length.
// Else converts into target, a GlobalAlloc block at least that large.
int16_t dws_WAV2DWD(const uint8_t* wave, uint32_t& length, uint8_t* target);
int16_t dws_DGetRateFromDWD(const uint8_t* image, uint16_t& rate);
int16_t dws_DPlay(DPlayRecord& play);
int16_t dws_DDiscard(int16_t soundNum);
int16_t dws_DClear();
int16_t dws_MPlay(MPlayRecord& play);
int16_t dws_MClear();

// Where the toolkit finds its General MIDI soundfont.
inline constexpr const char* kSoundFontPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";

namespace soundtest {
// What dws_DetectHardWare answers instead of asking the device: its result,
// the record it leaves and the code dws_ErrNo then gives.
struct Detection {
    int16_t result = -1;
    DetectRecord record;
    int16_t errNo = 0;
};
// Empty: ask the real device again.
void injectDetection(std::optional<Detection> detection);
// Makes the next dws_Init fail with this code, without touching the device.
void injectInitFailure(int16_t errNo);
// The IdealRecord that the last dws_Init received.
const IdealRecord& lastIdeal();
// Called with the routine's name at every toolkit call (empty: none).
void setTrace(std::function<void(std::string_view routine)> trace);
// True while dws_Init has opened the toolkit and dws_Kill has not closed it.
bool isOpen();
// Number of effects playing now, and whether a song is playing (or started
// and still being loaded).
int playingEffects();
bool songPlaying();
// Waits (up to 10 s) until a started song has been loaded and plays, or failed.
void waitForSong();
// Frames of the current song rendered into the mixer so far.
int64_t songFramesRendered();
// How often this process has started reading the General MIDI soundfont.
int soundFontReads();
// Closes the toolkit, forgets injections and the last error.
void reset();
}  // namespace soundtest

}  // namespace platform
