#pragma once
// Puts pictures straight onto a window of the X server, for the on-screen
// stores that show a new frame every few milliseconds.
//
// Qt's own path to an X window copies a widget's picture into the window's
// backing store and, before each paint over what it last handed over, waits
// for a reply from the X server. Here the picture goes into a shared memory
// buffer and the server is asked to put it on the window, on a connection of
// our own, without waiting: the server says when it has read the buffer, and
// by the time the next frame needs it, it has long done so. The presenters
// share that connection, and the puts of one frame leave in one flush.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <memory>

namespace platform {

class X11Presenter {
public:
    // Null where the display is no X server with shared memory and a 24-bit
    // true-colour screen of 32-bit pixels (the game then paints through Qt).
    // The window is width x height; the shared memory holds memoryWidth x
    // memoryHeight pixels (at least the window's), of which a frame may show
    // any part.
    static std::unique_ptr<X11Presenter> create(unsigned long window, int width, int height,
                                                int memoryWidth, int memoryHeight);
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // Puts the rectangle `rect` of `image` (32-bit pixels) onto the window at
    // the same place. An image that lies in the presenter's own memory (the
    // whole of it or a part, rows as far apart as there) goes to the server
    // as it is; any other is copied into the memory first.
    void present(const QImage& image, const QRect& rect);

    // The shared memory the server reads from (memoryWidth x memoryHeight), for
    // pictures drawn there to begin with; draw on it only after
    // waitUntilRead(), which returns at once unless the server has not yet
    // read the last frame presented from it.
    uchar* memory() const;
    qsizetype bytesPerLine() const;
    void waitUntilRead();

    struct Impl;

private:
    explicit X11Presenter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
