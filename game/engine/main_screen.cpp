// The playing screen's window: its controls at their places, its timers and
// its load event.

#include "game/engine/main_screen.h"

#include <QCloseEvent>
#include <QImage>

#include "platform/keys.h"
#include "platform/picture_preloader.h"

namespace vindrel {

namespace {

QImage art(const char* name) {
    return platform::loadPicture(QStringLiteral(":/art/%1.png").arg(QLatin1String(name)));
}

// The pointer of the image buttons and its hot spot.
constexpr int kButtonPointerHotX = 8;
constexpr int kButtonPointerHotY = 1;

struct ButtonPlace {
    int x, y;
    const char* face;
};

// Image1..Image7 on the right panel.
constexpr ButtonPlace kButtons[8] = {
    {0, 0, nullptr},          {12, 151, "btn_start"},
    {68, 151, "btn_options"}, {12, 192, "btn_highscores"},
    {68, 192, "btn_credits"}, {12, 232, "btn_pause"},
    {68, 232, "btn_help"},    {40, 352, "btn_quit"},
};

}  // namespace

Main_Screen::Main_Screen(QWidget* parent) : platform::Form(parent) {
    setCaption(QStringLiteral("Vindrel"));
    setKeyPreview(true);
    setFocusNavigation(false);  // Tab and the arrows are the game's keys
    buildControls();
    connectTimers();
    new platform::KeyPreviewFilter(
        this, [this](int16_t keyCode, int16_t shift) { Form_KeyDown(keyCode, shift); });
}

Main_Screen::~Main_Screen() = default;

void Main_Screen::buildControls() {
    SpriteForm& sf = sprite_form();
    // The whole-track pictures (4.8 MB each) are made with the window, not by
    // the first level load inside the Start button's handler.
    Entire_Track();
    const QCursor noDrop(Qt::ForbiddenCursor);

    Picture1 = new platform::PictureBox(this, 0, 0, kViewWidth, kViewHeight, 2);
    // The track window and the radar show the frames composed for them
    // straight from the off-screen stores: a frame reaches the window in one
    // copy, the paint. The view is a window onto the shown copy of the track.
    sf.Picture1_work.windowOnto(Entire_Track().track_canvas, QPoint(0, 0));
    Picture1->sharePixels(sf.Picture1_work);
    Picture1->presentDirectly();
    Picture1->setPicture(sf.intro_picture.image());
    Picture1->setPointer(noDrop);
    Picture1->onPaint = [this] { Picture1_Paint(); };

    Picture2 = new platform::PictureBox(this, 0, 400, 644, 64, 0);
    Picture2->setPicture(art("status_strip"));
    Picture2->setPointer(noDrop);
    flagstatus = new platform::Label(Picture2, 70, 32, 10, 19, true);
    levelstatus = new platform::Label(Picture2, 268, 31, 78, 19);
    stagestatus = new platform::Label(Picture2, 354, 31, 78, 19);
    score_label = new platform::Label(Picture2, 450, 31, 184, 19);
    score_label->setCaption(QStringLiteral("00000"));

    Panel3D1 = new platform::PictureBox(this, 504, 0, 135, 402, 0);
    Panel3D1->setPicture(art("panel"));
    Panel3D1->setPointer(noDrop);
    radar_screen = new platform::PictureBox(Panel3D1, 14, 20, 100, 120, 1);
    radar_screen->sharePixels(sf.radar_screen_work);
    radar_screen->presentDirectly();
    radar_screen->setPicture(sf.radar_screen.image());
    radar_screen->setPointer(noDrop);
    Shape1 = std::make_unique<platform::Shape>(*Panel3D1, 20, 337, 91, 6, Qt::white,
                                               QColor(128, 128, 128));
    car_label = new platform::Label(Panel3D1, 56, 304, 24, 19);
    car_label->setCaption(QStringLiteral("05"));

    const QImage pointer = art("button_pointer");
    for (int k = 1; k <= 7; ++k) {
        auto* img = new platform::ImageControl(Panel3D1, kButtons[k].x, kButtons[k].y, 52, 33);
        img->setPicture(k == 5 ? sf.Pause_Button.image() : art(kButtons[k].face));
        if (!pointer.isNull())
            img->setCursor(platform::makePointer(pointer, kButtonPointerHotX, kButtonPointerHotY));
        img->onMouseDown = [this, k](int, int, int, int) { ImageMouseDown(k); };
        img->onMouseUp = [this, k](int, int, int, int) { ImageMouseUp(k); };
        Image[k] = img;
    }
}

void Main_Screen::connectTimers() {
    // As placed on the window: the four high-resolution timers with their
    // design intervals, the fuel timer switched off.
    enemycar_timer.setInterval(37);
    Game_Loop.setInterval(35);
    Hitime1.setInterval(15);
    Hitime2.setInterval(37);
    Timer2.setInterval(1000);
    Game_Loop.onTimer = [this] { Game_Loop_Timer(); };
    Hitime1.onTimer = [this] { Hitime1_Timer(); };
    Hitime2.onTimer = [this] { Hitime2_Timer(); };
    enemycar_timer.onTimer = [this] { enemycar_timer_Timer(); };
    Timer2.onTimer = [this] { Timer2_Timer(); };
}

void Main_Screen::Form_Load() {
    setWindowState(Qt::WindowNoState);
    resizeTwips(9720, 7320);
    centre();
    fillLevelTable();
}

void Main_Screen::closeEvent(QCloseEvent* e) {
    // Both the exit button and the close box end the program here.
    e->accept();
    Form_Unload();
}

void Main_Screen::changeEvent(QEvent* e) {
    platform::Form::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) {
        Form_Resize();
        // Back from the taskbar: the track window is drawn again.
        if (!isMinimized()) Picture1->exposed();
    } else if (e->type() == QEvent::ActivationChange && !isActiveWindow()) {
        Form_Deactivate();
    }
}

void Main_Screen::setAutoRedraw(bool picture1, bool radar) {
    Picture1->setAutoRedraw(picture1);
    radar_screen->setAutoRedraw(radar);
}

QString numberText(int32_t n) {
    return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n);
}

QString twoDigits(int32_t n) {
    return n < 0 ? QString::number(n) : QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

std::string LevelSongFile(const std::string& fileName) {
    static const struct {
        const char* prefix;
        const char* song;
    } songs[] = {
        {"epis", "\\episode.mid"}, {"fish", "\\fishbut.mid"}, {"madm", "\\madman.mid"},
        {"targ", "\\target.mid"},  {"what", "\\what_a.mid"},  {"bonu", "\\bonus.mid"},
    };
    const std::string first4 = fileName.substr(0, 4);
    for (const auto& s : songs)
        if (first4 == s.prefix) return s.song;
    return "\\intro_vd.mid";
}

}  // namespace vindrel
