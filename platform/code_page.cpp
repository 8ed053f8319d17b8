/*
 * Converts between code-page bytes and characters through one table for bytes 0x80-0x9F. Every
 * other byte maps to the character of the same number. Upper-casing goes to Unicode and back,
 * keeping the original byte when the capital has no byte.
 */
#include "code_page.h"

#include <QChar>
#include <array>

namespace platform {

namespace {

// 0x80-0x9F; zero where the code page leaves the byte undefined.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

}  // namespace

char32_t ansiToUnicode(uint8_t b) {
    if (b < 0x80 || b >= 0xA0) return b;
    const char16_t c = kHigh[b - 0x80];
    return c ? c : b;
}

// Characters outside the direct ranges are searched in the table. A zero entry never matches, so
// an undefined byte is never produced.
std::optional<uint8_t> unicodeToAnsi(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<uint8_t>(c);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] != 0 && kHigh[i] == c) return static_cast<uint8_t>(0x80 + i);
    return std::nullopt;
}

QString fromAnsi(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char b : bytes)
        out.append(QChar(static_cast<char16_t>(ansiToUnicode(static_cast<uint8_t>(b)))));
    return out;
}

uint8_t ansiUpper(uint8_t b) {
    const char32_t upper = QChar::toUpper(ansiToUnicode(b));
    return unicodeToAnsi(upper).value_or(b);
}

}  // namespace platform
