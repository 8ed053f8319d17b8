// The song compiler on any source: it ends with a song or a SongError, and a
// song it writes passes the toolkit's check of a MIDI file.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "midic.h"
#include "platform/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const midic::Song song = midic::parseSong(text);
        const std::vector<uint8_t> file = midic::midiFile(song);
        if (file.size() <= platform::kMostSongBytes) FUZZ_CHECK(platform::isWellFormedMidi(file));
    } catch (const midic::SongError&) {
    }
    return 0;
}
