#include "x11_presenter.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

struct Buffer {
    xcb_shm_seg_t seg = 0;
    uint8_t* addr = nullptr;
    bool busy = false;  // handed to the server, not yet read
};

// One connection for every presenter of the process: the puts of one frame
// (the track window and the radar) leave together in one flush, made at the
// put that completes a round of every presenter, or else before the event
// loop next sleeps; one read collects what the server says of both.
struct Connection {
    xcb_connection_t* c = nullptr;
    uint8_t completion = 0;  // the event code of ShmCompletion
    std::vector<Buffer*> buffers;
    int users = 0;
    int unflushed = 0;                                           // puts since the last flush
    std::unique_ptr<QObject> ctx = std::make_unique<QObject>();  // for the event loop's signal
    std::unique_ptr<QSocketNotifier> reader;

    ~Connection() {
        reader.reset();  // before the socket closes
        if (c) xcb_disconnect(c);
    }

    void flush() {
        unflushed = 0;
        xcb_flush(c);
    }

    void afterPut() {
        if (++unflushed >= users) flush();
    }

    // Notes every buffer the server has finished reading; with wait, blocks
    // until the given one is free.
    void collect(const Buffer* waitFor) {
        if (waitFor && waitFor->busy && unflushed) flush();
        for (;;) {
            xcb_generic_event_t* e =
                waitFor && waitFor->busy ? xcb_wait_for_event(c) : xcb_poll_for_event(c);
            if (!e) return;  // none pending, or the connection broke
            if (e->response_type == 0) {
                // A put that failed (the window went away): nothing is read.
                for (Buffer* b : buffers) b->busy = false;
            } else if ((e->response_type & 0x7F) == completion) {
                const auto* done = reinterpret_cast<xcb_shm_completion_event_t*>(e);
                for (Buffer* b : buffers)
                    if (b->seg == done->shmseg) b->busy = false;
            }
            std::free(e);
        }
    }
};

Connection* shared = nullptr;

Connection* connectShared() {
    if (!shared) {
        auto conn = std::make_unique<Connection>();
        conn->c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(conn->c)) return nullptr;
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(conn->c, &xcb_shm_id);
        if (!shm || !shm->present) return nullptr;
        conn->completion = static_cast<uint8_t>(shm->first_event + XCB_SHM_COMPLETION);
        // A put that no other followed leaves before the event loop sleeps.
        if (auto* loop = QAbstractEventDispatcher::instance()) {
            Connection* cn = conn.get();
            QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, cn->ctx.get(), [cn] {
                if (cn->unflushed) cn->flush();
            });
            // The server's word that it has read a frame is taken in as it
            // comes, while the loop is idle: the next frame then finds its
            // buffer free without asking the server.
            cn->reader = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(cn->c),
                                                           QSocketNotifier::Read);
            QObject::connect(cn->reader.get(), &QSocketNotifier::activated, cn->ctx.get(), [cn] {
                cn->collect(nullptr);
                // A broken connection stays readable: stop listening.
                if (xcb_connection_has_error(cn->c)) cn->reader->setEnabled(false);
            });
        }
        shared = conn.release();
    }
    ++shared->users;
    return shared;
}

void disconnectShared(Connection* conn) {
    if (conn && --conn->users == 0) {
        delete conn;
        shared = nullptr;
    }
}

}  // namespace

struct X11Presenter::Impl {
    Connection* conn = nullptr;
    xcb_connection_t* c = nullptr;
    xcb_window_t window = 0;
    xcb_gcontext_t gc = 0;
    uint8_t depth = 0;
    int width = 0, height = 0;        // the window
    int memWidth = 0, memHeight = 0;  // the shared memory
    // One buffer: the server has read it long before the next frame, and
    // only when it has fallen a whole frame behind does a frame wait for it.
    Buffer buffer;

    ~Impl() {
        if (!conn) return;
        auto& list = conn->buffers;
        list.erase(std::remove(list.begin(), list.end(), &buffer), list.end());
        if (buffer.seg) xcb_shm_detach(c, buffer.seg);
        if (buffer.addr) shmdt(buffer.addr);
        if (gc) xcb_free_gc(c, gc);
        xcb_flush(c);
        disconnectShared(conn);
    }

    bool attach(Buffer& b) {
        const size_t bytes = static_cast<size_t>(memWidth) * memHeight * 4;
        const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (id == -1) return false;
        void* addr = shmat(id, nullptr, 0);
        shmctl(id, IPC_RMID, nullptr);  // goes when both sides have let go
        if (addr == reinterpret_cast<void*>(-1)) return false;
        b.addr = static_cast<uint8_t*>(addr);
        b.seg = xcb_generate_id(c);
        xcb_generic_error_t* err = xcb_request_check(c, xcb_shm_attach_checked(c, b.seg, id, 0));
        if (err) {
            std::free(err);
            b.seg = 0;
            return false;
        }
        conn->buffers.push_back(&b);
        return true;
    }
};

