// The title window, the about box and the winner window: the start-up in its
// order, the hover caption, the three menu entries, the about box's place
// kept between showings, and the winner window that only a click closes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/controls/control_settings.h"
#include "game/controls/controls_state.h"
#include "game/engine/engine_hooks.h"
#include "game/engine/game_state.h"
#include "game/engine/main_screen.h"
#include "game/engine/picture_stores.h"
#include "game/frontend/about_box.h"
#include "game/frontend/data_folder.h"
#include "game/frontend/intro_form.h"
#include "game/sound/sound.h"
#include "platform/files.h"
#include "platform/form.h"
#include "platform/memory_block.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/picture_preloader.h"
#include "platform/program.h"
#include "platform/sound_toolkit.h"
#include "platform/windows_dir.h"
#include "sound/sound_fixture.h"

namespace vindrel {
namespace {

// The temporary stream is destroyed at the end of the statement, which closes the file before the
// next call reads it. Write failures are not reported.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A one-note song, enough for the toolkit to start it.
std::vector<uint8_t> shortSong() {
    // The track chunk's declared length of 12 equals the number of event bytes pushed below.
    // Changing the events means changing that length to match.
    std::vector<uint8_t> smf = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
                                1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, 12};
    for (uint8_t b : {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00})
        smf.push_back(static_cast<uint8_t>(b));
    return smf;
}

// The event goes to the widget's centre. A move carries no buttons; a press or release carries its
// button in the held-button set too. sendEvent runs the handler before it returns.
void sendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button = Qt::NoButton) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent e(type, at, w->mapToGlobal(at), button,
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button),
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Press then release, so widgets that act on either event see a whole click.
void click(QWidget* w) {
    sendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton);
}

