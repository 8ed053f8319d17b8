// launchersfx <folder>: writes the launcher's ROLLOVER.WAV and BUTCLICK.WAV.
#include <cstdio>

#include "launcher_sounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: launchersfx <folder>\n");
        return 2;
    }
    if (!launchersfx::writeLauncherSounds(argv[1])) {
        std::fprintf(stderr, "launchersfx: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
