#include "game/frontend/dialog_controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/form.h"

namespace vindrel {

QFont dialogFont() {
    QFont f(QStringLiteral("MS Sans Serif"));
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
}

void placeTwips(QWidget* control, int left, int top, int width, int height) {
    const int px = platform::kTwipsPerPixel;
    control->setGeometry(left / px, top / px, width / px, height / px);
}

QGroupBox* makeFrame(QWidget* parent, const QString& caption, int left, int top, int width,
                     int height) {
    auto* frame = new QGroupBox(caption, parent);
    placeTwips(frame, left, top, width, height);
    return frame;
}

QLabel* makeWrappedLabel(QWidget* parent, const QString& text, int left, int top, int width,
                         int height) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(label, left, top, width, height);
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& caption, int left, int top, int width,
                        int height) {
    auto* button = new QPushButton(caption, parent);
    placeTwips(button, left, top, width, height);
    return button;
}

}  // namespace vindrel
