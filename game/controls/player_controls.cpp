#include "game/controls/player_controls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "game/controls/control_settings.h"
#include "game/controls/controls_state.h"
#include "game/controls/joystick.h"
#include "game/controls/key_table.h"
#include "game/engine/game_state.h"
#include "game/frontend/data_folder.h"
#include "game/frontend/dialog_controls.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/shell_command.h"

namespace vindrel {

namespace {

constexpr const char* kArrowNames[4] = {"Left Arrow", "Right Arrow", "Up Arrow", "Down Arrow"};
constexpr int16_t kArrowCodes[4] = {37, 39, 38, 40};

QString selectedName(const QComboBox* list) {
    return list->currentIndex() < 0 ? QString() : list->currentText();
}

}  // namespace

player_controls::player_controls(QWidget* parent) : platform::Form(parent) {
    setCaption(QStringLiteral("Vindrel- Player Controls"));
    useDialogLook(*this, true);
    setTwips(0, 0, 6030, 5460);

    instructionsFrame = makeFrame(this, QStringLiteral("Instructions"), 240, 120, 5655, 1695);
    instructions[0] = makeWrappedLabel(
        instructionsFrame,
        QStringLiteral("To change the keyboard settings used to control the car, click the "
                       "arrows next to the settings you want to change."),
        240, 240, 4695, 495);
    instructions[1] = makeWrappedLabel(
        instructionsFrame,
        QStringLiteral(
            "To control the Car with a joystick, select the Joystick Control check box."),
        240, 720, 4815, 495);
    instructions[2] =
        makeWrappedLabel(instructionsFrame,
                         QStringLiteral("To restore the original player controls, click Default."),
                         240, 1200, 4455, 255);

    optionsFrame = makeFrame(this, QStringLiteral("Control Options"), 360, 1920, 4095, 3135);
    Check1 = makeCheckBox(optionsFrame, QStringLiteral("Joystick Control"), 480, 360, 1575, 255);
    Command1 =
        makeButton(optionsFrame, QStringLiteral("&Calibrate Joystick"), 2280, 240, 1455, 495);
    keyboardFrame =
        makeFrame(optionsFrame, QStringLiteral("Keyboard Settings"), 480, 720, 3255, 2055);
    static const char* const kCaptions[4] = {"Car &Left", "Car &Right", "Car &Up", "Car &Down"};
    for (int k = 0; k < 4; ++k) {
        keyLabels[k] = makeBoldLabel(keyboardFrame, QString::fromLatin1(kCaptions[k]), 240,
                                     380 + 360 * k, 855, 255);
        Combo1[k] = makeDropDownList(keyboardFrame, 1080, 360 + 360 * k, 1815, 315);
        keyLabels[k]->setBuddy(Combo1[k]);
    }

    Command2 = makeButton(this, QStringLiteral("&Ok"), 4680, 2040, 1215, 495);
    Command3 = makeButton(this, QStringLiteral("Cancel"), 4680, 2640, 1215, 495);
    Command4 = makeButton(this, QStringLiteral("&Default"), 4680, 3240, 1215, 495);
    setCancelButton(Command3);

    // The box's Click runs for every change of its state, by the player or by
    // the dialog's own code, and not for a state it already has.
    connect(Check1, &QCheckBox::stateChanged, this, [this] { Check1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

void player_controls::Form_Load() {
    centre();
    for (QComboBox* list : Combo1) {
        list->clear();
        for (const KeyName& row : KeyNameTable)
            list->addItem(QString::fromLatin1(row.name.data(), static_cast<int>(row.name.size())));
        list->setCurrentIndex(-1);
    }
    const std::string path = controlFilePath();
    // Only whether the file holds anything: its record is read by LoadControls.
    const auto bytes = !DataFolder.empty() && platform::fileExists(path)
                           ? platform::readFileHead(path, kControlRecordLength)
                           : std::nullopt;
    if (bytes && !bytes->empty()) {
        LoadControls();
        const std::array<std::string, 4> stored = {
            trimKeyName(ControlSettings.CarLeftKey), trimKeyName(ControlSettings.CarRightKey),
            trimKeyName(ControlSettings.CarUpKey), trimKeyName(ControlSettings.CarDownKey)};
        for (int d = 0; d < Combo1[0]->count(); ++d)
            for (int k = 0; k < 4; ++k)
                if (Combo1[k]->itemText(d).toStdString() == stored[k])
                    Combo1[k]->setCurrentIndex(d);
        // A stored name that is no key (a damaged file) steers with the key in
        // effect for its direction, the arrow the start-up gave it unless an
        // OK since chose another: that key is shown, so that OK works at once.
        for (int k = 0; k < 4; ++k) {
            if (Combo1[k]->currentIndex() >= 0) continue;
            for (size_t d = 0; d < KeyNameTable.size(); ++d)
                if (KeyNameTable[d].code == KeyCodes[k])
                    Combo1[k]->setCurrentIndex(static_cast<int>(d));
        }
        Check1->setChecked(ControlSettings.JoystickSwitch != 0);
    } else {
        // The four arrows stand 7th to 4th from the end of the table.
        for (int k = 0; k < 4; ++k) Combo1[k]->setCurrentIndex(Combo1[k]->count() - 7 + k);
        Check1->setChecked(false);
    }
}

void player_controls::Check1_Click() {
    // At once, whichever button closes the dialog later.
    JoystickEnabled = Check1->isChecked() ? kOn : 0;
}

void player_controls::Command1_Click() {
    // A missing or broken check program starts nothing; the maxima are read
    // all the same.
    platform::Shell(kJoystickAppletCommand, platform::vbMinimizedFocus);
    ReadJoystickMaxima();
}

void player_controls::Command2_Click() {
    std::array<int, 4> pos{};
    for (int k = 0; k < 4; ++k) pos[k] = Combo1[k]->currentIndex();
    // Left against Right, Up, Down; Right against Up, Down; Up against Down.
    bool same = false;
    for (int a = 0; a < 4 && !same; ++a)
        for (int b = a + 1; b < 4 && !same; ++b) same = pos[a] == pos[b];
    if (same) {
        platform::MsgBox(QStringLiteral("You've chosen the same key for multiple functions\r"
                                        "Please make another choice"),
                         platform::vbOKOnly, QStringLiteral("Vindrel"));
        return;
    }
    // The codes change only once the choice is accepted. A list left without
    // a selection (none after a load) saves a blank name and steers with its
    // direction's arrow, as the next start reads such a file.
    std::array<std::string, 4> names;
    for (int k = 0; k < 4; ++k) {
        names[k] = selectedName(Combo1[k]).toStdString();
        const auto code = keyCodeForName(names[k]);
        KeyCodes[k] = code ? *code : kArrowCodes[k];
    }
    SaveControls(names[0], names[1], names[2], names[3], JoystickEnabled);
    unload();
}

void player_controls::Command3_Click() {
    unload();
}

void player_controls::Command4_Click() {
    for (int i = 0; i < Combo1[0]->count(); ++i) {
        const QString entry = Combo1[0]->itemText(i);
        for (int k = 0; k < 4; ++k)
            if (entry == QLatin1String(kArrowNames[k])) Combo1[k]->setCurrentIndex(i);
    }
    Check1->setChecked(false);
}

void player_controls::unload() {
    unloaded_ = true;
    hide();
}

void player_controls::closeEvent(QCloseEvent* e) {
    // The close box cancels.
    if (!unloaded_) unload();
    e->accept();
}

void showPlayerControls(QWidget* parent) {
    player_controls dialog(parent);
    dialog.Form_Load();
    platform::showModal(dialog);
}

}  // namespace vindrel
