// The player-controls dialog: its controls, its load from "\control.sav",
// the joystick box, OK with the duplicate check, Cancel, the close box and
// Default.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "game/controls/control_settings.h"
#include "game/controls/controls_state.h"
#include "game/controls/key_table.h"
#include "game/controls/player_controls.h"
#include "gameflow/flow_fixture.h"
#include "platform/files.h"

namespace vindrel {
namespace {

// KeyCodes, JoystickEnabled and ControlSettings are process-wide. SetUp therefore puts the keys
// back to the arrows that start-up falls back to, clears the joystick and empties the settings
// before each test. TearDown resets keys and joystick again, so no test leaks a change into the
// next one.
class PlayerControls : public flowtest::GameFlow {
protected:
    void SetUp() override {
        GameFlow::SetUp();
        KeyCodes = {37, 39, 38, 40};
        JoystickEnabled = 0;
        ControlSettings = {};
    }
    void TearDown() override {
        KeyCodes = {37, 39, 38, 40};
        JoystickEnabled = 0;
        GameFlow::TearDown();
    }
    std::string path() const { return controlFilePath(); }
    void writeControls(const std::string& l, const std::string& r, const std::string& u,
                       const std::string& d, int16_t sw) {
        // Writes a full record of four key names plus the joystick switch word. These tests use -1
        // for on and 0 for off.
        flowtest::writeFile(path(), encodeControlRecord(l, r, u, d, sw));
    }
    // Comes back empty when the file cannot be read, so comparing it with an earlier read or an
    // encoded record also catches a missing file.
    std::optional<std::vector<uint8_t>> file() const { return platform::readFile(path()); }
    // Form_Load is where the dialog reads the file and fills its controls. Calling it here gives
    // each test the dialog as it would first appear.
    std::unique_ptr<player_controls> open() {
        auto dialog = std::make_unique<player_controls>();
        dialog->Form_Load();
        return dialog;
    }
    static std::array<QString, 4> shown(const player_controls& d) {
        std::array<QString, 4> names;
        for (int k = 0; k < 4; ++k)
            names[k] = d.Combo1[k]->currentIndex() < 0 ? QStringLiteral("<none>")
                                                       : d.Combo1[k]->currentText();
        return names;
    }
    static void choose(player_controls& d, int k, const char* name) {
        // Selects a key by its exact list text, and a name missing from the list fails the
        // assertion.
        const int i = d.Combo1[k]->findText(QString::fromLatin1(name));
        ASSERT_GE(i, 0) << name;
        d.Combo1[k]->setCurrentIndex(i);
    }
    using Names = std::array<QString, 4>;
};

TEST_F(PlayerControls, HasTheWindowAndControlsAtTheirPlaces) {
    auto d = open();
    EXPECT_EQ(d->windowTitle(), "Vindrel- Player Controls");
    // Sizes are in twips. The left and top checks convert the pixel frame size to twips at 15
    // twips per pixel before centring it on the screen.
    EXPECT_EQ(d->widthTwips(), 6030);
    EXPECT_EQ(d->heightTwips(), 5460);
    // Centred on its outer size as known before it is shown (the client area).
    EXPECT_EQ(d->leftTwips(), platform::centredTwips(platform::screenWidthTwips(),
                                                     d->frameGeometry().width() * 15));
    EXPECT_EQ(d->topTwips(), platform::centredTwips(platform::screenHeightTwips(),
                                                    d->frameGeometry().height() * 15));
    EXPECT_TRUE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(d->instructionsFrame->title(), "Instructions");
    EXPECT_EQ(d->optionsFrame->title(), "Control Options");
    EXPECT_EQ(d->keyboardFrame->title(), "Keyboard Settings");
    EXPECT_EQ(d->keyboardFrame->parentWidget(), d->optionsFrame);
    for (QLabel* l : d->instructions) {
        EXPECT_TRUE(l->wordWrap());
        EXPECT_EQ(l->parentWidget(), d->instructionsFrame);
    }
    EXPECT_EQ(d->instructions[2]->text(),
              "To restore the original player controls, click Default.");
    EXPECT_EQ(d->instructions[2]->geometry(), QRect(16, 80, 297, 17));
    EXPECT_EQ(d->Check1->text(), "Joystick Control");
    EXPECT_EQ(d->Command1->text(), "&Calibrate Joystick");
    EXPECT_EQ(d->Command2->text(), "&Ok");
    EXPECT_EQ(d->Command3->text(), "Cancel");
    EXPECT_EQ(d->Command4->text(), "&Default");
    EXPECT_EQ(d->Command4->geometry(), QRect(312, 216, 81, 33));
    const char* captions[4] = {"Car &Left", "Car &Right", "Car &Up", "Car &Down"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(d->keyLabels[k]->text(), captions[k]);
        EXPECT_TRUE(d->keyLabels[k]->font().bold());
        EXPECT_EQ(d->keyLabels[k]->buddy(), d->Combo1[k]);
        EXPECT_FALSE(d->Combo1[k]->isEditable());
        // Each combo sits 24 pixels below the one before it, so combo 3 is at y = 24 + 72 = 96.
        EXPECT_EQ(d->Combo1[k]->geometry(), QRect(72, 24 + 24 * k, 121, 21));
        ASSERT_EQ(d->Combo1[k]->count(), 57);
        // All four lists hold the 57 names of KeyNameTable in table order, so a combo index is
        // also a table index.
        for (int i = 0; i < 57; ++i)
            EXPECT_EQ(d->Combo1[k]->itemText(i).toStdString(), KeyNameTable[i].name);
    }
}

TEST_F(PlayerControls, FirstOpeningOnAnEmptyFileShowsTheArrowsAndOkSavesThem) {
    // An empty file, as distinct from no file at all.
    flowtest::writeFile(path(), {});
    JoystickEnabled = kOn;  // set earlier in this process
    auto d = open();
    EXPECT_EQ(shown(*d), (Names{"Left Arrow", "Right Arrow", "Up Arrow", "Down Arrow"}));
    EXPECT_FALSE(d->Check1->isChecked());
    EXPECT_EQ(JoystickEnabled, kOn);  // clearing a clear box runs nothing
    d->Command2_Click();
    EXPECT_TRUE(d->unloaded());
    // The saved switch is on (-1) although the box is clear. The saved value follows
    // JoystickEnabled, which is still on, not the box.
    EXPECT_EQ(file(),
              encodeControlRecord("Left Arrow", "Right Arrow", "Up Arrow", "Down Arrow", -1));
    // The 162 bytes are four 40-byte name fields followed by a 2-byte switch word, as the Enter
    // and garbage-file tests also rely on.
    EXPECT_EQ(file()->size(), 162u);
}

TEST_F(PlayerControls, NoFileShowsTheArrowsAndCreatesNothing) {
    auto d = open();
    EXPECT_EQ(shown(*d), (Names{"Left Arrow", "Right Arrow", "Up Arrow", "Down Arrow"}));
    // Opening only reads: with no file the dialog falls back to the arrows and writes nothing.
    EXPECT_FALSE(platform::fileExists(path()));
}

TEST_F(PlayerControls, AWasdFileWithTheSwitchOnShowsItAndSwitchesTheJoystickOn) {
    writeControls("A", "D", "W", "S", -1);
    auto d = open();
    EXPECT_EQ(shown(*d), (Names{"A", "D", "W", "S"}));
    EXPECT_TRUE(d->Check1->isChecked());
    EXPECT_EQ(JoystickEnabled, kOn);
    // Loading shows the file's keys and sets the joystick, but only OK copies the keys into
    // KeyCodes.
    EXPECT_EQ(KeyCodes, (std::array<int16_t, 4>{37, 39, 38, 40}));  // only OK sets them
}

// A name that is no key shows the key its direction steers with: here the
// arrow the start-up gave it.
TEST_F(PlayerControls, NamesAreMatchedExactlyAfterTrimmingSpaces) {
    // "  Tab  " matches once it is trimmed. "left arrow" differs from "Left Arrow" in case, so it
    // matches nothing, and the empty name matches nothing either. Those two directions show the
    // key that KeyCodes holds for them.
    writeControls("  Tab  ", "left arrow", "Numpad 8", "", 0);
    auto d = open();
    EXPECT_EQ(shown(*d), (Names{"Tab", "Right Arrow", "Numpad 8", "Down Arrow"}));
    EXPECT_FALSE(d->Check1->isChecked());
}

TEST_F(PlayerControls, ANameThatIsNoKeyShowsAndSavesTheKeyInEffect) {
    writeControls("Q", "no such key", "W", "S", 0);
    auto d = open();
    EXPECT_EQ(shown(*d), (Names{"Q", "Right Arrow", "W", "S"}));
    d->Command2_Click();
    EXPECT_TRUE(d->unloaded());
    // The unmatched direction keeps its current code and is saved under that key's name, so the
    // file no longer holds the bad name.
    EXPECT_EQ(KeyCodes, (std::array<int16_t, 4>{81, 39, 87, 83}));
    EXPECT_EQ(file(), encodeControlRecord("Q", "Right Arrow", "W", "S", 0));
}

// A garbage file: the start-up falls back to the arrows without a word, and
// the dialog shows them, so OK saves them at once.
TEST_F(PlayerControls, OverAGarbageFileTheDialogShowsTheKeysInEffectAndOkSaves) {
    // Fills 162 pseudo-random bytes from a fixed seed, identical on every run. Each step advances
    // a linear congruential value and keeps bits 16 to 23.
    std::vector<uint8_t> garbage(162);
    uint32_t x = 7;
    for (uint8_t& b : garbage) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    garbage[160] = garbage[161] = 0;  // the switch off
    flowtest::writeFile(path(), garbage);
    // Runs start-up's own load on the garbage. The assertion that follows confirms it fell back to
    // the arrows before the dialog is judged.
    LoadKeyBindings();
    ASSERT_EQ(KeyCodes, (std::array<int16_t, 4>{37, 39, 38, 40}));
    auto d = open();
    EXPECT_EQ(shown(*d), (Names{"Left Arrow", "Right Arrow", "Up Arrow", "Down Arrow"}));
    d->Command2_Click();
    // No message box appears: the garbage never reached the combos, so there is nothing to refuse.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(d->unloaded());
    EXPECT_EQ(file(),
              encodeControlRecord("Left Arrow", "Right Arrow", "Up Arrow", "Down Arrow", 0));
}

// The keys in effect are those of the last OK when its file could not be
// written and has been damaged since.
TEST_F(PlayerControls, OverAGarbageFileTheKeysOfTheLastOkAreShown) {
    // Every name field of 0xC3 bytes fails to match, and the switch bytes are nonzero.
    flowtest::writeFile(path(), std::vector<uint8_t>(162, 0xC3));
    // The keys as a previous OK would have left them in memory.
    KeyCodes = {65, 68, 87, 83};
    auto d = open();
    EXPECT_EQ(shown(*d), (Names{"A", "D", "W", "S"}));
    d->Command2_Click();
    EXPECT_TRUE(boxes.empty());
    // The dialog saves the keys held in memory, and the record comes out with the switch on.
    EXPECT_EQ(file(), encodeControlRecord("A", "D", "W", "S", -1));
}

TEST_F(PlayerControls, TheSameKeyTwiceIsRefusedWithTheMessageAndTheFileKept) {
    writeControls("A", "D", "W", "S", 0);
    const auto before = file();
    auto d = open();
    // Car Left and Car Down both get Q.
    choose(*d, 0, "Q");
    choose(*d, 3, "Q");
    d->Command2_Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt,
              "You've chosen the same key for multiple functions\rPlease make another choice");
    EXPECT_EQ(boxes[0].title, "Vindrel");
    EXPECT_EQ(boxes[0].style, platform::vbOKOnly);
    // The recorded box is forgotten, so the box list is empty again before the second OK.
    boxes.clear();
    EXPECT_FALSE(d->unloaded());
    EXPECT_EQ(file(), before);
    // A refused OK changes neither the file nor KeyCodes.
    EXPECT_EQ(KeyCodes, (std::array<int16_t, 4>{37, 39, 38, 40}));

