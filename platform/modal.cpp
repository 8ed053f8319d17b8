#include "platform/modal.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace platform {

namespace {

std::function<void(QWidget&)>& handlerSlot() {
    static std::function<void(QWidget&)> h;
    return h;
}

// Ends the modal loop when the program hides the window (its unload, its
// close box, the end of the program). The Hide that the window system sends
// when it minimises the window, with the playing screen it belongs to, comes
// in as spontaneous: the window is only iconified and comes back on restore,
// still waiting for its own OK or Cancel.
class UnloadWatch : public QObject {
public:
    UnloadWatch(QWidget& form, QEventLoop& loop) : loop_(loop) { form.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide && !e->spontaneous()) loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

}  // namespace

void showModal(QWidget& form) {
    if (auto& h = handlerSlot()) {
        h(form);
        return;
    }
    QPointer<QWidget> guard(&form);
    QEventLoop loop;
    UnloadWatch watch(form, loop);
    QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form.setWindowModality(Qt::ApplicationModal);
    form.show();
    form.raise();
    form.activateWindow();
    // A handler run by show() may already have unloaded the window.
    if (guard && guard->isVisible()) loop.exec();
    if (guard) guard->removeEventFilter(&watch);
}

void setModalHandler(std::function<void(QWidget&)> handler) {
    handlerSlot() = std::move(handler);
}

}  // namespace platform
