#pragma once
// Picture stores and the raster copy between them.
//
// Every store holds a 32-bit pixel image (its device context). A hidden store
// (`Picture`) only holds pixels; an on-screen store (`PictureBox`) is also a
// widget that shows its pixels, with an optional 3-D border around them.
// `BitBlt` copies rectangles between stores with SRCCOPY, SRCAND or SRCPAINT,
// exact on the pixel bits, and clips to the target and the source as GDI does.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class X11Presenter;
class ScreenArea;

enum RasterOp : uint32_t {
    SRCCOPY = 0x00CC0020,
    SRCAND = 0x008800C6,
    SRCPAINT = 0x00EE0086,
};

class Surface {
public:
    Surface() = default;
    // The store is cleared to `fill` when its pixels are first read or drawn
    // on: a store that a picture covers whole, or a window onto another
    // store, never clears memory it does not show.
    Surface(int width, int height, QRgb fill = 0xFF000000);
    virtual ~Surface() = default;
    // A copy is a store of its own holding the pixels as they are now (of a
    // window or a store sharing another's pixels too), its picture and
    // background colour. Assigned to a store, the copy's pixels become the
    // store's own, drawn over the whole of it.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);

    // The pixels drawn on the store, as they are now: later drawing on the
    // store does not change the image returned.
    QImage image() const;
    // For drawing on the pixels (waits first where they are being shown).
    // What is drawn through it counts as drawn over the whole store.
    QImage& mutableImage();
    int width() const { return extent().width(); }
    int height() const { return extent().height(); }
    QRgb pixel(int x, int y) const { return pixels().pixel(x, y); }

    // From now on this store holds its pixels in `store`'s: what is drawn on
    // either is on both, and a copy of the whole of one onto the other copies
    // nothing. An on-screen store that shares the off-screen frame it is shown
    // from so gets each frame without a copy of its own. `store` must outlive
    // this one.
    void sharePixels(Surface& store);

    // Moves the pixels (of the store whose pixels these are) into memory
    // owned elsewhere, rows bytesPerLine apart, large enough for them;
    // beforeDraw runs before each drawing on them. releasePixels moves them
    // back into memory of the store's own.
    void placePixels(uchar* memory, qsizetype bytesPerLine, std::function<void()> beforeDraw);
    void releasePixels();

    // From now on this store's pixels are the part of `canvas`'s pixels at
    // `at`, of this store's size: drawing on either is on both. Called again,
    // it moves the window to another part, copying nothing. Returns false,
    // changing nothing, when that part does not lie wholly inside `canvas`.
    // `canvas` must outlive this store's use of it.
    bool windowOnto(Surface& canvas, QPoint at);

    // From now on the store notes the rectangles drawn on it, through itself,
    // a store sharing its pixels or a window onto it. takeDrawn returns those
    // noted since the last call (many small ones may come back merged into
    // one that holds them all).
    void recordDrawing();
    std::vector<QRect> takeDrawn();

    // Resizes the drawing area, keeping what fits.
    void resizeImage(int width, int height);

    // The store's own picture (the design-time picture). Setting it replaces
    // what is drawn with the picture, at the top-left corner. A picture of
    // the store's size becomes its pixels without a copy until they are
    // drawn on.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    // Clears the drawing to the picture, or to the background colour where the
    // picture does not reach.
    void cls();
    void setBackColor(QRgb c) { back_ = c; }
    QRgb backColor() const { return back_; }

    // Called after pixels changed inside rect.
    virtual void changed(const QRect& rect) { (void)rect; }

protected:
    // The store whose pixels these are.
    Surface& owner() { return shared_ ? *shared_ : *this; }

private:
    friend bool BitBlt(Surface&, int, int, int, int, const Surface&, int, int, RasterOp);
    friend class PictureBox;

    const QImage& pixels() const;
    QSize extent() const { return shared_ ? shared_->extent() : image_.size(); }
    // Clears the store's own pixels if they were never cleared.
    void clearIfPending() const;
    // The pixels, ready to be drawn on; noteDrawn records what was drawn.
    QImage& drawable();
    void noteDrawn(const QRect& rect);
    // The store whose memory holds the pixels: the canvas of a window.
    Surface& root();

    mutable QImage image_;
    mutable bool unclear_ = false;  // image_ is allocated but not yet cleared to fill_
    QRgb fill_ = 0xFF000000;
    Surface* shared_ = nullptr;
    // A window: its canvas, its place there, and where the canvas's pixels
    // were when image_ was made over them.
    Surface* canvas_ = nullptr;
    QPoint at_;
    mutable const uchar* canvasBits_ = nullptr;
    bool foreign_ = false;  // the pixels are in memory owned elsewhere
    bool recording_ = false;
    std::vector<QRect> drawn_;
    std::function<void()> beforeDraw_;
    QImage picture_;
    QRgb back_ = 0xFF000000;
};

// A hidden store: pixels only.
class Picture : public Surface {
public:
    using Surface::Surface;
};

// Copies w x h pixels from src at (sx, sy) to dst at (x, y). Pixels whose
// source or target lies outside its store are left alone. Returns false when
// nothing was copied.
bool BitBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
            RasterOp rop);

// An on-screen picture box.
class PictureBox : public QWidget, public Surface {
    Q_OBJECT
public:
    // width and height are the drawable area; a 3-D border of borderPx
    // pixels a side (0, 1 or 2) goes around it.
    PictureBox(QWidget* parent, int x, int y, int width, int height, int borderPx = 0);

    // The persistent-image switch. On: the box keeps what was drawn and
    // repaints it by itself. Off: a repaint of the box raises the Paint event
    // for its owner to redraw.
    void setAutoRedraw(bool on) { autoRedraw_ = on; }
    bool autoRedraw() const { return autoRedraw_; }

    // The Paint event.
    std::function<void()> onPaint;
    // Raises the Paint event when persistent drawing is off (the box was
    // exposed: shown, restored, uncovered).
    void exposed();

    // Pointer shown over the box.
    void setPointer(const QCursor& c) { setCursor(c); }

    int borderWidth() const { return border_; }

    // For a box that shows a new frame every few milliseconds: what is drawn
    // on it goes straight onto the screen at once, in one copy, where the
    // display allows (an X server with shared memory); elsewhere the box
    // keeps painting through Qt. True when it goes straight to the screen.
    bool presentDirectly();

    void changed(const QRect& rect) override;

    ~PictureBox() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    friend class ScreenArea;
    void present(const QRect& rect);
    void clipScreenArea();
    // The part of r (in the box's coordinates) that no later sibling covers.
    QRegion uncovered(const QRect& r) const;
    Surface* placed_ = nullptr;  // the store whose pixels live in the presenter's memory

    bool autoRedraw_ = false;
    int border_ = 0;
    QWidget* screen_ = nullptr;  // the native window the pixels go onto
    std::unique_ptr<X11Presenter> presenter_;
};

}  // namespace platform
