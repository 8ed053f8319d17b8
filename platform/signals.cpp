#include "signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include "program.h"

namespace platform {

namespace {

int wakeFds[2] = {-1, -1};  // the handler writes to [0], the UI thread reads [1]
QTimer* retry = nullptr;

void onSignal(int sig) {
    // Only async-signal-safe work here: one byte down the pipe.
    const int saved = errno;
    const char byte = static_cast<char>(sig);
    [[maybe_unused]] const ssize_t n = write(wakeFds[0], &byte, 1);
    errno = saved;
}

// Closes the visible windows that have a close box of their own (message
// boxes and modal dialogs go with the program), then ends it; the modal loops
// of boxes still open return too. A signal may come before the main loop
// runs (an exit asked for then is forgotten) or before the first window is
// shown, so this runs again every 100 ms until the process is gone.
void endSession() {
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (const QPointer<QWidget> w : windows) {
        if (ProgramEnding()) break;  // an unload has ended the program already
        if (!w || !w->isVisible() || qobject_cast<QDialog*>(w.data()) || w->isModal()) continue;
        if (!w->close()) {  // a window that refuses keeps the program
            if (retry) retry->stop();
            return;
        }
    }
    QCoreApplication::exit(0);
}

}  // namespace

void closeOnTerminationSignals() {
    if (wakeFds[0] >= 0) return;
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakeFds) != 0) return;
    fcntl(wakeFds[0], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(wakeFds[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
        char byte = 0;
        if (read(wakeFds[1], &byte, 1) != 1) return;
        // Once is enough: further signals find the program already ending.
        notifier->setEnabled(false);
        retry = new QTimer(qApp);
        QObject::connect(retry, &QTimer::timeout, qApp, endSession);
        retry->start(100);
        endSession();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

}  // namespace platform
