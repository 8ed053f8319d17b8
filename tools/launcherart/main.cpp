// launcherart <folder>: draws the launcher's pictures into PNG files.
#include <cstdio>

#include "launcher_art.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: launcherart <folder>\n");
        return 2;
    }
    if (!launcherart::writeLauncherArt(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "launcherart: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
