#pragma once
// The Windows ANSI code page (1252), one byte a character, in which the old
// runtime wrote text to files and read it back. Bytes 0x80-0x9F hold letters
// and signs there (the euro sign, Š, Œ, Ÿ, curly quotes), not the control
// characters of Latin-1; five of them (0x81, 0x8D, 0x8F, 0x90, 0x9D) are
// left undefined.

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// The character of a byte. An undefined byte reads as the control character
// of the same number, as the old system's conversion read it.
char32_t ansiToUnicode(uint8_t b);
// The byte of a character, or nothing where the code page has none (the
// control characters 0x80-0x9F included).
std::optional<uint8_t> unicodeToAnsi(char32_t c);
QString fromAnsi(std::string_view bytes);

// The capital of a character one byte for one, as upper-casing did on the
// old system: its simple upper case where the code page holds it (š to Š,
// ÿ to Ÿ, à to À), the character itself where it does not (ß, µ, ƒ).
uint8_t ansiUpper(uint8_t b);

}  // namespace platform
