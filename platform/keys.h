#pragma once
// Keys as the old key-down event reported them: Windows virtual-key codes and
// a shift state, taken from Qt's key events, and the key preview of a form.
//
// The game relies on: letters 65..90 and digits 48..57 whatever the shift
// state or keyboard layout; keypad digits 96..105 while Num Lock is on and the
// navigation codes while it is off; Esc 27, Tab 9, Enter 13 (both Enter keys),
// Space 32, Shift 16, the arrows 37..40, Insert 45, Delete 46, End 35 and the
// function keys F1 112 .. F24 135.

#include <QObject>
#include <Qt>
#include <cstdint>
#include <functional>

class QKeyEvent;

namespace platform {

class Form;

// The virtual-key code of the key, or 0 for a key the game has no code for.
int virtualKeyCode(const QKeyEvent& event);
// The same from the parts of an event: the Qt key, its modifiers, its text
// and the native scan code (the XKB key code on X11 and Wayland, 0 if unknown).
int virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text,
                   quint32 nativeScanCode);

// The shift state that comes with a key: 1 Shift, 2 Ctrl, 4 Alt, added up.
int shiftState(Qt::KeyboardModifiers modifiers);

// The form's key preview: while the form's keyPreview() is on, every key press
// that the window system delivers to the form's window (auto-repeats too) is
// handed to `handler` with its virtual-key code and shift state before the
// control that has the focus sees it. The key is not consumed: the control
// still receives it afterwards. Keys with no code are not handed on.
//
// Keys reach the handler only through the form's window, as typed keys and
// keys sent with QWindowSystemInterface or QTest on the window do; an event
// sent straight to a widget bypasses the preview.
//
// Tab and the arrows still reach the handler when a control has the focus;
// to keep them from moving the focus, switch the form's focus navigation off
// (Form::setFocusNavigation) and give buttons Qt::NoFocus.
class KeyPreviewFilter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(int16_t keyCode, int16_t shift)>;

    // Lives as a child of the form.
    KeyPreviewFilter(Form* form, Handler handler);
    ~KeyPreviewFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form* form_;
    Handler handler_;
};

}  // namespace platform
