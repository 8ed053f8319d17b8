#include "game/frontend/data_folder.h"

#include <QString>
#include <vector>

#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/windows_dir.h"

namespace vindrel {

std::string DataFolder;

void MakeDataFolder() {
    // A directory too long for the buffer is not written into it: the call
    // returns the size it needs, and is asked again with that much room. A
    // directory cut short or left out would put the files somewhere else.
    std::vector<char> buffer(255);
    uint32_t n = platform::GetWindowsDirectoryA(buffer.data(), buffer.size());
    for (int tries = 0; n >= buffer.size() && tries < 3; ++tries) {
        buffer.resize(n);
        n = platform::GetWindowsDirectoryA(buffer.data(), buffer.size());
    }
    if (n == 0 || n >= buffer.size()) {
        // Never beside the program or in the current folder instead: the
        // player's files would seem lost, or turn up in a stranger's folder.
        DataFolder.clear();
        platform::MsgBox(QStringLiteral("No folder was found to keep the game's files in: neither "
                                        "XDG_DATA_HOME nor HOME names an absolute folder.\r"
                                        "The saved game, the player controls and the high scores "
                                        "are not kept."),
                         platform::vbOKOnly | platform::vbExclamation, QStringLiteral("Vindrel"));
        return;
    }
    DataFolder = platform::joinPath(std::string(buffer.data(), n), "\\" + platform::EXEName());
    // A folder that exists already is the usual case from the second start on.
    platform::makeFolder(DataFolder);
}

}  // namespace vindrel
