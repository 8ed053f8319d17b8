#include "key_press.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWindow>

#include "form.h"

namespace platform {

namespace {

// The character code of a key press, or 0 when the key types none.
int16_t keyAscii(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 0;
        default:
            break;
    }
    const QString text = key.text();
    if (text.size() != 1) return 0;
    const char16_t c = text[0].unicode();
    // Characters beyond the old 8-bit code page reach the control unseen.
    if (c < 32 || c > 255 || c == 127) return 0;
    return static_cast<int16_t>(c);
}

}  // namespace

KeyPressFilter::KeyPressFilter(Form* form, Handler handler)
    : QObject(form), form_(form), handler_(std::move(handler)) {
    // Watched on the form's own window, not through the application: a form
    // often opens from a key handler, and an application-wide filter added
    // while Qt runs its list of them shifts that list, so the key being
    // handled would reach a filter behind it (the opener's) a second time.
    // The window exists once the form is shown, and again after Qt makes it
    // afresh.
    form_->installEventFilter(this);
    watchWindow();
}

KeyPressFilter::~KeyPressFilter() = default;

void KeyPressFilter::watchWindow() {
    QWindow* w = form_->windowHandle();
    if (!w || w == window_) return;
    window_ = w;
    w->installEventFilter(this);
}

bool KeyPressFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_) {
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) watchWindow();
        return false;
    }
    if (event->type() != QEvent::KeyPress || !form_->keyPreview()) return false;
    if (watched != form_->windowHandle()) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    int16_t ascii = keyAscii(*key);
    if (ascii == 0) return false;
    if (ascii == 13 && qobject_cast<QAbstractButton*>(form_->focusWidget())) return false;
    // A copy: the handler may close the form and with it this filter.
    Handler handler = handler_;
    handler(ascii);
    return ascii == 0;
}

}  // namespace platform
