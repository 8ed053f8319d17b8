#include "sound_toolkit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "byte_order.h"
#include "files.h"
#include "memory_block.h"
#include "midi_file.h"
#include "platform/joystick.h"
#include "platform/sound_libraries.h"
#include "song_synth.h"

namespace platform {

namespace {

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;
constexpr int kMixChunkSamples = 1024;
// The detection's trial device only has to open: closing it waits out the
// periods its audio thread is in, so a short period keeps the wait short.
constexpr int kDetectionChunkSamples = 64;
constexpr uint32_t kDwdHeaderBytes = 16;
constexpr uint16_t kDwdVersion = 1;
constexpr size_t kMostEffects = 64;
constexpr uint8_t kDwdMagic[4] = {'D', 'W', 'D', 0x1A};
constexpr Sint64 kLargestSong = 16 << 20;  // far beyond any song; guards the read

// What opening the default playback device found.
struct DeviceProbe {
    bool opens = false;
    bool software = false;  // a driver that plays into nothing or a file
};

struct Toolkit {
    bool open = false;
    bool silent = false;  // opened with no device: plays are accepted and heard nowhere
    std::atomic<int16_t> lastError = 0;  // also set by the soundfont's reader
    std::vector<Mix_Chunk*> chunks;      // per mixer channel, the chunk of its latest play
    std::vector<int16_t> channelSound;   // per mixer channel, the sound number of that play
    int16_t nextSound = 1;
    std::optional<soundtest::Detection> injectedDetection;
    int16_t injectedInitFailure = 0;
    IdealRecord lastIdeal;
    std::function<void(std::string_view)> trace;
    // Made on the sound libraries' worker before they were handed out; the
    // first detection answers with it.
    std::optional<DeviceProbe> probedAhead;
};

Toolkit& kit() {
    static Toolkit t;
    return t;
}

void traceCall(std::string_view routine) {
    if (kit().trace) kit().trace(routine);
}

int16_t fail(int16_t code) {
    kit().lastError = code;
    return 0;
}

// Checks an image against its block: 0 when it can be played, else the error.
int16_t checkImage(const uint8_t* image, uint32_t* sampleBytes) {
    if (!image) return dws_INVALIDPOINTER;
    uint32_t block = GlobalSize(image);
    if (block == 0) return dws_INVALIDPOINTER;
    if (block < kDwdHeaderBytes || std::memcmp(image, kDwdMagic, 4) != 0) return dws_D_NOTADWD;
    if (get16(image + 4) != kDwdVersion || get16(image + 6) != kMixChannels ||
        get32(image + 8) != static_cast<uint32_t>(kMixRate))
        return dws_D_NOTSUPPORTEDVER;
    uint32_t bytes = get32(image + 12);
    if (bytes > block - kDwdHeaderBytes || bytes % 4 != 0) return dws_D_NOTADWD;
    if (sampleBytes) *sampleBytes = bytes;
    return 0;
}

// The parts of a WAV file the conversion needs.
struct WaveInfo {
    uint16_t channels = 0;
    uint16_t bits = 0;
    uint32_t rate = 0;
    const uint8_t* samples = nullptr;
    uint32_t frames = 0;
};

// 0 when the WAV file can be converted, else the error.
int16_t parseWave(const uint8_t* wave, uint32_t length, WaveInfo& info) {
    if (length < 12 || std::memcmp(wave, "RIFF", 4) != 0 || std::memcmp(wave + 8, "WAVE", 4) != 0)
        return dws_WAV2DWD_NOTAWAVE;
    const uint8_t* fmt = nullptr;
    uint32_t fmtSize = 0;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    uint32_t pos = 12;
    while (pos + 8 <= length) {
        const uint8_t* id = wave + pos;
        uint32_t size = get32(wave + pos + 4);
        uint32_t body = pos + 8;
        uint32_t avail = length - body;
        if (std::memcmp(id, "fmt ", 4) == 0 && !fmt) {
            fmt = wave + body;
            fmtSize = size < avail ? size : avail;
        } else if (std::memcmp(id, "data", 4) == 0 && !data) {
            data = wave + body;
            dataSize = size < avail ? size : avail;  // many writers leave a wrong size here
        }
        if (size >= avail) break;
        pos = body + size + (size & 1);
    }
    if (!fmt || fmtSize < 16 || !data) return dws_WAV2DWD_NOTAWAVE;

    uint16_t format = get16(fmt);
    if (format == 0xFFFE && fmtSize >= 26) format = get16(fmt + 24);  // extensible: sub-format
    info.channels = get16(fmt + 2);
    info.rate = get32(fmt + 4);
    uint16_t blockAlign = get16(fmt + 12);
    info.bits = get16(fmt + 14);
    if (format != 1 || (info.channels != 1 && info.channels != 2) ||
        (info.bits != 8 && info.bits != 16) || info.rate < 1000 || info.rate > 192000 ||
        blockAlign != info.channels * info.bits / 8)
        return dws_WAV2DWD_UNSUPPORTEDFORMAT;
    info.samples = data;
    info.frames = dataSize / blockAlign;
    return 0;
}

uint64_t convertedFrames(const WaveInfo& info) {
    return (static_cast<uint64_t>(info.frames) * kMixRate + info.rate - 1) / info.rate;
}

int32_t sampleAt(const WaveInfo& info, uint32_t frame, int channel) {
    if (frame >= info.frames) frame = info.frames - 1;
    int c = info.channels == 1 ? 0 : channel;
    if (info.bits == 8)
        return (static_cast<int32_t>(info.samples[frame * info.channels + c]) - 128) * 256;
    const uint8_t* p = info.samples + (static_cast<size_t>(frame) * info.channels + c) * 2;
    return static_cast<int16_t>(get16(p));
}

// Resamples to the mixer's rate by straight-line interpolation, mono to both sides.
void convertWave(const WaveInfo& info, uint8_t* out, uint64_t frames) {
    for (uint64_t i = 0; i < frames; ++i) {
        uint64_t num = i * info.rate;
        auto src = static_cast<uint32_t>(num / kMixRate);
        auto frac = static_cast<int64_t>(num % kMixRate);
        for (int c = 0; c < kMixChannels; ++c) {
            int64_t a = sampleAt(info, src, c);
            int64_t b = sampleAt(info, src + 1, c);
            auto v = static_cast<int16_t>(a + (b - a) * frac / kMixRate);
            put16(out + (i * kMixChannels + c) * 2, static_cast<uint16_t>(v));
        }
    }
}

int16_t newSoundNumber() {
    int16_t n = kit().nextSound;
    kit().nextSound = n == INT16_MAX ? 1 : static_cast<int16_t>(n + 1);
    return n;
}

void freeChunks() {
    for (Mix_Chunk*& c : kit().chunks) {
        if (c) soundLibraries().Mix_FreeChunk(c);
        c = nullptr;
    }
    for (int16_t& n : kit().channelSound) n = 0;
}

void stopSong() {
    songsynth::stop();
}

void songFailedLate() {
    kit().lastError = dws_M_BADMPLAY;
}

void SDLCALL renderSong(void*, Uint8* stream, int len) {
    songsynth::render(stream, len);
}

// 0 when the bytes are a song the mixer may be given, else the error.
int16_t checkSong(const std::vector<uint8_t>& bytes) {
    // Only a whole, well-formed Standard MIDI File is a song: the mixer would
    // guess at anything else, and a damaged one would spin its synthesiser on
    // the audio thread.
    if (!isWellFormedMidi(bytes)) return dws_M_BADMPLAY;
    return 0;
}

bool isSoftwareDriver(const char* driver) {
    return driver && (std::strcmp(driver, "disk") == 0 || std::strcmp(driver, "dummy") == 0);
}

// No audio driver or no device that opens: no playback.
DeviceProbe probeDevice(const SoundLibraries& libs) {
    DeviceProbe probe;
    if (!libs.sdl || libs.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return probe;
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_S16LSB;
    want.channels = kMixChannels;
    want.samples = kDetectionChunkSamples;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = libs.SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device != 0) {
        libs.SDL_CloseAudioDevice(device);
        probe.opens = true;
        probe.software = isSoftwareDriver(libs.SDL_GetCurrentAudioDriver());
    }
    libs.SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return probe;
}

}  // namespace

int16_t dws_DetectHardWare(DetectRecord& detect) {
    traceCall("dws_DetectHardWare");
    if (kit().injectedDetection) {
        detect = kit().injectedDetection->record;
        if (kit().injectedDetection->result == 0) kit().lastError = kit().injectedDetection->errNo;
        return kit().injectedDetection->result;
    }
    detect = DetectRecord{};
    const SoundLibraries& libs = soundLibraries();
    std::optional<DeviceProbe> probe;
    std::swap(probe, kit().probedAhead);
    if (!probe) probe = probeDevice(libs);
    if (probe->opens) {
        detect.DeviceBits = probe->software ? dws_DEVICE_SOFTWARE : dws_DEVICE_HARDWARE;
        // SDL converts whatever the device takes, so every playback mode is there.
        detect.DigitalCaps = dws_DIGITAL_PLAYBACK | dws_DIGITAL_11025_STEREO_8BIT;
    }
    return -1;
}

void startSoundAhead() {
    startLoadingSoundLibraries([](const SoundLibraries& libs) {
        readySoundAhead(libs);
        readyJoystickAhead(libs);
    });
}

void readySoundAhead(const SoundLibraries& libs) {
    // Started for good: the toolkit's own starts and quits then only count.
    if (!libs.sdl || libs.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    kit().probedAhead = probeDevice(libs);
}

int16_t dws_Init(DetectRecord& /*detect*/, IdealRecord& ideal) {
    traceCall("dws_Init");
    Toolkit& t = kit();
    t.lastIdeal = ideal;
    if (t.open) return fail(dws_ALREADYINITTED);
    if (t.injectedInitFailure != 0) {
        int16_t code = t.injectedInitFailure;
        t.injectedInitFailure = 0;
        return fail(code);
    }
    if (ideal.DigitalType != 2) return fail(dws_NOTSUPPORTED);
    int effects = ideal.MaxEffects > 0 ? ideal.MaxEffects : 8;
    t.chunks.assign(effects, nullptr);
    t.channelSound.assign(effects, 0);
    if (ideal.DeviceType == 0) {
        t.open = true;
        t.silent = true;
        return -1;
    }
    const SoundLibraries& libs = soundLibraries();
    if (!libs.mixer || libs.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(dws_NOTSUPPORTED);
    // No format changes allowed: SDL converts to the device, the images stay as they are.
    if (soundLibraries().Mix_OpenAudioDevice(kMixRate, AUDIO_S16LSB, kMixChannels, kMixChunkSamples,
                                             nullptr, 0) != 0) {
        soundLibraries().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(dws_RESOURCEINUSE);
    }
    soundLibraries().Mix_AllocateChannels(effects);
    // Songs play through the process's one synthesiser, read once.
    songsynth::prepare(kSoundFontPath, kMixRate, songFailedLate);
    soundLibraries().Mix_HookMusic(renderSong, nullptr);
    t.open = true;
    t.silent = false;
    return -1;
}

int16_t dws_Kill() {
    traceCall("dws_Kill");
    Toolkit& t = kit();
    if (!t.open) return fail(dws_NOTINITTED);
    if (!t.silent) {
        soundLibraries().Mix_HaltChannel(-1);
        freeChunks();
        stopSong();
        soundLibraries().Mix_HookMusic(nullptr, nullptr);
        soundLibraries().Mix_CloseAudio();
        soundLibraries().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    t.chunks.clear();
    t.channelSound.clear();
    t.open = false;
    t.silent = false;
    return -1;
}

int16_t dws_ErrNo() {
    return kit().lastError;
}

int16_t dws_WAV2DWD(const uint8_t* wave, uint32_t& length, uint8_t* target) {
    traceCall("dws_WAV2DWD");
    if (!wave) return fail(dws_INVALIDPOINTER);
    WaveInfo info;
    if (length > kMostWaveBytes) return fail(dws_MEMORYALLOCFAILED);
    if (int16_t err = parseWave(wave, length, info)) return fail(err);
    uint64_t frames = convertedFrames(info);
    uint64_t need = kDwdHeaderBytes + frames * kMixChannels * 2;
    // A long sound at a low rate grows many times over in the mixer's format.
    if (need > kMostImageBytes) return fail(dws_MEMORYALLOCFAILED);
    if (!target) {
        length = static_cast<uint32_t>(need);
        return -1;
    }
    uint32_t block = GlobalSize(target);
    if (block == 0) return fail(dws_INVALIDPOINTER);
    if (block < need) return fail(dws_BUFFERTOOSMALL);
    std::memcpy(target, kDwdMagic, 4);
    put16(target + 4, kDwdVersion);
    put16(target + 6, kMixChannels);
    put32(target + 8, kMixRate);
    put32(target + 12, static_cast<uint32_t>(need - kDwdHeaderBytes));
    convertWave(info, target + kDwdHeaderBytes, frames);
    return -1;
}

int16_t dws_DGetRateFromDWD(const uint8_t* image, uint16_t& rate) {
    traceCall("dws_DGetRateFromDWD");
    if (int16_t err = checkImage(image, nullptr)) return fail(err);
    rate = static_cast<uint16_t>(get32(image + 8));
    return -1;
}

int16_t dws_DPlay(DPlayRecord& play) {
    traceCall("dws_DPlay");
    Toolkit& t = kit();
    if (!t.open) return fail(dws_NOTINITTED);
    uint32_t bytes = 0;
    if (int16_t err = checkImage(play.Image, &bytes)) return fail(err);
    if (t.silent) {
        play.SoundNum = newSoundNumber();
        return -1;
    }
    // The chunk points into the image: the image must stay until the play is stopped.
    Mix_Chunk* chunk =
        soundLibraries().Mix_QuickLoad_RAW(const_cast<Uint8*>(play.Image + kDwdHeaderBytes), bytes);
    if (!chunk) return fail(dws_MEMORYALLOCFAILED);
    const int loops = play.Count == 0 ? -1 : play.Count - 1;
    int channel = soundLibraries().Mix_PlayChannel(-1, chunk, loops);
    if (channel < 0 && t.chunks.size() < kMostEffects) {
        // Every channel busy: a few more, so no effect is refused in a busy moment.
        const size_t more = std::min(t.chunks.size() + 8, kMostEffects);
        soundLibraries().Mix_AllocateChannels(static_cast<int>(more));
        t.chunks.resize(more, nullptr);
        t.channelSound.resize(more, 0);
        channel = soundLibraries().Mix_PlayChannel(-1, chunk, loops);
    }
    if (channel < 0 || channel >= static_cast<int>(t.chunks.size())) {
        if (channel >= 0) soundLibraries().Mix_HaltChannel(channel);
        soundLibraries().Mix_FreeChunk(chunk);
        return fail(dws_DIGI_NOSPACEFORSOUND);
    }
    // The channel's previous chunk has finished: it is free to go now.
    if (t.chunks[channel]) soundLibraries().Mix_FreeChunk(t.chunks[channel]);
    t.chunks[channel] = chunk;
    t.channelSound[channel] = newSoundNumber();
    play.SoundNum = t.channelSound[channel];
    return -1;
}

int16_t dws_DDiscard(int16_t soundNum) {
    traceCall("dws_DDiscard");
    Toolkit& t = kit();
    if (!t.open) return fail(dws_NOTINITTED);
    if (t.silent || soundNum == 0) return -1;
    for (size_t c = 0; c < t.channelSound.size(); ++c) {
        if (t.channelSound[c] == soundNum) {
            soundLibraries().Mix_HaltChannel(static_cast<int>(c));
            t.channelSound[c] = 0;
        }
    }
    return -1;
}

int16_t dws_DClear() {
    traceCall("dws_DClear");
    Toolkit& t = kit();
    if (!t.open) return fail(dws_NOTINITTED);
    if (t.silent) return -1;
    soundLibraries().Mix_HaltChannel(-1);
    freeChunks();
    return -1;
}

int16_t dws_MPlay(MPlayRecord& play) {
    traceCall("dws_MPlay");
    Toolkit& t = kit();
    if (!t.open) return fail(dws_NOTINITTED);
    if (!play.Path) return fail(dws_INVALIDPOINTER);
    if (t.silent) return -1;
    stopSong();
    // The path lives only during this call: the song is read now.
    // A pipe or device of that name is no song: it is refused at once, never
    // waited on.
    ReadResult read = readFileBounded(play.Path, static_cast<size_t>(kLargestSong));
    if (read.status != ReadStatus::Ok) return fail(dws_M_BADMPLAY);
    std::vector<uint8_t> bytes;
    if (!read.longer) bytes = std::move(read.bytes);
    if (int16_t err = checkSong(bytes)) return fail(err);
    // Count 0 plays without end, any other that many times.
    const int loops = play.Count == 0 ? -1 : play.Count;
    // No soundfont: no song can be played.
    if (!songsynth::play(std::move(bytes), loops)) return fail(dws_M_BADMPLAY);
    return -1;
}

int16_t dws_MClear() {
    traceCall("dws_MClear");
    Toolkit& t = kit();
    if (!t.open) return fail(dws_NOTINITTED);
    stopSong();
    return -1;
}

namespace soundtest {

void injectDetection(std::optional<Detection> detection) {
    kit().injectedDetection = std::move(detection);
}

void injectInitFailure(int16_t errNo) {
    kit().injectedInitFailure = errNo;
}

const IdealRecord& lastIdeal() {
    return kit().lastIdeal;
}

void setTrace(std::function<void(std::string_view)> trace) {
    kit().trace = std::move(trace);
}

bool isOpen() {
    return kit().open;
}

int playingEffects() {
    if (!kit().open || kit().silent) return 0;
    return soundLibraries().Mix_Playing(-1);
}

bool songPlaying() {
    Toolkit& t = kit();
    if (!t.open || t.silent) return false;
    return songsynth::playing();
}

int64_t songFramesRendered() {
    return songsynth::framesOfSong();
}

int soundFontReads() {
    return songsynth::soundFontReads();
}

void waitForSong() {
    for (int i = 0; i < 2000 && songsynth::waiting(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void reset() {
    kit().trace = nullptr;
    if (kit().open) dws_Kill();
    kit().injectedDetection.reset();
    kit().injectedInitFailure = 0;
    kit().lastIdeal = IdealRecord{};
    kit().lastError = 0;
}

}  // namespace soundtest

}  // namespace platform
