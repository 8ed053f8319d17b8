#pragma once
// Where the game keeps its private files. The game asks for the Windows
// directory and puts a folder named after its executable below it; on this
// system the user's own data directory takes that place, so nothing needs to
// be written outside the user's home.

#include <cstdint>
#include <string>

namespace platform {

// Stand-in for kernel32's GetWindowsDirectoryA: writes the directory and a
// terminating NUL into `buffer` and returns its length without the NUL. When
// `size` is too small, nothing is written and the size needed (NUL included)
// is returned; 0 when there is no such directory. The directory is
// $XDG_DATA_HOME when that holds an absolute path, else ~/.local/share when
// the home folder ($HOME, or the user database's where $HOME is unset) is an
// absolute path; else there is none.
uint32_t GetWindowsDirectoryA(char* buffer, uint32_t size);

// The executable's file name without its extension, as the runtime reports
// it (App.EXEName): "vindrel" for .../VINDO/vindrel.
std::string EXEName();
// Tests pretend the executable has another name (empty: the real one again).
void setEXENameForTesting(const std::string& name);

}  // namespace platform
