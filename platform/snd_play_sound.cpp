#include "snd_play_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = soundplayer::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = soundplayer::kChannels;
    want.samples = 1024;
    d.id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (d.id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(d.id, 0);
    return true;
}

std::vector<int16_t> convert(const SDL_AudioSpec& spec, const Uint8* data, Uint32 length) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                          soundplayer::kChannels, soundplayer::kRate) < 0)
        return {};
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::copy(data, data + length, buffer.begin());
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return {};
    const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    std::vector<int16_t> out(static_cast<size_t>(bytes) / sizeof(int16_t));
    std::copy(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(out.size() * 2),
              reinterpret_cast<Uint8*>(out.data()));
    return out;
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
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) return {};
    std::vector<int16_t> samples = convert(spec, data, length);
    SDL_FreeWAV(data);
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
        SDL_CloseAudioDevice(d.id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    d = Device{};
}

uint32_t queuedBytes() {
    return device().id != 0 ? SDL_GetQueuedAudioSize(device().id) : 0;
}

}  // namespace soundplayer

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
    SDL_LockAudioDevice(id);
    SDL_ClearQueuedAudio(id);
    const int rc =
        SDL_QueueAudio(id, play.data(), static_cast<Uint32>(play.size() * sizeof(int16_t)));
    SDL_UnlockAudioDevice(id);
    return rc == 0;
}

}  // namespace platform
