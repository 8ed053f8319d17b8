#include "modal.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>

namespace platform {

namespace {

std::function<void(QWidget&)>& handler() {
    static std::function<void(QWidget&)> h;
    return h;
}

// Ends the wait when the window is hidden (a close that goes through hides it).
class EndOnHide : public QObject {
public:
    explicit EndOnHide(QEventLoop& loop) : loop_(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Hide) loop_.quit();
        return QObject::eventFilter(watched, e);
    }

private:
    QEventLoop& loop_;
};

}  // namespace

void setModalHandler(std::function<void(QWidget&)> h) {
    handler() = std::move(h);
}

void ShowModal(QWidget& window) {
    QPointer<QWidget> guard(&window);
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    window.raise();
    window.activateWindow();
    if (handler()) {
        handler()(window);
    } else if (window.isVisible()) {
        QEventLoop loop;
        EndOnHide filter(loop);
        window.installEventFilter(&filter);
        QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
        if (guard) guard->removeEventFilter(&filter);
    }
    // Modality only takes effect at a showing: cleared for the next, which
    // may be modeless.
    if (guard && !guard->isVisible()) guard->setWindowModality(Qt::NonModal);
}

}  // namespace platform
