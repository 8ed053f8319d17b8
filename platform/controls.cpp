/*
 * Form controls over Qt widgets: an image control that paints its picture unscaled and passes
 * mouse events to optional callbacks with old-style button and shift codes, a white centred label,
 * and shapes painted into a surface's picture. Callbacks receive positions in the control's own
 * pixels. A click fires on a left release inside the control, except for the release that ends a
 * double click.
 */
#include "controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace platform {

namespace {
// Left gives 1, right 2 and middle 4. Any other button, including the no-button of a move event,
// gives 0.
int buttonCode(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}
// Shift, Control and Alt add 1, 2 and 4, so Shift plus Alt gives 5.
int shiftCode(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}
}  // namespace

ImageControl::ImageControl(QWidget* parent, int x, int y, int width, int height) : QWidget(parent) {
    setGeometry(x, y, width, height);
    setFocusPolicy(Qt::NoFocus);
}

void ImageControl::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

// Skips setVisible when the state already matches, so repeated calls cost nothing.
void ImageControl::setShown(bool on) {
    if (isVisibleTo(parentWidget()) == on) return;
    setVisible(on);
}

void ImageControl::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

// A fresh press clears the double-click mark, so the next release can click again.
void ImageControl::mousePressEvent(QMouseEvent* e) {
    doubleClickPress_ = false;
    if (onMouseDown)
        onMouseDown(buttonCode(e->button()), shiftCode(e->modifiers()), e->position().toPoint().x(),
                    e->position().toPoint().y());
}

void ImageControl::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    const bool afterDoubleClick = doubleClickPress_;
    doubleClickPress_ = false;
    if (onMouseUp) onMouseUp(buttonCode(e->button()), shiftCode(e->modifiers()), p.x(), p.y());
    // For example, a left press inside the control released outside it fires onMouseUp but not
    // onClick.
    if (onClick && !afterDoubleClick && e->button() == Qt::LeftButton && rect().contains(p))
        onClick();
}

void ImageControl::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt's default would run the press handler a second time.
    doubleClickPress_ = true;
    if (onDblClick && e->button() == Qt::LeftButton) onDblClick();
}

void ImageControl::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (onMouseMove) onMouseMove(buttonCode(e->button()), shiftCode(e->modifiers()), p.x(), p.y());
}

QFont labelFont() {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(16);  // 12 points at 96 dots an inch
    f.setBold(true);
    return f;
}

Label::Label(QWidget* parent, int x, int y, int width, int height, bool autoSize)
    : QLabel(parent), autoSize_(autoSize) {
    setGeometry(x, y, width, height);
    setFont(labelFont());
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
}

// A label that is not auto-sized keeps its box and centres the text within it.
void Label::setCaption(const QString& text) {
    setText(text);
    if (autoSize_) {
        // An auto-sized label keeps its left edge and grows to its text.
        QSize s = sizeHint();
        resize(s.width(), s.height());
    }
}

// Paints onto the container's picture, or onto a new picture of the container's size filled with
// its back colour when it has none. The outline is shrunk by one pixel so it stays inside rect_.
Shape::Shape(Surface& container, int x, int y, int width, int height, QColor border, QColor fill)
    : rect_(x, y, width, height) {
    // Drawn into the picture, so clearing the container keeps the shape.
    QImage picture = container.picture().isNull()
                         ? QImage(container.width(), container.height(), QImage::Format_RGB32)
                         : container.picture();
    if (container.picture().isNull()) picture.fill(container.backColor());
    QPainter p(&picture);
    p.fillRect(rect_, fill);
    p.setPen(border);
    p.drawRect(rect_.adjusted(0, 0, -1, -1));
    p.end();
    container.setPicture(picture);
}

// hotX and hotY place the click point in the picture's pixels.
QCursor makePointer(const QImage& picture, int hotX, int hotY) {
    return QCursor(QPixmap::fromImage(picture), hotX, hotY);
}

}  // namespace platform