X11Presenter::X11Presenter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Presenter::~X11Presenter() = default;

std::unique_ptr<X11Presenter> X11Presenter::create(unsigned long window, int width, int height,
                                                   int memoryWidth, int memoryHeight) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || width <= 0 || height <= 0 ||
        memoryWidth < width || memoryHeight < height || memoryWidth > 32767 || memoryHeight > 32767)
        return nullptr;
    auto d = std::make_unique<Impl>();
    d->conn = connectShared();
    if (!d->conn) return nullptr;
    d->c = d->conn->c;
    d->window = static_cast<xcb_window_t>(window);
    d->width = width;
    d->height = height;
    d->memWidth = memoryWidth;
    d->memHeight = memoryHeight;

    // The window's pixels must be what a 32-bit QImage holds: 24-bit true
    // colour, 32 bits a pixel, least significant byte first.
    xcb_get_geometry_reply_t* geo =
        xcb_get_geometry_reply(d->c, xcb_get_geometry(d->c, d->window), nullptr);
    if (!geo) return nullptr;
    d->depth = geo->depth;
    std::free(geo);
    const xcb_setup_t* setup = xcb_get_setup(d->c);
    bool pixels32 = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == d->depth) pixels32 = f.data->bits_per_pixel == 32;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    bool trueColour = false;
    for (auto dp = xcb_screen_allowed_depths_iterator(screen); dp.rem; xcb_depth_next(&dp))
        for (auto v = xcb_depth_visuals_iterator(dp.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual)
                trueColour = v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                             v.data->blue_mask == 0xFF;
    if (d->depth != 24 || !pixels32 || !trueColour ||
        setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return nullptr;

    d->gc = xcb_generate_id(d->c);
    const uint32_t noExposures = 0;
    xcb_create_gc(d->c, d->gc, d->window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    if (!d->attach(d->buffer)) return nullptr;
    return std::unique_ptr<X11Presenter>(new X11Presenter(std::move(d)));
}

uchar* X11Presenter::memory() const {
    return impl_->buffer.addr;
}

qsizetype X11Presenter::bytesPerLine() const {
    return static_cast<qsizetype>(impl_->memWidth) * 4;
}

void X11Presenter::waitUntilRead() {
    Impl& d = *impl_;
    if (!d.buffer.busy || xcb_connection_has_error(d.c)) return;
    d.conn->collect(&d.buffer);
}

void X11Presenter::present(const QImage& image, const QRect& rect) {
    Impl& d = *impl_;
    const QRect r = rect & image.rect() & QRect(0, 0, d.width, d.height);
    if (r.isEmpty() || image.depth() != 32 || xcb_connection_has_error(d.c)) return;
    Buffer& b = d.buffer;
    if (b.busy) d.conn->collect(&b);  // at once unless the server is a frame behind
    if (b.busy) return;               // the connection broke
    const size_t stride = static_cast<size_t>(d.memWidth) * 4;
    // Where the image's top-left pixel lies in the shared memory, if it does.
    QPoint from;
    bool inMemory = false;
    const uchar* bits = image.constBits();
    if (bits >= b.addr && static_cast<size_t>(image.bytesPerLine()) == stride) {
        const size_t offset = static_cast<size_t>(bits - b.addr);
        const auto row = static_cast<int>(offset / stride);
        const auto column = static_cast<int>(offset % stride / 4);
        inMemory = offset % 4 == 0 && column + image.width() <= d.memWidth &&
                   row + image.height() <= d.memHeight;
        from = QPoint(column, row);
    }
    if (!inMemory) {
        from = QPoint(0, 0);
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(b.addr + y * stride + r.left() * 4, image.constScanLine(y) + r.left() * 4,
                        static_cast<size_t>(r.width()) * 4);
    }
    xcb_shm_put_image(
        d.c, d.window, d.gc, static_cast<uint16_t>(d.memWidth), static_cast<uint16_t>(d.memHeight),
        static_cast<uint16_t>(from.x() + r.left()), static_cast<uint16_t>(from.y() + r.top()),
        static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height()),
        static_cast<int16_t>(r.left()), static_cast<int16_t>(r.top()), d.depth,
        XCB_IMAGE_FORMAT_Z_PIXMAP, 1, b.seg, 0);
    b.busy = true;
    d.conn->afterPut();
}

}  // namespace platform
