#pragma once
// The shape of a Standard MIDI File, checked before a song reaches the
// mixer: its synthesiser trusts the chunk and event lengths, and a song cut
// short or with lengths that run past its end makes it spin for good.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Songs are a few kilobytes; anything much larger is not one of ours.
inline constexpr size_t kMostSongBytes = 1024 * 1024;

// True for a whole, well-formed Standard MIDI File: an "MThd" header of at
// least 6 bytes (format 0, 1 or 2, at least one track, a non-zero
// ticks-per-quarter division), followed by exactly the announced number of
// "MTrk" chunks whose lengths add up to the file's size. Every event of a
// track lies inside its chunk: delta times of at most four bytes, channel
// messages with data bytes below 0x80, running status only after a channel
// status, system-exclusive and meta events whose lengths fit, a set-tempo
// event of three bytes and a non-zero tempo, and an end of track as the
// chunk's last event and only there.
bool isWellFormedMidi(const std::vector<uint8_t>& bytes);

}  // namespace platform
