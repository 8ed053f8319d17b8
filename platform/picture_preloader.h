#pragma once
// Built-in pictures decoded on a worker thread while the UI thread builds its
// first windows. The program names the pictures in the order it will ask for
// them; each is handed over once, the asker waiting only for the one picture
// it needs. The worker only decodes (QImage, never a widget, a pixmap or the
// display connection) and is joined when the preloader goes.

#include <QImage>
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

struct PreloadPicture {
    QString path;  // a resource path (":/...") or a file
    // What the picture's user converts it to; Format_Invalid keeps it as read.
    QImage::Format format = QImage::Format_Invalid;
};

class PicturePreloader {
public:
    // Reads a picture; the default reads it with QImage.
    using Decoder = std::function<QImage(const QString& path)>;

    // Starts decoding `pictures` in their order and becomes the running
    // preloader that loadPicture takes from (unless another is running).
    explicit PicturePreloader(std::vector<PreloadPicture> pictures, Decoder decode = {});
    // Stops after the picture being decoded, joins the worker and frees what
    // was never asked for.
    ~PicturePreloader();
    PicturePreloader(const PicturePreloader&) = delete;
    PicturePreloader& operator=(const PicturePreloader&) = delete;

    // Hands over the picture at path in its named format (null when it could
    // not be read), waiting while the worker has not finished it. Nothing when
    // the list does not hold it or it was handed over already.
    std::optional<QImage> take(const QString& path);

    // How many hand-overs had to wait for the worker.
    int waits() const;

private:
    enum class State { Pending, Ready, Taken };
    struct Entry {
        PreloadPicture picture;
        QImage image;
        State state = State::Pending;
    };
    void run(const std::stop_token& stop);

    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<Entry> entries_;  // the list is fixed; its images and states change under mutex_
    Decoder decode_;
    int waits_ = 0;
    std::jthread worker_;  // last: started once the rest is built
};

// A picture in `format` (Format_Invalid: as read), null when it cannot be
// read. Taken from the running preloader when that holds it, else read here.
QImage loadPicture(const QString& path, QImage::Format format = QImage::Format_Invalid);

// Reads a picture in the format its file name ends with, and only that:
// Qt's image plugins are then never loaded (guessing a format from the
// content would load every one of them, some milliseconds at start-up).
// Null when the file is missing or is not in that format.
QImage readPicture(const QString& path);

}  // namespace platform
