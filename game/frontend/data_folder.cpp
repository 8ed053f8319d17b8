#include "game/frontend/data_folder.h"

#include "platform/files.h"
#include "platform/windows_dir.h"

namespace vindrel {

std::string DataFolder;

void MakeDataFolder() {
    char buffer[255] = {};
    const uint32_t n = platform::GetWindowsDirectoryA(buffer, sizeof buffer);
    // A directory too long for the buffer is not written into it: the call
    // then returns the size it needs, and no characters of it are taken.
    DataFolder.assign(buffer, n < sizeof buffer ? n : 0);
    DataFolder = platform::joinPath(DataFolder, "\\" + platform::EXEName());
    // A folder that exists already is the usual case from the second start on.
    platform::makeFolder(DataFolder);
}

}  // namespace vindrel
