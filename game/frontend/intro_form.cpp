// The title window: the start-up sequence in its load, the hover caption and
// the three menu entries.

#include "game/frontend/intro_form.h"

#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

#include "assets/art/art_names.h"
#include "game/controls/control_settings.h"
#include "game/engine/engine_hooks.h"
#include "game/engine/game_state.h"
#include "game/engine/main_screen.h"
#include "game/engine/picture_stores.h"
#include "game/frontend/about_box.h"
#include "game/frontend/data_folder.h"
#include "game/sound/sound.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/picture_preloader.h"
#include "platform/program.h"

namespace vindrel {

namespace {

// Never freed by the game: the process ends from the playing screen's unload,
// and a window must not outlive the application object in a static's
// destructor.
Main_Screen*& screenHolder() {
    static Main_Screen* s = nullptr;
    return s;
}

QImage art(std::string_view name) {
    return platform::loadPicture(art::resourcePath(name));
}

int px(int twips) {
    return twips / platform::kTwipsPerPixel;
}

platform::ImageControl* hotSpot(QWidget* parent, const TwipsRect& r) {
    auto* spot =
        new platform::ImageControl(parent, px(r.left), px(r.top), px(r.width), px(r.height));
    spot->setMouseTracking(true);
    return spot;
}

// Swallows the mouse moves over a control that has no MouseMove of its own,
// so they do not reach the window underneath.
class KeepMouseMoves : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseMove) return true;
        return QObject::eventFilter(watched, e);
    }
};

}  // namespace

