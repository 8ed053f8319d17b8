#pragma once
// Shell: the old statement that starts a command line as a program of its own
// and returns at once. The game starts one command line with it, the
// joystick control-panel applet:
//     "rundll32.exe shell32.dll,Control_RunDLL joy.cpl"
// Here that applet is our joystick check program "joycheck" in the program's
// folder, which shows joystick 0's name, axes and buttons live. The program is
// started directly (no shell), the caller keeps no handle and never waits for
// it. The window style is accepted and ignored: the check program shows its
// own window, as the applet did.

#include <string>

namespace platform {

constexpr int vbMinimizedFocus = 2;

// The joystick check program's file name in the program's folder.
inline constexpr const char* kJoystickCheckProgram = "joycheck";

// True when the program was started; false (nothing started, nothing shown)
// for a command line that names no known applet or a program that is missing
// or cannot be run.
bool Shell(const std::string& commandLine, int windowStyle);

}  // namespace platform
