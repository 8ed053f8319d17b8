/*
 * Builds WAV bytes in memory and gives each sound test a fresh start: the toolkit's test state
 * reset, an empty wave table, no sound ids, all three switches off and a scratch folder. Message
 * boxes are recorded and answered with OK, and toolkit calls are traced into a list, so tests act
 * first and then inspect what was shown and called. Tests write their files into the folder
 * through writeFile. TearDown frees the wave buffers still in the table and clears the box handler
 * and the allocation limit.
 */
#pragma once
// Shared helpers of the sound tests: WAV and MIDI bytes built in memory, a
// scratch folder, message boxes answered and recorded, and a clean sound
// layer and toolkit for every test.

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "game/sound/sound.h"
#include "platform/files.h"
#include "platform/memory_block.h"
#include "platform/msgbox.h"

namespace soundfixture {

// Little-endian, low byte first; put32 writes the low half first, so 0x12345678 becomes 78 56 34
// 12.
inline void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
inline void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

// A RIFF WAVE file; `samples` are written as 8-bit or 16-bit little-endian.
inline std::vector<uint8_t> makeWav(uint16_t channels, uint32_t rate, uint16_t bits,
                                    const std::vector<int>& samples, uint16_t format = 1) {
    std::vector<uint8_t> data;
    for (int s : samples) {
        // 8-bit samples keep only the low byte of s; widths other than 8 and 16 write bits/8 bytes
        // of s, low byte first.
        if (bits == 8)
            data.push_back(static_cast<uint8_t>(s));
        else if (bits == 16)
            put16(data, static_cast<uint16_t>(s));
        else
            for (int b = 0; b < bits / 8; ++b) data.push_back(static_cast<uint8_t>(s >> (8 * b)));
    }
    std::vector<uint8_t> w = {'R', 'I', 'F', 'F'};
    // The 36 counts "WAVE", the 24-byte fmt chunk and the data chunk's 8-byte header.
    put32(w, static_cast<uint32_t>(36 + data.size()));
    for (char c : std::string("WAVEfmt ")) w.push_back(static_cast<uint8_t>(c));
    put32(w, 16);
    put16(w, format);
    put16(w, channels);
    put32(w, rate);
    // Byte rate and block align; for toneWav's 16-bit mono at 22050 Hz they come to 44100 and 2.
    put32(w, rate * channels * bits / 8);
    put16(w, channels * bits / 8);
    put16(w, bits);
    for (char c : std::string("data")) w.push_back(static_cast<uint8_t>(c));
    put32(w, static_cast<uint32_t>(data.size()));
    w.insert(w.end(), data.begin(), data.end());
    return w;
}

// A loud square wave, 16-bit mono at 22050 Hz, `ms` milliseconds long.
inline std::vector<uint8_t> toneWav(int ms) {
    std::vector<int> s;
    // The sign flips every 25 samples, a 50-sample period or 441 Hz; 200 ms gives 22050 * 200 /
    // 1000 = 4410 samples.
    for (int i = 0; i < 22050 * ms / 1000; ++i) s.push_back((i / 25) % 2 ? 12000 : -12000);
    return makeWav(1, 22050, 16, s);
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::soundtest::reset();
        vindrel::InitWaveTable();
        vindrel::SoundIds = {};
        vindrel::SoundEnabled = vindrel::MusicEnabled = vindrel::SoundAvailable = 0;
        platform::setMsgBoxHandler([this](const platform::MsgBoxRequest& r) {
            boxes.push_back(r);
            return static_cast<int>(platform::vbOK);
        });
        platform::soundtest::setTrace([this](std::string_view r) { calls.emplace_back(r); });
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        // Every slot's buffer is freed here, which lets a test end with waves still loaded, or
        // with WavesLoaded forced out of step with the table.
        platform::soundtest::reset();
        for (size_t s = 0; s < vindrel::WaveTable.size(); ++s)
            platform::GlobalFree(vindrel::WaveTable[s].Data);
        vindrel::InitWaveTable();
        platform::setMsgBoxHandler({});
        platform::setGlobalAllocLimitForTesting(0);
    }

    std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        // Creates any parent folders the name implies, so a name with subfolders still gets
        // written.
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::vector<platform::MsgBoxRequest> boxes;
    std::vector<std::string> calls;
    QTemporaryDir dir;
};

}  // namespace soundfixture
