#include "platform/font_database.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <thread>

namespace platform {

void readFontDatabaseAhead() {
    static std::thread* reader = nullptr;
    if (reader || !QCoreApplication::instance()) return;
    // The database is shared by every thread and guarded by Qt.
    reader = new std::thread([] { QFontDatabase::families(); });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
        if (reader->joinable()) reader->join();
    });
}

}  // namespace platform
