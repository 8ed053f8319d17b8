/*
 * Checks the form's key preview: a KeyPreviewFilter on the form reports each key press as a code
 * and a shift state before the focused button sees it, and the button still gets the key
 * afterwards. The fixture builds a form with one focusable button. It hooks a PressLog onto the
 * button and the preview callback onto the form, and both write to one shared log, so the order of
 * entries shows who saw a key first. Keys are sent through the form's window, so they take the
 * route of real input. Focus navigation is off, so Tab stays with the button.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/keys.h"

using platform::Form;
using platform::KeyPreviewFilter;

namespace {

// Writes each key press a widget receives into the shared log.
class PressLog : public QObject {
public:
    // Parenting to the widget ties the logger's lifetime to the button. The button goes with the
    // form in TearDown, before the fixture's log that log_ refers to is destroyed.
    PressLog(QWidget* w, std::vector<std::string>& log) : QObject(w), log_(log) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress)
            log_.push_back("button " + std::to_string(static_cast<QKeyEvent*>(e)->key()));
        // Returning false lets the press go on to the button, so logging does not change what the
        // button receives.
        return false;
    }

private:
    std::vector<std::string>& log_;
};

class KeyPreview : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = new Form();
        form_->setTwips(0, 0, 9720, 7320);
        button_ = new QPushButton("Start", form_);
        button_->setFocusPolicy(Qt::StrongFocus);
        new PressLog(button_, log_);
        // The callback gets the key's code and shift state and writes them as "form vk/shift"; for
        // example, Tab with no modifiers becomes "form 9/0".
        new KeyPreviewFilter(form_, [this](int16_t vk, int16_t shift) {
            log_.push_back("form " + std::to_string(vk) + "/" + std::to_string(shift));
        });
        form_->setKeyPreview(true);
        // With focus navigation off, Tab and the arrows are left to the form and the button
        // instead of moving the focus, which the first two tests depend on.
        form_->setFocusNavigation(false);
        form_->show();
        button_->setFocus();
        // press sends to the window handle, so without one no key would arrive anywhere.
        ASSERT_NE(form_->windowHandle(), nullptr);
        // Every button entry in the log depends on the button holding the focus.
        ASSERT_EQ(form_->focusWidget(), button_);
    }
    void TearDown() override { delete form_; }

    // Both press and release are sent, but the expected logs hold only one form and one button
    // entry per call, so releases add nothing.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyPress(form_->windowHandle(), key, mods);
        QTest::keyRelease(form_->windowHandle(), key, mods);
    }

    Form* form_ = nullptr;
    QPushButton* button_ = nullptr;
    std::vector<std::string> log_;
};

}  // namespace

// Each key yields a form entry directly followed by a button entry, which shows the preview comes
// first and still passes the key on.
TEST_F(KeyPreview, FormSeesKeysBeforeTheFocusedButtonWhichStillGetsThem) {
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    press(Qt::Key_Space);
    press(Qt::Key_Left);
    press(Qt::Key_Right);
    press(Qt::Key_Up);
    press(Qt::Key_Down);
    press(Qt::Key_Escape);
    press(Qt::Key_F3);
    const std::vector<std::string> expected = {
        "form 9/0",   "button " + std::to_string(Qt::Key_Tab),
        "form 13/0",  "button " + std::to_string(Qt::Key_Return),
        "form 32/0",  "button " + std::to_string(Qt::Key_Space),
        "form 37/0",  "button " + std::to_string(Qt::Key_Left),
        "form 39/0",  "button " + std::to_string(Qt::Key_Right),
        "form 38/0",  "button " + std::to_string(Qt::Key_Up),
        "form 40/0",  "button " + std::to_string(Qt::Key_Down),
        "form 27/0",  "button " + std::to_string(Qt::Key_Escape),
        "form 114/0", "button " + std::to_string(Qt::Key_F3),
    };
    EXPECT_EQ(log_, expected);
    // Neither Tab nor the arrows moved the focus away.
    EXPECT_EQ(form_->focusWidget(), button_);
}

TEST_F(KeyPreview, TabDoesNotMoveTheFocusAwayFromTheFormsKeys) {
    auto* other = new QPushButton("Other", form_);
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    // A second focusable button now exists, so a Tab that moved focus would be seen here; the
    // focus must stay on the first button.
    press(Qt::Key_Tab);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(form_->focusWidget(), button_);
    EXPECT_EQ(log_.front(), "form 9/0");
    // Shift+Tab: the Shift key itself, then Tab with Shift down.
    EXPECT_NE(std::find(log_.begin(), log_.end(), "form 9/1"), log_.end());
}

TEST_F(KeyPreview, FocusNavigationStaysOnForOtherForms) {
    // Turning navigation back on restores Qt's usual Tab handling, which moves focus to the next
    // StrongFocus button.
    form_->setFocusNavigation(true);
    auto* other = new QPushButton("Other", form_);
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    press(Qt::Key_Tab);
    EXPECT_EQ(form_->focusWidget(), other);
}

TEST_F(KeyPreview, NothingReachesTheFormWhilePreviewIsOff) {
    // While preview is off only the button logs; once it is back on, the very next F3 shows up as
    // "form 114/0" ahead of its button entry.
    form_->setKeyPreview(false);
    press(Qt::Key_Space);
    press(Qt::Key_F3);
    form_->setKeyPreview(true);
    press(Qt::Key_F3);
    const std::vector<std::string> expected = {"button " + std::to_string(Qt::Key_Space),
                                               "button " + std::to_string(Qt::Key_F3), "form 114/0",
                                               "button " + std::to_string(Qt::Key_F3)};
    EXPECT_EQ(log_, expected);
}

TEST_F(KeyPreview, AutoRepeatsArriveAsPressesAndShiftStateComesAlong) {
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    // The trailing true marks an auto-repeat, which is still reported to the form as a plain press
    // with the same code.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
    // Ctrl+Alt+A is expected as shift 6, Ctrl's 2 plus Alt's 4.
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    QApplication::sendEvent(form_->windowHandle(), &first);
    QApplication::sendEvent(form_->windowHandle(), &repeat);
    QApplication::sendEvent(form_->windowHandle(), &ctrlA);
    // Only the form lines are kept, so the comparison does not depend on which of these sent
    // events also reach the button.
    std::vector<std::string> formLines;
    for (const auto& l : log_)
        if (l.rfind("form", 0) == 0) formLines.push_back(l);
    EXPECT_EQ(formLines, (std::vector<std::string>{"form 37/0", "form 37/0", "form 65/6"}));
}

TEST_F(KeyPreview, KeypadDigitsArriveWithTheirOwnCodes) {
    press(Qt::Key_8, Qt::KeypadModifier);
    press(Qt::Key_End, Qt::KeypadModifier);
    // Each press adds a form entry and then a button entry, so index 2 is the second key's form
    // entry; the size check guards that indexing.
    ASSERT_GE(log_.size(), 3u);
    EXPECT_EQ(log_[0], "form 104/0");
    EXPECT_EQ(log_[2], "form 35/0");
}

TEST_F(KeyPreview, KeysWithNoCodeAreNotHandedOn) {
    // A key with no code must produce no form line at all; rfind at position 0 tests for the
    // "form" prefix.
    press(Qt::Key_VolumeUp);
    for (const auto& l : log_) EXPECT_NE(l.rfind("form", 0), 0u) << l;
}
