#pragma once
// The look and the controls of the game's small dialogs: a grey window with a
// fixed border, frames, word-wrapped labels and buttons placed in twips
// inside their container, in the dialogs' 8-point sans-serif font.

#include <QFont>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace platform {
class Form;
}

namespace vindrel {

// "MS Sans Serif" 8.25 (Liberation Sans stands in where it is missing).
QFont dialogFont();

// A dialog window: grey, the dialog font, not shown in the taskbar, no
// minimise or maximise button; a close box only when asked for.
void useDialogLook(platform::Form& form, bool closeBox);

// Places a control by its left, top, width and height in twips inside its container.
void placeTwips(QWidget* control, int left, int top, int width, int height);

QGroupBox* makeFrame(QWidget* parent, const QString& caption, int left, int top, int width,
                     int height);
QLabel* makeWrappedLabel(QWidget* parent, const QString& text, int left, int top, int width,
                         int height);
// A button; "&" marks its access key.
QPushButton* makeButton(QWidget* parent, const QString& caption, int left, int top, int width,
                        int height);

QCheckBox* makeCheckBox(QWidget* parent, const QString& caption, int left, int top, int width,
                        int height);
// A label in the bold dialog font; "&" marks the access key of its buddy.
QLabel* makeBoldLabel(QWidget* parent, const QString& caption, int left, int top, int width,
                      int height);
// A drop-down list: the player picks an entry and cannot type.
QComboBox* makeDropDownList(QWidget* parent, int left, int top, int width, int height);

}  // namespace vindrel