QFont menuChoiceFont() {
    // Inter Black stands in for Arial Black: the heaviest grotesque face
    // Debian ships. 21.75 points are 29 pixels at 96 dots an inch.
    QFont f(QStringLiteral("Inter"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(29);
    f.setWeight(QFont::Black);
    f.setUnderline(true);
    return f;
}

std::vector<platform::PreloadPicture> startupPictures() {
    std::vector<platform::PreloadPicture> list;
    // The title window's, then the about box's, as read.
    for (std::string_view name : {"vindrel_icon", "title_picture", "menu_pointer", "about_picture"})
        list.push_back({art::resourcePath(name)});
    for (std::string_view name : SpriteForm::kPictureNames)
        list.push_back({art::resourcePath(name), QImage::Format_RGB32});
    return list;
}

Main_Screen* playingScreen() {
    return screenHolder();
}

void discardPlayingScreen() {
    delete screenHolder();
    screenHolder() = nullptr;
}

Intro_form::Intro_form(QWidget* parent) : platform::Form(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setBorder(Border::DialogNoCaption);
    setShowInTaskbar(false);
    setCaption(QString());
    setBackColor(Qt::black);
    setMouseTracking(true);

    Picture = new platform::ImageControl(this, 0, 0, 640, 480);
    Picture->setMouseTracking(true);
    Picture->onMouseMove = [this](int, int, int, int) { Form_MouseMove(); };

    Menu_choice = new platform::Label(this, 0, px(kMenuChoiceTopTwips), 0, 0, true);
    Menu_choice->setFont(menuChoiceFont());
    QPalette pal = Menu_choice->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Menu_choice->setPalette(pal);
    Menu_choice->setMouseTracking(true);
    Menu_choice->installEventFilter(new KeepMouseMoves(Menu_choice));
    Menu_choice->setCaption(QString());

    Label1 = hotSpot(this, kStartGameSpot);
    Label3 = hotSpot(this, kAboutSpot);
    Label4 = hotSpot(this, kExitGameSpot);
    Label1->onClick = [this] { Label1_Click(); };
    Label3->onClick = [this] { Label3_Click(); };
    Label4->onClick = [this] { Label4_Click(); };
    Label1->onMouseMove = [this](int, int, int, int) { Label1_MouseMove(); };
    Label3->onMouseMove = [this](int, int, int, int) { Label3_MouseMove(); };
    Label4->onMouseMove = [this](int, int, int, int) { Label4_MouseMove(); };

    // The pictures last: the start-up's worker decodes them meanwhile.
    const QImage icon = art("vindrel_icon");
    if (!icon.isNull()) setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    const QImage title = art("title_picture");
    if (!title.isNull()) Picture->setPicture(title);
    const QImage pointerPicture = art("menu_pointer");
    const QCursor pointer = pointerPicture.isNull()
                                ? QCursor(Qt::PointingHandCursor)
                                : platform::makePointer(pointerPicture, art::kMenuPointerHotSpotX,
                                                        art::kMenuPointerHotSpotY);
    for (platform::ImageControl* spot : {Label1, Label3, Label4}) spot->setCursor(pointer);

    // Designed maximised; the load puts it back to normal.
    setWindowState(Qt::WindowMaximized);
}

Intro_form::~Intro_form() = default;

void Intro_form::Form_Load() {
    InitWaveTable();
    setWindowState(Qt::WindowNoState);
    resizeTwips(kIntroWidthTwips, kIntroHeightTwips);
    centre();
    OpenSound();
    // Loaded whatever the switches say; the results are kept untested.
    for (int n = 1; n <= 9; ++n)
        SoundIds[n] = dwsLoadWave(platform::joinPath(platform::appPath(), kEffectFiles[n]));
    loadAboutBox();
    sprite_form().load();
    if (MusicEnabled != 0 && SoundAvailable != 0)
        PlaySong(platform::joinPath(platform::appPath(), "\\intro_vd.mid"), 0);
    callHook(hooks.DetectJoystick);
    MakeDataFolder();
    // Reads the control settings in the data folder, so it comes last.
    LoadKeyBindings();
}

void Intro_form::showChoice(const QString& text) {
    Menu_choice->setCaption(text);
    // Centred on the window's outer width, in fractional twips.
    const double widthTwips = double(Menu_choice->width()) * platform::kTwipsPerPixel;
    menuChoiceLeft_ = (kIntroWidthTwips - widthTwips) / 2;
    Menu_choice->move(static_cast<int>(menuChoiceLeft_ / platform::kTwipsPerPixel),
                      Menu_choice->y());
}

void Intro_form::Label1_MouseMove() {
    showChoice(QStringLiteral("START GAME"));
}

void Intro_form::Label3_MouseMove() {
    showChoice(QStringLiteral("ABOUT VINDREL"));
}

void Intro_form::Label4_MouseMove() {
    showChoice(QStringLiteral("EXIT GAME"));
}

void Intro_form::Form_MouseMove() {
    Menu_choice->setCaption(QString());
}

void Intro_form::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    Form_MouseMove();
}

void Intro_form::clickEffect() {
    if (SoundEnabled != 0 && SoundAvailable != 0) PlayEffect(SoundIds[8], 1);
}

void Intro_form::Label1_Click() {
    clickEffect();
    platform::DoEvents();
    auto* screen = new Main_Screen;
    screenHolder() = screen;
    screen->Form_Load();
    screen->show();
    // Unloaded for good; ExitChosen is off, so the sound stays open.
    handedOver_ = true;
    close();
}

void Intro_form::Label3_Click() {
    clickEffect();
    showAboutBox();
}

void Intro_form::Label4_Click() {
    clickEffect();
    ExitChosen = kOn;
    close();
    platform::EndProgram();
}

void Intro_form::closeEvent(QCloseEvent* e) {
    e->accept();
    if (handedOver_ || ExitChosen != 0) {
        Form_Unload();
        return;
    }
    // Closed from outside (the window manager, a logout): the program ends as
    // EXIT GAME ends it. As a tool window this one does not count for Qt's
    // quit on the last window, so nothing else would.
    ExitChosen = kOn;
    Form_Unload();
    platform::EndProgram();
}

void Intro_form::Form_Unload() {
    if (ExitChosen != 0) CloseSound();
}

}  // namespace vindrel
