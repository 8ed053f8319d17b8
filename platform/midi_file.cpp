/*
 * Validates a Standard MIDI File before playback: the header is checked, then each track chunk,
 * bounded by its announced length, is walked event by event, with readVarLen reading delta times
 * and lengths. Each read is checked against its chunk's end first, so a short or lying file is
 * rejected instead of read past.
 */
#include "midi_file.h"

#include <cstring>

namespace platform {

namespace {

uint32_t big32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

uint16_t big16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// A variable-length quantity of at most four bytes, inside [pos, end).
bool readVarLen(const uint8_t* data, size_t& pos, size_t end, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos >= end) return false;
        const uint8_t b = data[pos++];
        // Seven bits per byte, high bit means more follows: 0x81 0x00 gives 128.
        value = (value << 7) | (b & 0x7F);
        if ((b & 0x80) == 0) return true;
    }
    // A fourth byte still flagged as continued makes the quantity too long.
    return false;
}

bool trackIsWellFormed(const uint8_t* data, size_t pos, size_t end) {
    uint8_t running = 0;  // the last channel status, 0 when none may be reused
    while (pos < end) {
        uint32_t delta = 0;
        if (!readVarLen(data, pos, end, delta)) return false;
        // A delta time must be followed by an event.
        if (pos >= end) return false;
        uint8_t status = data[pos];
        if (status < 0x80) {
            // A data byte with no channel status before it cannot reuse one.
            if (running == 0) return false;
            status = running;
        } else {
            ++pos;
        }
        if (status < 0xF0) {
            running = status;
            // Program change (0xC0) and channel pressure (0xD0) carry one data byte; other channel
            // messages carry two.
            const size_t dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            if (end - pos < dataBytes) return false;
            for (size_t i = 0; i < dataBytes; ++i)
                if (data[pos++] >= 0x80) return false;
            continue;
        }
        // System-exclusive and meta events cancel running status.
        running = 0;
        if (status == 0xF0 || status == 0xF7) {
            uint32_t length = 0;
            if (!readVarLen(data, pos, end, length) || length > end - pos) return false;
            pos += length;
            continue;
        }
        if (status != 0xFF) return false;  // no real-time or common messages in a file
        if (pos >= end) return false;
        const uint8_t type = data[pos++];
        if (type >= 0x80) return false;
        uint32_t length = 0;
        if (!readVarLen(data, pos, end, length) || length > end - pos) return false;
        // A zero-length end of track is accepted only as the chunk's final bytes.
        if (type == 0x2F) return length == 0 && pos == end;  // the end of track ends the chunk
        if (type == 0x51) {
            if (length != 3) return false;
            // The length check above keeps these three reads inside the chunk.
            if ((data[pos] | data[pos + 1] | data[pos + 2]) == 0) return false;
        }
        pos += length;
    }
    return false;  // no end of track
}

}  // namespace

bool isWellFormedMidi(const std::vector<uint8_t>& bytes) {
    const size_t size = bytes.size();
    const uint8_t* data = bytes.data();
    if (size < 14 || size > kMostSongBytes || std::memcmp(data, "MThd", 4) != 0) return false;
    const uint32_t headerLength = big32(data + 4);
    // size is at least 14 here, so size - 8 cannot wrap.
    if (headerLength < 6 || headerLength > size - 8) return false;
    const uint16_t format = big16(data + 8);
    const uint16_t tracks = big16(data + 10);
    const uint16_t division = big16(data + 12);
    if (format > 2 || tracks == 0 || (format == 0 && tracks != 1)) return false;
    // Time-code divisions are not played; a zero division has no tick length.
    if (division == 0 || (division & 0x8000) != 0) return false;

    size_t pos = 8 + headerLength;
    for (uint16_t t = 0; t < tracks; ++t) {
        if (size - pos < 8 || std::memcmp(data + pos, "MTrk", 4) != 0) return false;
        const uint32_t length = big32(data + pos + 4);
        pos += 8;
        if (length > size - pos) return false;
        if (!trackIsWellFormed(data, pos, pos + length)) return false;
        pos += length;
    }
    // Bytes left after the last track make the file fail.
    return pos == size;
}

}  // namespace platform
