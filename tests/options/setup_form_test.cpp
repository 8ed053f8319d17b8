// The options dialog: its boxes from the switches, OK applying Music and
// Sound, the player-controls button, and the playing screen's options button.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

#include "game/controls/controls_hooks.h"
#include "game/controls/player_controls.h"
#include "game/engine/engine_hooks.h"
#include "game/frontend/setup_form.h"
#include "game/sound/sound.h"
#include "gameflow/flow_fixture.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sound_toolkit.h"

namespace vindrel {
namespace {

class Options : public flowtest::GameFlow {
protected:
    void TearDown() override {
        // Several tests install modal handlers that capture their locals by reference. Clearing
        // the handler here stops a later modal opening from calling one after those locals are
        // gone. It also leaves the next test with the default modal behaviour.
        platform::setModalHandler({});
        GameFlow::TearDown();
    }
    std::unique_ptr<setup_form> open() {
        auto d = std::make_unique<setup_form>();
        d->Form_Load();
        return d;
    }
    // Puts a short song file under the given name in the game folder, where the dialog looks for
    // songs.
    void writeSong(const char* name) {
        flowtest::writeFile(platform::joinPath(appDir.path().toStdString(), name),
                            flowtest::shortSong());
    }
};

TEST_F(Options, HasTheWindowAndControlsAtTheirPlaces) {
    auto d = open();
    EXPECT_EQ(d->windowTitle(), "Game Options");
    // The design size, 2430 x 3480 twips, is the client area.
    EXPECT_EQ(d->clientWidth(), 162);
    EXPECT_EQ(d->clientHeight(), 232);
    // Centred on its outer size as known before it is shown (the client area).
    EXPECT_EQ(d->leftTwips(), platform::centredTwips(platform::screenWidthTwips(),
                                                     d->frameGeometry().width() * 15));
    EXPECT_EQ(d->topTwips(), platform::centredTwips(platform::screenHeightTwips(),
                                                    d->frameGeometry().height() * 15));
    // Without a close box or system menu, OK is the only way out, as the next test checks.
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(d->musicFrame->title(), "Music");
    EXPECT_EQ(d->soundFrame->title(), "Sound");
    EXPECT_EQ(d->music_status->text(), "Enabled");
    EXPECT_EQ(d->music_status->parentWidget(), d->musicFrame);
    EXPECT_EQ(d->sound_status->parentWidget(), d->soundFrame);
    EXPECT_EQ(d->soundFrame->geometry(), QRect(32, 56, 89, 41));
    EXPECT_EQ(d->Command2->text(), "Player Controls");
    EXPECT_EQ(d->Command2->geometry(), QRect(32, 112, 89, 33));
    EXPECT_EQ(d->Command1->text(), "OK");
    EXPECT_EQ(d->Command1->geometry(), QRect(32, 176, 89, 33));
}

TEST_F(Options, EveryControlIsWholeInsideTheWindow) {
    auto d = open();
    // Showing the dialog first makes geometry and visibleRegion reflect a laid-out, visible
    // window.
    d->show();
    const QRect client = d->rect();
    for (QWidget* w : {static_cast<QWidget*>(d->musicFrame), static_cast<QWidget*>(d->soundFrame),
                       static_cast<QWidget*>(d->Command2), static_cast<QWidget*>(d->Command1)}) {
        EXPECT_TRUE(client.contains(w->geometry()))
            << w->metaObject()->className() << " " << w->geometry().bottom() << " of "
            << client.bottom();
        // The visible part: nothing of the control is clipped away.
        EXPECT_EQ(w->visibleRegion().boundingRect(), w->rect());
    }
    // The check boxes live inside their frames, so each is measured against its frame rather than
    // the window.
    for (QCheckBox* box : {d->music_status, d->sound_status})
        EXPECT_TRUE(box->parentWidget()->rect().contains(box->geometry()));
}

TEST_F(Options, OkIsTheOnlyWayOut) {
    auto d = open();
    d->show();
    // A false return from close() means the request was refused and the dialog stays up.
    EXPECT_FALSE(d->close());
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->unloaded());
    d->Command1_Click();
    EXPECT_TRUE(d->unloaded());
    EXPECT_FALSE(d->isVisible());
}

// One case: the three switches as set before opening, and the ticks expected in the two boxes.
struct BoxCase {
    const char* name;
    int16_t music, sound, available;
    bool musicTicked, soundTicked;
};
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}
class OptionBoxes : public Options, public ::testing::WithParamInterface<BoxCase> {};

// A box is ticked only when its switch and SoundAvailable are both nonzero. "unavailable" leaves
// both boxes clear with the switches on, and "any_nonzero_is_on" shows that 1, 5 and 2 all count
// as on.
TEST_P(OptionBoxes, ShowTheSwitchesCombinedWithSoundAvailable) {
    const BoxCase& c = GetParam();
    MusicEnabled = c.music;
    SoundEnabled = c.sound;
    SoundAvailable = c.available;
    auto d = open();
    EXPECT_EQ(d->music_status->isChecked(), c.musicTicked);
    EXPECT_EQ(d->sound_status->isChecked(), c.soundTicked);
}

