#include "platform/shell_command.h"

#include "platform/files.h"
#include "platform/shell.h"

namespace platform {

namespace {

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

bool Shell(const std::string& commandLine, int /*windowStyle*/) {
    // Control-panel applets are started through rundll32 with the applet's
    // file last; the joystick's is the only one this system stands in for.
    const std::string cmd = lower(commandLine);
    const std::string applet = "control_rundll joy.cpl";
    if (cmd.rfind("rundll32", 0) != 0 || cmd.size() < applet.size() ||
        cmd.compare(cmd.size() - applet.size(), applet.size(), applet) != 0)
        return false;
    const std::string program = joinPath(appPath(), std::string("\\") + kJoystickCheckProgram);
    return startProgram(program) == kShellStarted;
}

}  // namespace platform
