#include "control_settings.h"

#include <QString>
#include <array>

#include "controls_state.h"
#include "game/frontend/data_folder.h"
#include "key_table.h"
#include "platform/files.h"
#include "platform/msgbox.h"

namespace vindrel {

ControlSettingsRecord ControlSettings;

std::string controlFilePath() {
    return platform::joinPath(DataFolder, "\\control.sav");
}

std::vector<uint8_t> encodeControlRecord(const std::string& carLeftKey,
                                         const std::string& carRightKey,
                                         const std::string& carUpKey, const std::string& carDownKey,
                                         int16_t joystickSwitch) {
    platform::RecordWriter w;
    w.text(carLeftKey, kKeyNameWidth);
    w.text(carRightKey, kKeyNameWidth);
    w.text(carUpKey, kKeyNameWidth);
    w.text(carDownKey, kKeyNameWidth);
    w.i16(joystickSwitch);
    return w.bytes();
}

ControlSettingsRecord decodeControlRecord(const std::vector<uint8_t>& bytes) {
    // The reader yields zeros past the end, which is the cleared record's content.
    platform::RecordReader r(bytes);
    ControlSettingsRecord rec;
    rec.CarLeftKey = r.text(kKeyNameWidth);
    rec.CarRightKey = r.text(kKeyNameWidth);
    rec.CarUpKey = r.text(kKeyNameWidth);
    rec.CarDownKey = r.text(kKeyNameWidth);
    rec.JoystickSwitch = r.i16();
    return rec;
}

void LoadControls() {
    // No data folder: nothing is read or created anywhere else instead.
    if (DataFolder.empty()) {
        ControlSettings = decodeControlRecord({});
        return;
    }
    const std::string path = controlFilePath();
    // Opening the record file creates it, empty, when it is missing: writing an
    // empty record does just that. An existing file is never written here.
    if (!platform::fileExists(path)) platform::replaceFile(path, {});
    // Record 1, or as much of it as a shorter file holds, the rest as cleared.
    platform::ReadResult read = platform::readFileBounded(path, kControlRecordLength);
    if (read.status == platform::ReadStatus::Unreadable)
        // Not damaged: left as it is, and read again at the next start.
        platform::MsgBox(QString("The player controls file %1 cannot be read.\r"
                                 "The car is steered with the arrow keys.")
                             .arg(QString::fromStdString(path)),
                         platform::vbOKOnly | platform::vbExclamation, "Vindrel");
    ControlSettings = decodeControlRecord(
        read.status == platform::ReadStatus::Ok ? read.bytes : std::vector<uint8_t>{});
}

bool SaveControls(const std::string& carLeftKey, const std::string& carRightKey,
                  const std::string& carUpKey, const std::string& carDownKey,
                  int16_t joystickSwitch) {
    // No data folder, as the start-up said: the keys live until the game ends.
    if (DataFolder.empty()) return false;
    const std::string path = controlFilePath();
    const auto record =
        encodeControlRecord(carLeftKey, carRightKey, carUpKey, carDownKey, joystickSwitch);
    // Written whole beside the old file and renamed over it: never half
    // written, and a link in its place is never followed.
    if (platform::replaceRecord(path, 1, record)) return true;
    platform::MsgBox(QString("The player controls could not be saved in %1.\r"
                             "The keys you chose work until you leave the game.")
                         .arg(QString::fromStdString(path)),
                     platform::vbOKOnly | platform::vbExclamation, "Vindrel");
    return false;
}

std::string trimKeyName(const std::string& stored) {
    const auto first = stored.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = stored.find_last_not_of(' ');
    return stored.substr(first, last - first + 1);
}

void LoadKeyBindings() {
    KeyCodes = {37, 39, 38, 40};
    LoadControls();
    const std::array<std::string, 4> names = {
        trimKeyName(ControlSettings.CarLeftKey), trimKeyName(ControlSettings.CarRightKey),
        trimKeyName(ControlSettings.CarUpKey), trimKeyName(ControlSettings.CarDownKey)};
    if (ControlSettings.JoystickSwitch != 0) JoystickEnabled = -1;
    for (size_t k = 0; k < names.size(); ++k)
        if (auto code = keyCodeForName(names[k])) KeyCodes[k] = *code;
}

}  // namespace vindrel