INSTANTIATE_TEST_SUITE_P(Switches, OptionBoxes,
                         ::testing::Values(BoxCase{"all_on", -1, -1, -1, true, true},
                                           BoxCase{"music_off", 0, -1, -1, false, true},
                                           BoxCase{"sound_off", -1, 0, -1, true, false},
                                           BoxCase{"unavailable", -1, -1, 0, false, false},
                                           BoxCase{"any_nonzero_is_on", 1, 5, 2, true, true}),
                         [](const ::testing::TestParamInfo<BoxCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(Options, WithSoundUnavailableTickingMusicStillAsksForTheSong) {
    // Sets up the sound layer whose calls are recorded in soundCalls.
    openSound();
    SoundAvailable = 0;
    MusicEnabled = SoundEnabled = kOn;
    writeSong("intro_vd.mid");
    auto d = open();
    ASSERT_FALSE(d->music_status->isChecked());
    ASSERT_FALSE(d->sound_status->isChecked());
    // Music is ticked by hand, while sound stays clear because the device is unavailable.
    d->music_status->setChecked(true);
    d->Command1_Click();
    // OK writes the boxes into the switches even with sound unavailable, and it asks for the song
    // exactly once.
    EXPECT_EQ(MusicEnabled, kOn);
    EXPECT_EQ(SoundEnabled, 0);
    EXPECT_EQ(std::count(soundCalls.begin(), soundCalls.end(), "dws_MPlay"), 1);
}

TEST_F(Options, WithSoundUnavailableOkClearsMusicThatWasOn) {
    openSound();
    SoundAvailable = 0;
    MusicEnabled = kOn;
    auto d = open();
    // With sound unavailable the music box opened clear, and OK over it turns MusicEnabled off
    // without asking for any song.
    d->Command1_Click();
    EXPECT_EQ(MusicEnabled, 0);
    EXPECT_EQ(std::count(soundCalls.begin(), soundCalls.end(), "dws_MPlay"), 0);
}

// A level number, and the single song file the dialog must ask for at that level.
struct SongCase {
    const char* name;
    int level;
    const char* song;
};
void PrintTo(const SongCase& c, std::ostream* os) {
    *os << c.name;
}
class OptionsSong : public Options, public ::testing::WithParamInterface<SongCase> {};

// Only the expected song is in the game's folder: asking for any other one
// fails with a message box, which fails the test.
TEST_P(OptionsSong, OkWithMusicTickedPlaysItFromItsStart) {
    openSound(true);
    writeSong(GetParam().song);
    // The dialog picks its song from game.CurrentLevel.
    game.CurrentLevel = static_cast<int16_t>(GetParam().level);
    auto d = open();
    ASSERT_TRUE(d->music_status->isChecked());
    d->Command1_Click();
    // The call order is exact: the old song is cleared before the new one plays, and nothing else
    // is called.
    EXPECT_EQ(soundCalls, (std::vector<std::string>{"dws_MClear", "dws_MPlay"}));
    EXPECT_TRUE(platform::soundtest::songPlaying());
    EXPECT_EQ(MusicEnabled, kOn);
}

INSTANTIATE_TEST_SUITE_P(Levels, OptionsSong,
                         ::testing::Values(SongCase{"before_the_first_game", 0, "intro_vd.mid"},
                                           SongCase{"level_1", 1, "episode.mid"},
                                           SongCase{"after_a_won_game", 25, "fishbut.mid"}),
                         [](const ::testing::TestParamInfo<SongCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(Options, MusicRestartsTheLevelSongThatIsPlaying) {
    openSound(true);
    writeSong("episode.mid");
    writeLevel(1, flowtest::openTrack());
    loadLevel(1);
    freeze();
    // The level's song must still be playing after freeze, before the dialog opens.
    ASSERT_TRUE(platform::soundtest::songPlaying());
    // The level load's calls are forgotten, so the assertion sees only those made by OK.
    soundCalls.clear();
    auto d = open();
    d->Command1_Click();
    EXPECT_EQ(soundCalls, (std::vector<std::string>{"dws_MClear", "dws_MPlay"}));
    EXPECT_TRUE(platform::soundtest::songPlaying());
}

TEST_F(Options, ClearingMusicStopsTheSong) {
    openSound(true);
    writeSong("episode.mid");
    game.CurrentLevel = 1;
    // Starts the level song directly, without loading a level.
    PlaySong(platform::joinPath(appDir.path().toStdString(), "\\episode.mid"), 0);
    ASSERT_TRUE(platform::soundtest::songPlaying());
    auto d = open();
    d->music_status->setChecked(false);
    d->Command1_Click();
    EXPECT_EQ(MusicEnabled, 0);
    EXPECT_FALSE(platform::soundtest::songPlaying());
    // Clearing music leaves sound on.
    EXPECT_EQ(SoundEnabled, kOn);
}

TEST_F(Options, ClearingSoundStopsALoopingEffectAtOnce) {
    openSound(true);
    // With music off, the only sound playing is the effect.
    MusicEnabled = 0;
    ASSERT_TRUE(PlayEffect(SoundIds[4], 0));
    ASSERT_GT(platform::soundtest::playingEffects(), 0);
    auto d = open();
    d->sound_status->setChecked(false);
    d->Command1_Click();
    EXPECT_EQ(SoundEnabled, 0);
    // The effect stops when OK applies the cleared box, not later when it would end on its own.
    EXPECT_EQ(platform::soundtest::playingEffects(), 0);
}

TEST_F(Options, TickingSoundPlaysNothing) {
    openSound(true);
    SoundEnabled = 0;
    MusicEnabled = 0;
    auto d = open();
    ASSERT_FALSE(d->sound_status->isChecked());
    d->sound_status->setChecked(true);
    d->Command1_Click();
    EXPECT_EQ(SoundEnabled, kOn);
    EXPECT_EQ(platform::soundtest::playingEffects(), 0);
    // No effect id from 1 to 9 has been played, so ticking sound only turns it on.
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(effectPlays(k), 0) << k;
}

TEST_F(Options, PlayerControlsOpensModallyAboveTheOptions) {
    auto d = open();
    std::vector<QString> shown;
    // The handler receives each form opened modally. It checks the form's type, checks that the
    // options dialog is still loaded beneath it, and cancels it so the call returns.
    platform::setModalHandler([&](QWidget& f) {
        shown.push_back(f.windowTitle());
        EXPECT_TRUE(dynamic_cast<player_controls*>(&f));
        EXPECT_FALSE(d->unloaded());
        static_cast<player_controls&>(f).Command3_Click();
    });
    d->Command2_Click();
    EXPECT_EQ(shown, (std::vector<QString>{"Vindrel- Player Controls"}));
    // Closing player controls leaves the options dialog open.
    EXPECT_FALSE(d->unloaded());
}

TEST_F(Options, TheOptionsButtonPausesTheGameWhichStaysPaused) {
    installControlsHooks();
    writeLevel(1, flowtest::openTrack());
    loadLevel(1);
    game.GameRunning = kOn;
    std::vector<QString> shown;
    platform::setModalHandler([&](QWidget& f) {
        shown.push_back(f.windowTitle());
        EXPECT_EQ(screen->vars.Paused, kOn);
        EXPECT_FALSE(screen->Game_Loop.enabled());
        static_cast<setup_form&>(f).Command1_Click();
    });
    // The press and release on the playing screen's image 2 is what opens the options dialog here.
    screen->ImageMouseDown(2);
    screen->ImageMouseUp(2);
    EXPECT_EQ(shown, (std::vector<QString>{"Game Options"}));
    // OK ends the dialog but does not resume the game.
    EXPECT_EQ(screen->vars.Paused, kOn);
    EXPECT_FALSE(screen->Game_Loop.enabled());
}

// The window manager minimises the dialog with the playing screen: the real
// modal wait goes on, the dialog comes back on restore, and its OK still
// applies the boxes and ends it.
TEST_F(Options, SurvivesAMinimiseAndOkStillAppliesItsBoxes) {
    // No modal handler is set, so the dialog runs the real modal wait, and this test drives it
    // from timers that fire inside that wait.
    installControlsHooks();
    writeLevel(1, flowtest::openTrack());
    loadLevel(1);
    game.GameRunning = kOn;
    MusicEnabled = kOn;
    bool okClicked = false, restored = false;
    // The button yields before it opens the dialog: look until it is shown.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        setup_form* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<setup_form*>(w); f && f->isVisible()) d = f;
        if (!d) return;
        // Stopping the timer makes the minimise happen only once.
        look.stop();
        d->showMinimized();
        // Each step runs on a later event-loop pass with d as its context object. The restore
        // therefore comes after the minimise has been handled, and the OK after the restore. d is
        // captured by value and the flags by reference.
        QTimer::singleShot(0, d, [&, d] {
            d->showNormal();
            restored = true;
            QTimer::singleShot(0, d, [&, d] {
                EXPECT_TRUE(d->isVisible());
                d->music_status->setChecked(false);
                // click() goes through the button's clicked signal as a real press would, rather
                // than calling Command1_Click directly.
                d->Command1->click();
                okClicked = true;
            });
        });
    });
    look.start(0);
    screen->ImageMouseDown(2);
    screen->ImageMouseUp(2);
    // These run after the mouse-up returns, by which time the modal wait has ended. Each flag
    // tells which step was never reached.
    EXPECT_TRUE(restored) << "the options closed at the minimise";
    EXPECT_TRUE(okClicked) << "the options closed before their OK";
    EXPECT_EQ(MusicEnabled, 0) << "the change made after the restore was lost";
    EXPECT_EQ(screen->vars.Paused, kOn);
}

}  // namespace
}  // namespace vindrel
