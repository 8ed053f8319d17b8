#!/usr/bin/env python3
"""Writes the seed wave files of fuzz_launcher_wave into its corpus folder
(beside the findings kept there):
rates from 1 Hz to 4 GHz, 1 to 65535 channels, every sample coding SDL
reads, and chunks that claim more than the file holds.

usage: launcher_wave_seeds.py [folder]   (default: corpus/fuzz_launcher_wave)
"""
import os
import struct
import sys


def chunk(fourcc, body, claimed=None):
    length = len(body) if claimed is None else claimed
    pad = b"\0" if len(body) % 2 else b""
    return fourcc + struct.pack("<I", length) + body + pad


def riff(chunks, claimed=None):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body) if claimed is None else claimed) + body


def fmt(tag, channels, rate, bits, align=None, extra=None):
    align = align if align is not None else max(1, channels * bits // 8)
    body = struct.pack("<HHIIHH", tag, channels, rate & 0xFFFFFFFF,
                       (rate * align) & 0xFFFFFFFF, align & 0xFFFF, bits)
    if extra is not None:
        body += struct.pack("<H", len(extra)) + extra
    return chunk(b"fmt ", body)


def samples(count, width=1):
    return bytes((128 + (i * 7) % 50) & 0xFF for i in range(count * width))


def pcm(rate, channels, bits, frames, data_claim=None, riff_claim=None):
    data = samples(frames, channels * bits // 8)
    return riff([fmt(1, channels, rate, bits), chunk(b"data", data, data_claim)], riff_claim)


def ms_adpcm(channels, rate, blocks):
    align = 256 * channels
    per_block = (align - 7 * channels) * 8 // (4 * channels) + 2
    coefs = [(256, 0), (512, -256), (0, 0), (192, 64), (240, 0), (460, -208), (392, -232)]
    extra = struct.pack("<HH", per_block, len(coefs))
    extra += b"".join(struct.pack("<hh", a, b) for a, b in coefs)
    data = b"".join(bytes([i % 7]) * channels + samples(align - channels)[: align - channels]
                    for i in range(blocks))
    return riff([fmt(2, channels, rate, 4, align, extra),
                 chunk(b"fact", struct.pack("<I", per_block * blocks)),
                 chunk(b"data", data)])


def ima_adpcm(channels, rate, blocks):
    align = 256 * channels
    per_block = (align - 4 * channels) * 8 // (4 * channels) + 1
    extra = struct.pack("<H", per_block)
    data = b"".join(samples(align) for _ in range(blocks))
    return riff([fmt(0x11, channels, rate, 4, align, extra), chunk(b"data", data)])


def extensible(channels, rate, bits, frames):
    guid_pcm = struct.pack("<IHH", 1, 0x0000, 0x0010) + bytes([0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])
    extra = struct.pack("<HI", bits, (1 << channels) - 1) + guid_pcm
    return riff([fmt(0xFFFE, channels, rate, bits, extra=extra),
                 chunk(b"data", samples(frames, channels * bits // 8))])


SEEDS = {
    # The low rates that once grew into gigabytes: 6,200 8-bit mono samples.
    "mono8_6200_at_1_hz.wav": pcm(1, 1, 8, 6200),
    "mono8_6200_at_2_hz.wav": pcm(2, 1, 8, 6200),
    "mono8_6200_at_10_hz.wav": pcm(10, 1, 8, 6200),
    "mono8_6200_at_100_hz.wav": pcm(100, 1, 8, 6200),
    "mono8_at_0_hz.wav": pcm(0, 1, 8, 100),
    "mono8_at_4294967295_hz.wav": pcm(0xFFFFFFFF, 1, 8, 100),
    "stereo16_at_44100_hz.wav": pcm(44100, 2, 16, 1000),
    "mono16_at_22050_hz.wav": pcm(22050, 1, 16, 2000),
    "eight_channels_at_4_mhz.wav": pcm(4000000, 8, 16, 400),
    "nine_channels.wav": pcm(22050, 9, 16, 100),
    "255_channels.wav": pcm(8000, 255, 8, 8),
    "65535_channels.wav": pcm(8000, 65535, 8, 0),
    "mono24_at_96000_hz.wav": pcm(96000, 1, 24, 500),
    "mono32_at_48000_hz.wav": pcm(48000, 1, 32, 500),
    "float32_stereo.wav": riff([fmt(3, 2, 48000, 32), chunk(b"data", samples(400, 8))]),
    "alaw.wav": riff([fmt(6, 1, 8000, 8), chunk(b"data", samples(800))]),
    "mulaw.wav": riff([fmt(7, 1, 8000, 8), chunk(b"data", samples(800))]),
    "ms_adpcm_stereo.wav": ms_adpcm(2, 22050, 4),
    "ms_adpcm_mono_at_1_hz.wav": ms_adpcm(1, 1, 4),
    "ima_adpcm_mono.wav": ima_adpcm(1, 11025, 4),
    "ima_adpcm_stereo_at_2_hz.wav": ima_adpcm(2, 2, 3),
    "extensible_pcm_quad.wav": extensible(4, 44100, 16, 300),
    # Chunks that claim more than the file holds.
    "data_claims_4_gb.wav": pcm(22050, 1, 16, 500, data_claim=0xFFFFFF00),
    "riff_claims_4_gb.wav": pcm(22050, 1, 16, 500, riff_claim=0xFFFFFFF0),
    "fmt_claims_4_gb.wav": riff([chunk(b"fmt ", struct.pack("<HHIIHH", 1, 1, 8000, 8000, 1, 8),
                                       0xFFFFFFF0), chunk(b"data", samples(300))]),
    "odd_list_chunk_before_data.wav": riff([fmt(1, 1, 8000, 8), chunk(b"LIST", b"INFOabc"),
                                            chunk(b"data", samples(301))]),
    "wave_only_data_claims_4_gb.wav": pcm(8000, 1, 8, 300, data_claim=0xFF000320)[8:],
    "data_before_fmt.wav": riff([chunk(b"data", samples(300)), fmt(1, 1, 8000, 8)]),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "corpus", "fuzz_launcher_wave")
    os.makedirs(folder, exist_ok=True)
    for name, data in sorted(SEEDS.items()):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
