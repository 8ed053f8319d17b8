#include "windows_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string& exeNameOverride() {
    static std::string s;
    return s;
}

// The user's home: $HOME, or where that is unset the user database's entry.
// Only an absolute folder: a relative one would put the files wherever the
// program happens to be started.
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home[0] == '/' ? std::string(home) : std::string();
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return {};
}

// The user's data directory by the XDG rules: a relative $XDG_DATA_HOME is
// ignored.
std::string userDataFolder() {
    std::string folder;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        folder = xdg;
    } else {
        const std::string home = homeFolder();
        if (home.empty()) return {};
        folder = home + "/.local/share";
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

uint32_t GetWindowsDirectoryA(char* buffer, uint32_t size) {
    const std::string folder = userDataFolder();
    if (folder.empty()) return 0;
    const auto n = static_cast<uint32_t>(folder.size());
    if (buffer == nullptr || size < n + 1) return n + 1;
    std::memcpy(buffer, folder.c_str(), n + 1);
    return n;
}

std::string EXEName() {
    if (!exeNameOverride().empty()) return exeNameOverride();
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::string name = ec ? std::string(program_invocation_short_name) : exe.filename().string();
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

void setEXENameForTesting(const std::string& name) {
    exeNameOverride() = name;
}

}  // namespace platform
