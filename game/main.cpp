// The game's entry: the hooks of the parts the engine calls, then the title
// window, whose load runs the whole start-up, then the event loop. The title
// menu opens the playing screen.

#include <QAccessible>
#include <QApplication>

#include "game/controls/controls_hooks.h"
#include "game/frontend/about_box.h"
#include "game/frontend/cheat_code_form.h"
#include "game/frontend/high_score_hooks.h"
#include "game/frontend/intro_form.h"
#include "platform/font_database.h"
#include "platform/picture_preloader.h"
#include "platform/signals.h"
#include "platform/sound_toolkit.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Decodes the start-up's pictures while the windows are built; gone before app.
    platform::PicturePreloader pictures(vindrel::startupPictures());
    platform::readFontDatabaseAhead();
    // The sound libraries opened, the device and the joysticks probed while
    // the title window is built: its load is their first user.
    platform::startSoundAhead();
    // Accessibility starts with the first widget that names itself (a label
    // given its text) and connects to the session bus: started here, it does
    // so while the sound libraries open instead of inside the title window.
    QAccessible::isActive();
    platform::closeOnTerminationSignals();
    using namespace vindrel;
    installControlsHooks();
    installCheatCodeHooks();
    installHighScoreHooks();
    installFrontDoorHooks();

    // Frees itself when START GAME or EXIT GAME unloads it.
    auto* intro = new Intro_form;
    intro->Form_Load();
    intro->show();
    return app.exec();
}
