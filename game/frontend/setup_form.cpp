#include "game/frontend/setup_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>

#include "game/controls/player_controls.h"
#include "game/engine/game_state.h"
#include "game/engine/main_screen.h"
#include "game/frontend/dialog_controls.h"
#include "game/sound/sound.h"
#include "platform/files.h"
#include "platform/modal.h"

namespace vindrel {

namespace {
constexpr int kClientWidthTwips = 2430;
constexpr int kClientHeightTwips = 3480;
}  // namespace

setup_form::setup_form(QWidget* parent) : platform::Form(parent) {
    setCaption(QStringLiteral("Game Options"));
    useDialogLook(*this, false);
    // The design size is the client area, as for the cheat dialog: taken as
    // the outer size it would leave OK's lower edge outside the window.
    resizeClientTwips(kClientWidthTwips, kClientHeightTwips);

    musicFrame = makeFrame(this, QStringLiteral("Music"), 480, 120, 1335, 615);
    music_status = makeCheckBox(musicFrame, QStringLiteral("Enabled"), 240, 240, 975, 255);
    soundFrame = makeFrame(this, QStringLiteral("Sound"), 480, 840, 1335, 615);
    sound_status = makeCheckBox(soundFrame, QStringLiteral("Enabled"), 240, 240, 975, 255);
    Command2 = makeButton(this, QStringLiteral("Player Controls"), 480, 1680, 1335, 495);
    Command1 = makeButton(this, QStringLiteral("OK"), 480, 2640, 1335, 495);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void setup_form::Form_Load() {
    centre();
    // The switches as they work, combined with whether sound is there at all.
    music_status->setChecked(MusicEnabled != 0 && SoundAvailable != 0);
    sound_status->setChecked(SoundEnabled != 0 && SoundAvailable != 0);
}

void setup_form::Command2_Click() {
    showPlayerControls(this);
}

void setup_form::Command1_Click() {
    if (music_status->isChecked()) {
        MusicEnabled = kOn;
        // Before the first game the level is 0, whose empty name gives the
        // title song; the song always starts again from its beginning.
        const int level = game.CurrentLevel;
        const std::string levelFile =
            level >= 0 && level <= kLastLevel ? LevelTable[level].FileName : std::string();
        PlaySong(platform::joinPath(platform::appPath(), LevelSongFile(levelFile)), 0);
    } else {
        MusicEnabled = 0;
        dws_MClear();
    }
    if (sound_status->isChecked()) {
        SoundEnabled = kOn;
    } else {
        SoundEnabled = 0;
        dws_DClear();
    }
    unloaded_ = true;
    hide();
}

void setup_form::closeEvent(QCloseEvent* e) {
    // No control box: OK is the only way out.
    if (unloaded_)
        e->accept();
    else
        e->ignore();
}

void showOptionsDialog(QWidget* parent) {
    setup_form dialog(parent);
    dialog.Form_Load();
    platform::showModal(dialog);
}

}  // namespace vindrel
