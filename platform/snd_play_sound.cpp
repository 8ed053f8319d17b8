#include "snd_play_sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "byte_order.h"
#include "files.h"
#include "platform/sound_libraries.h"

namespace platform {

namespace {

SndPlaySoundHandler& handler() {
    static SndPlaySoundHandler h;
    return h;
}

// The device is opened at the first sound; if that fails the player stays
// silent for the rest of the run rather than retrying on every hover.
struct Device {
    SDL_AudioDeviceID id = 0;
    bool tried = false;
};

Device& device() {
    static Device d;
    return d;
}

bool openDevice() {
    Device& d = device();
    if (d.id != 0) return true;
    if (d.tried) return false;
    d.tried = true;
    const SoundLibraries& libs = soundLibraries();
    if (!libs.sdl || libs.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = soundplayer::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = soundplayer::kChannels;
    want.samples = 1024;
    d.id = soundLibraries().SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (d.id == 0) {
        soundLibraries().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    soundLibraries().SDL_PauseAudioDevice(d.id, 0);
    return true;
}

// SDL converts in place, in one buffer of the source length times its
// growth factor, and holds every length in an int: the buffer is sized and
// checked in 64 bits before anything is allocated.
std::vector<int16_t> convert(const SDL_AudioSpec& spec, const Uint8* data, Uint32 length) {
    if (!data || length == 0) return {};
    SDL_AudioCVT cvt;
    if (soundLibraries().SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq,
                                           AUDIO_S16SYS, soundplayer::kChannels,
                                           soundplayer::kRate) < 0)
        return {};
    const uint64_t need =
        static_cast<uint64_t>(length) * static_cast<uint64_t>(std::max(cvt.len_mult, 1));
    if (need > soundplayer::kMostConvertBytes) return {};
    std::vector<int16_t> buffer(static_cast<size_t>(need + 1) / sizeof(int16_t));
    std::memcpy(buffer.data(), data, length);
    cvt.buf = reinterpret_cast<Uint8*>(buffer.data());
    cvt.len = static_cast<int>(length);
    if (cvt.needed && soundLibraries().SDL_ConvertAudio(&cvt) != 0) return {};
    const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    buffer.resize(static_cast<size_t>(bytes) / sizeof(int16_t));
    return buffer;
}

// SDL allocates a chunk's stated length before it reads the chunk, so a few
// bytes claiming 4 GB of samples cost 4 GB. Every chunk is cut to the bytes
// that follow its header, which is all SDL could read of it anyway. SDL also
// takes a file that starts at "WAVE", without the RIFF header.
void fitChunksToFile(std::vector<uint8_t>& file) {
    const size_t size = file.size();
    size_t at = 0;
    if (size >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0) {
        put32(&file[4], static_cast<uint32_t>(std::min<size_t>(get32(&file[4]), size - 8)));
        at = 12;
    } else if (size >= 4 && std::memcmp(file.data(), "WAVE", 4) == 0) {
        at = 4;
    } else {
        return;
    }
    while (at + 8 <= size) {
        const size_t room = size - at - 8;
        size_t length = get32(&file[at + 4]);
        if (length > room) {
            length = room;
            put32(&file[at + 4], static_cast<uint32_t>(length));
        }
        at += 8 + length + (length & 1);  // chunks are padded to an even length
    }
}

// Windows paths ("C:\x\ROLLOVER.WAV" style) name files here with slashes.
std::string localPath(const std::string& soundName) {
    std::string p = soundName;
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

}  // namespace

namespace soundplayer {

std::vector<int16_t> loadWave(const std::string& path) {
    // Only a plain file: a pipe of that name would hold the launcher up.
    if (!fileExists(path)) return {};
    std::optional<std::vector<uint8_t>> file = readFileHead(path, kMostFileBytes + 1);
    if (!file) return {};
    return decodeWave(std::move(*file));
}

std::vector<int16_t> decodeWave(std::vector<uint8_t> file) {
    if (file.empty() || file.size() > kMostFileBytes) return {};
    if (!soundLibraries().sdl) return {};
    fitChunksToFile(file);
    SDL_RWops* in = soundLibraries().SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!in) return {};
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!soundLibraries().SDL_LoadWAV_RW(in, 1, &spec, &data, &length)) return {};
    std::vector<int16_t> samples = convert(spec, data, length);
    soundLibraries().SDL_FreeWAV(data);
    return samples;
}

const std::vector<int16_t>& defaultSound() {
    // A soft two-tone chime of 150 ms that dies away.
    static const std::vector<int16_t> chime = [] {
        constexpr int frames = kRate * 150 / 1000;
        std::vector<int16_t> s(static_cast<size_t>(frames) * kChannels);
        for (int i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double fade = 1.0 - static_cast<double>(i) / frames;
            const double v =
                0.25 * fade * fade *
                (std::sin(2 * M_PI * 880.0 * t) + 0.5 * std::sin(2 * M_PI * 1320.0 * t));
            const auto sample = static_cast<int16_t>(std::lround(v * 32767.0));
            for (int c = 0; c < kChannels; ++c) s[static_cast<size_t>(i) * kChannels + c] = sample;
        }
        return s;
    }();
    return chime;
}

void close() {
    Device& d = device();
    if (d.id != 0) {
        soundLibraries().SDL_CloseAudioDevice(d.id);
        soundLibraries().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    d = Device{};
}

uint32_t queuedBytes() {
    return device().id != 0 ? soundLibraries().SDL_GetQueuedAudioSize(device().id) : 0;
}

}  // namespace soundplayer

void openSoundPlayerAhead() {
    startLoadingSoundLibraries();
}

void setSndPlaySoundHandler(SndPlaySoundHandler h) {
    handler() = std::move(h);
}

bool sndPlaySoundA(const char* soundName, unsigned flags) {
    const std::string name = soundName ? soundName : "";
    if (handler()) {
        handler()(name, flags);
        return true;
    }
    if (!openDevice()) return false;
    std::vector<int16_t> samples = soundplayer::loadWave(localPath(name));
    const std::vector<int16_t>& play = samples.empty() ? soundplayer::defaultSound() : samples;
    // The new sound replaces whatever is still waiting to be heard.
    const SDL_AudioDeviceID id = device().id;
    soundLibraries().SDL_LockAudioDevice(id);
    soundLibraries().SDL_ClearQueuedAudio(id);
    const int rc = soundLibraries().SDL_QueueAudio(
        id, play.data(), static_cast<Uint32>(play.size() * sizeof(int16_t)));
    soundLibraries().SDL_UnlockAudioDevice(id);
    return rc == 0;
}

}  // namespace platform
