/*
 * Keeps each window's outer geometry in twips and derives its client size in pixels by taking off
 * the frame and caption that its border implies. setTwips is the path every placement and resize
 * takes: it stores the outer values, fixes the client size and moves the outer edge with
 * placeOuter. centre() records the frame it counted with, and event() centres again whenever a
 * later Show or Move reports a different frame. A process-wide pointer remembers the form shown
 * last until any form is activated.
 */
#include "form.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <cmath>

namespace platform {

namespace {
QSize screenPixels() {
    QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 x 768 screen is assumed.
    return s ? s->geometry().size() : QSize(1024, 768);
}
}  // namespace

int screenWidthTwips() {
    return screenPixels().width() * kTwipsPerPixel;
}
int screenHeightTwips() {
    return screenPixels().height() * kTwipsPerPixel;
}

int centredTwips(int screenTwips, int sizeTwips) {
    // Integer division truncating toward zero, as the old "\" operator did.
    return (screenTwips - sizeTwips) / 2;
}

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
    setBackColor(Qt::black);
}

void Form::setTwips(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    const int frame = framePx();
    const int caption = captionPx();
    // For example, FixedSingle with a caption and 9000 x 6000 twips gives 600 - 6 = 594 by 400 - 6
    // - 19 = 375 pixels; max keeps at least one pixel.
    const int w = std::max(1, width / kTwipsPerPixel - 2 * frame);
    const int h = std::max(1, height / kTwipsPerPixel - 2 * frame - caption);
    setFixedSize(w, h);
    // An explicit placement ends centring, so event() stops re-centring this window.
    centred_ = false;
    placeOuter();
}

void Form::placeOuter() {
    // A top-level's position is that of its frame, when it has one.
    move(left_ / kTwipsPerPixel, top_ / kTwipsPerPixel);
}

int Form::framePx() const {
    return border_ == Border::None ? 0 : kFramePx;
}

int Form::captionPx() const {
    return border_ == Border::FixedSingle && captionBar_ ? kCaptionPx : 0;
}

void Form::resizeClientTwips(int width, int height) {
    // The frame and caption are added here in twips so that setTwips takes them back off, leaving
    // the client area at width / 15 pixels.
    resizeTwips(width + 2 * framePx() * kTwipsPerPixel,
                height + (2 * framePx() + captionPx()) * kTwipsPerPixel);
}

void Form::setBorder(Border border) {
    border_ = border;
    setWindowFlag(Qt::FramelessWindowHint, border != Border::FixedSingle);
}

void Form::setShowInTaskbar(bool on) {
    // A tool window is transient for the application on X11, and taskbars
    // leave such windows out.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | (on ? Qt::Window : Qt::Tool));
}

void Form::setClientTwips(int left, int top, int width, int height) {
    // The stored outer geometry counts a fixed single frame and caption whatever the border;
    // lifting the size limits undoes setTwips's fixed size so that the user can resize.
    left_ = left - kFramePx * kTwipsPerPixel;
    top_ = top - (kFramePx + kCaptionPx) * kTwipsPerPixel;
    width_ = width + 2 * kFramePx * kTwipsPerPixel;
    height_ = height + (2 * kFramePx + kCaptionPx) * kTwipsPerPixel;
    centred_ = false;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setGeometry(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
                height / kTwipsPerPixel);
}

void Form::setNoCaption() {
    captionBar_ = false;
    // With captionBar_ false, captionPx is zero, so later twip sizes count no caption.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint);
}

QMargins Form::frameMargins() const {
    // Before mapping, both rectangles are equal and the margins are zero.
    const QRect outer = frameGeometry(), inner = geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

void Form::centre() {
    const QRect outer = frameGeometry();
    centredFrame_ = frameMargins();
    // A 1024-pixel screen is 15360 twips; a 600-pixel outer width is 9000 twips, so the left edge
    // is (15360 - 9000) / 2 = 3180 twips, or 212 pixels.
    left_ = centredTwips(screenWidthTwips(), outer.width() * kTwipsPerPixel);
    top_ = centredTwips(screenHeightTwips(), outer.height() * kTwipsPerPixel);
    placeOuter();
    centred_ = true;
}

namespace {
QPointer<Form>& newestShown() {
    static QPointer<Form> form;
    return form;
}
}  // namespace

Form* Form::awaitingActivation() {
    Form* f = newestShown();
    // A form hidden again no longer awaits activation.
    return f && f->isVisible() ? f : nullptr;
}

bool Form::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::Show:
            // Only a show made by the program counts, not one that comes from the window system.
            if (!e->spontaneous() && isWindow()) newestShown() = this;
            break;
        case QEvent::WindowActivate:
            // Any form activated ends the wait, the one shown last or another.
            newestShown() = nullptr;
            break;
        default:
            break;
    }
    const bool done = QWidget::event(e);
    if ((e->type() == QEvent::Move || e->type() == QEvent::Show) && centred_ && isWindow()) {
        // The window manager's frame arrives after mapping: centre again on
        // the outer size once it is known.
        if (frameMargins() != centredFrame_) centre();
    }
    return done;
}

int Form::clientWidth() const {
    return QWidget::width();
}
int Form::clientHeight() const {
    return QWidget::height();
}

bool Form::focusNextPrevChild(bool next) {
    // With navigation off, Tab is not used to move the focus.
    return focusNavigation_ && QWidget::focusNextPrevChild(next);
}

void Form::setCancelButton(QAbstractButton* button) {
    cancelButton_ = button;
}

void Form::keyPressEvent(QKeyEvent* e) {
    // Esc reaches the window when the control with the focus has no use for it.
    if (e->key() == Qt::Key_Escape && cancelButton_ && cancelButton_->isVisible() &&
        cancelButton_->isEnabled()) {
        e->accept();
        cancelButton_->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Form::setBackColor(const QColor& c) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
    // Without auto-fill, the palette colour would never be painted.
    setAutoFillBackground(true);
}

}  // namespace platform
