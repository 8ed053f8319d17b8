// Enter and Esc on the game's windows, shown for real and driven through
// their windows as the keyboard drives them: Enter (Return or the keypad's
// Enter) presses the button that has the focus, whichever it is, and Esc
// presses the window's Cancel button where it has one, and nothing elsewhere.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/controls/player_controls.h"
#include "game/frontend/about_box.h"
#include "game/frontend/cheat_code_form.h"
#include "game/frontend/high_score_form.h"
#include "game/frontend/setup_form.h"
#include "gameflow/flow_fixture.h"
#include "platform/modal.h"

namespace vindrel::flowtest {
namespace {

enum class Window { Options, PlayerControls, HighScores, About, Cheat };

// A window of the game as the test drives it: its buttons in the order of
// the cases, and the one Esc presses (-1: none).
struct Opened {
    QPointer<platform::Form> form;
    std::vector<QPointer<QAbstractButton>> buttons;
    int cancel = -1;
    std::function<void()> release;
};

class ButtonKeys : public GameFlow {
protected:
    void SetUp() override {
        GameFlow::SetUp();
        noBoxesExpected = false;
        // A dialog that a button opens modally is left shown instead.
        platform::setModalHandler([](QWidget&) {});
    }
    void TearDown() override {
        if (opened.release) opened.release();
        platform::setModalHandler({});
        GameFlow::TearDown();
    }

    void open(Window w) {
        switch (w) {
            case Window::Options: {
                auto* d = new setup_form;
                d->Form_Load();
                opened = {d, {d->Command2, d->Command1}, -1, [d] { delete d; }};
                break;
            }
            case Window::PlayerControls: {
                auto* d = new player_controls;
                d->Form_Load();
                opened = {
                    d, {d->Command1, d->Command2, d->Command3, d->Command4}, 2, [d] { delete d; }};
                break;
            }
            case Window::HighScores: {
                // OK unloads the window (deleted later): held by a weak pointer.
                QPointer<High_Score_Form> d = &High_Score_Form::instance();
                opened = {d.data(), {d->Command1}, -1, [d] { delete d.data(); }};
                break;
            }
            case Window::About: {
                auto* d = new frm_AboutBox;
                d->Form_Load();
                opened = {d, {d->btn_OK}, -1, [d] { delete d; }};
                break;
            }
            case Window::Cheat: {
                auto* d = new CheatCode_Form(*screen);
                d->Form_Load();
                opened = {d, {d->Command1, d->Command2}, -1, [d] { delete d; }};
                break;
            }
        }
        opened.form->show();
        opened.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(opened.form));
    }

    // Gives button i the focus, presses the key on the window and counts the
    // presses of each button.
    std::vector<int> pressOn(int i, Qt::Key key) {
        QAbstractButton* b = opened.buttons[i];
        b->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), b);
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (auto& button : opened.buttons)
            spies.push_back(std::make_unique<QSignalSpy>(button.data(), &QAbstractButton::clicked));
        const Qt::KeyboardModifiers mods =
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(opened.form->windowHandle(), key, mods);
        QApplication::processEvents();
        std::vector<int> counts;
        for (auto& s : spies) counts.push_back(static_cast<int>(s->count()));
        return counts;
    }

    Opened opened;
};

struct ButtonCase {
    const char* name;
    Window window;
    int button;
};

const ButtonCase kButtons[] = {
    {"OptionsPlayerControls", Window::Options, 0},
    {"OptionsOk", Window::Options, 1},
    {"PlayerControlsCalibrate", Window::PlayerControls, 0},
    {"PlayerControlsOk", Window::PlayerControls, 1},
    {"PlayerControlsCancel", Window::PlayerControls, 2},
    {"PlayerControlsDefault", Window::PlayerControls, 3},
    {"HighScoresOk", Window::HighScores, 0},
    {"AboutOk", Window::About, 0},
    {"CheatOk", Window::Cheat, 0},
    {"CheatReturn", Window::Cheat, 1},
};

class EnterOnAButton : public ButtonKeys,
                       public ::testing::WithParamInterface<std::tuple<ButtonCase, Qt::Key>> {};

TEST_P(EnterOnAButton, PressesTheFocusedButtonAndNoOther) {
    const auto& [c, key] = GetParam();
    open(c.window);
    std::vector<int> expected(opened.buttons.size(), 0);
    expected[c.button] = 1;
    EXPECT_EQ(pressOn(c.button, key), expected);
}

INSTANTIATE_TEST_SUITE_P(Windows, EnterOnAButton,
                         ::testing::Combine(::testing::ValuesIn(kButtons),
                                            ::testing::Values(Qt::Key_Return, Qt::Key_Enter)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Qt::Key_Return ? "Return"
                                                                               : "KeypadEnter");
                         });

class EscOnAWindow : public ButtonKeys, public ::testing::WithParamInterface<ButtonCase> {};

// Esc presses Cancel whichever button has the focus; a window without a
// Cancel button stays as it is.
TEST_P(EscOnAWindow, PressesOnlyTheCancelButton) {
    const ButtonCase& c = GetParam();
    open(c.window);
    std::vector<int> expected(opened.buttons.size(), 0);
    if (opened.cancel >= 0) expected[opened.cancel] = 1;
    EXPECT_EQ(pressOn(c.button, Qt::Key_Escape), expected);
    if (opened.cancel < 0) {
        EXPECT_TRUE(opened.form->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, EscOnAWindow, ::testing::ValuesIn(kButtons),
                         [](const auto& info) { return std::string(info.param.name); });

// Esc with the focus on one of the player-controls dialog's key lists
// cancels the dialog too.
TEST_F(ButtonKeys, EscOnAKeyListCancelsThePlayerControls) {
    open(Window::PlayerControls);
    auto* d = static_cast<player_controls*>(opened.form.data());
    d->Combo1[0]->setFocus(Qt::TabFocusReason);
    QSignalSpy cancel(d->Command3, &QAbstractButton::clicked);
    QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_FALSE(d->isVisible());
}

}  // namespace
}  // namespace vindrel::flowtest
