#include "picture.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "x11_presenter.h"

namespace platform {

Surface::Surface(int width, int height, QRgb fill)
    : image_(width, height, QImage::Format_RGB32),
      unclear_(!image_.isNull()),
      fill_(fill),
      back_(fill) {}

void Surface::clearIfPending() const {
    if (!unclear_) return;
    unclear_ = false;
    image_.fill(fill_);
}

Surface::Surface(const Surface& other)
    : image_(other.image()), picture_(other.picture_), back_(other.back_) {}

Surface& Surface::operator=(const Surface& other) {
    if (this == &other) return *this;
    QImage pixels = other.image();
    picture_ = other.picture_;
    back_ = other.back_;
    drawable();
    Surface& o = owner();
    o.image_ = pixels;
    o.canvas_ = nullptr;
    o.foreign_ = false;
    noteDrawn(o.image_.rect());
    changed(o.image_.rect());
    return *this;
}

void Surface::resizeImage(int width, int height) {
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(back_);
    QPainter p(&next);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (!pixels().isNull()) p.drawImage(0, 0, pixels());
    p.end();
    drawable();
    Surface& o = owner();
    o.image_ = next;  // a window so resized has pixels of its own
    o.canvas_ = nullptr;
    o.foreign_ = false;
    noteDrawn(QRect(0, 0, width, height));
    changed(QRect(0, 0, width, height));
}

void Surface::sharePixels(Surface& store) {
    shared_ = &store;
    image_ = QImage();  // its own pixels are no longer shown
    unclear_ = false;
    changed(store.pixels().rect());
}

const QImage& Surface::pixels() const {
    if (shared_) return shared_->pixels();
    if (canvas_) {
        const QImage& c = canvas_->pixels();
        if (c.constBits() != canvasBits_) {
            // The canvas's pixels moved (placed, released, copied on write):
            // the window follows them.
            canvasBits_ = c.constBits();
            image_ =
                QImage(const_cast<uchar*>(canvasBits_) + at_.y() * c.bytesPerLine() + at_.x() * 4,
                       image_.width(), image_.height(), c.bytesPerLine(), QImage::Format_RGB32);
        }
        return image_;
    }
    clearIfPending();
    return image_;
}

QImage Surface::image() const {
    const Surface& o = shared_ ? *shared_ : *this;
    const QImage& p = pixels();
    // Pixels in memory this store does not own change under a shallow copy.
    return o.canvas_ || o.foreign_ ? p.copy() : p;
}

QImage& Surface::drawable() {
    Surface& o = owner();
    if (o.canvas_) {
        Surface& c = *o.canvas_;
        c.drawable().bits();  // waits for the canvas's memory, taken for itself
        // A copy of the window's image made elsewhere would have the drawing
        // go into a copy of its own: draw through an image of the window alone.
        if (!o.image_.isDetached()) o.canvasBits_ = nullptr;
        o.pixels();
        return o.image_;
    }
    o.clearIfPending();
    if (o.beforeDraw_) o.beforeDraw_();
    return o.image_;
}

QImage& Surface::mutableImage() {
    QImage& image = drawable();
    image.bits();
    noteDrawn(image.rect());
    return image;
}

Surface& Surface::root() {
    Surface& o = owner();
    return o.canvas_ ? *o.canvas_ : o;
}

void Surface::noteDrawn(const QRect& rect) {
    Surface& o = owner();
    Surface& target = root();
    if (!target.recording_ || rect.isEmpty()) return;
    const QRect r = o.canvas_ ? rect.translated(o.at_) : rect;
    std::vector<QRect>& list = target.drawn_;
    for (const QRect& q : list)
        if (q.contains(r)) return;
    if (list.size() >= 32) {
        // Many rectangles (a whole track being laid): one that holds them all.
        QRect all = r;
        for (const QRect& q : list) all |= q;
        list.assign(1, all);
        return;
    }
    list.push_back(r);
}

void Surface::recordDrawing() {
    recording_ = true;
}

std::vector<QRect> Surface::takeDrawn() {
    std::vector<QRect> taken;
    taken.swap(drawn_);
    return taken;
}

bool Surface::windowOnto(Surface& canvas, QPoint at) {
    if (&canvas == this || shared_ || canvas.shared_ || canvas.canvas_) return false;
    const QSize size = extent();
    const QImage& c = canvas.pixels();
    if (size.isEmpty() || !c.rect().contains(QRect(at, size))) return false;
    if (canvas_ == &canvas && at == at_) return true;
    canvas_ = &canvas;
    at_ = at;
    foreign_ = false;
    unclear_ = false;  // its own pixels are no longer shown
    beforeDraw_ = nullptr;
    canvasBits_ = c.constBits();
    image_ = QImage(const_cast<uchar*>(canvasBits_) + at.y() * c.bytesPerLine() + at.x() * 4,
                    size.width(), size.height(), c.bytesPerLine(), QImage::Format_RGB32);
    return true;
}

void Surface::placePixels(uchar* memory, qsizetype bytesPerLine, std::function<void()> beforeDraw) {
    Surface& o = root();
    o.clearIfPending();
    QImage placed(memory, o.image_.width(), o.image_.height(), bytesPerLine, QImage::Format_RGB32);
    for (int y = 0; y < placed.height(); ++y)
        std::memcpy(placed.scanLine(y), o.image_.constScanLine(y),
                    static_cast<size_t>(placed.width()) * 4);
    o.image_ = placed;
    o.foreign_ = true;
    o.beforeDraw_ = std::move(beforeDraw);
}

void Surface::releasePixels() {
    Surface& o = root();
    o.beforeDraw_ = nullptr;
    o.image_ = o.image_.copy();
    o.foreign_ = false;
}

void Surface::setPicture(const QImage& picture) {
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    cls();
}

void Surface::cls() {
    // A picture that covers the whole store is all it shows: the store takes
    // the picture's pixels, copied only when something is drawn on them.
    if (!shared_ && !canvas_ && !foreign_ && !beforeDraw_ && !picture_.isNull() &&
        picture_.size() == image_.size()) {
        image_ = picture_;
        unclear_ = false;
        noteDrawn(image_.rect());
        changed(image_.rect());
        return;
    }
    QImage& image = drawable();
    image.fill(back_);
    if (!picture_.isNull()) {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, picture_);
    }
    noteDrawn(image.rect());
    changed(image.rect());
}

