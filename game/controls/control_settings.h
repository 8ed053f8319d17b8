#pragma once
// The control settings file "\control.sav" in the data folder: the four
// steering keys, stored by the names the player-controls dialog shows, and the
// joystick switch. One record of 162 bytes: four names of 40 characters,
// left-aligned and padded with spaces, then the switch (16-bit, -1 on, 0 off).

#include <cstdint>
#include <string>
#include <vector>

namespace vindrel {

constexpr int kControlRecordLength = 162;
constexpr int kKeyNameWidth = 40;

struct ControlSettingsRecord {
    // Exactly 40 characters each, as stored (a cleared record holds zero bytes).
    std::string CarLeftKey = std::string(kKeyNameWidth, '\0');
    std::string CarRightKey = std::string(kKeyNameWidth, '\0');
    std::string CarUpKey = std::string(kKeyNameWidth, '\0');
    std::string CarDownKey = std::string(kKeyNameWidth, '\0');
    // Any non-zero value means joystick steering on.
    int16_t JoystickSwitch = 0;
};

// The record as last read by LoadControls.
extern ControlSettingsRecord ControlSettings;

// The path of the file: DataFolder & "\control.sav".
std::string controlFilePath();

// The 162 bytes of a record; names longer than 40 characters are cut.
std::vector<uint8_t> encodeControlRecord(const std::string& carLeftKey,
                                         const std::string& carRightKey,
                                         const std::string& carUpKey, const std::string& carDownKey,
                                         int16_t joystickSwitch);
// Reads a record from the bytes given; bytes missing at the end read as zero.
ControlSettingsRecord decodeControlRecord(const std::vector<uint8_t>& bytes);

// Reads record 1 of the file into ControlSettings. A missing file is created
// empty; an empty file, or one that is no regular file, reads as the cleared
// record, and a short one as far as it goes. A file that cannot be read is
// left as it is, read as the cleared record, and named in a message box.
// Without a data folder the record is the cleared one and no file is touched.
void LoadControls();

// Writes the four names and the switch as record 1 of the file. Touches none
// of ControlSettings, KeyCodes or JoystickEnabled. When the file cannot be
// written, tells the player so in a message box and returns false: the keys
// already in memory go on working until the game ends. Without a data folder
// it writes nothing and returns false without a word (the start-up told).
bool SaveControls(const std::string& carLeftKey, const std::string& carRightKey,
                  const std::string& carUpKey, const std::string& carDownKey,
                  int16_t joystickSwitch);

// Start-up: KeyCodes back to the arrow keys, then each direction whose stored
// name is a key of KeyNameTable takes that key; a non-zero stored switch turns
// JoystickEnabled on (a zero one leaves it as it is).
void LoadKeyBindings();

// A stored name with leading and trailing spaces removed (spaces only).
std::string trimKeyName(const std::string& stored);

}  // namespace vindrel
