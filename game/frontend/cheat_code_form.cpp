// The cheat-code dialog: the six codes, the Enter key that acts as OK, and
// the hook that shows the dialog over the playing screen.

#include "game/frontend/cheat_code_form.h"

#include <QApplication>
#include <QCloseEvent>

#include "game/engine/engine_hooks.h"
#include "game/engine/main_screen.h"
#include "platform/clock.h"
#include "platform/command_button.h"
#include "platform/key_press.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/picture.h"
#include "platform/send_keys.h"

namespace vindrel {

namespace {

// Compared with the text trimmed and in upper case.
constexpr char kTankCode[] = "QWBRZL";
constexpr char kNuclearCode[] = "PXMOVIDYF";
constexpr char kSnailCode[] = "HJEBOQU";
constexpr char kJeepCode[] = "ZUFYOR";
// Compared with the start of the text as typed, in upper case.
constexpr char kLevelJumpPrefix[] = "MIVWAX";
constexpr char kExtraCarsPrefix[] = "DOLYK";

constexpr int16_t kSnailInterval = 140;
constexpr int16_t kFullTank = 109;
constexpr int kMaxCars = 9;

// The dialog's design size is its client area; the window adds its frame.
constexpr int kClientWidthTwips = 2505;
constexpr int kClientHeightTwips = 1590;

int px(int twips) {
    return twips / platform::kTwipsPerPixel;
}

// Leading and trailing spaces removed (only spaces, as the old Trim did).
QString trimSpaces(const QString& t) {
    qsizetype begin = 0, end = t.size();
    while (begin < end && t[begin] == QLatin1Char(' ')) ++begin;
    while (end > begin && t[end - 1] == QLatin1Char(' ')) --end;
    return t.mid(begin, end - begin);
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A part of the level jump: two decimal digits.
bool twoDigitNumber(QStringView part, int& value) {
    if (part.size() != 2 || !isDigit(part[0]) || !isDigit(part[1])) return false;
    value = (part[0].unicode() - u'0') * 10 + (part[1].unicode() - u'0');
    return true;
}

int16_t toggled(int16_t mode) {
    return static_cast<int16_t>(~mode);
}

int16_t speedClassOrKeep(int16_t interval, int16_t current) {
    switch (interval) {
        case 48:
            return 3;
        case 55:
            return 1;
        case 62:
            return 0;
        case 69:
            return 2;
        default:
            return current;
    }
}

// The playing screen that opened the dialog: the active window, or else the
// one that is loaded.
Main_Screen* playingScreen() {
    if (auto* s = qobject_cast<Main_Screen*>(QApplication::activeWindow())) return s;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<Main_Screen*>(w)) return s;
    return nullptr;
}

}  // namespace

CheatCode_Form::CheatCode_Form(Main_Screen& screen) : platform::Form(&screen), screen_(screen) {
    // Fixed dialog border, no control box, and owned by the playing screen,
    // which keeps it out of the taskbar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setCaption(QStringLiteral("You Cheater"));
    setBackColor(QApplication::palette().color(QPalette::Window));
    resizeClientTwips(kClientWidthTwips, kClientHeightTwips);

    CheatCode_Text = new QLineEdit(this);
    CheatCode_Text->setGeometry(px(240), px(120), px(1935), px(375));
    CheatCode_Text->setMaxLength(20);
    Command1 = new platform::CommandButton(QStringLiteral("OK"), this);
    Command1->setGeometry(px(600), px(600), px(1215), px(375));
    Command2 = new platform::CommandButton(QStringLiteral("Return"), this);
    Command2->setGeometry(px(600), px(1080), px(1215), px(375));
    setTabOrder(CheatCode_Text, Command1);
    setTabOrder(Command1, Command2);
    CheatCode_Text->setFocus();
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    setKeyPreview(true);
    new platform::KeyPressFilter(this, [this](int16_t& KeyAscii) { Form_KeyPress(KeyAscii); });
}

void CheatCode_Form::Form_Load() {
    centre();
}

void CheatCode_Form::Form_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii != 13) return;
    // Tab moves the focus from the text box to OK, and the Enter sent after
    // it presses OK; both arrive once this handler has returned.
    platform::SendKeys(QStringLiteral("{tab}"));
    KeyAscii = 0;
    platform::SendKeys(QStringLiteral("{enter}"));
}

