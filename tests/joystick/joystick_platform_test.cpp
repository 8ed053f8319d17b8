// joyGetPos and joyGetDevCapsA over SDL's virtual joystick.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/joystick.h"

using namespace platform;

namespace {

class JoystickPlatform : public ::testing::Test {
protected:
    void TearDown() override { joytest::detachVirtual(); }
};

}  // namespace

TEST_F(JoystickPlatform, NoJoystickAnswersWithAnErrorAndLeavesTheRecords) {
    JOYINFO info;
    info.wXpos = 77;
    EXPECT_NE(joyGetPos(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wXpos, 77u);
    JOYCAPSA caps;
    caps.wXmax = 1234;
    EXPECT_NE(joyGetDevCapsA(0, &caps, 54), JOYERR_NOERROR);
    EXPECT_EQ(caps.wXmax, 1234u);
}

TEST_F(JoystickPlatform, StartingTheSubsystemLeavesTheSignalsToTheirDefault) {
    JOYINFO info;
    joyGetPos(0, &info);
    EXPECT_TRUE(joytest::signalsLeftAlone());
}

TEST_F(JoystickPlatform, PositionsRunFromZeroToTheMaximumAndFollowTheStickAtOnce) {
    ASSERT_TRUE(joytest::attachVirtual(3, 6));
    JOYINFO info;
    struct Step {
        int x, y, z;
        uint32_t wantX, wantY, wantZ;
    };
    for (const Step& s :
         {Step{-32768, 32767, 0, 0, 65535, 32768}, Step{0, -32768, 32767, 32768, 0, 65535},
          Step{-1, 1, -32768, 32767, 32769, 0}}) {
        joytest::setAxis(0, s.x);
        joytest::setAxis(1, s.y);
        joytest::setAxis(2, s.z);
        ASSERT_EQ(joyGetPos(0, &info), JOYERR_NOERROR);
        EXPECT_EQ(info.wXpos, s.wantX) << s.x;
        EXPECT_EQ(info.wYpos, s.wantY) << s.y;
        EXPECT_EQ(info.wZpos, s.wantZ) << s.z;
    }
}

TEST_F(JoystickPlatform, ButtonsOneToFourAreBitsZeroToThree) {
    ASSERT_TRUE(joytest::attachVirtual(2, 6));
    JOYINFO info;
    ASSERT_EQ(joyGetPos(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wButtons, 0u);
    joytest::setButton(0, true);
    joytest::setButton(2, true);
    joytest::setButton(5, true);  // beyond the record's four buttons
    ASSERT_EQ(joyGetPos(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wButtons, 0b101u);
    joytest::setButton(0, false);
    ASSERT_EQ(joyGetPos(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wButtons, 0b100u);
}

TEST_F(JoystickPlatform, CapabilitiesAreWrittenOnlyAsFarAsTheSizeAsked) {
    ASSERT_TRUE(joytest::attachVirtual(3, 4, "Stick with a rather long name, cut"));
    JOYCAPSA caps;
    std::memset(static_cast<void*>(&caps), 0xAB, sizeof caps);
    ASSERT_EQ(joyGetDevCapsA(0, &caps, 54), JOYERR_NOERROR);
    EXPECT_EQ(caps.wXmin, 0u);
    EXPECT_EQ(caps.wXmax, 65535u);
    EXPECT_EQ(caps.wYmin, 0u);
    EXPECT_EQ(caps.wYmax, 65535u);
    EXPECT_EQ(std::string(caps.szPname), "Stick with a rather long name, ");
    // Byte 54 on stays as it was.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&caps);
    for (size_t i = 54; i < sizeof caps; ++i) EXPECT_EQ(bytes[i], 0xAB) << i;

    ASSERT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), JOYERR_NOERROR);
    EXPECT_EQ(caps.wZmax, 65535u);
    EXPECT_EQ(caps.wNumButtons, 4);
}

TEST_F(JoystickPlatform, OnlyJoystickZeroIsThere) {
    ASSERT_TRUE(joytest::attachVirtual(2, 1));
    JOYINFO info;
    JOYCAPSA caps;
    EXPECT_EQ(joyGetPos(1, &info), JOYERR_PARMS);
    EXPECT_EQ(joyGetDevCapsA(1, &caps, 54), JOYERR_PARMS);
}

TEST_F(JoystickPlatform, AStickWithFewerThanTwoAxesDoesNotAnswer) {
    ASSERT_TRUE(joytest::attachVirtual(1, 2));
    JOYINFO info;
    JOYCAPSA caps;
    EXPECT_NE(joyGetPos(0, &info), JOYERR_NOERROR);
    EXPECT_NE(joyGetDevCapsA(0, &caps, 54), JOYERR_NOERROR);
}

TEST_F(JoystickPlatform, AnUnpluggedStickStopsAnsweringAndOnePluggedInAgainAnswers) {
    ASSERT_TRUE(joytest::attachVirtual(2, 1));
    JOYINFO info;
    ASSERT_EQ(joyGetPos(0, &info), JOYERR_NOERROR);
    joytest::detachVirtual();
    EXPECT_NE(joyGetPos(0, &info), JOYERR_NOERROR);
    ASSERT_TRUE(joytest::attachVirtual(2, 1));
    joytest::setAxis(0, 32767);
    ASSERT_EQ(joyGetPos(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wXpos, 65535u);
}

TEST_F(JoystickPlatform, TheStateNamesTheStickWithEveryAxisAndButton) {
    EXPECT_FALSE(joystickState().connected);
    ASSERT_TRUE(joytest::attachVirtual(4, 3, "Check stick"));
    joytest::setAxis(3, -200);
    joytest::setButton(1, true);
    const JoystickState s = joystickState();
    EXPECT_TRUE(s.connected);
    EXPECT_EQ(s.name, "Check stick");
    EXPECT_EQ(s.axes, (std::vector<int>{0, 0, 0, -200}));
    EXPECT_EQ(s.buttons, (std::vector<bool>{false, true, false}));
}
