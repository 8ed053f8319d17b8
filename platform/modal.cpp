#include "platform/modal.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>

#include "platform/form.h"

namespace platform {

namespace {

std::function<void(Form&)>& handlerSlot() {
    static std::function<void(Form&)> h;
    return h;
}

// Ends the loop when the watched form is hidden.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop& loop) : loop_(loop) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

}  // namespace

void showModal(Form& form) {
    if (auto& h = handlerSlot()) {
        h(form);
        return;
    }
    QPointer<Form> guard(&form);
    QEventLoop loop;
    HideWatcher watcher(loop);
    form.installEventFilter(&watcher);
    QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form.setWindowModality(Qt::ApplicationModal);
    form.show();
    form.raise();
    form.activateWindow();
    if (form.isVisible()) loop.exec();
    if (guard) guard->removeEventFilter(&watcher);
}

void setModalHandler(std::function<void(Form&)> handler) {
    handlerSlot() = std::move(handler);
}

}  // namespace platform
