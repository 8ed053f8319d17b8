#pragma once
// Light-weight controls of the old forms: images that show a picture and move
// by whole pixels, transparent self-sizing labels, and rectangle shapes.

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <functional>

#include "platform/picture.h"

namespace platform {

// An image control: shows its picture at its own size, takes the mouse.
class ImageControl : public QWidget {
    Q_OBJECT
public:
    ImageControl(QWidget* parent, int x, int y, int width, int height);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    // Sets visibility; setting the visibility it already has repaints nothing.
    void setShown(bool on);

    // Mouse events with the old handlers' arguments: button 1 left, 2 right.
    // The second press of a double-click raises DblClick instead of MouseDown,
    // and its release raises MouseUp but no Click, as the old controls did:
    // a control without a DblClick handler acts once for a double-click.
    std::function<void(int button, int shift, int x, int y)> onMouseDown;
    std::function<void(int button, int shift, int x, int y)> onMouseUp;
    std::function<void(int button, int shift, int x, int y)> onMouseMove;
    std::function<void()> onClick;
    std::function<void()> onDblClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QImage picture_;
    bool doubleClickPress_ = false;  // the press now held is a double-click's second
};

// A label: transparent, sizes itself to its text when autoSize is on,
// otherwise keeps its box and centres the text in it.
class Label : public QLabel {
    Q_OBJECT
public:
    Label(QWidget* parent, int x, int y, int width, int height, bool autoSize = false);
    void setCaption(const QString& text);
    QString caption() const { return text(); }

private:
    bool autoSize_;
};

// The label font of the game: Arial 12 bold (Liberation Sans stands in).
QFont labelFont();

// A rectangle shape with a border and a fill. Like the old graphical shapes
// it is no window of its own: it is drawn into its container's picture, under
// whatever is copied onto the container afterwards.
class Shape {
public:
    Shape(Surface& container, int x, int y, int width, int height, QColor border, QColor fill);
    QRect geometry() const { return rect_; }

private:
    QRect rect_;
};

// A mouse pointer from a picture with its hot spot.
QCursor makePointer(const QImage& picture, int hotX, int hotY);

}  // namespace platform