bool BitBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
            RasterOp rop) {
    if (w <= 0 || h <= 0) return false;
    // Clip the source rectangle to its store, moving the target with it.
    if (sx < 0) {
        x -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        y -= sy;
        h += sy;
        sy = 0;
    }
    w = std::min(w, src.width() - sx);
    h = std::min(h, src.height() - sy);
    // Then the target rectangle to its store.
    if (x < 0) {
        sx -= x;
        w += x;
        x = 0;
    }
    if (y < 0) {
        sy -= y;
        h += y;
        y = 0;
    }
    w = std::min(w, dst.width() - x);
    h = std::min(h, dst.height() - y);
    if (w <= 0 || h <= 0) return false;

    QImage& d = dst.drawable();
    const QImage& s = src.pixels();
    // Two stores that share their pixels, the same rectangle: every raster
    // operation here leaves a pixel as it is (x, x AND x, x OR x).
    if (&d == &s && x == sx && y == sy) {
        dst.changed(QRect(x, y, w, h));
        return true;
    }
    uchar* const dbits = d.bits();  // detaches once, not per row
    // Copying between pixels in the same memory (a store onto itself, a
    // window onto its canvas) needs a snapshot of the source.
    QImage snapshot;
    const QImage* from = &s;
    const uchar* const sfirst = s.constBits();
    if (dbits < sfirst + s.sizeInBytes() && sfirst < dbits + d.sizeInBytes()) {
        snapshot = s.copy(sx, sy, w, h);
        from = &snapshot;
        sx = 0;
        sy = 0;
    }
    const uchar* const sbits = from->constBits();
    const qsizetype dstride = d.bytesPerLine(), sstride = from->bytesPerLine();
    // Whole rows of equal stride lie one after another: one block copy.
    if (rop == SRCCOPY && x == 0 && sx == 0 && w * 4 == dstride && dstride == sstride) {
        std::memcpy(dbits + y * dstride, sbits + sy * sstride, static_cast<size_t>(dstride) * h);
    } else {
        for (int row = 0; row < h; ++row) {
            // Source and target rows never overlap here (a store copied onto
            // itself goes through a snapshot), so the loops may vectorise.
            uint32_t* __restrict out = reinterpret_cast<uint32_t*>(dbits + (y + row) * dstride) + x;
            const uint32_t* __restrict in =
                reinterpret_cast<const uint32_t*>(sbits + (sy + row) * sstride) + sx;
            switch (rop) {
                case SRCCOPY:
                    std::memcpy(out, in, static_cast<size_t>(w) * 4);
                    break;
                case SRCAND:
                    for (int i = 0; i < w; ++i) out[i] &= in[i];
                    break;
                case SRCPAINT:
                    for (int i = 0; i < w; ++i) out[i] |= in[i];
                    break;
            }
        }
    }
    dst.noteDrawn(QRect(x, y, w, h));
    dst.changed(QRect(x, y, w, h));
    return true;
}

