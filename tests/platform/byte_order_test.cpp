#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/byte_order.h"

using namespace platform;

namespace {

// A field, its bytes in the file (least significant first), and the value
// they stand for. Every byte is distinct and has its top bit set in some
// case, so a byte put in the wrong place or shifted short shows.
struct Field16 {
    std::array<uint8_t, 2> bytes;
    uint16_t value;
};
struct Field32 {
    std::array<uint8_t, 4> bytes;
    uint32_t value;
};

const Field16 kFields16[] = {
    {{0x00, 0x00}, 0x0000}, {{0x01, 0x00}, 0x0001}, {{0x00, 0x01}, 0x0100}, {{0x34, 0x12}, 0x1234},
    {{0xFF, 0x00}, 0x00FF}, {{0x00, 0xFF}, 0xFF00}, {{0xCD, 0xAB}, 0xABCD}, {{0xFF, 0xFF}, 0xFFFF},
};

const Field32 kFields32[] = {
    {{0x00, 0x00, 0x00, 0x00}, 0x00000000u}, {{0x01, 0x00, 0x00, 0x00}, 0x00000001u},
    {{0x00, 0x01, 0x00, 0x00}, 0x00000100u}, {{0x00, 0x00, 0x01, 0x00}, 0x00010000u},
    {{0x00, 0x00, 0x00, 0x01}, 0x01000000u}, {{0x78, 0x56, 0x34, 0x12}, 0x12345678u},
    {{0x00, 0x00, 0x00, 0x80}, 0x80000000u}, {{0x00, 0x00, 0xFF, 0x00}, 0x00FF0000u},
    {{0xEF, 0xCD, 0xAB, 0x89}, 0x89ABCDEFu}, {{0x00, 0xFF, 0xFF, 0xFF}, 0xFFFFFF00u},
    {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFFu},
};

}  // namespace

TEST(ByteOrder, SixteenBitFieldsReadAndWriteLeastSignificantByteFirst) {
    for (const Field16& f : kFields16) {
        SCOPED_TRACE(::testing::Message() << std::hex << "0x" << f.value);
        EXPECT_EQ(get16(f.bytes.data()), f.value);
        // Written between two guard bytes that must stay as they are.
        std::array<uint8_t, 4> out{0x5A, 0x5A, 0x5A, 0x5A};
        put16(out.data() + 1, f.value);
        EXPECT_EQ(out, (std::array<uint8_t, 4>{0x5A, f.bytes[0], f.bytes[1], 0x5A}));
        EXPECT_EQ(get16(out.data() + 1), f.value);
    }
}

TEST(ByteOrder, ThirtyTwoBitFieldsReadAndWriteLeastSignificantByteFirst) {
    for (const Field32& f : kFields32) {
        SCOPED_TRACE(::testing::Message() << std::hex << "0x" << f.value);
        EXPECT_EQ(get32(f.bytes.data()), f.value);
        std::array<uint8_t, 6> out{0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A};
        put32(out.data() + 1, f.value);
        EXPECT_EQ(out, (std::array<uint8_t, 6>{0x5A, f.bytes[0], f.bytes[1], f.bytes[2], f.bytes[3],
                                               0x5A}));
        EXPECT_EQ(get32(out.data() + 1), f.value);
    }
}
