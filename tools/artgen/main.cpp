// Draws every picture of the game and writes them as PNG files, with the
// resource list that compiles them into the game.
//
//   vd_artgen --out DIR --qrc FILE [--contact-sheet FILE]

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "pictures.h"

int main(int argc, char** argv) {
    // Text is drawn with the platform's fonts; no window is ever shown.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    QString outDir, qrcPath, sheetPath;
    const QStringList args = app.arguments();
    // Arguments are read as flag and value pairs: an unknown flag skips its value, and a flag left
    // without a value at the end is ignored.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--out") {
            outDir = args[i + 1];
        } else if (args[i] == "--qrc") {
            qrcPath = args[i + 1];
        } else if (args[i] == "--contact-sheet") {
            sheetPath = args[i + 1];
        }
    }
    // Only the output directory is required; without it the tool exits with status 2.
    if (outDir.isEmpty()) {
        std::fprintf(stderr, "usage: vd_artgen --out DIR [--qrc FILE] [--contact-sheet FILE]\n");
        return 2;
    }
    try {
        // allPictures draws everything before any file is written and throws if a picture's name
        // or size disagrees with art::kPictures; the catch below turns that into status 1.
        const auto pictures = artgen::allPictures();
        QDir().mkpath(outDir);
        for (const auto& pic : pictures) {
            const QString path = QDir(outDir).filePath(pic.name + ".png");
            // The first file that fails to save stops the run, leaving the earlier files written.
            if (!pic.image.save(path, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
        if (!qrcPath.isEmpty()) {
            QFile qrc(qrcPath);
            if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(qrcPath));
                return 1;
            }
            QTextStream out(&qrc);
            // Each entry aliases name.png under the /art prefix and gives the PNG's path relative
            // to the resource file's own directory, which is how rcc resolves it.
            const QDir qrcDir = QFileInfo(qrcPath).absoluteDir();
            out << "<RCC>\n  <qresource prefix=\"/art\">\n";
            for (const auto& pic : pictures) {
                const QString file = QDir(outDir).absoluteFilePath(pic.name + ".png");
                out << "    <file alias=\"" << pic.name << ".png\">"
                    << qrcDir.relativeFilePath(file) << "</file>\n";
            }
            out << "  </qresource>\n</RCC>\n";
        }
        if (!sheetPath.isEmpty() && !artgen::contactSheet(pictures, 2).save(sheetPath, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(sheetPath));
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vd_artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
