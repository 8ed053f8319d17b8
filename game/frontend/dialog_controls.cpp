#include "game/frontend/dialog_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/command_button.h"
#include "platform/form.h"

namespace vindrel {

QFont dialogFont() {
    // Liberation Sans, with Arial's widths, keeps the texts in their boxes
    // where the old font is missing.
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);  // 8.25 points at 96 dots an inch
    return f;
}

void useDialogLook(platform::Form& form, bool closeBox) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (closeBox) flags |= Qt::WindowCloseButtonHint;
    form.setWindowFlags(flags);
    form.setBackColor(QColor(0xC0, 0xC0, 0xC0));
    form.setFont(dialogFont());
    // A style sheet stops the form's font from reaching its controls: each
    // control gets the dialog font itself. Frames as the old ones: a thin box with the caption set
    // into its top edge, the controls placed from the frame's own corner.
    form.setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid #808080; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 6px; padding: 0 2px; }"));
}

void placeTwips(QWidget* control, int left, int top, int width, int height) {
    const int px = platform::kTwipsPerPixel;
    control->setGeometry(left / px, top / px, width / px, height / px);
}

QGroupBox* makeFrame(QWidget* parent, const QString& caption, int left, int top, int width,
                     int height) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setFont(dialogFont());
    placeTwips(frame, left, top, width, height);
    return frame;
}

QLabel* makeWrappedLabel(QWidget* parent, const QString& text, int left, int top, int width,
                         int height) {
    auto* label = new QLabel(text, parent);
    label->setFont(dialogFont());
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(label, left, top, width, height);
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& caption, int left, int top, int width,
                        int height) {
    auto* button = new platform::CommandButton(caption, parent);
    button->setFont(dialogFont());
    placeTwips(button, left, top, width, height);
    return button;
}

}  // namespace vindrel

namespace vindrel {

QCheckBox* makeCheckBox(QWidget* parent, const QString& caption, int left, int top, int width,
                        int height) {
    auto* box = new QCheckBox(caption, parent);
    box->setFont(dialogFont());
    placeTwips(box, left, top, width, height);
    return box;
}

QLabel* makeBoldLabel(QWidget* parent, const QString& caption, int left, int top, int width,
                      int height) {
    auto* label = new QLabel(caption, parent);
    QFont bold = dialogFont();
    bold.setBold(true);
    label->setFont(bold);
    placeTwips(label, left, top, width, height);
    return label;
}

QComboBox* makeDropDownList(QWidget* parent, int left, int top, int width, int height) {
    auto* list = new QComboBox(parent);
    list->setFont(dialogFont());
    list->setEditable(false);
    placeTwips(list, left, top, width, height);
    return list;
}

}  // namespace vindrel