    // Another choice, and OK goes through.
    choose(*d, 3, "Z");
    d->Command2_Click();
    EXPECT_TRUE(d->unloaded());
    // The result is Q, D, W, Z: the dialog keeps its other choices through the refusal.
    EXPECT_EQ(KeyCodes, (std::array<int16_t, 4>{81, 68, 87, 90}));
}

// A pair of direction indexes in combo order (0 left, 1 right, 2 up, 3 down) that both get the
// same key.
struct Pair {
    const char* name;
    int a, b;
};
void PrintTo(const Pair& p, std::ostream* os) {
    *os << p.name;
}
class DuplicatePair : public PlayerControls, public ::testing::WithParamInterface<Pair> {};

TEST_P(DuplicatePair, IsRefused) {
    auto d = open();
    choose(*d, GetParam().a, "End");
    choose(*d, GetParam().b, "End");
    d->Command2_Click();
    EXPECT_EQ(boxes.size(), 1u);
    boxes.clear();
    EXPECT_FALSE(d->unloaded());
    // No file existed at the start, so a refused OK must not create one.
    EXPECT_FALSE(platform::fileExists(path()));
}

// These are all six pairs that four directions allow.
INSTANTIATE_TEST_SUITE_P(Directions, DuplicatePair,
                         ::testing::Values(Pair{"left_right", 0, 1}, Pair{"left_up", 0, 2},
                                           Pair{"left_down", 0, 3}, Pair{"right_up", 1, 2},
                                           Pair{"right_down", 1, 3}, Pair{"up_down", 2, 3}),
                         [](const ::testing::TestParamInfo<Pair>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(PlayerControls, EnterForCarUpSavesCode13AndItsName) {
    auto d = open();
    // Combo 2 is Car Up.
    choose(*d, 2, "Enter");
    d->Command2_Click();
    EXPECT_TRUE(d->unloaded());
    EXPECT_EQ(KeyCodes[2], 13);
    const auto bytes = file();
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 162u);
    // Bytes 80 to 119 are the third 40-byte name field, Car Up's. It holds the name padded with
    // spaces to 40 characters.
    EXPECT_EQ(std::string(bytes->begin() + 80, bytes->begin() + 120),
              "Enter" + std::string(35, ' '));
    // The next start reads the same keys.
    KeyCodes = {0, 0, 0, 0};
    // KeyCodes were zeroed first, so whatever this reload yields came from the file alone.
    LoadKeyBindings();
    EXPECT_EQ(KeyCodes, (std::array<int16_t, 4>{37, 39, 13, 40}));
}

TEST_F(PlayerControls, DefaultThenCancelKeepsKeysAndFileButClearsTheJoystick) {
    writeControls("A", "D", "W", "S", -1);
    KeyCodes = {65, 68, 87, 83};
    const auto before = file();
    auto d = open();
    ASSERT_EQ(JoystickEnabled, kOn);
    // Default puts the arrows back in the combos and clears the box, which clears JoystickEnabled
    // at once.
    d->Command4_Click();
    EXPECT_EQ(shown(*d), (Names{"Left Arrow", "Right Arrow", "Up Arrow", "Down Arrow"}));
    EXPECT_FALSE(d->Check1->isChecked());
    EXPECT_EQ(JoystickEnabled, 0);
    d->Command3_Click();
    EXPECT_TRUE(d->unloaded());
    // Cancel keeps both KeyCodes and the file, but it does not undo the joystick change that
    // Default made.
    EXPECT_EQ(KeyCodes, (std::array<int16_t, 4>{65, 68, 87, 83}));
    EXPECT_EQ(file(), before);
}

TEST_F(PlayerControls, TickThenCancelKeepsTheJoystickOnButNotInTheFile) {
    writeControls("A", "D", "W", "S", 0);
    const auto before = file();
    auto d = open();
    // Ticking the box alone turns JoystickEnabled on, before any OK.
    d->Check1->setChecked(true);
    EXPECT_EQ(JoystickEnabled, kOn);
    d->Command3_Click();
    EXPECT_EQ(JoystickEnabled, kOn);
    EXPECT_EQ(file(), before);

    auto again = open();
    // The file still holds switch 0, so the reopened box is clear while JoystickEnabled stays on.
    // OK then saves the switch as on, following JoystickEnabled.
    EXPECT_FALSE(again->Check1->isChecked());
    EXPECT_EQ(JoystickEnabled, kOn);  // clearing a clear box runs nothing
    again->Command2_Click();
    EXPECT_EQ(file(), encodeControlRecord("A", "D", "W", "S", -1));
}

TEST_F(PlayerControls, TheCloseBoxCancels) {
    writeControls("A", "D", "W", "S", 0);
    const auto before = file();
    auto d = open();
    choose(*d, 0, "J");
    // The dialog is shown first so that close() acts on a visible window, as the close box would.
    // A true return means the dialog accepted the close.
    d->show();
    EXPECT_TRUE(d->close());
    EXPECT_TRUE(d->unloaded());
    EXPECT_EQ(file(), before);
    // The J choice is dropped: neither the file nor the keys change.
    EXPECT_EQ(KeyCodes, (std::array<int16_t, 4>{37, 39, 38, 40}));
}

TEST_F(PlayerControls, EveryOpeningStartsFromTheFileNotFromTheKeys) {
    writeControls("A", "D", "W", "S", 0);
    // KeyCodes differ from the file so the test can tell which of the two the dialog reads.
    KeyCodes = {90, 88, 67, 86};
    auto d = open();
    EXPECT_EQ(shown(*d), (Names{"A", "D", "W", "S"}));
    // The file is rewritten between the two openings, and the second dialog must show the new
    // keys.
    writeControls("J", "L", "I", "K", 0);
    auto again = open();
    EXPECT_EQ(shown(*again), (Names{"J", "L", "I", "K"}));
}

}  // namespace
}  // namespace vindrel