void CheatCode_Form::Command1_Click() {
    const QString typed = CheatCode_Text->text();
    const QString code = trimSpaces(typed).toUpper();
    SpriteForm& sf = sprite_form();

    if (code == QLatin1String(kTankCode)) {
        game.TankMode = toggled(game.TankMode);
        message(game.TankMode != 0 ? "Tank Mode On" : "Tank Mode Off");
    } else if (code == QLatin1String(kNuclearCode)) {
        game.NuclearMode = toggled(game.NuclearMode);
        const bool on = game.NuclearMode != 0;
        message(on ? "Nuclear Mode On" : "Nuclear Mode Off");
        game.FuelLevel = kFullTank;
        if (on) screen_.Timer2.setEnabled(false);
        platform::BitBlt(*screen_.Panel3D1, 22, 338, 87, 4, sf.FUELBAR, 0, 0, platform::SRCCOPY);
        // Out of nuclear mode the fuel runs down at once, even while the game
        // stays paused.
        if (!on) screen_.Timer2.setEnabled(true);
    } else if (code == QLatin1String(kSnailCode)) {
        game.SnailMode = toggled(game.SnailMode);
        if (game.SnailMode != 0) {
            message("Snail Mode On");
            screen_.enemycar_timer.setInterval(kSnailInterval);
            game.EnemySpeedClass = 2;
        } else {
            message("Snail Mode Off");
            const LevelRecord& level = LevelTable[game.CurrentLevel];
            const int16_t stage = game.CurrentStage;
            if (stage >= 1 && stage <= 3) {
                const int16_t interval = stage == 1   ? level.Interval1
                                         : stage == 2 ? level.Interval2
                                                      : level.Interval3;
                screen_.enemycar_timer.setInterval(interval);
                game.EnemyInterval = interval;
            }
            game.EnemySpeedClass = speedClassOrKeep(game.EnemyInterval, game.EnemySpeedClass);
        }
    } else if (code == QLatin1String(kJeepCode)) {
        game.JeepMode = toggled(game.JeepMode);
        message(game.JeepMode != 0 ? "Jeep Mode On" : "Jeep Mode Off");
    } else if (typed.left(6).toUpper() == QLatin1String(kLevelJumpPrefix)) {
        levelJump(typed);
    } else if (typed.left(5).toUpper() == QLatin1String(kExtraCarsPrefix)) {
        extraCars(typed);
    }
}

void CheatCode_Form::levelJump(const QString& typed) {
    // Only the last four characters count: two of level, two of stage.
    const QString last4 = typed.right(4);
    int level = 0, stage = 0;
    if (!twoDigitNumber(QStringView(last4).left(2), level) ||
        !twoDigitNumber(QStringView(last4).mid(2), stage) || level < 1 || level > kLastLevel ||
        stage < 1 || stage > 3) {
        message("You are an idiot!");
        return;
    }
    screen_.stop_game();
    game.CurrentLevel = static_cast<int16_t>(level);
    game.CurrentStage = static_cast<int16_t>(stage);
    platform::DoEvents();
    game.DoubleScore = 0;
    game.FlagsTaken = 0;
    game.GameOver = 0;
    game.LevelPending = 0;
    // A crash still waiting for the game-state tick (or its explosion) would
    // make the level reader keep the old level's flag list: the jump drops it.
    game.CarCrashed = 0;
    screen_.Load_Level_Data();
    unload();
}

void CheatCode_Form::extraCars(const QString& typed) {
    const QChar last = typed.back();
    if (!isDigit(last)) {
        message("You are an idiot!");
        return;
    }
    int cars = game.CarsLeft + (last.unicode() - u'0');
    if (cars > kMaxCars) cars = kMaxCars;
    game.CarsLeft = static_cast<int16_t>(cars);
    screen_.car_label->setCaption(twoDigits(game.CarsLeft));
}

void CheatCode_Form::Command2_Click() {
    unload();
}

void CheatCode_Form::closeEvent(QCloseEvent* e) {
    // The window has no close box; a close from the window system unloads it
    // as Return does.
    e->accept();
    unloaded_ = true;
}

void CheatCode_Form::message(const char* text) {
    platform::MsgBox(QString::fromLatin1(text), platform::vbOKOnly, QStringLiteral("Vindrel"));
}

void CheatCode_Form::unload() {
    unloaded_ = true;
    hide();
}

void installCheatCodeHooks() {
    hooks.showCheatCodeForm = [] {
        Main_Screen* screen = playingScreen();
        if (!screen) return;
        CheatCode_Form form(*screen);
        form.Form_Load();
        platform::showModal(form);
    };
}

}  // namespace vindrel
