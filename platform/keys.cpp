#include "keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

#include "form.h"

namespace platform {

namespace {

constexpr int kVkNumpad0 = 96;

// Keypad keys that are not digits, as Windows codes them (Num Lock on or off).
int keypadKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 110;  // the decimal separator
        case Qt::Key_Slash:
            return 111;
        case Qt::Key_Clear:
            return 12;  // keypad 5 with Num Lock off
        default:
            return 0;
    }
}

int commonKey(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;  // Shift+Tab is Tab with Shift down
        case Qt::Key_Clear:
            return 12;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Print:
            return 44;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Meta:
            return 91;
        case Qt::Key_Menu:
            return 93;
        case Qt::Key_NumLock:
            return 144;
        case Qt::Key_ScrollLock:
            return 145;
        default:
            return 0;
    }
}

// Windows codes letters and the digit row by the key's place on the keyboard
// when the layout gives them no Latin letter or digit (Shift+1 gives "!", a
// Cyrillic layout gives Cyrillic letters). The XKB key codes of those places:
int keyByPlace(quint32 scanCode) {
    static constexpr char kRows[][11] = {
        "1234567890",  // XKB codes 10..19
        "QWERTYUIOP",  // 24..33
        "ASDFGHJKL",   // 38..46
        "ZXCVBNM",     // 52..58
    };
    static constexpr quint32 kFirst[] = {10, 24, 38, 52};
    for (int row = 0; row < 4; ++row) {
        const quint32 len = static_cast<quint32>(std::char_traits<char>::length(kRows[row]));
        if (scanCode >= kFirst[row] && scanCode < kFirst[row] + len)
            return kRows[row][scanCode - kFirst[row]];
    }
    return 0;
}

}  // namespace

int virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text,
                   quint32 nativeScanCode) {
    if (modifiers & Qt::KeypadModifier) {
        // Num Lock on: a keypad digit. The text decides when the key does not,
        // since a sender that toggles Num Lock around the key may leave either.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return kVkNumpad0 + (qtKey - Qt::Key_0);
        if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9')
            return kVkNumpad0 + (text[0].unicode() - u'0');
        if (int vk = keypadKey(qtKey)) return vk;
        // Num Lock off: the navigation keys fall through to their usual codes.
    }
    if (int vk = commonKey(qtKey)) return vk;
    return keyByPlace(nativeScanCode);
}

int virtualKeyCode(const QKeyEvent& event) {
    return virtualKeyCode(event.key(), event.modifiers(), event.text(), event.nativeScanCode());
}

int shiftState(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= 1;
    if (modifiers & Qt::ControlModifier) shift |= 2;
    if (modifiers & Qt::AltModifier) shift |= 4;
    return shift;
}

KeyPreviewFilter::KeyPreviewFilter(Form* form, Handler handler)
    : QObject(form), form_(form), handler_(std::move(handler)) {
    // The window system hands a key to the form's window first, which passes it
    // on to the focused control: watching the window sees each press once,
    // before the control and before any focus handling.
    QCoreApplication::instance()->installEventFilter(this);
}

KeyPreviewFilter::~KeyPreviewFilter() {
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool KeyPreviewFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !form_->keyPreview()) return false;
    if (!watched->isWindowType() || watched != form_->windowHandle()) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const int vk = virtualKeyCode(*key);
    if (vk == 0) return false;
    // A copy: the handler may close the form and with it this filter.
    Handler handler = handler_;
    handler(static_cast<int16_t>(vk), static_cast<int16_t>(shiftState(key->modifiers())));
    return false;
}

}  // namespace platform
