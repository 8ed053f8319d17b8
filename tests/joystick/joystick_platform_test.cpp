// joyGetPos and joyGetDevCapsA over SDL's virtual joystick.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>

#include "platform/files.h"
#include "platform/joystick.h"
#include "platform/shell_command.h"

using namespace platform;

namespace {

// TearDown detaches the virtual stick so the next test begins with no joystick.
class JoystickPlatform : public ::testing::Test {
protected:
    void TearDown() override { joytest::detachVirtual(); }
};

}  // namespace

// With no stick both calls fail and leave the caller's records untouched. The preset 77 and 1234
// show that nothing was written.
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

// Only the signal dispositions after a first joyGetPos are checked; the call's result is ignored.
TEST_F(JoystickPlatform, StartingTheSubsystemLeavesTheSignalsToTheirDefault) {
    JOYINFO info;
    joyGetPos(0, &info);
    EXPECT_TRUE(joytest::signalsLeftAlone());
}

// A reported position is SDL's signed value plus 32768: -32768 gives 0, 0 gives 32768, 32767 gives
// 65535, -1 gives 32767 and 1 gives 32769. The third axis fills wZpos.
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
        // Each read must already show the axes set just before it.
        ASSERT_EQ(joyGetPos(0, &info), JOYERR_NOERROR);
        EXPECT_EQ(info.wXpos, s.wantX) << s.x;
        EXPECT_EQ(info.wYpos, s.wantY) << s.y;
        EXPECT_EQ(info.wZpos, s.wantZ) << s.z;
    }
}

// Button n sets bit n-1 of wButtons, and buttons past the fourth are dropped. So pressing buttons
// 1, 3 and 6 gives 0b101.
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

// The size argument bounds the write exactly: with 54 the X and Y ranges and the name are filled,
// and every byte from 54 on keeps the filler. The 34-character name is cut to the 31 characters
// that fit in szPname with its terminator.
TEST_F(JoystickPlatform, CapabilitiesAreWrittenOnlyAsFarAsTheSizeAsked) {
    ASSERT_TRUE(joytest::attachVirtual(3, 4, "Stick with a rather long name, cut"));
    JOYCAPSA caps;
    // The 0xAB filler lets bytes the call left alone be told apart from written ones.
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

    // With the full record size, the Z range and the button count are written too.
    ASSERT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), JOYERR_NOERROR);
    EXPECT_EQ(caps.wZmax, 65535u);
    EXPECT_EQ(caps.wNumButtons, 4);
}

// Any id but 0 is a bad parameter, even while a stick is attached.
TEST_F(JoystickPlatform, OnlyJoystickZeroIsThere) {
    ASSERT_TRUE(joytest::attachVirtual(2, 1));
    JOYINFO info;
    JOYCAPSA caps;
    EXPECT_EQ(joyGetPos(1, &info), JOYERR_PARMS);
    EXPECT_EQ(joyGetDevCapsA(1, &caps, 54), JOYERR_PARMS);
}

// A stick with one axis counts as no joystick, for positions and capabilities alike.
TEST_F(JoystickPlatform, AStickWithFewerThanTwoAxesDoesNotAnswer) {
    ASSERT_TRUE(joytest::attachVirtual(1, 2));
    JOYINFO info;
    JOYCAPSA caps;
    EXPECT_NE(joyGetPos(0, &info), JOYERR_NOERROR);
    EXPECT_NE(joyGetDevCapsA(0, &caps, 54), JOYERR_NOERROR);
}

// Unplugging makes reads fail at once, and a new attach is picked up with no reset call. Axis 0 at
// 32767 then reads back as 65535.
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

// joystickState lists every axis and button by index, with SDL's signed values, unlike the record
// joyGetPos fills. Unset axes read 0.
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

namespace {

// One Shell call: a test name, the command line, and whether the check program must start.
struct ShellCase {
    const char* name;
    const char* command;
    bool started;
};
// Makes gtest print a case by its name alone.
void PrintTo(const ShellCase& c, std::ostream* os) {
    *os << c.name;
}
// SetUp writes an executable shell script under the check program's name into a scratch folder and
// makes that folder the application path. The script only touches a file named ran beside itself,
// which is how a test sees that Shell really started it.
class ShellApplet : public ::testing::TestWithParam<ShellCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile f(dir.filePath(kJoystickCheckProgram));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // All the script's output goes to /dev/null so nothing lands in the test's output.
        f.write("#!/bin/sh\nexec >/dev/null 2>&1\ntouch \"$(dirname \"$0\")/ran\"\n");
        f.close();
        // Without the owner execute bit the script could not be started.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        setAppPathForTesting(dir.path().toStdString());
    }
    void TearDown() override { setAppPathForTesting(""); }
    QTemporaryDir dir;
};

}  // namespace

TEST_P(ShellApplet, StartsTheCheckProgramOnlyForTheJoystickApplet) {
    // Shell's return value must say whether the program was started. Because it returns before the
    // script has run, the test then polls for the marker.
    EXPECT_EQ(Shell(GetParam().command, vbMinimizedFocus), GetParam().started);
    if (!GetParam().started) return;
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(dir.filePath("ran")) && clock.elapsed() < 20000) QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(dir.filePath("ran")));
}

// Only the joystick control-panel command starts the program, matched in any letter case. Another
// applet, the applet name on its own, and an empty command start nothing.
INSTANTIATE_TEST_SUITE_P(
    Commands, ShellApplet,
    ::testing::Values(
        ShellCase{"joystick_applet", "rundll32.exe shell32.dll,Control_RunDLL joy.cpl", true},
        ShellCase{"any_letter_case", "RUNDLL32.EXE SHELL32.DLL,CONTROL_RUNDLL JOY.CPL", true},
        ShellCase{"another_applet", "rundll32.exe shell32.dll,Control_RunDLL main.cpl", false},
        ShellCase{"applet_name_alone", "joy.cpl", false}, ShellCase{"empty", "", false}),
    [](const ::testing::TestParamInfo<ShellCase>& i) { return std::string(i.param.name); });

// With no check program in the application folder, even the joystick applet command makes Shell
// return false.
TEST(ShellAppletMissing, StartsNothingAndShowsNothing) {
    QTemporaryDir empty;
    setAppPathForTesting(empty.path().toStdString());
    EXPECT_FALSE(Shell("rundll32.exe shell32.dll,Control_RunDLL joy.cpl", vbMinimizedFocus));
    setAppPathForTesting("");
}
