// The joystick check program's window follows the stick.

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "platform/joycheck/joycheck_window.h"
#include "platform/joystick.h"

using namespace platform;

// The window starts empty and only changes on refresh(). After the stick is unplugged, one refresh
// clears the name, the bars and the button labels.
TEST(JoyCheck, ShowsTheStickItsAxesAndButtonsAndItsUnplugging) {
    JoyCheckWindow w;
    EXPECT_EQ(w.nameLabel->text(), "No joystick is connected.");
    EXPECT_TRUE(w.axisBars.empty());

    // Three axes and two buttons, with axis 1 left unset so its bar must read 0. The bars hold
    // SDL's signed axis values as set, not joyGetPos's 0 to 65535 range.
    ASSERT_TRUE(joytest::attachVirtual(3, 2, "Checked stick"));
    joytest::setAxis(0, -32768);
    joytest::setAxis(2, 1234);
    joytest::setButton(1, true);
    w.refresh();
    EXPECT_EQ(w.nameLabel->text(), "Joystick: Checked stick");
    ASSERT_EQ(w.axisBars.size(), 3u);
    EXPECT_EQ(w.axisBars[0]->value(), -32768);
    EXPECT_EQ(w.axisBars[1]->value(), 0);
    EXPECT_EQ(w.axisBars[2]->value(), 1234);
    ASSERT_EQ(w.buttonLabels.size(), 2u);
    // A button that is up is drawn raised, and a held one sunken.
    EXPECT_EQ(w.buttonLabels[0]->frameShadow(), QFrame::Raised);
    EXPECT_EQ(w.buttonLabels[1]->frameShadow(), QFrame::Sunken);

    joytest::detachVirtual();
    w.refresh();
    EXPECT_EQ(w.nameLabel->text(), "No joystick is connected.");
    EXPECT_TRUE(w.axisBars.empty());
    EXPECT_TRUE(w.buttonLabels.empty());
}
