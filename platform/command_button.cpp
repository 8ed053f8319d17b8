/*
 * Makes Return and keypad Enter click the focused button; every other key keeps QPushButton's
 * handling.
 */
#include "command_button.h"

#include <QKeyEvent>

namespace platform {

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {}

void CommandButton::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(e);
}

}  // namespace platform
