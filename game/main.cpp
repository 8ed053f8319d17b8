// The game's entry: the steps of the start-up that the playing screen needs,
// in their order, then the playing screen itself.

#include <QApplication>

#include "game/controls/control_settings.h"
#include "game/controls/controls_hooks.h"
#include "game/engine/engine_hooks.h"
#include "game/engine/main_screen.h"
#include "game/frontend/cheat_code_form.h"
#include "game/frontend/data_folder.h"
#include "game/sound/sound.h"
#include "platform/files.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::closeOnTerminationSignals();
    using namespace vindrel;
    installControlsHooks();

    InitWaveTable();
    OpenSound();
    for (int i = 1; i <= 9; ++i)
        SoundIds[i] = dwsLoadWave(platform::joinPath(platform::appPath(), kEffectFiles[i]));
    sprite_form().load();
    callHook(hooks.DetectJoystick);
    MakeDataFolder();
    LoadKeyBindings();
    installCheatCodeHooks();

    Main_Screen screen;
    screen.Form_Load();
    screen.show();
    return app.exec();
}
