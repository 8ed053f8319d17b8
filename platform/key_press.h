#pragma once
// The old KeyPress event of a form with key preview: each character that a
// key types in the form's window reaches the form's handler as its character
// code (KeyAscii: 13 Enter, 8 Backspace, 27 Esc, the printable characters)
// before the focused control sees it. A handler that sets KeyAscii to 0
// discards the key: the control never receives it.
//
// As with the old controls, some keys never reach KeyPress: Tab, which the
// window's focus handling takes, and Enter while a button has the focus,
// which the button takes as its press. Keys reach the handler only through
// the form's window (see KeyPreviewFilter in keys.h); the filter installs no
// application-wide event filter.

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <cstdint>
#include <functional>

namespace platform {

class Form;

class KeyPressFilter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(int16_t& KeyAscii)>;

    // Lives as a child of the form; acts while the form's keyPreview() is on.
    KeyPressFilter(Form* form, Handler handler);
    ~KeyPressFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();

    Form* form_;
    Handler handler_;
    QPointer<QWindow> window_;
};

}  // namespace platform
