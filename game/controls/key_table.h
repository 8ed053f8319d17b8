#pragma once
// The keys a player can bind to the four steering directions: the names the
// player-controls dialog shows, in the order its lists show them, each with
// the virtual-key code the playing screen's key handler receives.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vindrel {

struct KeyName {
    std::string_view name;
    int16_t code;
};

// "A".."Z", "0".."9", "Numpad 0".."Numpad 9", then the named keys. The four
// arrow keys stand 7th to 4th from the end; the dialog's Default relies on it.
extern const std::array<KeyName, 57> KeyNameTable;

// The code of the row whose name equals `name` exactly (letter case counted,
// no spaces around it); nothing when no row matches.
std::optional<int16_t> keyCodeForName(std::string_view name);

}  // namespace vindrel
