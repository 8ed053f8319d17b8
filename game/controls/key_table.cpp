/*
 * Maps the key names the controls dialog shows to virtual-key codes, and looks a name up by exact
 * match.
 */
#include "key_table.h"

namespace vindrel {

// Letters and digits carry their upper-case ASCII values as codes. No name appears twice, so a
// lookup has only one possible row.
const std::array<KeyName, 57> KeyNameTable = {{
    {"A", 65},         {"B", 66},          {"C", 67},          {"D", 68},
    {"E", 69},         {"F", 70},          {"G", 71},          {"H", 72},
    {"I", 73},         {"J", 74},          {"K", 75},          {"L", 76},
    {"M", 77},         {"N", 78},          {"O", 79},          {"P", 80},
    {"Q", 81},         {"R", 82},          {"S", 83},          {"T", 84},
    {"U", 85},         {"V", 86},          {"W", 87},          {"X", 88},
    {"Y", 89},         {"Z", 90},          {"0", 48},          {"1", 49},
    {"2", 50},         {"3", 51},          {"4", 52},          {"5", 53},
    {"6", 54},         {"7", 55},          {"8", 56},          {"9", 57},
    {"Numpad 0", 96},  {"Numpad 1", 97},   {"Numpad 2", 98},   {"Numpad 3", 99},
    {"Numpad 4", 100}, {"Numpad 5", 101},  {"Numpad 6", 102},  {"Numpad 7", 103},
    {"Numpad 8", 104}, {"Numpad 9", 105},  {"Spacebar", 32},   {"Enter", 13},
    {"Tab", 9},        {"Shift", 16},      {"Left Arrow", 37}, {"Right Arrow", 39},
    {"Up Arrow", 38},  {"Down Arrow", 40}, {"Insert", 45},     {"Delete", 46},
    {"End", 35},
}};

// Linear scan in table order, stopping at the first equal name. For example, "Enter" gives 13,
// while "enter" or " Enter" give nothing.
std::optional<int16_t> keyCodeForName(std::string_view name) {
    for (const KeyName& row : KeyNameTable)
        if (row.name == name) return row.code;
    return std::nullopt;
}

}  // namespace vindrel
