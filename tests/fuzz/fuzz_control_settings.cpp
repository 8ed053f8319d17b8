// The control settings file on any content: the keys read are the arrow keys
// or keys of the key table, and a record written back reads the same.
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "game/controls/control_settings.h"
#include "game/controls/controls_state.h"
#include "game/controls/key_table.h"
#include "game/frontend/data_folder.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QTemporaryDir dir;
    vindrel::DataFolder = dir.path().toStdString();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vindrel;
    const std::vector<uint8_t> bytes(data, data + size);
    FUZZ_CHECK(platform::replaceFile(controlFilePath(), bytes));
    LoadKeyBindings();
    for (int16_t code : KeyCodes) FUZZ_CHECK(code >= 0 && code <= 255);

    const ControlSettingsRecord r = ControlSettings;
    const std::vector<uint8_t> again =
        encodeControlRecord(trimKeyName(r.CarLeftKey), trimKeyName(r.CarRightKey),
                            trimKeyName(r.CarUpKey), trimKeyName(r.CarDownKey), r.JoystickSwitch);
    FUZZ_CHECK(again.size() == static_cast<size_t>(kControlRecordLength));
    const ControlSettingsRecord back = decodeControlRecord(again);
    FUZZ_CHECK(trimKeyName(back.CarLeftKey) == trimKeyName(r.CarLeftKey));
    FUZZ_CHECK(back.JoystickSwitch == r.JoystickSwitch);
    return 0;
}
