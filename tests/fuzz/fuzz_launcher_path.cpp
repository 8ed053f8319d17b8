// The launcher's path resolution on any path below its own folder, a folder
// whose name holds a backslash: the result is a file below that folder, or an
// error code; the folder's own name is never split.
#include <QTemporaryDir>
#include <cstdint>
#include <fstream>
#include <string>
#include <variant>

#include "fuzz_check.h"
#include "platform/files.h"
#include "platform/shell.h"

namespace {
std::string own;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QTemporaryDir dir;
    own = dir.path().toStdString() + "/a\\b";
    FUZZ_CHECK(platform::makeFolder(own + "/VINDO"));
    FUZZ_CHECK(platform::makeFolder(own + "/Sub dir/x"));
    std::ofstream(own + "/VINDO/vindrel") << "x";
    std::ofstream(own + "/Sub dir/x/Game.exe") << "x";
    platform::setAppPathForTesting(own);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 512) return 0;
    const std::string below(reinterpret_cast<const char*>(data), size);
    if (below.find('\0') != std::string::npos) return 0;
    const auto result = platform::resolveWindowsPath(own + "\\" + below);
    if (const std::string* file = std::get_if<std::string>(&result)) {
        if (below.find("..") == std::string::npos)
            FUZZ_CHECK(file->compare(0, own.size() + 1, own + "/") == 0);
    } else {
        const int code = std::get<int>(result);
        FUZZ_CHECK(code == platform::ERROR_FILE_NOT_FOUND ||
                   code == platform::ERROR_PATH_NOT_FOUND);
    }
    return 0;
}