PictureBox::PictureBox(QWidget* parent, int x, int y, int width, int height, int borderPx)
    : QWidget(parent), Surface(width, height), border_(std::clamp(borderPx, 0, 2)) {
    setGeometry(x, y, width + 2 * borderWidth(), height + 2 * borderWidth());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The drawing area of a box that presents directly: a native window that
// Qt leaves to us; an expose puts the box's pixels on it again.
class ScreenArea : public QWidget {
public:
    explicit ScreenArea(PictureBox* box) : QWidget(box), box_(box) {
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(box->borderWidth(), box->borderWidth(), box->Surface::width(),
                    box->Surface::height());
    }
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent* e) override { box_->present(e->rect()); }

private:
    PictureBox* box_;
};

PictureBox::~PictureBox() {
    if (placed_) placed_->releasePixels();  // before the presenter's memory goes
}

bool PictureBox::presentDirectly() {
    if (presenter_) return true;
    if (qEnvironmentVariableIsSet("VD_NO_DIRECT_PRESENT")) return false;
    auto* area = new ScreenArea(this);
    // A box showing a window onto a larger store is shown from that store's
    // memory, the window's part of it.
    const QSize memory = root().pixels().size();
    presenter_ = X11Presenter::create(area->winId(), Surface::width(), Surface::height(),
                                      memory.width(), memory.height());
    if (!presenter_) {
        delete area;
        return false;
    }
    screen_ = area;
    clipScreenArea();
    // The frame is composed straight into the memory the server reads: the
    // frame reaches the window with no copy of its own.
    X11Presenter* presenter = presenter_.get();
    placePixels(presenter->memory(), presenter->bytesPerLine(),
                [presenter] { presenter->waitUntilRead(); });
    placed_ = &root();
    return true;
}

// A native window shows above every widget of its window: the part of the
// box that a later sibling covers is cut from it, so what covers the box on
// the Qt path covers it here too.
void PictureBox::clipScreenArea() {
    if (!screen_ || !parentWidget()) return;
    const QPoint origin(borderWidth(), borderWidth());
    QRegion shown = uncovered(QRect(origin, QSize(Surface::width(), Surface::height())));
    shown.translate(-origin);
    const QRect bounds = shown.boundingRect();
    if (shown.rectCount() == 1 && bounds.topLeft() == QPoint(0, 0)) {
        screen_->clearMask();
        screen_->resize(bounds.size());
    } else {
        screen_->resize(Surface::width(), Surface::height());
        screen_->setMask(shown);
    }
}

QRegion PictureBox::uncovered(const QRect& r) const {
    QRegion shown(r);
    QWidget* parent = parentWidget();
    if (!parent) return shown;
    bool above = false;
    for (QObject* o : parent->children()) {  // in stacking order, the topmost last
        if (o == this) {
            above = true;
            continue;
        }
        auto* w = qobject_cast<QWidget*>(o);
        if (above && w && !w->isWindow() && !w->isHidden())
            shown -= w->geometry().translated(-pos());
    }
    return shown;
}

void PictureBox::present(const QRect& rect) {
    if (presenter_) presenter_->present(pixels(), rect);
}

void PictureBox::exposed() {
    if (!autoRedraw_ && onPaint) onPaint();
}

void PictureBox::changed(const QRect& rect) {
    // Straight onto the screen once it is there; a window not yet shown gets
    // its pixels when it is exposed.
    if (screen_ && screen_->isVisible())
        present(rect);
    else if (!screen_)
        // Only what shows of the box: a sibling over it (the status strip
        // over the track) is not painted again with every frame.
        update(uncovered(rect.translated(borderWidth(), borderWidth())));
}

void PictureBox::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const int w = QWidget::width(), h = QWidget::height();
    const QRect inside(borderWidth(), borderWidth(), Surface::width(), Surface::height());
    // A frame repaints the pixels only; the border when it was exposed.
    const bool borderExposed = !inside.contains(e->rect());
    if (border_ >= 1 && borderExposed) {
        // A sunken 3-D border: dark above and left, light below and right.
        p.setPen(QColor(128, 128, 128));
        p.drawLine(0, 0, w - 2, 0);
        p.drawLine(0, 0, 0, h - 2);
        p.setPen(QColor(255, 255, 255));
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
    }
    if (border_ >= 2 && borderExposed) {
        p.setPen(QColor(0, 0, 0));
        p.drawLine(1, 1, w - 3, 1);
        p.drawLine(1, 1, 1, h - 3);
        p.setPen(QColor(192, 192, 192));
        p.drawLine(1, h - 2, w - 2, h - 2);
        p.drawLine(w - 2, 1, w - 2, h - 2);
    }
    // The part asked for, one to one, in the store's own format (the
    // backing store's on a 24-bit screen): a plain copy of rows.
    const QRect part = e->rect() & inside;
    if (!part.isEmpty()) p.drawImage(part, pixels(), part.translated(-inside.topLeft()));
}

void PictureBox::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    clipScreenArea();  // the siblings are all there by now
    exposed();
}

}  // namespace platform
