#include "msgbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>

#include "form.h"

namespace platform {

namespace {
// A box as the old system showed it: Esc and the close box answer Cancel
// when there is a Cancel button, OK on a box with OK alone, and do nothing at
// all on any other box (Yes/No has no Cancel, so its close box is disabled).
// Qt would make No the escape button, so one Esc would answer "No".
class OldStyleBox : public QMessageBox {
public:
    OldStyleBox(QWidget* parent, bool escapes) : QMessageBox(parent), escapes_(escapes) {
        if (!escapes_)
            setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                           ~Qt::WindowCloseButtonHint);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!escapes_ && e->matches(QKeySequence::Cancel)) return;
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        if (!escapes_) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }

private:
    bool escapes_;
};

// The window a box belongs to: the window shown last while its activation is
// still on its way (the box is then part of its showing), else the active
// one.
QWidget* boxOwner() {
    if (Form* shown = Form::awaitingActivation()) return shown;
    return QApplication::activeWindow();
}

// Once the box has gone, the window it belongs to comes to the front with the
// focus: a window the player asked for stays in front of the windows behind
// it, whatever box came before it.
void bringBack(QWidget* owner) {
    if (!owner || !owner->isVisible()) return;
    owner->raise();
    owner->activateWindow();
}

MsgBoxHandler& msgHandler() {
    static MsgBoxHandler h;
    return h;
}
InputBoxHandler& inputHandler() {
    static InputBoxHandler h;
    return h;
}
}  // namespace

void setMsgBoxHandler(MsgBoxHandler handler) {
    msgHandler() = std::move(handler);
}
void setInputBoxHandler(InputBoxHandler handler) {
    inputHandler() = std::move(handler);
}

QString displayText(const QString& prompt) {
    QString t = prompt;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

int MsgBox(const QString& prompt, int style, const QString& title) {
    if (msgHandler()) return msgHandler()({prompt, style, title});

    const int buttons = style & 0x0F;
    QPointer<QWidget> owner = boxOwner();
    OldStyleBox box(owner, buttons != vbYesNo);
    box.setWindowTitle(title);
    box.setText(displayText(prompt));
    switch (style & 0x70) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    switch (buttons) {
        case vbOKCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case vbYesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case vbYesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
    }
    const int answer = box.exec();
    bringBack(owner);
    switch (answer) {
        case QMessageBox::Yes:
            return vbYes;
        case QMessageBox::No:
            return vbNo;
        case QMessageBox::Cancel:
            return vbCancel;
        case QMessageBox::Ok:
            return vbOK;
        default:
            return vbCancel;
    }
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    if (inputHandler()) return inputHandler()({prompt, vbOKCancel, title});
    bool ok = false;
    QPointer<QWidget> owner = boxOwner();
    QString text = QInputDialog::getText(owner, title, displayText(prompt), QLineEdit::Normal,
                                         defaultText, &ok);
    bringBack(owner);
    return ok ? text : QString();
}

}  // namespace platform