// Runs pending deleteLater deletions now, so a QPointer to an unloaded window reads null
// afterwards.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A game folder with the nine effects and the title song, a data home of its
// own, the toolkit traced, boxes answered and recorded, the program's end
// recorded.
class TitleTest : public ::testing::Test {
protected:
    // Every global the start-up reads or writes is reset first, so one test's leftovers cannot
    // reach the next. A fresh Intro_form is then made without calling Form_Load, which each test
    // calls when it needs to.
    void SetUp() override {
        ASSERT_TRUE(appDir.isValid() && dataHome.isValid());
        platform::soundtest::reset();
        InitWaveTable();
        SoundIds = {};
        SoundEnabled = MusicEnabled = SoundAvailable = 0;
        hooks = EngineHooks{};
        DataFolder.clear();
        // Known bindings, so a test can see them replaced by the saved ones.
        KeyCodes = {37, 39, 38, 40};
        platform::setAppPathForTesting(appDir.path().toStdString());
        // An unset variable is remembered as empty. TearDown then unsets it, so a variable set to
        // an empty string also comes back unset.
        oldDataHome_ = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        setenv("XDG_DATA_HOME", dataHome.path().toUtf8().constData(), 1);
        platform::setEXENameForTesting("vindrel");
        // Nine copies of the same short tone, one at each effect slot's file name in the game
        // folder.
        for (int n = 1; n <= 9; ++n)
            writeBytes(platform::joinPath(appDir.path().toStdString(), kEffectFiles[n]),
                       soundfixture::toneWav(5));
        writeBytes(platform::joinPath(appDir.path().toStdString(), "\\intro_vd.mid"), shortSong());
        // By default the device supports playback and the 8-bit stereo format, which is the
        // sound-on case; TitleSound overrides this before Form_Load.
        useDetection(platform::dws_DIGITAL_PLAYBACK | platform::dws_DIGITAL_11025_STEREO_8BIT);
        platform::soundtest::setTrace([this](std::string_view r) { calls.emplace_back(r); });
        // Each box is answered OK at once and recorded. Alongside it is noted whether the title
        // window was already visible, since boxes must come before it.
        platform::setMsgBoxHandler([this](const platform::MsgBoxRequest& r) {
            boxes.push_back(r);
            boxWhileTitleShown.push_back(intro && intro->isVisible());
            return static_cast<int>(platform::vbOK);
        });
        platform::setEndProgramHandler([this] { ++programEnds; });
        // The hook records whether the data folder was already set when the joystick was probed,
        // which shows the order of those two steps.
        hooks.DetectJoystick = [this] {
            calls.emplace_back("DetectJoystick");
            joystickSawDataFolder = !DataFolder.empty();
        };
        installFrontDoorHooks();
        intro = new Intro_form;
    }
    // The window is deleted before the handlers are cleared, so its teardown still reaches the
    // recording handlers. The wave data is freed before the table is reset.
    void TearDown() override {
        delete intro.data();
        flushDeletes();
        discardPlayingScreen();
        unloadAboutBox();
        platform::setModalHandler({});
        platform::setEndProgramHandler({});
        platform::setMsgBoxHandler({});
        platform::soundtest::reset();
        for (WaveEntry& e : WaveTable) platform::GlobalFree(e.Data);
        InitWaveTable();
        SoundIds = {};
        SoundEnabled = MusicEnabled = SoundAvailable = 0;
        hooks = EngineHooks{};
        DataFolder.clear();
        platform::setAppPathForTesting("");
        platform::setEXENameForTesting("");
        if (oldDataHome_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", oldDataHome_.c_str(), 1);
    }

    // The device that the detection reports: silent, with these caps.
    void useDetection(uint32_t caps) {
        // With DeviceBits 0 the device is silent; the caps alone decide whether sound counts as
        // available.
        platform::soundtest::Detection d;
        d.record.DeviceBits = 0;
        d.record.DigitalCaps = caps;
        platform::soundtest::injectDetection(d);
    }

    // Returns -1 when the call is absent. With last set, the reverse search's base iterator minus
    // one is the matching element. For example, with calls {"a","b","a"}, indexOf("a") is 0 and
    // indexOf("a", true) is 2.
    int indexOf(const std::string& call, bool last = false) const {
        auto it = last ? std::find(calls.rbegin(), calls.rend(), call).base() - 1
                       : std::find(calls.begin(), calls.end(), call);
        if (!last && it == calls.end()) return -1;
        if (last && it == calls.begin() - 1) return -1;
        return static_cast<int>(it - calls.begin());
    }
    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // The folder the start-up is expected to create under the temporary data home.
    std::string expectedDataFolder() const {
        return platform::joinPath(dataHome.path().toStdString(), "\\vindrel");
    }

    QTemporaryDir appDir, dataHome;
    // A QPointer, so it reads null once the window deletes itself. Tests check that to see the
    // window was unloaded.
    QPointer<Intro_form> intro;
    std::vector<std::string> calls;
    std::vector<platform::MsgBoxRequest> boxes;
    // Runs in step with boxes: entry i tells whether the title window was visible when box i came.
    std::vector<bool> boxWhileTitleShown;
    int programEnds = 0;
    // Starts true, so a false value proves the hook ran and saw no data folder yet.
    bool joystickSawDataFolder = true;

private:
    std::string oldDataHome_;
};

TEST_F(TitleTest, StartUpRunsItsStepsInOrder) {
    // Key bindings stored in the data folder: read only if the folder was made first.
    QDir().mkpath(QString::fromStdString(expectedDataFolder()));
    writeBytes(platform::joinPath(expectedDataFolder(), "\\control.sav"),
               encodeControlRecord("A", "D", "W", "S", 0));
    intro->Form_Load();

    // Each step's position in the toolkit trace. The order checks below compare these indexes,
    // which is why the first is asserted present.
    const int detect = indexOf("dws_DetectHardWare");
    const int init = indexOf("dws_Init");
    const int firstLoad = indexOf("dws_WAV2DWD");
    const int lastLoad = indexOf("dws_WAV2DWD", true);
    const int song = indexOf("dws_MPlay");
    const int joystick = indexOf("DetectJoystick");
    ASSERT_GE(detect, 0);
    EXPECT_LT(detect, init);
    EXPECT_LT(init, firstLoad) << "the toolkit opens before the effects load";
    EXPECT_EQ(WavesLoaded, 9);
    // Effect n gets id n-1, which shows the nine effects loaded in slot order.
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(SoundIds[n], n - 1) << n;
    EXPECT_LT(lastLoad, song) << "the title song starts after the effects";
    EXPECT_LT(song, joystick) << "the joystick is probed after the song starts";
    EXPECT_FALSE(joystickSawDataFolder) << "the data folder is made after the joystick";
    EXPECT_EQ(DataFolder, expectedDataFolder());
    // The saved bindings replaced the defaults set in SetUp.
    EXPECT_EQ(KeyCodes, (std::array<int16_t, 4>{65, 68, 87, 83}));
    EXPECT_TRUE(sprite_form().loaded);
    ASSERT_NE(aboutBox(), nullptr);
    EXPECT_FALSE(aboutBox()->isVisible()) << "the about box is loaded hidden";
    EXPECT_EQ(platform::soundtest::isOpen(), true);
    EXPECT_TRUE(boxes.empty());
}

struct SoundCase {
    const char* name;
    uint32_t caps;
    bool sound;
};

// Gives the case its name in gtest output instead of a byte dump.
void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

class TitleSound : public TitleTest, public ::testing::WithParamInterface<SoundCase> {};

// The caps are injected again before Form_Load, replacing SetUp's sound-on detection.
TEST_P(TitleSound, EffectsLoadWhateverTheSwitchesAndTheSongNeedsSound) {
    useDetection(GetParam().caps);
    intro->Form_Load();
    EXPECT_EQ(SoundAvailable != 0, GetParam().sound);
    EXPECT_EQ(MusicEnabled != 0, GetParam().sound);
    EXPECT_EQ(WavesLoaded, 9) << "the nine effects load with sound off too";
    EXPECT_EQ(count("dws_MPlay"), GetParam().sound ? 1 : 0);
    EXPECT_EQ(boxes.size(), GetParam().sound ? 0u : 1u);
    // Every box recorded before the title window became visible.
    for (bool shown : boxWhileTitleShown) EXPECT_FALSE(shown) << "a box came after the window";
    EXPECT_EQ(indexOf("DetectJoystick") >= 0, true) << "sound trouble never stops the start-up";
    EXPECT_EQ(DataFolder, expectedDataFolder());

    // The menu's click effect plays only with sound on.
    calls.clear();
    // ABOUT's click needs a modal handler. Hiding the box right away returns control at once, so
    // only the click effect remains to be counted.
    intro->Label3_MouseMove();
    platform::setModalHandler([](QWidget& w) { w.hide(); });
    intro->Label3_Click();
    EXPECT_EQ(count("dws_DPlay"), GetParam().sound ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(All, TitleSound,
                         ::testing::Values(SoundCase{"SoundOn", 3, true},
                                           SoundCase{"NoPlayback", 0, false},
                                           SoundCase{"No8BitStereo", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// 9720 twips at 15 twips a pixel is 648 pixels; less a 3-pixel frame on each side that leaves 642.
// Likewise 7320 twips is 488 pixels, less 6 gives 482.
TEST_F(TitleTest, WindowTakesItsSizeAndCentresByWholeTwips) {
    intro->Form_Load();
    EXPECT_EQ(intro->widthTwips(), 9720);
    EXPECT_EQ(intro->heightTwips(), 7320);
    // A dialog frame of 3 pixels a side and no title bar around the client.
    EXPECT_EQ(intro->clientWidth(), 642);
    EXPECT_EQ(intro->clientHeight(), 482);
    // No window manager draws that frame: the client area is the outer edge,
    // centred on the screen.
    EXPECT_EQ(intro->leftTwips(), platform::centredTwips(platform::screenWidthTwips(), 642 * 15));
    EXPECT_EQ(intro->topTwips(), platform::centredTwips(platform::screenHeightTwips(), 482 * 15));
    EXPECT_EQ(intro->pos(), QPoint(intro->leftTwips() / 15, intro->topTwips() / 15));
    EXPECT_EQ(intro->geometry().topLeft(), intro->pos());
    EXPECT_TRUE(intro->windowTitle().isEmpty());
    EXPECT_TRUE(intro->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(intro->windowType(), Qt::Tool) << "kept off the taskbar";
    EXPECT_EQ(intro->windowState(), Qt::WindowNoState);
    EXPECT_FALSE(intro->windowIcon().isNull());
}

TEST_F(TitleTest, MenuChoiceUsesTheHeavyRedUnderlinedFace) {
    const QFont f = intro->Menu_choice->font();
    EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Inter")) << "fonts-inter is not installed";
    EXPECT_EQ(f.weight(), QFont::Black);
    EXPECT_TRUE(f.underline());
    // At 96 pixels an inch, 21.75 points × 96 / 72 = 29 pixels.
    EXPECT_EQ(f.pixelSize(), 29);  // 21.75 points
    EXPECT_EQ(intro->Menu_choice->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(intro->Menu_choice->text().isEmpty());
    EXPECT_EQ(intro->Menu_choice->y(), 392);
}

struct Spot {
    const char* name;
    QRect pixels;
    const char* caption;
};

void PrintTo(const Spot& s, std::ostream* os) {
    *os << s.name;
}

class TitleHover : public TitleTest, public ::testing::WithParamInterface<Spot> {
protected:
    // ABOUT maps to Label3 and START_GAME to Label1; any other name maps to Label4.
    platform::ImageControl* spot(const char* name) {
        const std::string n = name;
        return n == "START_GAME" ? intro->Label1 : n == "ABOUT" ? intro->Label3 : intro->Label4;
    }
};

TEST_P(TitleHover, CaptionAppearsCentredAndClearsOnTheBackground) {
    platform::ImageControl* s = spot(GetParam().name);
    EXPECT_EQ(s->geometry(), GetParam().pixels);
    EXPECT_EQ(s->cursor().shape(), Qt::BitmapCursor) << "the menu's own pointer";
    sendMouse(s, QEvent::MouseMove);
    const QString caption = QString::fromLatin1(GetParam().caption);
    EXPECT_EQ(intro->Menu_choice->text(), caption);
    const int w = intro->Menu_choice->width();
    EXPECT_EQ(w, intro->Menu_choice->sizeHint().width()) << "sized to its text";
    // The caption is centred across the 9720-twip window. For example, a 200-pixel caption is 3000
    // twips wide, so it sits at (9720 − 3000) / 2 = 3360 twips, which is pixel 224.
    EXPECT_DOUBLE_EQ(intro->menuChoiceLeftTwips(), (9720.0 - w * 15) / 2);
    EXPECT_EQ(intro->Menu_choice->x(), static_cast<int>((9720.0 - w * 15) / 2 / 15));

    // Over the caption itself nothing changes; over the background it clears.
    sendMouse(intro->Menu_choice, QEvent::MouseMove);
    EXPECT_EQ(intro->Menu_choice->text(), caption);
    // Only a move over the background picture clears the caption; moving onto the caption keeps
    // it.
    sendMouse(intro->Picture, QEvent::MouseMove);
    EXPECT_TRUE(intro->Menu_choice->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(All, TitleHover,
                         ::testing::Values(Spot{"START_GAME", {504, 320, 129, 17}, "START GAME"},
                                           Spot{"ABOUT", {488, 280, 81, 25}, "ABOUT VINDREL"},
                                           Spot{"EXIT_GAME", {40, 280, 49, 25}, "EXIT GAME"}),
                         [](const auto& info) { return std::string(info.param.name); });

// This works without Form_Load. The second caption is wider, so the check shows the left edge is
// worked out again, not kept.
TEST_F(TitleTest, OneHotSpotToAnotherReplacesTheCaptionCentredAnew) {
    intro->Label1_MouseMove();
    const int startWidth = intro->Menu_choice->width();
    intro->Label3_MouseMove();
    EXPECT_EQ(intro->Menu_choice->text(), QStringLiteral("ABOUT VINDREL"));
    EXPECT_NE(intro->Menu_choice->width(), startWidth);
    EXPECT_DOUBLE_EQ(intro->menuChoiceLeftTwips(), (9720.0 - intro->Menu_choice->width() * 15) / 2);
}

TEST_F(TitleTest, ExitGameClosesTheSoundOnceAndEndsTheProgram) {
    intro->Form_Load();
    intro->show();
    calls.clear();
    // Label4 is EXIT GAME: the click effect plays, then the sound closes once and the effects are
    // released.
    click(intro->Label4);
    EXPECT_EQ(count("dws_Kill"), 1);
    const int effect = indexOf("dws_DPlay");
    ASSERT_GE(effect, 0) << "the click effect plays first";
    EXPECT_LT(effect, indexOf("dws_Kill"));
    EXPECT_FALSE(platform::soundtest::isOpen());
    EXPECT_EQ(WavesLoaded, 0);
    EXPECT_EQ(programEnds, 1);
    flushDeletes();
    // The window unloads through a deferred delete, so the QPointer only reads null after the
    // flush.
    EXPECT_TRUE(intro.isNull()) << "the title window is unloaded";
}

// Alt+F4 or the window manager's close: the close comes from the window
// system, not from a menu entry, and ends the program as EXIT GAME does.
TEST_F(TitleTest, ClosedByTheWindowSystemEndsAsExitGameDoes) {
    intro->Form_Load();
    intro->show();
    calls.clear();
    ASSERT_NE(intro->windowHandle(), nullptr);
    // QWindow::close returns true once the window accepted the close.
    EXPECT_TRUE(intro->windowHandle()->close());
    EXPECT_EQ(count("dws_Kill"), 1) << "the sound closes once";
    EXPECT_FALSE(platform::soundtest::isOpen());
    EXPECT_EQ(WavesLoaded, 0);
    EXPECT_EQ(programEnds, 1) << "the process runs on with no window";
    flushDeletes();
    EXPECT_TRUE(intro.isNull()) << "the title window is unloaded";
}

// The menu's click is the click effect, slot SoundIds(8), and no other.
TEST_F(TitleTest, MenuClickPlaysTheClickEffect) {
    intro->Form_Load();
    intro->show();
    platform::setModalHandler([](QWidget& w) { w.hide(); });
    click(intro->Label3);
    // Only the eighth slot's effect reports a nonzero SoundNumOf after the click.
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(SoundNumOf(SoundIds[n]) != 0, n == 8) << "effect " << n;
}

TEST_F(TitleTest, StartGameOpensThePlayingScreenAndKeepsTheSound) {
    intro->Form_Load();
    intro->show();
    calls.clear();
    // Label1 is START GAME. The playing screen loads and its level table is filled, while the
    // title song and toolkit stay open.
    click(intro->Label1);
    ASSERT_NE(playingScreen(), nullptr);
    EXPECT_TRUE(playingScreen()->isVisible());
    EXPECT_EQ(playingScreen()->widthTwips(), 9720) << "its load ran";
    EXPECT_EQ(LevelTable[1].FileName, "episode1.dat");
    flushDeletes();
    EXPECT_TRUE(intro.isNull()) << "the title window is unloaded for good";
    EXPECT_EQ(count("dws_Kill"), 0);
    EXPECT_EQ(count("dws_MClear"), 0) << "the title song plays on";
    EXPECT_TRUE(platform::soundtest::isOpen());
    EXPECT_EQ(WavesLoaded, 9);
    EXPECT_EQ(programEnds, 0);
}

TEST_F(TitleTest, AboutBoxKeepsItsPlaceBetweenShowings) {
    intro->Form_Load();
    frm_AboutBox* box = aboutBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About Vindrel"));
    EXPECT_EQ(box->widthTwips(), 6060);
    EXPECT_EQ(box->heightTwips(), 5970);
    // Centred on its outer size, which before it is first shown is its client
    // area (the frame comes with the showing).
    EXPECT_EQ(box->leftTwips(), platform::centredTwips(platform::screenWidthTwips(),
                                                       box->frameGeometry().width() * 15));
    // Before the first showing the frame geometry equals the client area, so this centring uses
    // the client size.
    EXPECT_EQ(box->topTwips(), platform::centredTwips(platform::screenHeightTwips(),
                                                      box->frameGeometry().height() * 15));
    EXPECT_EQ(box->btn_OK->geometry(), QRect(168, 336, 69, 24));
    EXPECT_EQ(box->Picture->geometry(), QRect(0, 0, 400, 400));

    std::vector<QPoint> shownAt;
    // The handler stands in for the modal loop. It shows the box, records its position, moves it
    // on the first showing only, and then presses OK.
    platform::setModalHandler([&](QWidget& w) {
        EXPECT_EQ(&w, box);
        w.show();
        shownAt.push_back(w.pos());
        if (shownAt.size() == 1) w.move(w.pos() + QPoint(-70, 40));  // the player drags it
        click(box->btn_OK);
    });
    click(intro->Label3);  // from the title menu
    EXPECT_FALSE(box->isVisible()) << "OK hides it";
    const QPoint dragged = box->pos();
    ASSERT_TRUE(hooks.showAboutBox);
    // The second showing comes through the hook, not the title menu, and must find the box where
    // it was dragged.
    hooks.showAboutBox();  // from the playing screen's about button
    ASSERT_EQ(shownAt.size(), 2u);
    EXPECT_EQ(shownAt[1], dragged) << "not centred again";
    EXPECT_EQ(aboutBox(), box) << "the same loaded window";
    EXPECT_FALSE(box->isVisible());
}

TEST_F(TitleTest, WinnerWindowIgnoresKeysAndClosesOnAClick) {
    int shows = 0;
    // ASSERT inside the lambda only returns from the lambda, but the failure is still recorded for
    // the test.
    platform::setModalHandler([&](QWidget& w) {
        ++shows;
        auto* form = qobject_cast<winner_form*>(&w);
        ASSERT_NE(form, nullptr);
        form->show();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Winning Form"));
        EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(form->windowType(), Qt::Tool);
        EXPECT_TRUE(form->windowState().testFlag(Qt::WindowMaximized));
        EXPECT_EQ(form->Picture->geometry(), QRect(0, 0, 640, 480));
        EXPECT_FALSE(form->Picture->picture().isNull());
        // None of these keys may close the window, Escape and Alt's F4 key included.
        for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_F4}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(form, &press);
            EXPECT_TRUE(form->isVisible()) << "key " << key;
        }
        // The picture lets its clicks through to the window.
        EXPECT_TRUE(form->Picture->testAttribute(Qt::WA_TransparentForMouseEvents));
        click(form);
        EXPECT_FALSE(form->isVisible()) << "a click anywhere closes it";
    });
    ASSERT_TRUE(hooks.showWinnerForm);
    // Two calls with a handler that closes each window on a click. Each call must build its own
    // window.
    hooks.showWinnerForm();
    hooks.showWinnerForm();
    EXPECT_EQ(shows, 2) << "each won game shows a fresh window";
}

// A picture that could not be read leaves the window's own colour showing.
TEST_F(TitleTest, WindowsWithoutTheirPicturesShowTheirBackColour) {
    intro->Form_Load();
    frm_AboutBox* about = aboutBox();
    ASSERT_NE(about, nullptr);
    winner_form winner;
    struct Case {
        QWidget* window;
        platform::ImageControl* picture;
        QRgb back;
    } cases[] = {{intro, intro->Picture, qRgb(0, 0, 0)},
                 {about, about->Picture, qRgb(128, 128, 128)},
                 {&winner, winner.Picture, qRgb(0, 0, 0)}};
    for (const Case& c : cases) {
        // Pixel (100, 100) differs from the back colour while the picture is set, so the later
        // equality shows the picture's absence, not its content.
        EXPECT_NE(c.window->grab().toImage().pixel(100, 100), c.back);
        c.picture->setPicture(QImage());
        EXPECT_EQ(c.window->grab().toImage().pixel(100, 100), c.back)
            << c.window->windowTitle().toStdString();
    }
}

// The won ending: the tick waits on the winner window, then ends the game.
TEST_F(TitleTest, WonGameWaitsForTheWinnerWindowThenEnds) {
    // The sprite stores the playing screen draws from are loaded before it.
    sprite_form().load();
    Main_Screen screen;
    screen.Form_Load();
    std::vector<std::string> order;
    hooks.CheckHighScore = [&] { order.push_back("CheckHighScore"); };
    platform::setModalHandler([&](QWidget& w) {
        order.push_back("winner");
        // While the winner window is up, the game timer stays off and the game is still running.
        EXPECT_FALSE(screen.Game_Loop.enabled()) << "the tick is not entered twice";
        EXPECT_EQ(game.GameRunning, 1) << "the game ends only after the window";
        click(&w);
    });
    game = GameState{};
    game.GameRunning = 1;
    game.GameOver = kOn;
    // A won game at level 26 ends recorded as level 25, stage 3.
    game.CurrentLevel = 26;
    game.LevelPending = kOn;
    screen.vars.GameWon = kOn;
    screen.Game_Loop.setEnabled(true);
    screen.Game_Loop_Timer();
    EXPECT_EQ(order, (std::vector<std::string>{"winner", "CheckHighScore"}));
    EXPECT_EQ(game.GameRunning, 0);
    EXPECT_EQ(game.CurrentLevel, 25);
    EXPECT_EQ(game.CurrentStage, 3);
    EXPECT_FALSE(screen.Game_Loop.enabled());
    // The game state is global, so it is reset for the tests that follow.
    game = GameState{};
}

// The program ends (a logout, a kill) while the winner window is up: the
// game is not entered in the table under a name nobody gave.
TEST_F(TitleTest, ProgramEndingDuringTheWinnerWindowEntersNoScore) {
    sprite_form().load();
    Main_Screen screen;
    screen.Form_Load();
    int checks = 0;
    hooks.CheckHighScore = [&] { ++checks; };
    platform::setModalHandler([&](QWidget& w) {
        // The program ends inside the modal call. When the window returns, the high-score check
        // must be skipped.
        platform::EndProgram();
        w.hide();
    });
    game = GameState{};
    game.GameRunning = 1;
    game.GameOver = kOn;
    game.Score = 5000;
    screen.vars.GameWon = kOn;
    screen.Game_Loop.setEnabled(true);
    screen.Game_Loop_Timer();
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(checks, 0) << "the table was offered the score";
    game = GameState{};
}

// Every store of a sprite form, as it is now.
std::vector<QImage> storeImages(const SpriteForm& f) {
    // The stores are listed in a fixed order, so two forms can be compared index by index.
    std::vector<QImage> out;
    for (const platform::Surface* s :
         {&f.Picture1_work, &f.radar_screen_main, &f.radar_screen_work, &f.radar_screen,
          &f.hero_sprites, &f.explosion, &f.bckpic, &f.greytile, &f.hero_buffer, &f.radtile,
          &f.rad_hero, &f.rad_flag, &f.FUELBAR, &f.FUELDEC, &f.intro_picture, &f.Pause_Button,
          &f.Resume_Button})
        out.push_back(s->image());
    for (const auto& s : f.enemy_sprites) out.push_back(s.image());
    for (const auto& s : f.rad_enemy) out.push_back(s.image());
    return out;
}

// Format and size are compared as well as pixels, so two images that match only after conversion
// still count as different.
bool samePixels(const QImage& a, const QImage& b) {
    return a.format() == b.format() && a.size() == b.size() && a == b;
}

// What the start-up's pictures show: the title window (its picture, icon and
// menu pointer), the about box and a sprite form's stores.
struct StartUpLook {
    QImage title, icon, pointer, about;
    std::vector<QImage> stores;
};

// Every window is built in this scope and destroyed on return; only copies of their images leave
// it.
StartUpLook buildStartUpWindows() {
    StartUpLook look;
    Intro_form intro;
    look.title = intro.grab().toImage();
    look.icon = intro.windowIcon().pixmap(QSize(32, 32)).toImage();
    look.pointer = intro.Label1->cursor().pixmap().toImage();
    frm_AboutBox about;
    look.about = about.grab().toImage();
    SpriteForm sprites;
    EXPECT_TRUE(sprites.load());
    look.stores = storeImages(sprites);
    return look;
}

void expectSameLook(const StartUpLook& a, const StartUpLook& b) {
    EXPECT_TRUE(samePixels(a.title, b.title));
    EXPECT_TRUE(samePixels(a.icon, b.icon));
    // A pointer image that failed in both builds would compare equal, so it must also be non-null.
    EXPECT_FALSE(a.pointer.isNull());
    EXPECT_TRUE(samePixels(a.pointer, b.pointer));
    EXPECT_TRUE(samePixels(a.about, b.about));
    ASSERT_EQ(a.stores.size(), b.stores.size());
    for (size_t i = 0; i < a.stores.size(); ++i)
        EXPECT_TRUE(samePixels(a.stores[i], b.stores[i])) << "store " << i;
}

// The windows of the start-up look the same whether their pictures were
// decoded on the preloader's worker or by themselves, and they took them from
// the preloader.
TEST(StartUpPictures, WindowsBuiltFromPreloadedPicturesEqualThoseBuiltWithout) {
    const StartUpLook direct = buildStartUpWindows();
    // Built while the preloader is alive, so the second build's windows can take its pictures.
    platform::PicturePreloader preloader(startupPictures());
    const StartUpLook preloaded = buildStartUpWindows();
    expectSameLook(direct, preloaded);
    // Every picture the preloader holds must have been taken by the second build, leaving nothing
    // behind.
    for (const platform::PreloadPicture& p : startupPictures())
        EXPECT_FALSE(preloader.take(p.path).has_value()) << p.path.toStdString() << " not taken";
}

// A picture the worker could not read leaves its store black at its size,
// as a missing picture always did; the others still load.
TEST(StartUpPictures, PictureTheWorkerCouldNotReadLeavesItsStoreBlack) {
    SpriteForm direct;
    ASSERT_TRUE(direct.load());
    // The loader fails only for the background picture and decodes the others from their files.
    platform::PicturePreloader preloader(startupPictures(), [](const QString& path) {
        return path.endsWith(QStringLiteral("/bckpic.png")) ? QImage() : QImage(path);
    });
    SpriteForm sprites;
    EXPECT_FALSE(sprites.load());
    EXPECT_TRUE(sprites.bckpic.picture().isNull());
    // The black image the background store is expected to hold at its size, 350 by 450.
    QImage black(350, 450, QImage::Format_RGB32);
    black.fill(0xFF000000);
    EXPECT_TRUE(samePixels(sprites.bckpic.image(), black));
    EXPECT_TRUE(samePixels(sprites.intro_picture.image(), direct.intro_picture.image()));
    EXPECT_TRUE(samePixels(sprites.Resume_Button.image(), direct.Resume_Button.image()));
}

// The whole start-up with the preloader running: the same steps in the same
// order, and every picture the preloader decoded is one the start-up used.
TEST_F(TitleTest, StartUpWithPreloadedPicturesUsesEachOfThem) {
    // The window SetUp made was built before the preloader existed, so it is replaced by one built
    // while the preloader runs.
    delete intro.data();
    platform::PicturePreloader preloader(startupPictures());
    intro = new Intro_form;
    intro->Form_Load();
    EXPECT_TRUE(sprite_form().loaded);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(WavesLoaded, 9);
    EXPECT_LT(indexOf("dws_WAV2DWD", true), indexOf("dws_MPlay"));
    EXPECT_EQ(DataFolder, expectedDataFolder());
    for (const platform::PreloadPicture& p : startupPictures())
        EXPECT_FALSE(preloader.take(p.path).has_value()) << p.path.toStdString() << " not taken";
}

}  // namespace
}  // namespace vindrel
